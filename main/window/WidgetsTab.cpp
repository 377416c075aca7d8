/*
 * Shows the widgets of one category in one skin as tiles, under a row of skin chips and a wrapping
 * row of category chips. The tab holds both selections; the chips read them through closures, and
 * activating one calls setSkin or setCategory. A new skin restyles the tiles in place, while a new
 * category goes through rebuildTiles, which keeps the tiles whose kind stays. A tile draws the
 * widget over its skin's wallpaper at a reduced or enlarged scale. It reaches the desktop through
 * its button or through a drag, whose end goes to WidgetDrag::dropped.
 */
#include "main/window/TabHeader.h"
#include "main/window/WidgetsTab.h"

#include "main/core/AppSettings.h"
#include "main/core/WidgetConfig.h"
#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "main/settings/SettingsGroup.h"
#include "main/themes/PreviewServices.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/widgets/WidgetBody.h"
#include "main/window/FlowLayout.h"
#include "main/window/SkinWordmark.h"
#include "main/window/WidgetDrag.h"
#include "platform/view/Layout.h"

#include <QDrag>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QCursor>

namespace kb {

using namespace view;

// ---- WidgetCategory ----

namespace {

struct CategoryRow {
    WidgetCategory category;
    const char* raw;
    const char* title;
    const char* shortTitle;
    const char* symbol;
    std::vector<WidgetKind> kinds;
};

const std::vector<CategoryRow>& categoryTable() {
    using K = WidgetKind;
    // The order of kinds in a row is the order of the tiles. A kind may stand in several rows, as
    // countdown does under time and focus, but not twice in one row: rebuildTiles would then place
    // one kept tile twice.
    static const std::vector<CategoryRow> table{
        {WidgetCategory::all, "all", "All widgets", "All", "square.grid.2x2", {allWidgetKinds.begin(), allWidgetKinds.end()}},
        {WidgetCategory::time, "time", "Clock & calendar", "Time", "clock", {K::clock, K::calendar, K::countdown}},
        {WidgetCategory::system, "system", "System", "System", "cpu",
         {K::cpu, K::memory, K::disk, K::battery, K::processes, K::activity, K::devices}},
        {WidgetCategory::network, "network", "Network", "Network", "arrow.up.arrow.down", {K::network, K::downloads}},
        {WidgetCategory::weather, "weather", "Weather", "Weather", "cloud.sun", {K::weather, K::sky}},
        {WidgetCategory::events, "events", "Events & reminders", "Events", "checklist", {K::events, K::reminders}},
        {WidgetCategory::focus, "focus", "Focus", "Focus", "timer", {K::focus, K::countdown}},
        {WidgetCategory::music, "music", "Music", "Music", "music.note", {K::nowPlaying}},
        {WidgetCategory::photo, "photo", "Photo & words", "Photo", "photo", {K::photo, K::quote}},
    };
    return table;
}

// The category's value is the index, so the table's rows must stand in the enum's order, counted
// from 0. A row out of place would give one category the titles and kinds of another.
const CategoryRow& row(WidgetCategory c) { return categoryTable()[size_t(c)]; }

}  // namespace

QString rawValue(WidgetCategory c) { return QString::fromLatin1(row(c).raw); }
// The match is exact, case included; text that names no row, such as an empty one, gives nothing.
std::optional<WidgetCategory> widgetCategoryFromRaw(const QString& text) {
    for (const CategoryRow& r : categoryTable())
        if (text == QLatin1String(r.raw)) return r.category;
    return std::nullopt;
}
QString title(WidgetCategory c) { return QString::fromUtf8(row(c).title); }
QString shortTitle(WidgetCategory c) { return QString::fromUtf8(row(c).shortTitle); }
QString symbol(WidgetCategory c) { return QString::fromLatin1(row(c).symbol); }
std::vector<WidgetKind> kinds(WidgetCategory c) { return row(c).kinds; }

// A small tile is one unit wide, and the other classes are two units plus 10, the same 10 the tile
// flow is built with, so a wide tile spans two small ones. With a unit of 150 that is 310. The
// height follows at the same scale, which keeps the face's proportions.
TileSize tileSize(Skin skin, WidgetKind kind, double unit) {
    const SizeClass cls = sizeClass(skin, kind);
    const QSizeF base = size(cls);
    const double width = cls == SizeClass::small ? unit : 2 * unit + 10;
    const double s = width / base.width();
    return {QSizeF(width, base.height() * s), s};
}

namespace {

// A row of chips that scrolls sideways (the wheel too) without scroll bars; in a picture of the
// window it is 900 points wide and cuts what does not fit.
class ChipStrip : public QWidget {
public:
    ChipStrip(QWidget* content, bool snapshot, QWidget* parent) : QWidget(parent) {
        content->adjustSize();
        setFixedHeight(content->sizeHint().height());
        // In a picture the content becomes a direct child at its full size, and the strip's own
        // bounds cut it. No scroll area or event filter is made, so scroll_ stays null.
        if (snapshot) {
            setFixedWidth(900);
            content->setParent(this);
            content->setGeometry(QRect(QPoint(0, 0), content->sizeHint()));
            return;
        }
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidgetResizable(false);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setWidget(content);
        content->setAutoFillBackground(false);
        // Wheel events over the chips reach the viewport first, so the filter sits there rather
        // than on the strip.
        scroll_->viewport()->installEventFilter(this);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(scroll_);
        // The content's width must not become a minimum for the window, so the strip ignores it
        // horizontally and takes whatever width the column has.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Wheel) {
            auto* w = static_cast<QWheelEvent*>(e);
            const QPoint d = w->angleDelta();
            // The axis with the larger movement wins, and a tie goes to the vertical one, so a
            // plain mouse wheel scrolls sideways too. A step of -120 moves the bar forward by 60.
            // The event then counts as handled, so the scroll area does not act on it as well.
            const int delta = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
            QScrollBar* bar = scroll_->horizontalScrollBar();
            bar->setValue(bar->value() - delta / 2);
            return true;
        }
        return QWidget::eventFilter(o, e);
    }

private:
    QScrollArea* scroll_ = nullptr;
};

View tileBadge(Skin skin, WidgetKind kind) {
    return hstack(VAlign::center, 5, {symbol(kb::symbol(kind)), text(WidgetTile::badgeText(skin, kind)).lineLimit(1)})
        .font(uiFont(10, FontWeight::semibold))
        .foreground(QColor(Qt::white))
        .padding(Edge::horizontal, 9)
        .frame(std::nullopt, 22)
        .background(Paint(srgb(0, 0, 0, 0.7)), Shape::capsule())
        .padding(8);
}

}  // namespace

