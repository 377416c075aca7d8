/*
 * Builds the panel that edits one widget's configuration, from a table of sections each shown
 * under its own condition. Controls read and write through the shared target, whose configChanged
 * signal leads back to refresh(). That rebuilds the sections only when their list or the accent's
 * skin has changed; otherwise it updates the fields in place and repaints, which keeps the
 * controls and the focus. holder_ stays for the life of the panel while content_ is replaced.
 * After new content the height is fitted first and the position corrected second, as the second
 * step needs the final size.
 */
#include "main/settings/WidgetSettingsView.h"

#include "main/skins/SkinRegistry.h"
#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"
#include "main/faces/CountdownFace.h"
#include "main/settings/AccentPicker.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsGroup.h"
#include "main/settings/SkinChip.h"
#include "main/settings/WorldCities.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetGeometry.h"
#include "main/widgets/WidgetManager.h"
#include "platform/ChooserFolders.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/Symbols.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace kb {

using namespace view;

namespace {

// The capsule that opens the world-clock menu.
class MenuButton : public ViewControl {
public:
    // Both callbacks are kept: the label is asked for at each look() and the menu filled anew at
    // each opening, so the button itself stores no city.
    MenuButton(std::function<QString()> label, std::function<void(QMenu&)> fill, QWidget* parent)
        : ViewControl(QStringLiteral("World clock"), parent), label_(std::move(label)), fill_(std::move(fill)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    View look() const override {
        View v = hstack(VAlign::center, std::nullopt, {
                            symbol(QStringLiteral("globe")),
                            text(label_()).lineLimit(1),
                            spacer(),
                            symbol(QStringLiteral("chevron.up.chevron.down")).font(uiFont(10)),
                        })
                     .font(uiFont(12, FontWeight::medium))
                     .foreground(AppPalette::text())
                     .padding(Edge::horizontal, 12)
                     .frame(FlexFrame{.maxWidth = infinity})
                     .frame(std::nullopt, 30)
                     .background(Paint(AppPalette::panel()), Shape::capsule())
                     .overlay(capsule().strokeBorder(AppPalette::stroke(), 1));
        if (state().focused) v = v.overlay(capsule().strokeBorder(withOpacity(AppPalette::cream(), 0.6), 1.5));
        return v;
    }
    QSize sizeHint() const override { return QSize(200, 30); }

protected:
    void activate() override {
        QMenu menu(this);
        fill_(menu);
        // The list hangs from the capsule: never narrower than it, however short the names.
        menu.setMinimumWidth(width());
        // Opens at the capsule's lower left corner and returns once the menu has closed, so the
        // menu can live on the stack.
        menu.exec(mapToGlobal(QPoint(0, height())));
    }

private:
    std::function<QString()> label_;
    std::function<void(QMenu&)> fill_;
};

// The date-and-time field with the calendar pop-up, opened by the chevron at its right end (or
// Alt+Down).
class DateField : public QDateTimeEdit {
public:
    DateField() = default;

protected:
    // The style sheet from fieldStyle() removes the field's own arrow, so the chevron is drawn
    // here, after the base class or it would be painted over. In a field 200 wide it spans 178 to
    // 188, within the 26 wide drop-down strip.
    void paintEvent(QPaintEvent* e) override {
        QDateTimeEdit::paintEvent(e);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::draw(p, QStringLiteral("chevron.up.chevron.down"), QRectF(width() - 22, (height() - 10) / 2.0, 10, 10),
                      AppPalette::secondary());
    }
};

// A line of the panel: a text at 12 points, medium, a flexible space, and a control.
// A control that `fills` takes the whole rest of the line.
QWidget* labelledRow(const QString& title, QWidget* control, QWidget* parent, bool fills = false) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(static_cast<int>(defaultSpacing));
    h->addWidget(new ViewLabel([title] { return text(title).font(uiFont(12, FontWeight::medium)).foreground(AppPalette::text()); }, row));
    control->setParent(row);
    // Either the control gets all the stretch, after a double gap, or an empty stretch takes it
    // and pushes the control to the right edge at its own width.
    if (fills) {
        h->addSpacing(static_cast<int>(defaultSpacing));
        h->addWidget(control, 1);
    } else {
        h->addStretch(1);
        h->addWidget(control);
    }
    return row;
}

// The border is there but transparent without focus, so gaining focus only colours it and the text
// does not shift. The radius of 14 is half the height of 28 that both fields are fixed to, which
// rounds their ends fully.
QString fieldStyle(const char* type) {
    const auto rgba = [](const QColor& c) {
        return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
    };
    return QStringLiteral("%1 { background: %2; color: %3; border: 1px solid transparent; border-radius: 14px; padding: 0 9px;"
                          " selection-background-color: %4; selection-color: %5; }"
                          " %1:focus { border: 1px solid %6; }"
                          " %1::drop-down { border: none; width: 26px; } %1::down-arrow { image: none; width: 0; }")
        .arg(QLatin1String(type), rgba(AppPalette::raised()), rgba(AppPalette::text()), rgba(AppPalette::accent()),
             rgba(AppPalette::ink()), rgba(withOpacity(AppPalette::cream(), 0.6)));
}

// Makes the empty column of one section. The object name matters: rebuild() looks the section up
// by it to put the focus back.
QWidget* stack(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    return w;
}

// Works only on a widget made by stack(), since the layout is cast without a check. The gap is
// left out before the first child, so a section brings no space of its own at the top.
void add(QWidget* section, QWidget* child, int gapBefore) {
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    if (v->count() > 0) v->addSpacing(gapBefore);
    child->setParent(section);
    v->addWidget(child);
}

QWidget* heading(const QString& title) {
    auto* h = new ViewLabel([title] { return ControlLook::heading(title, 9.5); });
    h->setObjectName(QStringLiteral("heading"));
    h->setAccessibleName(title);
    return h;
}

// What a section is built from: the panel, the widget's target, the configuration the panel was
// built for, and for the controls the configuration of the moment and a change to it.
struct Build {
    WidgetSettingsView* view;
    std::shared_ptr<WidgetSettingsTarget> t;
    // A copy from the time of the rebuild, for titles and starting values. A control that must
    // follow later changes reads cfg() instead.
    WidgetConfig config;
    std::function<const WidgetConfig&()> cfg;
    std::function<void(std::function<void(WidgetConfig&)>)> change;
};

void headerSection(QWidget* section, const Build& b) {
    // The kind is copied out because the label draws long after the Build reference has gone.
    const WidgetKind kind = b.config.kind;
    add(section, new ViewLabel([kind] {
            return hstack(VAlign::center, 8, {
                view::symbol(kb::symbol(kind))
                    .font(uiFont(13, FontWeight::semibold))
                    .foreground(AppPalette::accent())
                    .frame(28, 28)
                    .background(circle().fill(withOpacity(AppPalette::accent(), 0.15))),
                vstack(HAlign::leading, 0, {
                    text(QStringLiteral("Widget Settings")).font(uiFont(13, FontWeight::bold)),
                    text(title(kind)).font(uiFont(11)).foreground(AppPalette::secondary()),
                }),
            }).foreground(AppPalette::text());
        }), 0);
}

void skinSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("Skin")), 0);
    auto* grid = new QWidget;
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    int i = 0;
    for (Skin skin : allSkins) {
        // The 3 given to the chip must match the grid's column count below, or Up and Down would
        // land in the wrong column. The chips are children of the grid in this same order, which
        // their arrow keys rely on.
        auto* chip = new SkinChip(skin, [cfg = b.cfg, skin] { return cfg().skin == skin; }, 78, [t = b.t, skin] { t->setSkin(skin); },
                                  3, grid);
        // The fifth skin has i = 4 and goes to row 1, column 1, both counted from 0.
        g->addWidget(chip, i / 3, i % 3, Qt::AlignHCenter);
        ++i;
    }
    for (int c = 0; c < 3; ++c) g->setColumnStretch(c, 1);
    add(section, grid, 8);
}

void sizeSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("Size")), 0);
    std::vector<std::pair<WidgetScale, QString>> options;
    for (WidgetScale s : allWidgetScales) options.emplace_back(s, title(s));
    // Size, like skin, goes through its own setter and not through change(), because those two
    // setters keep the widget's top-left corner in place.
    add(section, pillPicker<WidgetScale>([cfg = b.cfg] { return cfg().scale; }, [t = b.t](const WidgetScale& s) { t->setScale(s); },
                                         options, QStringLiteral("Size")), 8);
}

void worldClockSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("World clock")), 0);
    // The menu is filled by the view, so the callback holds a guarded pointer and does nothing
    // once the view is gone.
    QPointer<WidgetSettingsView> self(b.view);
    add(section, new MenuButton([cfg = b.cfg] { return WidgetSettingsView::cityText(cfg()); },
                                [self](QMenu& m) { if (self) self->fillCityMenu(m); }, nullptr), 8);
}

void accentSection(QWidget* section, const Build& b) {
    add(section, heading(title(b.config.skin) + QStringLiteral(" accent")), 0);
    // The picker is tied to the skin it was built with. That is why refresh() compares its skin
    // with the configuration and rebuilds, even when the list of sections stays the same.
    add(section, new AccentPicker(b.config.skin), 8);
}

void countdownSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("Countdown")), 0);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("countdownTitle"));
    field->setAccessibleName(QStringLiteral("Countdown title"));
    field->setPlaceholderText(QStringLiteral("What's coming up?"));
    field->setMaxLength(kNameMaxLength);  // a pasted book would stall every redraw
    field->setFont(uiFont(12).qfont(12));
    field->setFixedHeight(28);
    field->setFrame(false);
    field->setStyleSheet(fieldStyle("QLineEdit"));
    field->setText(b.config.countdownTitle.value_or(QString()));
    // textEdited fires for the user's typing but not for setText(), so the text refresh() puts in
    // is not written back as a change.
    QObject::connect(field, &QLineEdit::textEdited, b.view, [change = b.change](const QString& text) {
        // An empty text stores no title; any other text is kept exactly as typed.
        change([text](WidgetConfig& c) { c.countdownTitle = text.isEmpty() ? std::nullopt : std::optional<QString>(text); });
    });
    add(section, field, 8);
    auto* date = new DateField;
    date->setObjectName(QStringLiteral("countdownDate"));
    date->setAccessibleName(QStringLiteral("Date"));
    date->setCalendarPopup(true);
    // Date, hour and minute in the user's short formats.
    QString timeFormat = QLocale().timeFormat(QLocale::ShortFormat);
    // "HH:mm:ss" becomes "HH:mm"; a format without seconds is left as it is.
    timeFormat.remove(QStringLiteral(":ss"));
    date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormat);
    date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    date->setFont(uiFont(12, FontWeight::medium).qfont(12));
    date->setFixedHeight(28);
    date->setStyleSheet(fieldStyle("QDateTimeEdit"));
    // Dates are stored in UTC and shown in local time. Without a stored date the field shows a
    // default that is not saved. The value goes in before the signal is connected below, so
    // building the section changes nothing.
    date->setDateTime(b.config.countdownDate ? b.config.countdownDate->toLocalTime() : CountdownFace::defaultDate(b.view->now()));
    QPointer<WidgetSettingsView> self(b.view);
    QObject::connect(date, &QDateTimeEdit::dateTimeChanged, b.view, [change = b.change, self](const QDateTime& picked) {
        // Each pick also restarts the countdown from the present moment, taken from the panel's
        // own clock while the panel exists.
        const QDateTime start = self ? self->now() : Clock::shared().now();
        // Date and start go in as one change, so no configuration is applied with the new date and
        // the old start.
        change([picked, start](WidgetConfig& c) {
            c.countdownDate = picked.toUTC();
            c.countdownStart = start.toUTC();
        });
    });
    add(section, labelledRow(QStringLiteral("Date"), date, nullptr, true), 14);
}

void quoteSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("Show")), 0);
    add(section, pillPicker<bool>([cfg = b.cfg] { return cfg().quoteWords; },
                                  [change = b.change](const bool& w) { change([w](WidgetConfig& c) { c.quoteWords = w; }); },
                                  {{false, QStringLiteral("Quotes")}, {true, QStringLiteral("Words")}}, QStringLiteral("Show")),
        8);
}

void photosSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("Photos")), 0);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(static_cast<int>(defaultSpacing));
    auto* name = new ViewLabel([cfg = b.cfg] {
        return hstack(VAlign::center, std::nullopt,
                      {symbol(QStringLiteral("folder")), text(WidgetSettingsView::folderText(cfg())).lineLimit(1)})
            .font(uiFont(12, FontWeight::medium))
            .foreground(AppPalette::text());
    }, row);
    name->setObjectName(QStringLiteral("folderName"));
    // The name's own width is ignored, so a long folder name gives way to the button instead of
    // widening the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    h->addWidget(name, 1);
    QPointer<WidgetSettingsView> self(b.view);
    auto* choose = new Button({QStringLiteral("Choose\u2026"), {}}, ButtonStyle::ghost,
                              [self] { if (self) self->choosePhotoFolder(); }, row);
    h->addWidget(choose);
    add(section, row, 8);
    // The interval is in minutes, 60 for an hour, and 0 is the choice that leaves changing photos
    // to a tap.
    add(section, pillPicker<int>([cfg = b.cfg] { return cfg().photoInterval; },
                                 [change = b.change](const int& m) { change([m](WidgetConfig& c) { c.photoInterval = m; }); },
                                 {{0, QStringLiteral("Tap only")}, {1, QStringLiteral("1 min")}, {10, QStringLiteral("10 min")},
                                  {60, QStringLiteral("1 hour")}},
                                 QStringLiteral("Interval")),
        14);
    add(section, pillPicker<bool>([cfg = b.cfg] { return cfg().photoFill; },
                                  [change = b.change](const bool& f) { change([f](WidgetConfig& c) { c.photoFill = f; }); },
                                  {{true, QStringLiteral("Fill widget")}, {false, QStringLiteral("Fit to widget")}},
                                  QStringLiteral("Fit")),
        14);
}

void backgroundSection(QWidget* section, const Build& b) {
    add(section, heading(QStringLiteral("Background")), 0);
    std::vector<std::pair<Backdrop, QString>> options;
    for (Backdrop d : allBackdrops) options.emplace_back(d, title(d));
    add(section, pillPicker<Backdrop>([cfg = b.cfg] { return cfg().backdrop; },
                                      [change = b.change](const Backdrop& d) { change([d](WidgetConfig& c) { c.backdrop = d; }); },
                                      options, QStringLiteral("Background")),
        8);
}

// A switch on its own line for a flag of the configuration (border, pin on top).
void switchSection(QWidget* section, const Build& b, const QString& name, bool WidgetConfig::*field) {
    // The flag is given as a pointer to a member, so the same code reads and writes any bool of
    // the configuration, and a further switch needs only a row in kSections.
    add(section, labelledRow(name,
                             new Switch([cfg = b.cfg, field] { return cfg().*field; },
                                        [change = b.change, field](bool on) { change([on, field](WidgetConfig& c) { c.*field = on; }); },
                                        name),
                             nullptr),
        0);
}

void opacitySection(QWidget* section, const Build& b) {
    // The number is not pushed by the slider: it is read from the configuration at each draw, and
    // refresh() repaints it after every change.
    auto* percent = new ViewLabel([cfg = b.cfg] {
        return text(WidgetSettingsView::opacityText(cfg().opacity)).font(uiFont(11)).foreground(AppPalette::secondary());
    });
    percent->setObjectName(QStringLiteral("opacityText"));
    add(section, labelledRow(QStringLiteral("Opacity"), percent, nullptr), 0);
    // The slider's lower end is 0.3, so it cannot make the widget fully transparent.
    add(section, new Slider(0.3, 1.0, [cfg = b.cfg] { return cfg().opacity; },
                            [change = b.change](double v) { change([v](WidgetConfig& c) { c.opacity = v; }); }, QStringLiteral("Opacity")),
        6);
}

void removeSection(QWidget* section, const Build& b) {
    auto* remove = new Button({QStringLiteral("Remove Widget"), QStringLiteral("trash")}, ButtonStyle::ghostDestructive,
                              [t = b.t] { t->remove(); });
    remove->setStretched(true);
    add(section, remove, 0);
}

bool always(const WidgetConfig&) { return true; }

