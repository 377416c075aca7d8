#include "main/widgets/EditBackdrops.h"

#include "main/core/base/Fonts.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/view/Squircle.h"
#include "platform/view/Symbols.h"
#include "platform/x11/DesktopChanges.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/WindowList.h"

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

CapsuleLayout layoutFor(QSizeF size) {
    const QFontMetricsF titleM(hintFont(13, FontWeight::semibold)), hintM(hintFont(11, FontWeight::regular)),
        buttonM(hintFont(12, FontWeight::semibold));
    QSizeF symbol = Symbols::naturalSize(kSymbol, kBodySize);
    if (symbol.isEmpty()) symbol = QSizeF(kBodySize, kBodySize);
    const QSizeF title(titleM.horizontalAdvance(kTitle), titleM.height());
    const QSizeF hint(hintM.horizontalAdvance(kHint), hintM.height());
    const double columnW = std::max(title.width(), hint.width());
    const double columnH = title.height() + kLineSpacing + hint.height();
    const QSizeF button(buttonM.horizontalAdvance(kDone) + 2 * kButtonPadX, kButtonHeight);
    const double rowW = symbol.width() + kRowSpacing + columnW + kRowSpacing + button.width();
    const double rowH = std::max({symbol.height(), columnH, button.height()});
    const double w = rowW + 2 * kPadX, h = rowH + 2 * kPadY;
    CapsuleLayout l;
    l.capsule = QRectF((size.width() - w) / 2, size.height() - EditBackdropWindow::kCapsuleBottom - h, w, h);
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

std::vector<std::unique_ptr<EditBackdropWindow>>& backdrops() {
    static std::vector<std::unique_ptr<EditBackdropWindow>> list;
    return list;
}

void endEditing() {
    // Deferred: the backdrop that asked is closed by this call.
    QTimer::singleShot(0, &WidgetManager::shared(), [] { WidgetManager::shared().setEditing(false); });
}

// Backdrops lie under every floating widget (and a dialog shown over them all).
void restackAll() { WidgetManager::shared().restack(); }
}  // namespace

EditBackdropWindow::EditBackdropWindow(QScreen* screen) {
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
    setGeometry(screen->geometry().adjusted(0, 1, 0, 0));
    // Docks come, go and move while the user arranges the widgets (a panel that hides itself);
    // a drag reports many changes, so the shape follows once they pause.
    docksMoved_.setSingleShot(true);
    docksMoved_.setInterval(150);
    connect(&docksMoved_, &QTimer::timeout, this, &EditBackdropWindow::leaveDocksOut);
    connect(&DesktopChanges::shared(), &DesktopChanges::windowsChanged, &docksMoved_, qOverload<>(&QTimer::start));
    leaveDocksOut();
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
    std::vector<QRect> docks;
    for (const WindowInfo& w : WindowList::onScreen())
        if (w.layer == WindowInfo::dockLayer && w.bounds) docks.push_back(w.bounds->toAlignedRect());
    const QRegion shape = shapeWithout(geometry(), docks);
    if (shape == QRegion(rect())) {
        if (!mask().isEmpty()) clearMask();
    } else if (shape != mask()) {
        setMask(shape);
    }
}

QRectF EditBackdropWindow::capsuleRect(QSizeF size) { return layoutFor(size).capsule; }
QRectF EditBackdropWindow::doneRect(QSizeF size) { return layoutFor(size).button; }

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

    const CapsuleLayout l = layoutFor(size);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = l.capsule.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.92f));
    p.drawPath(view::squirclePath(l.capsule, r));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(view::squirclePath(l.capsule.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5));

    Symbols::draw(p, kSymbol, l.symbol, kAccent);
    p.setPen(Qt::white);
    p.setFont(hintFont(13, FontWeight::semibold));
    p.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kTitle);
    p.setPen(QColor::fromRgbF(1, 1, 1, 0.6f));
    p.setFont(hintFont(11, FontWeight::regular));
    p.drawText(l.hint, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kHint);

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
    if (event->button() != Qt::LeftButton) return;
    const CapsuleLayout l = layoutFor(size());
    const QPointF at = event->position();
    // Done ends edit mode; the rest of the hint does nothing; any other place ends it too.
    if (l.button.contains(at) || !l.capsule.contains(at)) endEditing();
}

void EditBackdropWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        endEditing();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace EditBackdrops {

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