// ---- WordmarkChip ----

WordmarkChip::WordmarkChip(Skin skin, std::function<bool()> selected, std::function<void()> action, double width,
                           QWidget* parent)
    : ViewControl(title(skin), parent), skin_(skin), selected_(std::move(selected)), action_(std::move(action)),
      width_(width) {
    setToolTip(tagline(skin));
    // The height is rounded up so the drawing fits: at a width of 96 it is 40.32, which makes the
    // chip 41 high.
    setFixedSize(int(std::round(width)), int(std::ceil(width * 0.42)));
    // A wallpaper may be stored after the chip was first drawn, and look() shows the plain panel
    // colour until then. Pictures of other skins cause no repaint.
    connect(&WallpaperStore::shared(), &WallpaperStore::imageStored, this, [this](Skin s) {
        if (s == skin_) update();
    });
}

View WordmarkChip::look() const {
    const double w = width_, h = width_ * 0.42;
    const QImage wallpaper = WallpaperStore::shared().image(skin_);
    const bool selected = selected_ && selected_();
    View back = wallpaper.isNull() ? color(AppPalette::panel()) : image(wallpaper).scaledToFill().frame(w, h).clip();
    View v = zstack({back, color(srgb(0, 0, 0, 0.25)), skinWordmark(skin_, w * 0.14)})
                 .frame(w, h)
                 .clipShape(Shape::roundedRect(9))
                 .overlay(selected ? roundedRectangle(9).strokeBorder(AppPalette::accent(), 2)
                                   : roundedRectangle(9).strokeBorder(AppPalette::stroke(), 1));
    // The focus ring goes over the selection border, so it shows on a selected chip too.
    if (state().focused) v = v.overlay(roundedRectangle(9).strokeBorder(withOpacity(AppPalette::cream(), 0.6), 1.5));
    return v;
}

