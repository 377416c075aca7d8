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
#include "main/widgets/WidgetManager.h"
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
    if (fills) {
        h->addSpacing(static_cast<int>(defaultSpacing));
        h->addWidget(control, 1);
    } else {
        h->addStretch(1);
        h->addWidget(control);
    }
    return row;
}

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

QWidget* stack(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    return w;
}

void add(QWidget* section, QWidget* child, int gapBefore) {
    auto* v = static_cast<QVBoxLayout*>(section->layout());
    if (v->count() > 0) v->addSpacing(gapBefore);
    child->setParent(section);
    v->addWidget(child);
}

}  // namespace

WidgetSettingsView::WidgetSettingsView(std::shared_ptr<WidgetSettingsTarget> target, QWidget* parent)
    : QWidget(parent), target_(std::move(target)) {
    setFixedWidth(panelWidth);
    setAccessibleName(QStringLiteral("Widget Settings"));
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
    holder_ = new QWidget;
    auto* padded = new QVBoxLayout(holder_);
    padded->setContentsMargins(16, 16, 16, 16);
    outer->addWidget(new MaybeScroll(holder_, this));
    now = [] { return Clock::shared().now(); };
    chooseFolder = [this]() -> std::optional<QString> {
        QFileDialog dialog(nullptr, QString());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Use Folder"));
        dialog.setWindowTitle(QStringLiteral("Choose a folder of photos. The widget shows them in random order."));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
    connect(target_.get(), &WidgetSettingsTarget::configChanged, this, &WidgetSettingsView::refresh);
    rebuild();
}

QStringList WidgetSettingsView::sectionsFor(const WidgetConfig& c) {
    QStringList s{QStringLiteral("header"), QStringLiteral("skin"), QStringLiteral("size")};
    if (c.kind == WidgetKind::clock) s << QStringLiteral("worldClock");
    if (supportsAccent(c.skin)) s << QStringLiteral("accent");
    if (c.kind == WidgetKind::countdown) s << QStringLiteral("countdown");
    if (c.kind == WidgetKind::quote) s << QStringLiteral("quote");
    if (c.kind == WidgetKind::photo) s << QStringLiteral("photos");
    s << QStringLiteral("background") << QStringLiteral("border") << QStringLiteral("pin") << QStringLiteral("opacity")
      << QStringLiteral("remove");
    return s;
}

QStringList WidgetSettingsView::sections() const { return shown_; }

QString WidgetSettingsView::opacityText(double opacity) {
    return QLocale().toString(saturatingCast<int>(opacity * 100)) + QLatin1Char('%');
}

QString WidgetSettingsView::cityText(const WidgetConfig& c) { return c.city ? *c.city : QStringLiteral("Local time"); }

QString WidgetSettingsView::folderText(const WidgetConfig& c) {
    return c.photoFolder ? QFileInfo(*c.photoFolder).fileName() : QStringLiteral("No folder chosen");
}

QWidget* WidgetSettingsView::heading(const QString& title) {
    auto* h = new ViewLabel([title] { return ControlLook::heading(title, 9.5); });
    h->setObjectName(QStringLiteral("heading"));
    h->setAccessibleName(title);
    return h;
}

void WidgetSettingsView::rebuild() {
    // The keyboard stays on the same control of the same section (a skin chosen with Space).
    QString focusSection, focusName;
    if (QWidget* f = content_ ? QApplication::focusWidget() : nullptr; f && content_->isAncestorOf(f)) {
        focusName = f->accessibleName();
        for (QWidget* w = f; w && w != content_; w = w->parentWidget())
            if (w->parentWidget() == content_) focusSection = w->objectName();
    }
    if (content_) {
        // The click that changed the sections may come from a control inside: delete it later.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(holder_);
    holder_->layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const WidgetConfig config = target_->config();
    shown_ = sectionsFor(config);
    std::shared_ptr<WidgetSettingsTarget> t = target_;
    auto cfg = [t]() -> const WidgetConfig& { return t->config(); };
    auto change = [t](std::function<void(WidgetConfig&)> f) { t->update(f); };

    for (const QString& key : shown_) {
        QWidget* section = stack(content_, key.toLatin1().constData());
        if (key == QLatin1String("header")) {
            const WidgetKind kind = config.kind;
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
        } else if (key == QLatin1String("skin")) {
            add(section, heading(QStringLiteral("Skin")), 0);
            auto* grid = new QWidget;
            auto* g = new QGridLayout(grid);
            g->setContentsMargins(0, 0, 0, 0);
            g->setHorizontalSpacing(6);
            g->setVerticalSpacing(6);
            int i = 0;
            for (Skin skin : allSkins) {
                auto* chip = new SkinChip(skin, [cfg, skin] { return cfg().skin == skin; }, 78, [t, skin] { t->setSkin(skin); }, 3, grid);
                g->addWidget(chip, i / 3, i % 3, Qt::AlignHCenter);
                ++i;
            }
            for (int c = 0; c < 3; ++c) g->setColumnStretch(c, 1);
            add(section, grid, 8);
        } else if (key == QLatin1String("size")) {
            add(section, heading(QStringLiteral("Size")), 0);
            std::vector<std::pair<WidgetScale, QString>> options;
            for (WidgetScale s : allWidgetScales) options.emplace_back(s, title(s));
            add(section, pillPicker<WidgetScale>([cfg] { return cfg().scale; }, [t](const WidgetScale& s) { t->setScale(s); },
                                                 options, QStringLiteral("Size")), 8);
        } else if (key == QLatin1String("worldClock")) {
            add(section, heading(QStringLiteral("World clock")), 0);
            QPointer<WidgetSettingsView> self(this);
            add(section, new MenuButton([cfg] { return cityText(cfg()); },
                                        [self](QMenu& m) { if (self) self->fillCityMenu(m); }, nullptr), 8);
        } else if (key == QLatin1String("accent")) {
            add(section, heading(title(config.skin) + QStringLiteral(" accent")), 0);
            add(section, new AccentPicker(config.skin), 8);
        } else if (key == QLatin1String("countdown")) {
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
            field->setText(config.countdownTitle.value_or(QString()));
            connect(field, &QLineEdit::textEdited, this, [change](const QString& text) {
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
            timeFormat.remove(QStringLiteral(":ss"));
            date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormat);
            date->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            date->setFont(uiFont(12, FontWeight::medium).qfont(12));
            date->setFixedHeight(28);
            date->setStyleSheet(fieldStyle("QDateTimeEdit"));
            date->setDateTime(config.countdownDate ? config.countdownDate->toLocalTime() : CountdownFace::defaultDate(now()));
            QPointer<WidgetSettingsView> self(this);
            connect(date, &QDateTimeEdit::dateTimeChanged, this, [change, self](const QDateTime& picked) {
                const QDateTime start = self ? self->now() : Clock::shared().now();
                change([picked, start](WidgetConfig& c) {
                    c.countdownDate = picked.toUTC();
                    c.countdownStart = start.toUTC();
                });
            });
            add(section, labelledRow(QStringLiteral("Date"), date, nullptr, true), 14);
        } else if (key == QLatin1String("quote")) {
            add(section, heading(QStringLiteral("Show")), 0);
            add(section, pillPicker<bool>([cfg] { return cfg().quoteWords; },
                                          [change](const bool& w) { change([w](WidgetConfig& c) { c.quoteWords = w; }); },
                                          {{false, QStringLiteral("Quotes")}, {true, QStringLiteral("Words")}}, QStringLiteral("Show")),
                8);
        } else if (key == QLatin1String("photos")) {
            add(section, heading(QStringLiteral("Photos")), 0);
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(static_cast<int>(defaultSpacing));
            auto* name = new ViewLabel([cfg] {
                return hstack(VAlign::center, std::nullopt, {symbol(QStringLiteral("folder")), text(folderText(cfg())).lineLimit(1)})
                    .font(uiFont(12, FontWeight::medium))
                    .foreground(AppPalette::text());
            }, row);
            name->setObjectName(QStringLiteral("folderName"));
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            h->addWidget(name, 1);
            QPointer<WidgetSettingsView> self(this);
            auto* choose = new Button({QStringLiteral("Choose\u2026"), {}}, ButtonStyle::ghost,
                                      [self] { if (self) self->choosePhotoFolder(); }, row);
            h->addWidget(choose);
            add(section, row, 8);
            add(section, pillPicker<int>([cfg] { return cfg().photoInterval; },
                                         [change](const int& m) { change([m](WidgetConfig& c) { c.photoInterval = m; }); },
                                         {{0, QStringLiteral("Tap only")}, {1, QStringLiteral("1 min")}, {10, QStringLiteral("10 min")},
                                          {60, QStringLiteral("1 hour")}},
                                         QStringLiteral("Interval")),
                14);
            add(section, pillPicker<bool>([cfg] { return cfg().photoFill; },
                                          [change](const bool& f) { change([f](WidgetConfig& c) { c.photoFill = f; }); },
                                          {{true, QStringLiteral("Fill widget")}, {false, QStringLiteral("Fit to widget")}},
                                          QStringLiteral("Fit")),
                14);
        } else if (key == QLatin1String("background")) {
            add(section, heading(QStringLiteral("Background")), 0);
            std::vector<std::pair<Backdrop, QString>> options;
            for (Backdrop b : allBackdrops) options.emplace_back(b, title(b));
            add(section, pillPicker<Backdrop>([cfg] { return cfg().backdrop; },
                                              [change](const Backdrop& b) { change([b](WidgetConfig& c) { c.backdrop = b; }); },
                                              options, QStringLiteral("Background")),
                8);
        } else if (key == QLatin1String("border") || key == QLatin1String("pin")) {
            const bool border = key == QLatin1String("border");
            const QString name = border ? QStringLiteral("Border") : QStringLiteral("Pin on top");
            bool WidgetConfig::*field = border ? &WidgetConfig::border : &WidgetConfig::pinned;
            add(section, labelledRow(name,
                                     new Switch([cfg, field] { return cfg().*field; },
                                                [change, field](bool on) { change([on, field](WidgetConfig& c) { c.*field = on; }); },
                                                name),
                                     nullptr),
                0);
        } else if (key == QLatin1String("opacity")) {
            auto* percent = new ViewLabel([cfg] { return text(opacityText(cfg().opacity)).font(uiFont(11)).foreground(AppPalette::secondary()); });
            percent->setObjectName(QStringLiteral("opacityText"));
            add(section, labelledRow(QStringLiteral("Opacity"), percent, nullptr), 0);
            add(section, new Slider(0.3, 1.0, [cfg] { return cfg().opacity; },
                                    [change](double v) { change([v](WidgetConfig& c) { c.opacity = v; }); }, QStringLiteral("Opacity")),
                6);
        } else if (key == QLatin1String("remove")) {
            auto* remove = new Button({QStringLiteral("Remove Widget"), QStringLiteral("trash")}, ButtonStyle::ghostDestructive,
                                      [t] { t->remove(); });
            remove->setStretched(true);
            add(section, remove, 0);
        }
        if (column->count() > 0) column->addSpacing(14);
        column->addWidget(section);
    }
    content_->show();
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
    holder_->layout()->activate();
    const int wanted = holder_->hasHeightForWidth() ? holder_->heightForWidth(panelWidth) : holder_->sizeHint().height();
    QScreen* s = screen();
    setFixedHeight(s && !isSnapshot(this) ? std::min(wanted, s->availableGeometry().height()) : wanted);
}

void WidgetSettingsView::refresh() {
    const WidgetConfig& config = target_->config();
    const AccentPicker* accent = content_->findChild<AccentPicker*>();
    if (sectionsFor(config) != shown_ || (accent && accent->skin() != config.skin)) {
        rebuild();
        return;
    }
    if (auto* field = content_->findChild<QLineEdit*>(QStringLiteral("countdownTitle"))) {
        const QString title = config.countdownTitle.value_or(QString());
        if (field->text() != title) field->setText(title);
    }
    if (auto* date = content_->findChild<QDateTimeEdit*>(QStringLiteral("countdownDate"))) {
        const QDateTime shown = config.countdownDate ? config.countdownDate->toLocalTime() : CountdownFace::defaultDate(now());
        if (date->dateTime() != shown) {
            const QSignalBlocker quiet(date);
            date->setDateTime(shown);
        }
    }
    for (QWidget* w : content_->findChildren<QWidget*>()) w->update();
}

void WidgetSettingsView::fillCityMenu(QMenu& menu) {
    std::shared_ptr<WidgetSettingsTarget> t = target_;
    menu.addAction(QStringLiteral("Local time"), [t] {
        t->update([](WidgetConfig& c) {
            c.timeZone.reset();
            c.city.reset();
        });
    });
    menu.addSeparator();
    for (const WorldCities::City& city : WorldCities::all()) {
        QString label = city.name;
        menu.addAction(label.replace(QLatin1Char('&'), QLatin1String("&&")), [t, city] {
            t->update([city](WidgetConfig& c) {
                c.timeZone = city.zone;
                c.city = city.name;
            });
        });
    }
}

void WidgetSettingsView::choosePhotoFolder() {
    if (!chooseFolder) return;
    // The pop-up closes when the dialog opens: write through a target held here, not the panel.
    std::shared_ptr<WidgetSettingsTarget> t = target_;
    const auto folder = chooseFolder();
    if (!folder) return;
    const QString path = *folder;
    t->update([path](WidgetConfig& c) { c.photoFolder = path; });
}

QPoint WidgetSettingsView::keptWithin(const QRect& frame, const QRect& available) {
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void WidgetSettingsView::keepOnScreen() {
    if (!isWindow() || !isVisible()) return;
    QScreen* s = screen();
    if (!s) return;
    const QPoint at = keptWithin(frameGeometry(), s->availableGeometry());
    if (at != frameGeometry().topLeft()) move(at);
}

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
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

QWidget* WidgetSettingsView::forController(WidgetController& controller) {
    return new WidgetSettingsView(std::make_shared<ControllerSettingsTarget>(controller));
}

void WidgetSettingsView::install() { WidgetManager::shared().hooks.makeSettingsView = &WidgetSettingsView::forController; }

}  // namespace kb
