// Renders every control of the application's own windows in its states (rest, hover, pressed,
// keyboard focus, selected, between two values while sliding) to one PNG at scale 2, and the
// per-widget panel for a few kinds and skins to a second one beside it ("-panel" added to the
// name), to check them by eye. Usage: SettingsControlsGallery [output.png]
// (default: settings-controls.png)
#include "main/core/base/Fonts.h"
#include "main/settings/AccentPicker.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsGroup.h"
#include "main/settings/WidgetSettingsView.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

using namespace kb;
using namespace kb::view;

namespace {

View caption(const QString& s) { return text(s).font(uiFont(10)).foreground(AppPalette::secondary()); }

View cell(const QString& name, View v) { return vstack(HAlign::leading, 5, {caption(name), v}); }

// The cells are aligned at the top so that their captions stay on one line although the controls
// below them differ in height.
View row(const QString& title, Views cells) {
    return vstack(HAlign::leading, 8, {ControlLook::heading(title, 10), hstack(VAlign::top, 18, std::move(cells))});
}

// Grabs a live widget as a still picture. The view is built from the finished image and not from
// the widget, so a caller may let the widget go as soon as this returns.
View widgetPicture(QWidget& w, QSize size) {
    w.resize(size);
    w.ensurePolished();
    // The image has twice the pixels but a device pixel ratio of 2, so the widget still paints in
    // its own units: 460 × 100 becomes 920 × 200 pixels. That matches the scale of 2 at which both
    // sheets are rendered.
    QImage img(size * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's own background out, so the
    // transparent fill remains and the sheet's background shows through.
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return image(img).frame(size.width(), size.height());
}

// A widget that exists only in this picture.
class PictureTarget : public WidgetSettingsTarget {
public:
    explicit PictureTarget(WidgetConfig c) : config_(std::move(c)) {}
    // The reference points into this object, so it is valid only while the target lives.
    const WidgetConfig& config() const override { return config_; }
    // This and the other editing calls do nothing, so config() keeps returning what the
    // constructor was given, whatever the panel's controls call.
    void setSkin(Skin) override {}
    void setScale(WidgetScale) override {}
    void update(const std::function<void(WidgetConfig&)>&) override {}
    void remove() override {}

private:
    WidgetConfig config_;
};

// Builds a real panel on a target of its own and grabs it while it is shown. Panel and target are
// gone when this returns; only the picture is left.
View panelPicture(WidgetConfig config) {
    WidgetSettingsView panel(std::make_shared<PictureTarget>(std::move(config)));
    setSnapshot(&panel, true);  // the whole panel, also where the offscreen screen is shorter
    panel.show();
    // Read after show(), because Qt lays out and sizes a top-level widget that was given no size
    // when it is first shown.
    const QSize size = panel.size();
    View v = widgetPicture(panel, size);
    panel.hide();
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, whose constructor picks the platform plugin. It replaces
    // a value from the environment, so no window appears on the desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::registerBundled();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("settings-controls.png");

    // The pressed state is hovered too, since a pointer that presses a control is also over it.
    // Fields not named keep their defaults.
    const ControlState rest, hover{.hovered = true}, press{.hovered = true, .pressed = true}, focus{.focused = true};
    const ButtonLabel apply{QStringLiteral("Apply"), {}};
    const ButtonLabel remove{QStringLiteral("Remove Widget"), QStringLiteral("trash")};

    // A cell captioned only "hover", "pressed" or "focus" shows the style named by the nearest
    // caption before it.
    View buttons = row(QStringLiteral("Buttons"), {
        cell("accent", ControlLook::button(apply, ButtonStyle::accent, rest)),
        cell("hover", ControlLook::button(apply, ButtonStyle::accent, hover)),
        cell("pressed", ControlLook::button(apply, ButtonStyle::accent, press)),
        cell("focus", ControlLook::button(apply, ButtonStyle::accent, focus)),
        cell("ghost", ControlLook::button({QStringLiteral("Check Now"), {}}, ButtonStyle::ghost, rest)),
        cell("hover", ControlLook::button({QStringLiteral("Check Now"), {}}, ButtonStyle::ghost, hover)),
        cell("pressed", ControlLook::button({QStringLiteral("Check Now"), {}}, ButtonStyle::ghost, press)),
        cell("focus", ControlLook::button({QStringLiteral("Check Now"), {}}, ButtonStyle::ghost, focus)),
        cell("destructive", ControlLook::button(remove, ButtonStyle::ghostDestructive, rest)),
        cell("hover", ControlLook::button(remove, ButtonStyle::ghostDestructive, hover)),
        cell("more", ControlLook::moreMenu(rest)),
        cell("more, focus", ControlLook::moreMenu(focus)),
    });
    // The frame fixes only the width; std::nullopt leaves the height to the button.
    View wide = row(QStringLiteral("Long label, stretched"), {
        cell("long", ControlLook::button({QStringLiteral("Download the new version from the website"), {}}, ButtonStyle::ghost, rest)),
        cell("stretched 248", ControlLook::stretchedButton(remove, ButtonStyle::ghostDestructive, rest).frame(248, std::nullopt)),
    });
    // The count is optional, so 0 and std::nullopt are separate cases: "Modern" has a count of 0,
    // while the "All" chips have no count.
    View chips = row(QStringLiteral("Filter chips"), {
        cell("title", ControlLook::filterChip(QStringLiteral("All"), {}, std::nullopt, false, rest)),
        cell("hover", ControlLook::filterChip(QStringLiteral("All"), {}, std::nullopt, false, hover)),
        cell("selected", ControlLook::filterChip(QStringLiteral("All"), {}, std::nullopt, true, rest)),
        cell("selected, hover", ControlLook::filterChip(QStringLiteral("All"), {}, std::nullopt, true, hover)),
        cell("count", ControlLook::filterChip(QStringLiteral("Minimal"), {}, 6, false, rest)),
        cell("count 0, selected", ControlLook::filterChip(QStringLiteral("Modern"), {}, 0, true, rest)),
        cell("symbol", ControlLook::filterChip(QStringLiteral("System"), QStringLiteral("cpu"), std::nullopt, false, rest)),
        cell("focus", ControlLook::filterChip(QStringLiteral("Time"), QStringLiteral("clock"), std::nullopt, false, focus)),
    });
    const QStringList sizes{"75%", "100%", "125%", "150%", "2×"};
    // The braces hold the highlighted positions, counted from 0 and allowed to be fractional. On
    // the way from 1 to 3, halfway is 2 and a third of the way is 1 + 0.33 × 2 = 1.66. An empty
    // list highlights nothing, and {0, 2} highlights both options that share a value.
    View pickers = vstack(HAlign::leading, 10, {
        ControlLook::heading(QStringLiteral("Pill pickers (248 wide)"), 10),
        hstack(VAlign::top, 18, {
            cell("second selected", ControlLook::pillPicker(sizes, {1}, 28, false).frame(248, std::nullopt)),
            cell("sliding 1 → 3, halfway", ControlLook::pillPicker(sizes, {2}, 28, false).frame(248, std::nullopt)),
            cell("sliding, a third of the way", ControlLook::pillPicker(sizes, {1.66}, 28, false).frame(248, std::nullopt)),
        }),
        hstack(VAlign::top, 18, {
            cell("no option equals the value", ControlLook::pillPicker({"None", "Dim", "Glass"}, {}, 28, false).frame(248, std::nullopt)),
            cell("two options share the value", ControlLook::pillPicker({"Quotes", "Words", "Quotes"}, {0, 2}, 28, false).frame(248, std::nullopt)),
            cell("long labels, focus", ControlLook::pillPicker({"Tap only", "Every minute of the day", "1 hour"}, {1}, 28, true).frame(248, std::nullopt)),
        }),
    });
    // Switches take the state as a number from 0 (off) to 1 (on), so 0.5 is caught in mid-slide.
    // The slider takes a fraction of its track, here for a range of 30% to 100%: 73% gives (0.73 −
    // 0.3) / 0.7 ≈ 0.61, and 30% gives 0.
    View switches = row(QStringLiteral("Switches and slider"), {
        cell("off", ControlLook::toggle(0, false)),
        cell("sliding", ControlLook::toggle(0.5, false)),
        cell("on", ControlLook::toggle(1, false)),
        cell("off, focus", ControlLook::toggle(0, true)),
        cell("on, focus", ControlLook::toggle(1, true)),
        cell("slider 73%", ControlLook::slider((0.73 - 0.3) / 0.7, rest).frame(180, 20)),
        cell("slider 30%, focus", ControlLook::slider(0, focus).frame(180, 20)),
    });

    // The group and rows are real widgets: grab them.
    bool animations = true, sound = false;
    // The switches read and write the two flags above by reference, so the flags must be declared
    // before the group and thereby outlive it.
    SettingsGroup group(QStringLiteral("Focus timer"));
    group.addRow(new SettingsRow(QStringLiteral("Animations"), QStringLiteral("Ambient motion in the widgets"),
                                 new Switch([&] { return animations; }, [&](bool v) { animations = v; }, QStringLiteral("Animations"))));
    group.addRow(new SettingsRow(QStringLiteral("Sound"), std::nullopt,
                                 new Switch([&] { return sound; }, [&](bool v) { sound = v; }, QStringLiteral("Sound"))));
    group.addRow(new SettingsRow(QStringLiteral("Check for updates"),
                                 QStringLiteral("A long subtitle that wraps onto a second line because it does not fit beside the control"),
                                 new Button({QStringLiteral("Check Now"), {}}, ButtonStyle::ghost, [] {}), false));
    group.setMinimumWidth(460);
    // The wrapping subtitle makes the height depend on the width. heightForWidth() gives −1 when a
    // widget has no such dependence, and then the size hint's height is used.
    const QSize groupSize(460, group.heightForWidth(460) > 0 ? group.heightForWidth(460) : group.sizeHint().height());

    // Accent pickers, with trial overrides that are never stored.
    auto accentRow = [&](Skin skin, std::optional<QColor> trial) {
        View v;
        // The picker has to be built and painted inside the callback, while the trial accent
        // applies. The picture is carried out through v, which is why v is declared outside.
        ThemeAccent::withPreview(trial, skin, [&] {
            AccentPicker picker(skin);
            v = widgetPicture(picker, QSize(260, 23));
        });
        return cell(title(skin) + (trial ? QStringLiteral(", override") : QStringLiteral(", original")), v);
    };
    View accents = row(QStringLiteral("Accent pickers"), {
        accentRow(Skin::glass, std::nullopt),
        accentRow(Skin::cockpit, QColor::fromRgbF(0.35f, 1.0f, 0.45f)),
        accentRow(Skin::paper, QColor(0x12, 0x90, 0x70)),
    });

    View sheet = vstack(HAlign::leading, 22, {
                     accents,
                     buttons, wide, chips, pickers, switches,
                     row(QStringLiteral("Settings group and rows"), {widgetPicture(group, groupSize)}),
                 })
                     .padding(24)
                     .background(Paint(AppPalette::window()));
    // The space offered is far larger than the sheet needs, so the layout yields the sheet's
    // natural size, and the image is then made exactly that large.
    const Layout l = layout(sheet, QSizeF(100000, 100000));
    const QSizeF size = l.size();
    const QImage img = renderImage(sheet, size, 2);
    QString error;
    // A failure here ends the run before any panel is built, so the second picture is not
    // attempted.
    if (!writePng(img, out, &error)) {
        std::fprintf(stderr, "SettingsControlsGallery: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));

    // The three configs differ in kind, skin and scale, and each sets options of its own kind, so
    // that the panels do not all look alike.
    WidgetConfig clock(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF());
    clock.city = QStringLiteral("Tokyo");
    clock.timeZone = QStringLiteral("Asia/Tokyo");
    clock.opacity = 0.85;
    clock.border = true;
    WidgetConfig photo(WidgetKind::photo, Skin::cockpit, WidgetScale::large, QPointF());
    photo.photoFolder = QStringLiteral("/home/someone/Pictures/Trips");
    photo.backdrop = Backdrop::dim;
    WidgetConfig countdown(WidgetKind::countdown, Skin::aero, WidgetScale::small, QPointF());
    countdown.countdownTitle = QStringLiteral("Launch day");
    countdown.countdownDate = QDateTime(QDate(2027, 3, 14), QTime(9, 30));
    countdown.pinned = true;
    // The braces are evaluated from left to right, so each panel is shown, grabbed and hidden
    // before the next one is built. The configs are passed by value.
    View panels = hstack(VAlign::top, 24, {panelPicture(clock), panelPicture(photo), panelPicture(countdown)})
                      .padding(24)
                      .background(Paint(QColor(60, 70, 90)));
    // Puts "-panel" before the extension: "settings-controls.png" becomes
    // "settings-controls-panel.png". The test is case-sensitive; a name without ".png" at its end
    // just gets "-panel" appended.
    const QString panelOut = out.endsWith(QLatin1String(".png")) ? out.chopped(4) + QStringLiteral("-panel.png") : out + QStringLiteral("-panel");
    if (!writePng(renderImage(panels, layout(panels, QSizeF(100000, 100000)).size(), 2), panelOut, &error)) {
        std::fprintf(stderr, "SettingsControlsGallery: cannot write %s: %s\n", qPrintable(panelOut), qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(panelOut));
    return 0;
}
