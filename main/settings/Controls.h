#pragma once
// The controls of the application's own windows: two button styles, the more menu, the filter
// chip, the pill picker, the switch and the opacity slider, with the label and heading texts they
// stand beside. Colours come from AppPalette.
//
// Each control is a QWidget, so it takes keyboard focus (Tab), answers Space (and Return) and the
// arrow keys, and carries an accessible name; what it draws is a view of the view kit, built by a
// pure look function from its state, so tests and the gallery render the same pixels the window
// shows. Controls keep no model state: buttons and chips call their action, the picker, the
// switch and the slider read and write through the binding they are given, and the caller makes
// any follow-up call. The picker and the switch animate a change of value with an ease-out curve
// of 0.15 seconds; hover and press states change at once.
#include "main/core/base/Fonts.h"
#include "platform/view/View.h"

#include <QString>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

namespace kb {

// The interaction states a look depends on.
struct ControlState {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;  // keyboard focus (not one a click gave): a ring around the control
    bool disabled = false;  // cannot be used now: a button is drawn dimmed
};

// The system font of the interface at exactly `size` points (no minimum).
Font uiFont(double size, FontWeight weight = FontWeight::regular);

// The 0.15-second ease-out curve of value changes.
QEasingCurve easeOut();

enum class ButtonStyle { accent, ghost, ghostDestructive };

struct ButtonLabel {
    QString title;
    QString symbol;  // a symbol before the title; empty for none
};

// Looks: pure functions from a control's state to the view it draws.
namespace ControlLook {
// How much of a disabled button shows.
inline constexpr double disabledOpacity = 0.4;
view::View button(const ButtonLabel& label, ButtonStyle style, ControlState state);
// `stretch`: the label is centred in whatever width is offered (a full-width button).
view::View stretchedButton(const ButtonLabel& label, ButtonStyle style, ControlState state);
view::View moreMenu(ControlState state);
view::View filterChip(const QString& title, const QString& symbol, std::optional<int> count, bool selected,
                      ControlState state);
// `thumbs`: the positions of the selected segments in segment units (2 is the third segment; 1.4
// lies between the second and the third while the thumb slides). A label takes the selected look
// while a thumb is within half a segment of it.
view::View pillPicker(const QStringList& labels, const std::vector<double>& thumbs, double height, bool focused);
// `position`: 0 off … 1 on (between while sliding).
view::View toggle(double position, bool focused);
// `fraction` of the track filled, 0 … 1.
view::View slider(double fraction, ControlState state);
// A section heading: capitals, tracked, tertiary.
view::View heading(const QString& title, double size);
}  // namespace ControlLook

// A widget that shows a view at its ideal size; a text that wraps reports its height for a width.
class ViewLabel : public QWidget {
    Q_OBJECT
public:
    // `build` is called on every paint, so the label follows what it reads.
    explicit ViewLabel(std::function<view::View()> build, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    view::View content() const { return build_(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<view::View()> build_;
};

// The common part of every control: it paints look(), tracks hover, press and focus, and turns a
// click or Space/Return into activate().
class ViewControl : public QWidget {
    Q_OBJECT
public:
    explicit ViewControl(const QString& accessibleName, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // A disabled control (an update button while the updater works, Remove All with no widget)
    // neither lights up nor presses.
    ControlState state() const {
        return {hovered_ && isEnabled(), pressed_ && isEnabled(), hasFocus() && keyboardFocus_, !isEnabled()};
    }
    virtual view::View look() const = 0;

protected:
    virtual void activate() {}
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

    bool hovered_ = false;
    bool pressed_ = false;
    bool keyboardFocus_ = true;
};

// A push button in the accent or the ghost style; 28 points tall, as wide as its label unless
// stretched.
class Button : public ViewControl {
    Q_OBJECT
public:
    Button(ButtonLabel label, ButtonStyle style, std::function<void()> action, QWidget* parent = nullptr);
    // Fills the width it is given (the label stays centred).
    void setStretched(bool on);
    // A button whose label follows a state shows the new one at once.
    void setLabel(ButtonLabel label, ButtonStyle style);
    const ButtonLabel& label() const { return label_; }
    ButtonStyle style() const { return style_; }
    QSize sizeHint() const override;  // the label's width, also when stretched
    view::View look() const override;

protected:
    void activate() override;

private:
    ButtonLabel label_;
    ButtonStyle style_;
    bool stretched_ = false;
    std::function<void()> action_;
};

// The ellipsis button that opens a pull-down menu of further actions; in a snapshot it shows the
// same face and opens nothing.
class MoreMenu : public ViewControl {
    Q_OBJECT
public:
    explicit MoreMenu(std::function<void(QMenu&)> content, const QString& help = QStringLiteral("More"),
                      QWidget* parent = nullptr);
    view::View look() const override;
    // The menu the button opens, filled afresh (tests read it; the button runs it).
    void fill(QMenu& menu) const;

protected:
    void activate() override;

private:
    std::function<void(QMenu&)> content_;
};

class FilterChip : public ViewControl {
    Q_OBJECT
public:
    FilterChip(QString title, QString symbol, std::optional<int> count, std::function<bool()> selected,
               std::function<void()> action, QWidget* parent = nullptr);
    view::View look() const override;

protected:
    void activate() override;

private:
    QString title_, symbol_;
    std::optional<int> count_;
    std::function<bool()> selected_;
    std::function<void()> action_;
};

// Picks one of a few values. Keyboard: Left/Right (and Up/Down) choose the neighbouring segment,
// Home/End the first and last; Space writes the focused choice again.
class PillPicker : public ViewControl {
    Q_OBJECT
public:
    // `isSelected(i)`: whether option i equals the bound value; `choose(i)` writes option i.
    PillPicker(QStringList labels, std::function<bool(int)> isSelected, std::function<void(int)> choose,
               const QString& accessibleName, double height = 28, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    view::View look() const override;
    const QStringList& labels() const { return labels_; }
    // The options equal to the bound value now.
    std::vector<int> selection() const;
    // The segment at a point of the widget; nullopt between segments.
    std::optional<int> segmentAt(QPointF point) const;
    // Writes option i (what a click on its segment does).
    void choose(int index);
    bool animating() const { return animation_.state() == QAbstractAnimation::Running; }

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void follow();  // starts the slide when the bound value changed since the last paint
    QStringList labels_;
    std::function<bool(int)> isSelected_;
    std::function<void(int)> choose_;
    double height_;
    std::vector<int> shown_;  // the selection the thumbs rest at
    double slideFrom_ = 0, slide_ = 1;  // thumb position while sliding: from + (to - from) × slide
    QVariantAnimation animation_;
};

// A picker over values of any type compared with ==.
template <typename T>
PillPicker* pillPicker(std::function<T()> get, std::function<void(const T&)> set,
                       std::vector<std::pair<T, QString>> options, const QString& accessibleName,
                       QWidget* parent = nullptr) {
    QStringList labels;
    for (const auto& o : options) labels << o.second;
    auto values = std::make_shared<std::vector<std::pair<T, QString>>>(std::move(options));
    return new PillPicker(
        labels, [get, values](int i) { return get() == (*values)[static_cast<size_t>(i)].first; },
        [set, values](int i) { set((*values)[static_cast<size_t>(i)].first); }, accessibleName, 28, parent);
}

// The on/off switch, 36 × 21 points; Space or a click writes the opposite of the bound value.
class Switch : public ViewControl {
    Q_OBJECT
public:
    Switch(std::function<bool()> get, std::function<void(bool)> set, const QString& accessibleName,
           QWidget* parent = nullptr);
    view::View look() const override;
    bool animating() const { return animation_.state() == QAbstractAnimation::Running; }

protected:
    void activate() override;
    void paintEvent(QPaintEvent*) override;

private:
    std::function<bool()> get_;
    std::function<void(bool)> set_;
    std::optional<bool> shown_;
    double position_ = 0;
    QVariantAnimation animation_;
};

// A continuous slider over [low, high], tinted with the accent; every value it delivers while
// dragged is written at once. Left/Right step by a hundredth of the range, Page keys by a tenth.
class Slider : public ViewControl {
    Q_OBJECT
public:
    Slider(double low, double high, std::function<double()> get, std::function<void(double)> set,
           const QString& accessibleName, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(160, 20); }
    view::View look() const override;
    // The value at a horizontal position of the widget.
    double valueAt(double x) const;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void write(double value);
    double low_, high_;
    std::function<double()> get_;
    std::function<void(double)> set_;
};

}  // namespace kb
