#include "main/widgets/EditBackdrops.h"

#include "main/core/AppSettings.h"
#include "main/core/base/Fonts.h"
#include "main/widgets/DialogsAbove.h"
#include "main/widgets/WidgetGeometry.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/ScreenCoordinates.h"
#include "platform/view/Squircle.h"
#include "platform/view/Symbols.h"
#include "platform/x11/DesktopChanges.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/WindowList.h"
#include "platform/x11/X11.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kb {

namespace {
const QColor kAccent = QColor::fromRgbF(0.937f, 0.902f, 0.824f);
const QColor kInk = QColor::fromRgbF(0.169f, 0.149f, 0.11f);
const QString kTitle = QStringLiteral("Edit and move");
const QString kHint = QStringLiteral("Drag widgets anywhere. Click an empty space or press Esc to finish.");
const QString kDone = QStringLiteral("Done");
const QString kSymbol = QStringLiteral("hand.draw.fill");
constexpr double kRowSpacing = 14, kLineSpacing = 2, kPadX = 18, kPadY = 12;
constexpr double kButtonPadX = 14, kButtonHeight = 28, kButtonRadius = 8;
constexpr double kBodySize = 13;  // the default font size, which the symbol takes

QFont hintFont(double size, FontWeight weight) { return Fonts::sf(size, weight).qfont(static_cast<int>(size)); }

struct CapsuleLayout {
    QRectF capsule, symbol, title, hint, button;
};

// The capsule with its top-left corner at `at`; a compact one leaves the line of help out.
CapsuleLayout layoutAt(QPointF at, bool compact) {
    const QFontMetricsF titleM(hintFont(13, FontWeight::semibold)), hintM(hintFont(11, FontWeight::regular)),
        buttonM(hintFont(12, FontWeight::semibold));
    QSizeF symbol = Symbols::naturalSize(kSymbol, kBodySize);
    if (symbol.isEmpty()) symbol = QSizeF(kBodySize, kBodySize);
    const QSizeF title(titleM.horizontalAdvance(kTitle), titleM.height());
    const QSizeF hint = compact ? QSizeF() : QSizeF(hintM.horizontalAdvance(kHint), hintM.height());
    const double columnW = std::max(title.width(), hint.width());
    const double columnH = compact ? title.height() : title.height() + kLineSpacing + hint.height();
    const QSizeF button(buttonM.horizontalAdvance(kDone) + 2 * kButtonPadX, kButtonHeight);
    const double rowW = symbol.width() + kRowSpacing + columnW + kRowSpacing + button.width();
    const double rowH = std::max({symbol.height(), columnH, button.height()});
    CapsuleLayout l;
    l.capsule = QRectF(at, QSizeF(rowW + 2 * kPadX, rowH + 2 * kPadY));
    const double midY = l.capsule.center().y();
    double x = l.capsule.left() + kPadX;
    l.symbol = QRectF(x, midY - symbol.height() / 2, symbol.width(), symbol.height());
    x += symbol.width() + kRowSpacing;
    const double top = midY - columnH / 2;
    l.title = QRectF(x, top, columnW, title.height());
    l.hint = QRectF(x, top + title.height() + kLineSpacing, columnW, hint.height());
    x += columnW + kRowSpacing;
    l.button = QRectF(x, midY - button.height() / 2, button.width(), button.height());
    return l;
}

QPainterPath capsulePath(const QRectF& capsule) { return view::squirclePath(capsule, capsule.height() / 2); }

std::vector<std::unique_ptr<EditBackdropWindow>>& backdrops() {
    static std::vector<std::unique_ptr<EditBackdropWindow>> list;
    return list;
}

void endEditing() {
    // Deferred: the window that asked is closed by this call.
    QTimer::singleShot(0, &WidgetManager::shared(), [] { WidgetManager::shared().setEditing(false); });
}

// Backdrops lie under every floating widget, the hints over them (and a dialog over them all).
void restackAll() { WidgetManager::shared().restack(); }

// What a widget takes while editing: its body and the toolbar strip above it.
QRectF takenBy(const WidgetController& c) {
    const QRectF body = ScreenCoordinates::toQt(c.widgetFrame());
    const QRectF strip(body.left(), body.top() - WidgetGeometry::toolbarHeight,
                       std::max(body.width(), WidgetGeometry::toolbarWidth), WidgetGeometry::toolbarHeight);
    return body.united(strip);
}

// Escape that reaches a window of ours unused ends edit mode there: the backdrop, the main window
// brought up meanwhile. Dialogs and menus close themselves on it instead. A pop-up of ours (a
// widget's settings, a menu) holds the pointer while it is open and closes on a press outside it,
// which no other window sees: such a press on a hint's Done ends edit mode too.
class WaysOutOfEditing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::MouseButtonPress) || !object->isWidgetType() ||
            !AppSettings::shared().editing())
            return false;
        const auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow()) return false;
        if (type == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (window->windowType() != Qt::Popup || press->button() != Qt::LeftButton ||
                window->rect().contains(press->position().toPoint()))
                return false;
            for (const auto& b : backdrops()) {
                const EditHintWindow* hint = b->hint();
                const QRectF done = EditHintWindow::doneRect(hint->compact()).translated(hint->pos());
                if (hint->isVisible() && done.contains(press->globalPosition())) endEditing();
            }
            return false;
        }
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        // Seen at the window only when no control inside took it.
        if (window->windowType() == Qt::Dialog || window->windowType() == Qt::Popup) return false;
        endEditing();
        return true;
    }
};
}  // namespace

