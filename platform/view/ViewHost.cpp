#include "platform/view/ViewHost.h"

#include "platform/Clock.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <algorithm>

namespace kb::view {

ViewHost::ViewHost(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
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

namespace kb::view {

void ViewHost::mouseMoveEvent(QMouseEvent* e) {
    updateHover(e->position() / scale_);
    QWidget::mouseMoveEvent(e);
}

void ViewHost::leaveEvent(QEvent* e) {
    updateHover(std::nullopt);
    QWidget::leaveEvent(e);
}

void ViewHost::updateHover(std::optional<QPointF> point) {
    const auto now = point ? layout_.hoversAt(*point) : std::vector<std::vector<int>>{};
    if (now == hovered_) return;
    const auto before = std::exchange(hovered_, now);
    // Leaving first, then entering, each in tree order; the actions copied before they run, since
    // a redraw may replace the layout.
    std::vector<std::pair<std::function<void(bool)>, bool>> calls;
    for (const auto& path : before)
        if (std::find(now.begin(), now.end(), path) == now.end())
            if (auto* a = layout_.hoverAction(path)) calls.emplace_back(*a, false);
    for (const auto& path : now)
        if (std::find(before.begin(), before.end(), path) == before.end())
            if (auto* a = layout_.hoverAction(path)) calls.emplace_back(*a, true);
    for (auto& [action, inside] : calls) action(inside);
    if (!calls.empty()) update();
}

bool ViewHost::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = layout_.helpAt(QPointF(help->pos()) / scale_);
        if (text.isEmpty()) QToolTip::hideText();
        else  // outside text stays plain: escaped inside markup Qt cannot mistake for anything else
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<qt>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                                   QStringLiteral("</qt>"),
                               this);
        return true;
    }
    return QWidget::event(e);
}

}  // namespace kb::view