// The panel's sections top to bottom: each is shown when its configuration holds, and built by
// its maker into a column named after the section.
const struct {
    // Serves as object name, as the entry in shown_ and as the key for restoring focus, so each
    // name must be unique.
    const char* name;
    // Must depend on the configuration alone: refresh() asks again and compares the answers with
    // what was built.
    bool (*shown)(const WidgetConfig& config);
    void (*build)(QWidget* section, const Build& b);
} kSections[] = {
    {"header", always, headerSection},
    {"skin", always, skinSection},
    {"size", always, sizeSection},
    {"worldClock", [](const WidgetConfig& c) { return c.kind == WidgetKind::clock; }, worldClockSection},
    {"accent", [](const WidgetConfig& c) { return supportsAccent(c.skin); }, accentSection},
    {"countdown", [](const WidgetConfig& c) { return c.kind == WidgetKind::countdown; }, countdownSection},
    {"quote", [](const WidgetConfig& c) { return c.kind == WidgetKind::quote; }, quoteSection},
    {"photos", [](const WidgetConfig& c) { return c.kind == WidgetKind::photo; }, photosSection},
    {"background", always, backgroundSection},
    {"border", always, [](QWidget* s, const Build& b) { switchSection(s, b, QStringLiteral("Border"), &WidgetConfig::border); }},
    {"pin", always, [](QWidget* s, const Build& b) { switchSection(s, b, QStringLiteral("Pin on top"), &WidgetConfig::pinned); }},
    {"opacity", always, opacitySection},
    {"remove", always, removeSection},
};

}  // namespace

WidgetSettingsView::WidgetSettingsView(std::shared_ptr<WidgetSettingsTarget> target, QWidget* parent)
    : QWidget(parent), target_(std::move(target)) {
    setFixedWidth(panelWidth);
    setAccessibleName(QStringLiteral("Widget Settings"));
    // Tells Qt not to clear the background first, which holds only because paintEvent() fills the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The text field, the date field and their pop-ups take the panel's colours too.
    QPalette pal = palette();
    for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::AlternateBase}) pal.setColor(r, AppPalette::window());
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        pal.setColor(r, AppPalette::text());
    pal.setColor(QPalette::Button, AppPalette::raised());
    pal.setColor(QPalette::Highlight, AppPalette::accent());
    pal.setColor(QPalette::HighlightedText, AppPalette::ink());
    pal.setColor(QPalette::PlaceholderText, AppPalette::tertiary());
    setPalette(pal);
    // The panel keeps its full height where the screen allows; on a shorter screen it scrolls
    // rather than leave the screen.
    // In a snapshot it shows its whole height.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The holder with its margins stays while rebuild() swaps the content inside it, so the scroll
    // wrapper is set up just once.
    holder_ = new QWidget;
    auto* padded = new QVBoxLayout(holder_);
    padded->setContentsMargins(16, 16, 16, 16);
    outer->addWidget(new MaybeScroll(holder_, this));
    // Both callbacks are set before rebuild() at the end, because the countdown section already
    // calls now() while it is being built. As members they can be replaced, for example by a fixed
    // clock.
    now = [] { return Clock::shared().now(); };
    chooseFolder = [this]() -> std::optional<QString> {
        // The dialog has no parent: a panel destroyed while the chooser runs would otherwise
        // delete its child, which lives on this stack.
        QFileDialog dialog(nullptr, QString());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Use Folder"));
        dialog.setWindowTitle(QStringLiteral("Choose a folder of photos. The widget shows them in random order."));
        dialog.setDirectory(ChooserFolders::start(ChooserFolders::Chooser::photos));
        // Cancelling gives no folder and leaves the remembered starting folder unchanged; only an
        // accepted, non-empty path is remembered.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (path.isEmpty()) return std::nullopt;
        ChooserFolders::remember(ChooserFolders::Chooser::photos, path);
        return std::optional<QString>(path);
    };
    connect(target_.get(), &WidgetSettingsTarget::configChanged, this, &WidgetSettingsView::refresh);
    rebuild();
}

// Walks the same table in the same order as rebuild(), so its result can be compared directly with
// shown_.
QStringList WidgetSettingsView::sectionsFor(const WidgetConfig& c) {
    QStringList s;
    for (const auto& section : kSections)
        if (section.shown(c)) s << QLatin1String(section.name);
    return s;
}

QStringList WidgetSettingsView::sections() const { return shown_; }

QString WidgetSettingsView::opacityText(double opacity) {
    // An opacity of 0.5 reads as 50%, with the digits written as the user's locale writes them.
    return QLocale().toString(saturatingCast<int>(opacity * 100)) + QLatin1Char('%');
}

QString WidgetSettingsView::cityText(const WidgetConfig& c) { return c.city ? *c.city : QStringLiteral("Local time"); }

