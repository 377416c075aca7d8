/*
 * Draws the settings controls and handles their input. The ControlLook functions turn plain values
 * into a View; ViewControl paints whatever look() returns and turns clicks and keys into
 * activate(), which the controls override. Controls with a value ask for it through the caller's
 * functions while painting, so a repaint is enough to follow a change made elsewhere. PillPicker
 * and Switch compare that value with the one last shown in paintEvent and start an animation when
 * it differs, whose ticks ask for further repaints. Size hints come from laying out the same views
 * in nearly unlimited space.
 */
#include "main/settings/Controls.h"

#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "platform/view/Layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb {

using namespace view;

Font uiFont(double size, FontWeight weight) { return Fonts::system(size, weight, FontDesign::standard); }

QEasingCurve easeOut() {
    // The standard ease-out timing curve: cubic Bézier (0, 0) (0.58, 1) (1, 1).
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
}

namespace {

// The space offered when measuring: in both directions for an ideal size, in height alone for a
// given width.
constexpr double bigProposal = 100000;

// Opacity is mixed too: halfway from cream at 0.6 to opaque cream gives cream at 0.8.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Brightness raised by adding the amount to every colour component, not by mixing in white.
QColor brighter(const QColor& c, double amount) {
    // Capped at 1: a component of 0.97 raised by 0.05 would otherwise leave the 0 to 1 range.
    return QColor::fromRgbF(static_cast<float>(std::min(1.0, c.redF() + amount)),
                            static_cast<float>(std::min(1.0, c.greenF() + amount)),
                            static_cast<float>(std::min(1.0, c.blueF() + amount)), c.alphaF());
}

// The keyboard focus ring: a line just inside the control's outline.
View withFocusRing(View v, const Shape& outline, bool focused, const QColor& ring) {
    if (!focused) return v;
    return v.overlay(view::shape(outline).strokeBorder(ring, 1.5));
}

// Rounds up, since a size of 52.1 cut to 52 would be too narrow for the text measured.
QSize ceilSize(QSizeF s) { return QSize(static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))); }

// Exact (unrounded) sizes, so that the ceiling below never cuts a text short.
QSizeF idealSize(const View& v) {
    LayoutOptions exact;
    exact.pixelScale = 0;
    return layout(v, QSizeF(bigProposal, bigProposal), exact).size();
}

// Accessible roles and states of the controls, for screen readers.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (auto* sw = qobject_cast<Switch*>(widget())) {
            s.checkable = true;
            // Reads the property that Switch renews in its constructor and in paintEvent, so a
            // changed value is reported from the next paint on.
            s.checked = sw->property("kb.on").toBool();
        }
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // Filled by PillPicker::follow when the selection changes; an unset property gives an
        // empty text.
        if (t == QAccessible::Value) return widget()->property("kb.value").toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* controlAccessible(const QString&, QObject* object) {
    auto* w = qobject_cast<ViewControl*>(object);
    // Null tells Qt to go on to its other factories, so widgets that are not ViewControls keep
    // their usual interface.
    if (!w) return nullptr;
    QAccessible::Role role = QAccessible::Button;
    if (qobject_cast<Switch*>(w)) role = QAccessible::CheckBox;
    else if (qobject_cast<PillPicker*>(w)) role = QAccessible::PageTabList;
    else if (qobject_cast<Slider*>(w)) role = QAccessible::Slider;
    else if (qobject_cast<MoreMenu*>(w)) role = QAccessible::ButtonMenu;
    return new ControlAccessible(w, role);
}

void installAccessibility() {
    // The initialiser of the static runs once, when the first control is built; later calls find
    // it done.
    static const bool done = [] {
        QAccessible::installFactory(controlAccessible);
        return true;
    }();
    (void)done;
}

}  // namespace

// ---- Looks ----

