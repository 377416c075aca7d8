#pragma once
// A QWidget that shows a view: it builds the view afresh from its content function on every paint,
// lays it out at the widget's size, paints it, and keeps one timer for the earliest next entry of
// the timelines in the tree (none when nothing needs one, and none while the pause gate is held).
// Clicks go to the topmost tap target under the pointer; hover targets hear the pointer enter and
// leave; help texts show as tooltips.
#include "platform/view/Layout.h"
#include "platform/view/View.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kb::view {

class ViewHost : public QWidget {
    Q_OBJECT
public:
    explicit ViewHost(QWidget* parent = nullptr);

    // The function that builds the view for each redraw.
    void setContent(std::function<View()> build);
    // The root environment (e.g. motionActive for occluded windows).
    void setEnvironment(const Environment& e);
    // Scales the view about the top-left corner (a widget's scale); the view is laid out at
    // size() / scale.
    void setContentScale(double scale);

    // Asks for a rebuild and repaint (data changed).
    void redraw() { update(); }

    const Layout& lastLayout() const { return layout_; }
    bool timerActive() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void schedule();
    void updateHover(std::optional<QPointF> point);

    std::function<View()> build_;
    Environment environment_;
    double scale_ = 1;
    Layout layout_;
    QTimer timer_;
    std::vector<std::vector<int>> hovered_;
};

}  // namespace kb::view