void WordmarkChip::activate() {
    if (action_) action_();
}

// ---- WidgetTile ----

QString WidgetTile::badgeText(Skin skin, WidgetKind kind) { return title(skin) + QStringLiteral(" \u00B7 ") + title(kind); }

WidgetTile::WidgetTile(WidgetKind kind, Skin skin, double unit, FaceEnvironment faces, QWidget* parent)
    : ViewHost(parent), kind_(kind), skin_(skin), unit_(unit), faces_(faces) {
    faces_.showsSampleContent = true;
    setAttribute(Qt::WA_Hover);
    Environment still;
    still.motionActive = false;
    setEnvironment(still);
    setContent([this] { return content(); });
    // The button must exist before the tile is sized or hovered: resizeEvent and setHovering use
    // the pointer without a check.
    toDesktop_ = new Button({QStringLiteral("To Desktop"), QStringLiteral("arrow.up.left.and.arrow.down.right")},
                            ButtonStyle::accent, [this] { WidgetDrag::add(kind_, skin_); }, this);
    toDesktop_->hide();
    // The host repaints its kept picture on update(): a change of what it shows builds anew.
    connect(&WallpaperStore::shared(), &WallpaperStore::imageStored, this, [this](Skin s) {
        if (s == skin_) redraw();
    });
    setSkin(skin);
}

// The size class depends on the skin as well as the kind, so a new skin can change the tile's
// size. skin_ is set first because tileSize and content() both read it. The caller has to refresh
// the layout around the tile.
void WidgetTile::setSkin(Skin skin) {
    skin_ = skin;
    const TileSize t = tileSize(skin_, kind_, unit_);
    setContentScale(t.scale);
    setFixedSize(int(std::round(t.size.width())), int(std::ceil(t.size.height())));
    redraw();
}

View WidgetTile::content() const {
    // Laid out at the face's base size; the host scales it down to the tile.
    const TileSize t = tileSize(skin_, kind_, unit_);
    const double s = t.scale;
    // Dividing the tile's size by its scale gives back the face's base size. Lengths meant in tile
    // points are divided by the scale too: at a scale of 0.5 the corner radius of 14 is laid out
    // as 28 and ends up as 14 once the host has scaled it.
    const QSizeF base = t.size / s;
    const QImage wallpaper = WallpaperStore::shared().image(skin_);
    View back = wallpaper.isNull() ? color(AppPalette::panel()) : image(wallpaper).scaledToFill().frame(base.width(), base.height()).clip();
    const WidgetConfig config(kind_, skin_, WidgetScale::medium, QPointF(0, 0));
    Views layers{back, widgetBody(config, false, faces_, false).frame(base.width(), base.height(), Alignment::topLeading)};
    // The inverse scale cancels the host's, so the badge text has the same size on small and wide
    // tiles; anchoring it at the top left keeps it in its corner.
    if (hovering_ && !isSnapshot(this)) layers.push_back(tileBadge(skin_, kind_).scaleEffect(1 / s, UnitPoint::topLeading));
    const bool lit = hovering_ && !isSnapshot(this);
    return zstack(Alignment::topLeading, std::move(layers))
        .frame(base.width(), base.height())
        .clipShape(Shape::roundedRect(14 / s))
        .overlay(roundedRectangle(14 / s).strokeBorder(lit ? srgb(1, 1, 1, 0.35) : AppPalette::stroke(), 1 / s));
}

void WidgetTile::setHovering(bool on) {
    // In a picture of the window, hover stays off wherever the pointer happens to be, so neither
    // the badge nor the button gets into it.
    if (isSnapshot(this)) on = false;
    if (on == hovering_) return;
    hovering_ = on;
    toDesktop_->setVisible(on);
    redraw();
}