namespace ControlLook {

namespace {
View buttonBody(View label, ButtonStyle style, ControlState state) {
    const bool accentStyle = style == ButtonStyle::accent;
    const Shape shape = Shape::roundedRect(8);
    QColor fill;
    if (accentStyle) {
        fill = AppPalette::accent();
        // A pressed control is normally hovered as well, so pressed has to be tested first.
        if (state.pressed) fill = withOpacity(fill, 0.8);
        else if (state.hovered) fill = brighter(fill, 0.05);
    } else {
        // White laid thinly over the window: 0.07 at rest, lighter at 0.12 under the pointer,
        // darker at 0.04 while pressed.
        fill = srgb(1, 1, 1, state.pressed ? 0.04 : state.hovered ? 0.12 : 0.07);
    }
    View v = label.frame(std::nullopt, 28).background(Paint(fill), shape);
    if (!accentStyle) v = v.overlay(roundedRectangle(8).strokeBorder(AppPalette::stroke(), 1));
    // The accent fill is light and needs a dark ring; the others sit on a dark window and need a
    // cream one.
    v = withFocusRing(v, shape, state.focused, accentStyle ? withOpacity(AppPalette::ink(), 0.6) : withOpacity(AppPalette::cream(), 0.6));
    if (accentStyle) v = v.shadow(srgb(0, 0, 0, 0.3), 3, 0, 1);
    // Applied last, so that the border, ring and shadow fade together with the fill and label.
    if (state.disabled) v = v.opacity(disabledOpacity);
    return v;
}

View buttonLabel(const ButtonLabel& label, ButtonStyle style) {
    const QColor ink = style == ButtonStyle::accent ? AppPalette::ink()
                       : style == ButtonStyle::ghostDestructive ? AppPalette::danger()
                                                                : AppPalette::text();
    View title = text(label.title).lineLimit(1);
    // A symbol or title given alone is used without the stack, which would add its 6-point gap.
    View row = label.symbol.isEmpty() ? title
               : label.title.isEmpty()  ? symbol(label.symbol)
                                        : hstack(VAlign::center, 6, {symbol(label.symbol), title});
    return row.font(uiFont(12, FontWeight::semibold)).foreground(ink);
}
}  // namespace

View button(const ButtonLabel& label, ButtonStyle style, ControlState state) {
    return buttonBody(buttonLabel(label, style).padding(Edge::horizontal, style == ButtonStyle::accent ? 14 : 12), style, state);
}

View stretchedButton(const ButtonLabel& label, ButtonStyle style, ControlState state) {
    // The flexible frame goes inside buttonBody, so the fill, border and focus ring widen along
    // with it.
    return buttonBody(buttonLabel(label, style)
                          .padding(Edge::horizontal, style == ButtonStyle::accent ? 14 : 12)
                          .frame(FlexFrame{.maxWidth = infinity}),
                      style, state);
}

// Of the state only the focus is drawn; hovering and pressing do not change the look.
View moreMenu(ControlState state) {
    const Shape shape = Shape::roundedRect(8);
    return withFocusRing(symbol(QStringLiteral("ellipsis"))
                             .font(uiFont(13, FontWeight::bold))
                             .foreground(AppPalette::text())
                             .frame(30, 28)
                             .background(Paint(srgb(1, 1, 1, 0.07)), shape)
                             .overlay(roundedRectangle(8).strokeBorder(AppPalette::stroke(), 1)),
                         shape, state.focused, withOpacity(AppPalette::cream(), 0.6));
}

View filterChip(const QString& title, const QString& symbolName, std::optional<int> count, bool selected,
                ControlState state) {
    Views row;
    if (!symbolName.isEmpty()) row.push_back(symbol(symbolName).font(uiFont(11, FontWeight::semibold)));
    row.push_back(text(title).font(uiFont(12, FontWeight::semibold)).lineLimit(1));
    // A count of 0 is still shown; only a missing count leaves the number out.
    if (count)
        row.push_back(text(QString::number(*count))
                          .font(uiFont(11, FontWeight::semibold))
                          .monospacedDigit()
                          .foreground(selected ? withOpacity(AppPalette::ink(), 0.55) : AppPalette::tertiary()));
    const QColor content = selected ? AppPalette::ink() : withOpacity(AppPalette::text(), state.hovered ? 1.0 : 0.78);
    const QColor fill = selected ? AppPalette::accent() : withOpacity(AppPalette::cream(), state.hovered ? 0.11 : 0.06);
    return withFocusRing(hstack(VAlign::center, 6, std::move(row))
                             .foreground(content)
                             .padding(Edge::horizontal, 12)
                             .frame(std::nullopt, 28)
                             .background(Paint(fill), Shape::capsule()),
                         Shape::capsule(), state.focused,
                         selected ? withOpacity(AppPalette::ink(), 0.6) : withOpacity(AppPalette::cream(), 0.6));
}

// Thumb positions are counted in segments and may be fractional while a thumb slides: 1.25 is a
// quarter of the way from segment 1 to segment 2. Several thumbs, or none, are drawn as given.
View pillPicker(const QStringList& labels, const std::vector<double>& thumbs, double height, bool focused) {
    const int n = static_cast<int>(labels.size());
    Views segments;
    for (int i = 0; i < n; ++i) {
        double emphasis = 0;
        // Nearness of the closest thumb, from 1 right under the label to 0 one segment away. With
        // a thumb at 1.25, segment 1 gets 0.75 and segment 2 gets 0.25: the colour fades by that
        // amount, while the weight switches at 0.5.
        for (double t : thumbs) emphasis = std::max(emphasis, 1.0 - std::abs(t - i));
        segments.push_back(text(labels[i])
                               .font(uiFont(11.5, emphasis >= 0.5 ? FontWeight::semibold : FontWeight::medium))
                               .foreground(mix(AppPalette::secondary(), AppPalette::text(), emphasis))
                               .lineLimit(1)
                               .frame(FlexFrame{.maxWidth = infinity})
                               .frame(std::nullopt, height - 4)
                               .id(QStringLiteral("segment") + QString::number(i)));
    }
    // Captured by value, as the reader gets its size at layout, after this function has returned.
    View thumbLayer = geometryReader([thumbs, n](QSizeF size) {
        // Equal segments with 2-point gaps: three segments in 304 points are (304 - 4) / 3 = 100
        // wide, and the thumb of segment 1 starts at 102. PillPicker::segmentAt repeats this
        // arithmetic and must change along with it.
        const double w = n > 0 ? (size.width() - 2.0 * (n - 1)) / n : 0;
        Views shown;
        for (double t : thumbs)
            shown.push_back(roundedRectangle(6)
                                .fill(AppPalette::selected())
                                .shadow(srgb(0, 0, 0, 0.35), 1.5, 0, 1)
                                .frame(w, size.height())
                                .offset(t * (w + 2), 0)
                                .id(QStringLiteral("thumb")));
        return zstack(Alignment::leading, std::move(shown)).frame(size.width(), size.height(), Alignment::leading);
    });
    const Shape shape = Shape::roundedRect(8);
    return withFocusRing(hstack(VAlign::center, 2, std::move(segments))
                             .background(thumbLayer)
                             .padding(2)
                             .frame(std::nullopt, height)
                             .background(Paint(AppPalette::well()), shape)
                             .overlay(roundedRectangle(8).strokeBorder(AppPalette::stroke(), 1)),
                         shape, focused, withOpacity(AppPalette::cream(), 0.45));
}

View toggle(double position, bool focused) {
    const double p = std::clamp(position, 0.0, 1.0);
    // The knob's box is 21 points wide in a 36-point track, so it travels 15 points: at 0.5 it
    // sits 7.5 from the left. Its colour runs from cream to ink while the track turns from dark to
    // light, which keeps the two apart.
    View knob = circle()
                    .fill(mix(AppPalette::cream(), AppPalette::ink(), p))
                    .padding(2)
                    .shadow(srgb(0, 0, 0, 0.25), 1, 0, 1)
                    .frame(21, 21)
                    .offset(p * (36 - 21), 0)
                    .id(QStringLiteral("knob"));
    return withFocusRing(zstack(Alignment::leading, {capsule().fill(mix(AppPalette::raised(), AppPalette::accent(), p)), knob})
                             .frame(36, 21, Alignment::leading),
                         Shape::capsule(), focused, withOpacity(AppPalette::cream(), 0.7));
}

View slider(double fraction, ControlState state) {
    // A range of zero width makes the caller's fraction 0 / 0. That is not a number and would pass
    // through clamp unchanged, so it counts as 0.
    const double f = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    return geometryReader([f, state](QSizeF size) {
        // The knob's centre stays half a knob away from both ends. In a width of 216, usable is
        // 200; at 0.25 the knob starts at 50 with its centre at 58, where the filled part of the
        // track ends. Slider::valueAt uses the same knob width to turn a position back into a
        // value.
        const double knob = 16, track = 4;
        const double usable = std::max(0.0, size.width() - knob);
        return zstack(Alignment::leading, {
                   capsule().fill(AppPalette::raised()).frame(usable, track).offset(knob / 2, 0),
                   capsule().fill(AppPalette::accent()).frame(usable * f, track).offset(knob / 2, 0),
                   withFocusRing(circle().fill(AppPalette::cream()), Shape::circle(), state.focused, AppPalette::accent())
                       .shadow(srgb(0, 0, 0, state.pressed ? 0.45 : 0.3), 1.5, 0, 1)
                       .frame(knob, knob)
                       .offset(usable * f, 0)
                       .id(QStringLiteral("knob")),
               })
            .frame(size.width(), size.height(), Alignment::leading);
    });
}

View heading(const QString& title, double size) {
    return text(title.toUpper()).font(uiFont(size, FontWeight::bold)).tracking(0.8).foreground(AppPalette::tertiary());
}

}  // namespace ControlLook