EditHintWindow::EditHintWindow() {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Kept above like the floating widgets and, like them, never given the keyboard: it stays on
    // the backdrop (or the window brought up over it), for Escape.
    WindowLevels::prepare(this, WindowLevel::floating);
    setWindowTitle(QStringLiteral("Kestrelboard"));
    fitSize();
    followCompositor(x11::connection() && x11::compositorRunning());
    connect(&DesktopChanges::shared(), &DesktopChanges::compositorChanged, this,
            [this](bool running) { followCompositor(x11::connection() && running); });
}

QSizeF EditHintWindow::capsuleSize(bool compact) { return layoutAt({0, 0}, compact).capsule.size(); }
QRectF EditHintWindow::doneRect(bool compact) { return layoutAt({0, 0}, compact).button; }

void EditHintWindow::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    fitSize();
    followCompositor(x11::connection() && x11::compositorRunning());
    update();
}

void EditHintWindow::fitSize() {
    const QSizeF size = capsuleSize(compact_);
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void EditHintWindow::followCompositor(bool running) {
    if (running || !x11::connection()) clearMask();
    else setMask(QRegion(capsulePath(QRectF(QPointF(0, 0), capsuleSize(compact_))).toFillPolygon().toPolygon()));
}

void EditHintWindow::paintHint(QPainter& p, QPointF at, bool compact) {
    const CapsuleLayout l = layoutAt(at, compact);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double r = l.capsule.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.92f));
    p.drawPath(capsulePath(l.capsule));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(view::squirclePath(l.capsule.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5));

    Symbols::draw(p, kSymbol, l.symbol, kAccent);
    p.setPen(Qt::white);
    p.setFont(hintFont(13, FontWeight::semibold));
    p.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kTitle);
    if (!compact) {
        p.setPen(QColor::fromRgbF(1, 1, 1, 0.6f));
        p.setFont(hintFont(11, FontWeight::regular));
        p.drawText(l.hint, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kHint);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPath(view::squirclePath(l.button, kButtonRadius));
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3f), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(view::squirclePath(l.button.adjusted(0.5, 0.5, -0.5, -0.5), kButtonRadius - 0.5));
    p.setPen(kInk);
    p.setFont(hintFont(12, FontWeight::semibold));
    p.drawText(l.button, Qt::AlignCenter | Qt::TextSingleLine, kDone);
    p.restore();
}

void EditHintWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintHint(p, {0, 0}, compact_);
}

void EditHintWindow::mousePressEvent(QMouseEvent* event) {
    // The window manager may raise the window clicked: the order is put back.
    QTimer::singleShot(0, &WidgetManager::shared(), [] { restackAll(); });
    QWidget::mousePressEvent(event);
}

void EditHintWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Done ends edit mode; the rest of the hint does nothing.
    if (event->button() == Qt::LeftButton && doneRect(compact_).contains(event->position())) endEditing();
}

EditBackdropWindow::EditBackdropWindow(QScreen* screen) : screen_(screen->geometry()), hint_(std::make_unique<EditHintWindow>()) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    WindowLevels::prepare(this, WindowLevel::editBackdrop);
    // Unlike the widgets, the backdrop takes the keyboard, for Escape.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    const Qt::WindowFlags f = WindowLevels::flagsFor(WindowLevel::editBackdrop) & ~Qt::WindowDoesNotAcceptFocus;
    if (QWindow* handle = windowHandle()) {
        handle->setFlags(f);
        handle->setScreen(screen);
    }
    overrideWindowFlags(f);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Kestrelboard"));
    // One row short of the whole screen: window managers treat a focused borderless window that
    // fills a monitor as fullscreen and lift it above every kept-above window, the widgets included.
    setGeometry(screen_.adjusted(0, 1, 0, 0));
    // Docks come, go and move while the user arranges the widgets (a panel that hides itself), and
    // so do the widgets; a drag reports many changes, so the shape and the hint follow once they pause.
    desktopMoved_.setSingleShot(true);
    desktopMoved_.setInterval(150);
    connect(&desktopMoved_, &QTimer::timeout, this, &EditBackdropWindow::followDesktop);
    connect(&DesktopChanges::shared(), &DesktopChanges::windowsChanged, &desktopMoved_, qOverload<>(&QTimer::start));
    leaveDocksOut();
}