void WidgetTile::enterEvent(QEnterEvent* e) {
    ViewHost::enterEvent(e);
    setHovering(true);
}

void WidgetTile::leaveEvent(QEvent* e) {
    ViewHost::leaveEvent(e);
    setHovering(false);
}

void WidgetTile::resizeEvent(QResizeEvent* e) {
    ViewHost::resizeEvent(e);
    // Keeps the button 10 points from the right and bottom edges, at its own preferred size.
    const QSize s = toDesktop_->sizeHint();
    toDesktop_->setGeometry(width() - 10 - s.width(), height() - 10 - s.height(), s.width(), s.height());
}

// The face never takes clicks or hover inside a tile: the tile keeps them for itself.
void WidgetTile::mousePressEvent(QMouseEvent* e) {
    // Only a left press outside a picture is remembered, and mouseMoveEvent starts no drag without
    // one.
    if (e->button() == Qt::LeftButton && !isSnapshot(this)) press_ = e->position().toPoint();
}

void WidgetTile::mouseMoveEvent(QMouseEvent*) {
    if (!press_) return;
    const QPoint at = *press_;
    press_.reset();  // one press begins at most one drag
    startDrag(at);
}

void WidgetTile::mouseReleaseEvent(QMouseEvent*) {}

void WidgetTile::startDrag(QPoint pressedAt) {
    // Copied because exec() below runs an event loop, during which the tile may be given another
    // skin or be destroyed. The drop then still adds what was picked up.
    const WidgetKind kind = kind_;
    const Skin skin = skin_;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release().
    drag->setMimeData(WidgetDrag::mimeData(skin, kind).release());
    const QImage picture = WidgetDrag::dragImage(kind, skin, faces_);
    drag->setPixmap(QPixmap::fromImage(picture));
    // The picture is centred on the press, wherever the pointer has moved since.
    const QSizeF logical = QSizeF(picture.size()) / picture.devicePixelRatio();
    // For a 170-point square pressed at (20, 20) with the pointer now at (26, 23), the movement is
    // (6, 3) and the hot spot (91, 88). That puts the picture's centre back on (20, 20).
    const QPoint moved = mapFromGlobal(QCursor::pos()) - pressedAt;
    drag->setHotSpot(QPoint(int(logical.width() / 2), int(logical.height() / 2)) + moved);
    // Becomes null if the window is destroyed during the drag; dropped() then treats the release
    // as outside and adds the widget.
    QPointer<QWidget> top = window();
    drag->exec(Qt::CopyAction);
    // The operation is not consulted: a release outside the window adds the widget anyway.
    WidgetDrag::dropped(kind, skin, QCursor::pos(), top.data());
}

// ---- WidgetsTab ----