// ---- ViewLabel ----

ViewLabel::ViewLabel(std::function<View()> build, QWidget* parent) : QWidget(parent), build_(std::move(build)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ViewLabel::sizeHint() const { return ceilSize(idealSize(build_())); }
// A minimum width of 0 lets a layout make the label narrower than its text; the height stays that
// of the ideal size.
QSize ViewLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

// Fixes the width and leaves the height nearly unlimited, so text that wraps at this width reports
// its taller height.
int ViewLabel::heightForWidth(int width) const {
    LayoutOptions exact;
    exact.pixelScale = 0;
    return static_cast<int>(std::ceil(view::layout(build_(), QSizeF(width, bigProposal), exact).size().height()));
}

void ViewLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame fills the widget and holds the content at its leading edge when the widget is
    // wider than the content.
    view::render(build_().frame(FlexFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading}), p,
           QSizeF(size()));
}

// ---- ViewControl ----

ViewControl::ViewControl(const QString& accessibleName, QWidget* parent) : QWidget(parent) {
    installAccessibility();
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Fixed means the size hint is the size. Controls that should fill a row change the horizontal
    // policy afterwards.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Measures what would be painted now, so a subclass whose look takes all the width on offer needs
// a size hint of its own.
QSize ViewControl::sizeHint() const { return ceilSize(idealSize(look())); }

void ViewControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    view::render(look(), p, QSizeF(size()));
}