EditBackdropWindow::~EditBackdropWindow() = default;

void EditBackdropWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the backdrop is mapped (it is after this event), so that the window manager puts the
    // hint over it from the start.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return;
        placeHint();
        hint_->show();
        DialogsAbove::keepOver(hint_.get(), true);
    });
}

void EditBackdropWindow::hideEvent(QHideEvent* event) {
    hint_->hide();
    QWidget::hideEvent(event);
}

void EditBackdropWindow::followDesktop() {
    leaveDocksOut();
    // A widget in the user's hand moves on: the hint waits for it to be put down.
    const auto& widgets = WidgetManager::shared().controllers();
    if (std::any_of(widgets.begin(), widgets.end(), [](const auto& c) { return c->panel()->isDragging(); }))
        desktopMoved_.start();
    else
        placeHint();
}

// The hint goes where it covers nothing the user works with on this screen: the widgets, the docks
// and our windows over the backdrop (the main window brought up meanwhile, a widget's settings, a
// menu, a dialog). Where all of it leaves no room, it lies over the widgets and the main window
// rather than under a dialog, a pop-up or a dock.
void EditBackdropWindow::placeHint() {
    std::vector<QRectF> taken, over;
    for (const auto& c : WidgetManager::shared().controllers())
        if (c->panel()->isVisible()) taken.push_back(takenBy(*c));
    for (const QRect& d : docks_) over.emplace_back(d);
    for (QWidget* w : DialogsAbove::windows())
        if (w->isVisible() && !qobject_cast<EditHintWindow*>(w))
            (w->windowType() == Qt::Dialog ? over : taken).emplace_back(w->frameGeometry());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Popup) over.emplace_back(w->frameGeometry());
    const EditBackdrops::HintPlacement placed = EditBackdrops::hintPlacement(screen_, taken, over);
    hint_->setCompact(placed.compact);
    hint_->move(QPoint(qRound(placed.place.x()), qRound(placed.place.y())));
}

QRegion EditBackdropWindow::shapeWithout(const QRect& window, const std::vector<QRect>& docks) {
    QRegion shape(QRect(QPoint(0, 0), window.size()));
    for (const QRect& d : docks) shape -= d.intersected(window).translated(-window.topLeft());
    return shape;
}

// Window managers may stack a kept-above window over the desktop's panels and docks (openbox keeps
// both in one layer, KWin lifts kept-above windows higher), which would hide the tray and our quick
// menu with it. Cut out of the shape, the panels, the tray and the docks show and take their clicks
// whatever the stacking.
void EditBackdropWindow::leaveDocksOut() {
    docks_.clear();
    for (const WindowInfo& w : WindowList::onScreen())
        if (w.layer == WindowInfo::dockLayer && w.bounds) docks_.push_back(w.bounds->toAlignedRect());
    const QRegion shape = shapeWithout(geometry(), docks_);
    if (shape == QRegion(rect())) {
        if (!mask().isEmpty()) clearMask();
    } else if (shape != mask()) {
        setMask(shape);
    }
}

std::vector<double> EditBackdropWindow::gridLines(double extent) {
    std::vector<double> lines;
    for (int k = 0; k * kGridStep <= extent; ++k) lines.push_back(k * kGridStep);
    return lines;
}

void EditBackdropWindow::paintBackdrop(QPainter& p, QSizeF size) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(0, 0, 0, 107));  // black at 42 %
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // The grid starts on the left and bottom edges; in window coordinates y runs down.
    QPainterPath grid;
    for (double x : gridLines(size.width())) {
        grid.moveTo(x + 0.5, 0);
        grid.lineTo(x + 0.5, size.height());
    }
    for (double y : gridLines(size.height())) {
        const double row = size.height() - y - 0.5;
        grid.moveTo(0, row);
        grid.lineTo(size.width(), row);
    }
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.05f), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grid);
    p.restore();
}

void EditBackdropWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintBackdrop(p, size());
}

void EditBackdropWindow::changeEvent(QEvent* event) {
    // The window manager raises a window it activates (or that is clicked): put the widgets back on top.
    if (event->type() == QEvent::ActivationChange)
        QTimer::singleShot(0, &WidgetManager::shared(), [] { restackAll(); });
    QWidget::changeEvent(event);
}