WidgetsTab::WidgetsTab(QWidget* parent, FaceEnvironment faces)
    : QWidget(parent), faces_(faces), skin_(AppSettings::shared().defaultSkin()) {
    // Sample services stand in only when the caller gave none of these four; a single one is
    // enough to keep the caller's environment as it is. The tab owns the sample object through
    // samples_, which keeps it alive as long as the tab.
    if (!faces_.monitor && !faces_.weather && !faces_.events && !faces_.nowPlaying) {
        samples_ = std::make_unique<PreviewServices>();
        faces_ = samples_->environment();
        // Has to follow the assignment above, which replaces the whole environment, this flag
        // included.
        faces_.isSnapshot = false;
    }
    const bool snapshot = isSnapshot(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TabHeader(QStringLiteral("Widgets"), QStringLiteral("Drag any widget onto your desktop, in any theme's style"),
                                    nullptr, this));

    auto* skins = new QWidget;
    auto* skinRow = new QHBoxLayout(skins);
    skinRow->setContentsMargins(24, 0, 24, 0);
    skinRow->setSpacing(8);
    for (Skin s : allSkins) {
        // The chip asks for the selection through the closure instead of storing it, so setSkin
        // has only to repaint the chips. s is captured by value because the loop variable is gone
        // by the time of a click.
        auto* chip = new WordmarkChip(s, [this, s] { return skin_ == s; }, [this, s] { setSkin(s); }, 96, skins);
        skinChips_.push_back(chip);
        skinRow->addWidget(chip);
    }
    column->addWidget(new ChipStrip(skins, snapshot, this));

    // The category chips wrap onto a second row rather than run past the edge of a narrow window:
    // a strip without scroll bars hid the last ones with no sign that they were there.
    auto* cats = new QWidget(this);
    auto* catFlow = new FlowLayout(cats, 6);
    catFlow->setContentsMargins(24, 14, 24, 14);
    for (WidgetCategory c : allWidgetCategories) {
        auto* chip = new FilterChip(shortTitle(c), symbol(c), std::nullopt, [this, c] { return category_ == c; },
                                    [this, c] { setCategory(c); }, cats);
        chip->setToolTip(title(c));
        categoryChips_.push_back(chip);
        catFlow->addWidget(chip);
    }
    QSizePolicy wraps(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A wrapping row's height depends on its width. With this flag the column asks for the height
    // at the width it really gives.
    wraps.setHeightForWidth(true);
    cats->setSizePolicy(wraps);
    column->addWidget(cats);

    flowBox_ = new QWidget;
    flow_ = new FlowLayout(flowBox_, 10);
    flow_->setContentsMargins(24, 0, 24, 24);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    flowBox_->setSizePolicy(policy);
    // The stretch of 1 gives the tiles the height left over by the header and the chips.
    column->addWidget(new MaybeScroll(flowBox_, this), 1);
    rebuildTiles();
}

// Defined here because the unique_ptr can delete PreviewServices only where that type is complete.
WidgetsTab::~WidgetsTab() = default;

void WidgetsTab::setSkin(Skin skin) {
    if (skin == skin_) return;
    skin_ = skin;
    for (WordmarkChip* c : skinChips_) c->update();
    // The kinds shown do not depend on the skin, so the tiles stay. Their fixed sizes may have
    // changed, though, and without the two calls below the flow and its box would keep the old
    // arrangement.
    for (WidgetTile* t : tiles_) t->setSkin(skin);
    flow_->invalidate();
    flowBox_->updateGeometry();
}

void WidgetsTab::setCategory(WidgetCategory category) {
    if (category == category_) return;
    category_ = category;
    for (FilterChip* c : categoryChips_) c->update();
    rebuildTiles();
}

void WidgetsTab::rebuildTiles() {
    // A tile whose kind stays keeps its view; the others go on a later turn (one may be in its own event).
    std::vector<WidgetTile*> kept;
    std::vector<WidgetKind> wanted = kinds(category_);
    for (WidgetTile* t : tiles_) {
        // Kept tiles leave the layout as well, because adding them again below is what puts them
        // in the new order.
        flow_->removeWidget(t);
        if (std::find(wanted.begin(), wanted.end(), t->kind()) != wanted.end()) {
            kept.push_back(t);
        } else {
            // Deletion waits for the event loop, so the tile is hidden now; otherwise it would
            // stay visible among the new ones.
            t->hide();
            t->deleteLater();
        }
    }
    tiles_.clear();
    // Going from time to focus, the countdown tile is kept, clock and calendar are dropped, and a
    // new focus tile is placed before countdown, as the table lists them.
    for (WidgetKind k : wanted) {
        auto found = std::find_if(kept.begin(), kept.end(), [k](WidgetTile* t) { return t->kind() == k; });
        WidgetTile* tile = found != kept.end() ? *found : new WidgetTile(k, skin_, unit, faces_, flowBox_);
        tile->setSkin(skin_);
        tiles_.push_back(tile);
        flow_->addWidget(tile);
        // A child made after its parent is already on screen stays hidden until it is shown
        // explicitly.
        tile->show();
    }
    flow_->invalidate();
    flowBox_->updateGeometry();
}

}  // namespace kb