void ViewControl::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void ViewControl::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void ViewControl::mousePressEvent(QMouseEvent* e) {
    // The plain QWidget handling ignores other buttons, which lets the parent widget have them.
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    pressed_ = true;
    // A control that already has the focus gets no focus-in event from this click, so the keyboard
    // mark is cleared here too.
    keyboardFocus_ = false;
    update();
}

void ViewControl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    // The press must have started here and the release must fall inside; dragging out before
    // letting go cancels the click.
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    update();
    // Comes after the pressed state is cleared: activate may run a menu or dialog, and the control
    // would look held down behind it.
    if (click) activate();
}

void ViewControl::keyPressEvent(QKeyEvent* e) {
    keyboardFocus_ = true;
    // Auto-repeat is left out so that holding the key down acts once.
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        activate();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ViewControl::focusInEvent(QFocusEvent* e) {
    // The ring marks where the keyboard is; a click gives focus without one.
    keyboardFocus_ = e->reason() != Qt::MouseFocusReason;
    QWidget::focusInEvent(e);
    update();
}

void ViewControl::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

// ---- Button ----

Button::Button(ButtonLabel label, ButtonStyle style, std::function<void()> action, QWidget* parent)
    : ViewControl(label.title, parent), label_(std::move(label)), style_(style), action_(std::move(action)) {}

void Button::setStretched(bool on) {
    stretched_ = on;
    setSizePolicy(on ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void Button::setLabel(ButtonLabel label, ButtonStyle style) {
    // An unchanged label returns early, which spares callers that set it on each refresh a new
    // layout.
    if (label.title == label_.title && label.symbol == label_.symbol && style == style_) return;
    label_ = std::move(label);
    style_ = style;
    setAccessibleName(label_.title);
    updateGeometry();
    update();
}

QSize Button::sizeHint() const {
    // Measures the unstretched look even for a stretched button: the stretched one would fill the
    // nearly unlimited width it is offered while measuring.
    return ceilSize(idealSize(ControlLook::button(label_, style_, state())));
}

View Button::look() const {
    return stretched_ ? ControlLook::stretchedButton(label_, style_, state()) : ControlLook::button(label_, style_, state());
}

void Button::activate() {
    if (action_) action_();
}

// ---- MoreMenu ----

MoreMenu::MoreMenu(std::function<void(QMenu&)> content, const QString& help, QWidget* parent)
    : ViewControl(help, parent), content_(std::move(content)) {
    setToolTip(help);
}

View MoreMenu::look() const { return ControlLook::moreMenu(state()); }

void MoreMenu::fill(QMenu& menu) const {
    if (content_) content_(menu);
}

void MoreMenu::activate() {
    // A menu would open on screen and wait for an answer in the middle of rendering the image.
    if (isSnapshot(this)) return;
    // Built afresh at each opening, so the entries reflect the moment of the click. exec returns
    // once the menu has closed, and the menu goes with this scope.
    QMenu menu(this);
    fill(menu);
    menu.exec(mapToGlobal(QPoint(0, height())));
}

// ---- FilterChip ----

FilterChip::FilterChip(QString title, QString symbol, std::optional<int> count, std::function<bool()> selected,
                       std::function<void()> action, QWidget* parent)
    : ViewControl(title, parent), title_(std::move(title)), symbol_(std::move(symbol)), count_(count),
      selected_(std::move(selected)), action_(std::move(action)) {}

View FilterChip::look() const {
    // The title and count are fixed at construction, while the selection is asked for again at
    // each paint. Without a function the chip is unselected.
    return ControlLook::filterChip(title_, symbol_, count_, selected_ && selected_(), state());
}

void FilterChip::activate() {
    if (action_) action_();
}

// ---- PillPicker ----

PillPicker::PillPicker(QStringList labels, std::function<bool(int)> isSelected, std::function<void(int)> choose,
                       const QString& accessibleName, double height, QWidget* parent)
    : ViewControl(accessibleName, parent), labels_(std::move(labels)), isSelected_(std::move(isSelected)),
      choose_(std::move(choose)), height_(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    animation_.setDuration(150);
    animation_.setEasingCurve(easeOut());
    // The animation runs over the fraction of a slide, not over positions: look() places the thumb
    // between slideFrom_ and the new segment.
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        slide_ = v.toDouble();
        update();
    });
    // Takes the present selection as already shown, so the first paint sees no change. This calls
    // isSelected_ from the constructor, so whatever it reads must be ready by then.
    shown_ = selection();
}

QSize PillPicker::sizeHint() const {
    // Wide enough for every label at the selected weight, segments sharing the width evenly.
    double widest = 0;
    for (const QString& l : labels_) widest = std::max(widest, idealSize(text(l).font(uiFont(11.5, FontWeight::semibold))).width());
    const double n = static_cast<double>(labels_.size());
    // Each segment gets the widest label plus 12, with 2-point gaps and 2 points of padding at
    // both ends: three labels, the widest 48, need 60 * 3 + 4 + 4 = 188.
    return ceilSize(QSizeF((widest + 12) * n + 2 * (n - 1) + 4, height_));
}

std::vector<int> PillPicker::selection() const {
    std::vector<int> result;
    for (int i = 0; i < labels_.size(); ++i)
        if (isSelected_ && isSelected_(i)) result.push_back(i);
    return result;
}

View PillPicker::look() const {
    std::vector<double> thumbs;
    // Only a single selection slides: from 0 to 2 at half time the thumb is at 1. Several selected
    // segments are drawn in place.
    if (slide_ < 1 && shown_.size() == 1) thumbs.push_back(slideFrom_ + (shown_[0] - slideFrom_) * slide_);
    else for (int i : shown_) thumbs.push_back(i);
    return ControlLook::pillPicker(labels_, thumbs, height_, state().focused);
}

std::optional<int> PillPicker::segmentAt(QPointF point) const {
    const int n = static_cast<int>(labels_.size());
    if (n == 0 || point.y() < 0 || point.y() > height()) return std::nullopt;
    // Undoes the layout of ControlLook::pillPicker: 2 points of padding at both ends and 2-point
    // gaps. At a width of 308 three segments are 100 wide; a click at 103.5 gives x = 101.5, past
    // segment 0 but before segment 1 at 102, so it hits the gap and chooses nothing.
    const double w = (width() - 4 - 2.0 * (n - 1)) / n;
    const double x = point.x() - 2;
    const int i = static_cast<int>(std::floor(x / (w + 2)));
    if (i < 0 || i >= n || x - i * (w + 2) > w) return std::nullopt;
    return i;
}

void PillPicker::choose(int index) {
    // Also covers the keys on a picker without labels, where End asks for -1 and Home for 0.
    if (index < 0 || index >= labels_.size()) return;
    if (choose_) choose_(index);  // also when it is already selected: the value is written again
    update();
}

void PillPicker::mouseReleaseEvent(QMouseEvent* e) {
    // Read before the base class handles the release, which clears pressed_.
    const bool click = pressed_ && e->button() == Qt::LeftButton;
    ViewControl::mouseReleaseEvent(e);
    if (!click) return;
    if (const auto i = segmentAt(e->position())) choose(*i);
}

void PillPicker::keyPressEvent(QKeyEvent* e) {
    const std::vector<int> now = selection();
    const int n = static_cast<int>(labels_.size());
    // With several segments selected, the arrows start from the first of them.
    const int current = now.empty() ? -1 : now.front();
    switch (e->key()) {
    case Qt::Key_Left:
    // With nothing selected, Left and Up begin at the last segment, Right and Down at the first.
    // At the ends the choice stays put and does not wrap round.
    case Qt::Key_Up: choose(current < 0 ? n - 1 : std::max(0, current - 1)); return;
    case Qt::Key_Right:
    case Qt::Key_Down: choose(current < 0 ? 0 : std::min(n - 1, current + 1)); return;
    case Qt::Key_Home: choose(0); return;
    case Qt::Key_End: choose(n - 1); return;
    case Qt::Key_Space: choose(current < 0 ? 0 : current); return;
    // Goes past ViewControl to QWidget, so Return and Enter do not activate the picker and are
    // left to the parent.
    default: QWidget::keyPressEvent(e);
    }
}

void PillPicker::follow() {
    const std::vector<int> now = selection();
    if (now == shown_) return;
    // A slide needs one segment before and one after; a change to or from none or several jumps.
    const bool slides = now.size() == 1 && shown_.size() == 1;
    // Must run before shown_ is replaced, as it needs the old target. A change in the middle of a
    // slide starts from where the thumb is: going from 0 to 2 and half way there, it starts again
    // from 1 and not from 2.
    slideFrom_ = slides ? (animating() ? slideFrom_ + (shown_[0] - slideFrom_) * slide_ : shown_[0]) : 0;
    shown_ = now;
    QStringList chosen;
    for (int i : now) chosen << labels_[i];
    setProperty("kb.value", chosen.join(QStringLiteral(", ")));
    if (slides) {
        // Set before the animation starts, so the paint now under way still draws the thumb at its
        // old place.
        slide_ = 0;
        animation_.stop();
        animation_.start();
    } else {
        slide_ = 1;
    }
}

void PillPicker::paintEvent(QPaintEvent* e) {
    // Changes are noticed here, whoever made them. It has to come before the base class calls
    // look(), which reads the slide that follow sets up.
    follow();
    ViewControl::paintEvent(e);
}

// ---- Switch ----

Switch::Switch(std::function<bool()> get, std::function<void(bool)> set, const QString& accessibleName, QWidget* parent)
    : ViewControl(accessibleName, parent), get_(std::move(get)), set_(std::move(set)) {
    animation_.setDuration(150);
    animation_.setEasingCurve(easeOut());
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        position_ = v.toDouble();
        update();
    });
    // The first state is taken over without an animation, so a switch that is on appears with its
    // knob already at the right.
    shown_ = get_ && get_();
    position_ = *shown_ ? 1 : 0;
    setProperty("kb.on", *shown_);
}