void EditBackdropWindow::mousePressEvent(QMouseEvent* event) {
    QTimer::singleShot(0, &WidgetManager::shared(), [] { restackAll(); });
    QWidget::mousePressEvent(event);
}

void EditBackdropWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A click on an empty place ends edit mode.
    if (event->button() == Qt::LeftButton) endEditing();
}

namespace EditBackdrops {

std::vector<QRectF> hintSpots(const QRectF& screen, const QSizeF& size) {
    const double left = screen.left() + kHintInset, right = screen.right() - kHintInset - size.width();
    const double centreX = screen.center().x() - size.width() / 2;
    const double top = screen.top() + kHintInset, bottom = screen.bottom() - kHintInset - size.height();
    const double middleY = screen.center().y() - size.height() / 2;
    const QPointF places[] = {
        {centreX, screen.bottom() - kHintBottom - size.height()},
        {centreX, bottom}, {centreX, top},
        {left, bottom}, {right, bottom}, {left, top}, {right, top},
        {left, middleY}, {right, middleY},
    };
    std::vector<QRectF> spots;
    for (const QPointF& at : places) spots.emplace_back(at, size);
    return spots;
}

QRectF hintPlace(const QRectF& screen, const QSizeF& size, const std::vector<QRectF>& taken,
                 const std::vector<QRectF>& over) {
    const std::vector<QRectF> spots = hintSpots(screen, size);
    const auto clear = [&](const QRectF& spot) {
        const QRectF kept = spot.adjusted(-kHintGap, -kHintGap, kHintGap, kHintGap);
        const auto near = [&](const QRectF& t) { return t.intersects(kept); };
        return std::none_of(taken.begin(), taken.end(), near) && std::none_of(over.begin(), over.end(), near);
    };
    for (const QRectF& spot : spots)
        if (clear(spot)) return spot;
    // Covered everywhere: the spot with the least of it under other things, counted once where they
    // overlap (in whole points from the spot's corner, so that spots covered alike count alike).
    const auto covered = [&](const QRectF& spot, const std::vector<QRectF>& by) {
        QRegion under;
        for (const QRectF& t : by)
            if (const QRectF part = t.intersected(spot); !part.isEmpty()) under += part.translated(-spot.topLeft()).toAlignedRect();
        double area = 0;
        for (const QRect& r : under) area += double(r.width()) * r.height();
        return area;
    };
    const auto cost = [&](const QRectF& spot) { return std::pair(covered(spot, over), covered(spot, taken)); };
    QRectF best = spots.front();
    auto least = cost(best);
    for (const QRectF& spot : spots) {
        if (const auto c = cost(spot); c < least) {
            best = spot;
            least = c;
        }
    }
    return best;
}

HintPlacement hintPlacement(const QRectF& screen, const std::vector<QRectF>& taken, const std::vector<QRectF>& over) {
    const auto under = [&](const QRectF& place) {
        return std::any_of(over.begin(), over.end(), [&](const QRectF& o) { return o.intersects(place); });
    };
    const QRectF whole = hintPlace(screen, EditHintWindow::capsuleSize(false), taken, over);
    if (!under(whole)) return {whole, false};
    return {hintPlace(screen, EditHintWindow::capsuleSize(true), taken, over), true};
}

const std::vector<std::unique_ptr<EditBackdropWindow>>& windows() { return backdrops(); }

void set(bool on) {
    auto& list = backdrops();
    if (!on) {
        for (auto& b : list) b->hide();
        list.clear();
        return;
    }
    if (!list.empty()) return;
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    std::stable_partition(screens.begin(), screens.end(), [primary](QScreen* s) { return s == primary; });
    for (QScreen* s : screens) {
        list.push_back(std::make_unique<EditBackdropWindow>(s));
        list.back()->show();
        list.back()->raise();
    }
    if (!list.empty()) WindowLevels::activate(list.front().get());
    // After the manager has lifted the widgets to the floating level.
    QTimer::singleShot(0, &WidgetManager::shared(), [] {
        if (!backdrops().empty()) WindowLevels::activate(backdrops().front().get());
        restackAll();
    });
}

void install() {
    static bool watched = false;
    if (!watched) {
        watched = true;
        QCoreApplication::instance()->installEventFilter(new WaysOutOfEditing(QCoreApplication::instance()));
    }
    DialogsAbove::install();  // the hints are stacked over the widgets with the dialogs
    WidgetManager::Hooks& hooks = WidgetManager::shared().hooks;
    hooks.setEditBackdrops = [](bool on) { set(on); };
    hooks.editBackdropWindows = [] {
        QList<QWidget*> list;
        for (const auto& b : backdrops()) list.push_back(b.get());
        return list;
    };
}

}  // namespace EditBackdrops
}  // namespace kb
