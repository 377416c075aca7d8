#include "platform/view/ViewHost.h"

#include "platform/Clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kb::view {

ViewHost::ViewHost(QWidget* parent) : QWidget(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    connect(&PauseGate::shared(), &PauseGate::changed, this, [this](bool paused) {
        if (paused) timer_.stop();
        else update();
    });
}

void ViewHost::setContent(std::function<View()> build) {
    build_ = std::move(build);
    update();
}

void ViewHost::setEnvironment(const Environment& e) {
    environment_ = e;
    update();
}

void ViewHost::setContentScale(double scale) {
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    update();
}

void ViewHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!build_) return;
    p.scale(scale_, scale_);
    LayoutOptions o;
    o.environment = environment_;
    layout_ = kb::view::render(build_(), p, QSizeF(size()) / scale_, o);
    schedule();
}

void ViewHost::schedule() {
    timer_.stop();
    if (PauseGate::shared().paused()) return;
    const auto next = layout_.nextUpdate();
    if (!next) return;
    const qint64 ms = Clock::shared().now().msecsTo(*next);
    timer_.start(int(std::clamp<qint64>(ms, 1, 24 * 3600 * 1000)));
}

void ViewHost::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    if (auto* action = layout_.tapAt(e->position() / scale_)) {
        const auto run = *action;  // the layout may be replaced while it runs
        run();
        update();
    }
}

}  // namespace kb::view