QString WidgetSettingsView::folderText(const WidgetConfig& c) {
    // Shows the last part of the path alone: /home/me/Pictures gives "Pictures".
    return c.photoFolder ? QFileInfo(*c.photoFolder).fileName() : QStringLiteral("No folder chosen");
}

void WidgetSettingsView::rebuild() {
    // The keyboard stays on the same control of the same section (a skin chosen with Space).
    QString focusSection, focusName;
    // On the first build there is no content yet, and focus outside the sections is left alone.
    if (QWidget* f = content_ ? QApplication::focusWidget() : nullptr; f && content_->isAncestorOf(f)) {
        focusName = f->accessibleName();
        // Climbs from the focused control to the widget directly under content_, which is the
        // section, and notes its name. The widgets themselves are about to go, so names are all
        // that can be carried over.
        for (QWidget* w = f; w && w != content_; w = w->parentWidget())
            if (w->parentWidget() == content_) focusSection = w->objectName();
    }
    if (content_) {
        // The click that changed the sections may come from a control inside: delete it later.
        content_->hide();
        // Detaching takes the old content out of the holder's layout at once, so fitHeight() below
        // measures only the new sections although the deletion comes later.
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(holder_);
    holder_->layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // One copy serves the whole rebuild, so the conditions and the sections built from them agree.
    const WidgetConfig config = target_->config();
    std::shared_ptr<WidgetSettingsTarget> t = target_;
    // The callbacks hold the target itself and not the view. The written return type of cfg
    // matters: a deduced one would return a copy, and callers would be left with a reference to a
    // temporary.
    const Build build{.view = this,
                      .t = t,
                      .config = config,
                      .cfg = [t]() -> const WidgetConfig& { return t->config(); },
                      .change = [t](std::function<void(WidgetConfig&)> f) { t->update(f); }};
    shown_.clear();
    for (const auto& row : kSections) {
        if (!row.shown(config)) continue;
        shown_ << QLatin1String(row.name);
        QWidget* section = stack(content_, row.name);
        row.build(section, build);
        // The 14 go between sections; the first one starts at the holder's margin.
        if (column->count() > 0) column->addSpacing(14);
        column->addWidget(section);
    }
    // A child added to a window already on screen has to be shown, and that must come before the
    // focus and the measuring below.
    content_->show();
    // Finds the section by name and in it the first widget with the old accessible name that takes
    // focus; the focus test passes over a label of the same name. If the section has gone, nothing
    // is focused here.
    if (!focusSection.isEmpty())
        if (QWidget* section = content_->findChild<QWidget*>(focusSection, Qt::FindDirectChildrenOnly))
            for (QWidget* w : section->findChildren<QWidget*>())
                if (w->accessibleName() == focusName && w->focusPolicy() != Qt::NoFocus) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
    fitHeight();
    keepOnScreen();
}

void WidgetSettingsView::fitHeight() {
    // Brings the layout up to date first, or the height could still be that of the earlier
    // sections.
    holder_->layout()->activate();
    const int wanted = holder_->hasHeightForWidth() ? holder_->heightForWidth(panelWidth) : holder_->sizeHint().height();
    QScreen* s = screen();
    // With 900 wanted and 760 available the panel becomes 760 high and the rest is reached by
    // scrolling; a snapshot, or a panel without a screen, gets the full 900.
    setFixedHeight(s && !isSnapshot(this) ? std::min(wanted, s->availableGeometry().height()) : wanted);
}

// Runs after every change, including those made by the panel's own controls, so it must not
// disturb a field in use.
void WidgetSettingsView::refresh() {
    const WidgetConfig& config = target_->config();
    const AccentPicker* accent = content_->findChild<AccentPicker*>();
    if (sectionsFor(config) != shown_ || (accent && accent->skin() != config.skin)) {
        rebuild();
        return;
    }
    if (auto* field = content_->findChild<QLineEdit*>(QStringLiteral("countdownTitle"))) {
        const QString title = config.countdownTitle.value_or(QString());
        // Setting equal text would still move the cursor to the end, so while the user types here,
        // where field and configuration already match, the field is left alone.
        if (field->text() != title) field->setText(title);
    }
    if (auto* date = content_->findChild<QDateTimeEdit*>(QStringLiteral("countdownDate"))) {
        const QDateTime shown = config.countdownDate ? config.countdownDate->toLocalTime() : CountdownFace::defaultDate(now());
        if (date->dateTime() != shown) {
            // Without the blocker, setDateTime() would report the date as picked by the user, and
            // the handler would store it again and restart the countdown.
            const QSignalBlocker quiet(date);
            date->setDateTime(shown);
        }
    }
    // The painted controls ask the configuration for their value at each draw, so a repaint is
    // enough to bring them up to date.
    for (QWidget* w : content_->findChildren<QWidget*>()) w->update();
}

void WidgetSettingsView::fillCityMenu(QMenu& menu) {
    std::shared_ptr<WidgetSettingsTarget> t = target_;
    menu.addAction(QStringLiteral("Local time"), [t] {
        // Zone and city go together: with the zone alone removed, the button would go on naming a
        // city whose time is no longer shown.
        t->update([](WidgetConfig& c) {
            c.timeZone.reset();
            c.city.reset();
        });
    });
    menu.addSeparator();
    for (const WorldCities::City& city : WorldCities::all()) {
        QString label = city.name;
        // A menu takes a single "&" as the mark of a shortcut letter, so it is doubled. This
        // alters only the label; the configuration gets city.name as it is.
        menu.addAction(label.replace(QLatin1Char('&'), QLatin1String("&&")), [t, city] {
            t->update([city](WidgetConfig& c) {
                c.timeZone = city.zone;
                c.city = city.name;
            });
        });
    }
}

// Asks for a folder and stores it; a cancelled chooser changes nothing. The store step does not
// need the panel, so the choice is kept even if the panel has gone meanwhile.
void WidgetSettingsView::choosePhotoFolder() {
    if (!chooseFolder) return;
    // Written through a target held here: the widget may go while the chooser is up.
    std::shared_ptr<WidgetSettingsTarget> t = target_;
    QPointer<WidgetSettingsView> self(this);
    // Qt closes a pop-up as any dialog shows, and a pop-up takes the whole mouse while it is open:
    // while the chooser runs, the panel stands in its place as a plain window, then is the pop-up
    // again and shows the folder chosen.
    const bool popup = isWindow() && windowType() == Qt::Popup && isVisible();
    if (popup) standAs(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const auto folder = chooseFolder();
    if (folder) {
        const QString path = *folder;
        t->update([path](WidgetConfig& c) { c.photoFolder = path; });
    }
    // The guarded pointer is tested before any member is touched. The visibility test keeps a
    // panel that was closed during the choice from being opened again, since standAs() shows the
    // window.
    if (popup && self && self->isVisible()) self->standAs(Qt::Popup);
}

void WidgetSettingsView::standAs(Qt::WindowFlags flags) {
    // The position is read before the flags change and set again before show(), so the window
    // comes back in the same place.
    const QPoint at = pos();
    setWindowFlags(flags);  // hides the window
    move(at);
    show();
    activateWindow();
}

void WidgetSettingsView::keepOnScreen() {
    // A hidden panel is left alone here; showEvent() calls this again once it is visible.
    if (!isWindow() || !isVisible()) return;
    QScreen* s = screen();
    if (!s) return;
    const QPoint at = WidgetGeometry::keptWithin(frameGeometry(), s->availableGeometry());
    // Moves only when the corner really differs, so a panel that already fits causes no move
    // event.
    if (at != frameGeometry().topLeft()) move(at);
}

// The constructor's rebuild ran while the panel was hidden, when its position could not be
// corrected and its final screen might not be known. Both steps are therefore repeated here, in
// the same order.
void WidgetSettingsView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    fitHeight();
    keepOnScreen();
}

void WidgetSettingsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppPalette::window());
}

void WidgetSettingsView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Closes the window on Escape; other keys go on to the base class.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The panel is returned without a parent, so the caller must take ownership. It holds the target,
// and the target refers only weakly to the controller, so the widget may go first.
QWidget* WidgetSettingsView::forController(WidgetController& controller) {
    return new WidgetSettingsView(std::make_shared<ControllerSettingsTarget>(controller));
}

// Must run before the manager is to open a panel through this hook, as nothing else here sets it.
void WidgetSettingsView::install() { WidgetManager::shared().hooks.makeSettingsView = &WidgetSettingsView::forController; }

}  // namespace kb