View Switch::look() const { return ControlLook::toggle(position_, state().focused); }

void Switch::activate() {
    // Flips the caller's present value and not the one last drawn. The switch keeps no value
    // itself: the next paint asks again, and if set_ did not take the change, the knob stays where
    // it is.
    if (set_) set_(!(get_ && get_()));
    update();
}

void Switch::paintEvent(QPaintEvent* e) {
    const bool on = get_ && get_();
    if (shown_ != on) {
        shown_ = on;
        setProperty("kb.on", on);
        animation_.stop();
        // Starts from the knob's present position, so a switch flipped back at 0.4 returns from
        // 0.4 and does not jump to the end first.
        animation_.setStartValue(position_);
        animation_.setEndValue(on ? 1.0 : 0.0);
        animation_.start();
    }
    ViewControl::paintEvent(e);
}

// ---- Slider ----

Slider::Slider(double low, double high, std::function<double()> get, std::function<void(double)> set,
               const QString& accessibleName, QWidget* parent)
    : ViewControl(accessibleName, parent), low_(low), high_(high), get_(std::move(get)), set_(std::move(set)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

View Slider::look() const {
    const double v = get_ ? get_() : low_;
    // Equal bounds divide by zero here; ControlLook::slider draws a result that is not finite as
    // 0.
    return ControlLook::slider((v - low_) / (high_ - low_), state());
}

double Slider::valueAt(double x) const {
    // The inverse of ControlLook::slider, measured at the knob's centre. In a width of 216, x = 58
    // gives (58 - 8) / 200 = 0.25, which is 10 in a range of 0 to 40. The lower limit of 1 avoids
    // dividing by zero in a widget no wider than the knob, and positions beyond the ends give the
    // ends.
    const double knob = 16, usable = std::max(1.0, width() - knob);
    return low_ + std::clamp((x - knob / 2) / usable, 0.0, 1.0) * (high_ - low_);
}

void Slider::write(double value) {
    // A value that is not a number would pass through clamp unchanged and reach the caller.
    if (!std::isfinite(value)) return;
    // The limit is applied here for the mouse and the keys alike, so the key handler can add a
    // step without checking the bounds.
    if (set_) set_(std::clamp(value, low_, high_));
    update();
}

void Slider::mousePressEvent(QMouseEvent* e) {
    // The base class sets pressed_, which mouseMoveEvent needs to go on with the drag.
    ViewControl::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) write(valueAt(e->position().x()));
}

void Slider::mouseMoveEvent(QMouseEvent* e) {
    if (pressed_) write(valueAt(e->position().x()));
}

void Slider::mouseReleaseEvent(QMouseEvent* e) {
    // ViewControl's release handling is left out, since the value was already written on press and
    // move and no click remains to act on.
    pressed_ = false;
    update();
    QWidget::mouseReleaseEvent(e);
}

void Slider::keyPressEvent(QKeyEvent* e) {
    // The arrows move by a hundredth of the range and the page keys by a tenth: 0.02 and 0.2 for a
    // range of 0.5 to 2.5. The step is added to the caller's present value, so a value between
    // steps stays off the grid.
    const double v = get_ ? get_() : low_, step = (high_ - low_) / 100;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: write(v - step); return;
    case Qt::Key_Right:
    case Qt::Key_Up: write(v + step); return;
    case Qt::Key_PageDown: write(v - 10 * step); return;
    case Qt::Key_PageUp: write(v + 10 * step); return;
    case Qt::Key_Home: write(low_); return;
    case Qt::Key_End: write(high_); return;
    // Skips ViewControl, so Space and Return do not activate the slider.
    default: QWidget::keyPressEvent(e);
    }
}

}  // namespace kb
