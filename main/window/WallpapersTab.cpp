/*
 * Shows the wallpapers as grids of tiles, for skins, extras and the user's own pictures, and sets
 * the one that is clicked. WallpapersModel turns the current picture and the known paths into
 * entries, from which rebuild() makes the tiles; markCurrent() moves the mark on existing tiles
 * and falls back to rebuild() when the lists no longer match. Clicks and the file dialog go
 * through WallpaperActions and end in changed(). Skin tiles take their picture from
 * WallpaperStore, the others from CustomThumbnails, which decodes on worker threads, keeps its
 * cache on the main thread and signals tiles to repaint.
 */
#include "main/window/TabHeader.h"
#include "main/window/WallpapersTab.h"

#include "main/core/AppSettings.h"
#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsGroup.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/WallpaperCache.h"
#include "platform/ChooserFolders.h"
#include "platform/MainThread.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "platform/view/Layout.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kb {

using namespace view;

// ---- CustomThumbnails ----

CustomThumbnails& CustomThumbnails::shared() {
    // A plain static object would run the destructor at exit, and that one waits for the decodes
    // still in the pool.
    static CustomThumbnails* thumbnails = new CustomThumbnails;  // lives until the process ends
    return *thumbnails;
}

// At most three pictures are decoded at a time; further ones wait in the pool's queue, which
// bounds the memory taken by large files opened together.
CustomThumbnails::CustomThumbnails() { pool_.setMaxThreadCount(3); }

// Waits for the workers before the members are destroyed.
CustomThumbnails::~CustomThumbnails() { pool_.waitForDone(); }

// Returns at once, with the cached picture or with nothing while it is being made. A cached null
// image is an answer as well: the file could not be used. Call it on the main thread, where the
// delivery below changes the same map; there is no lock.
std::optional<QImage> CustomThumbnails::image(const QString& path) {
    if (const auto it = images_.constFind(path); it != images_.constEnd()) return *it;
    // The path stays in the set after delivery and a failure is cached too, so repeated paints do
    // not queue the same file again.
    if (!started_.contains(path)) {
        started_.insert(path);
        QPointer<CustomThumbnails> self(this);
        pool_.start([self, path] {
            QImage thumb = decode(path);
            // The worker touches its own copies only; the cache is written in this callback on the
            // main thread. The image goes in before the signal, so a slot that calls image() finds
            // it.
            deliverOnMainThread(self, [path, thumb = std::move(thumb)](CustomThumbnails& t) {
                t.images_.insert(path, thumb);
                emit t.imageReady(path);
            });
        });
    }
    return std::nullopt;
}

// Gives a thumbnail no longer than maxSide on either side, or a null image for what is not a
// regular file, has too many pixels or cannot be read. The size is checked before the pixels are
// decoded where the format tells it.
QImage CustomThumbnails::decode(const QString& path) {
    // A FIFO or a device would block the reader or never end.
    const QFileInfo info(path);
    // Also false for a folder or a path that no longer exists.
    if (!info.isFile()) return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file. size() reports the dimensions before that turn,
    // which does no harm: the pixel count and the longer side are the same for 4000 by 3000 and
    // 3000 by 4000.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid()) {
        // Widened before multiplying, as 70000 by 70000 is 4.9 billion and does not fit in a
        // 32-bit int.
        if (qint64(full.width()) * full.height() > maxPixels) return {};
        const int longer = std::max(full.width(), full.height());
        // Scaling is asked of the reader, which lets some formats decode at reduced size. A 6000
        // by 4000 picture gets maxSide as its width and two thirds of that as its height.
        if (longer > maxSide) reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    // Catches pictures whose size was not known before reading, which therefore skipped the
    // scaling above.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// ---- WallpapersModel ----

namespace WallpapersModel {

// Makes spellings of one path comparable: "/a/b/../c.png" and "/a//c.png" both become "/a/c.png".
// Symbolic links are not resolved, and the file need not exist.
QString standardized(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Builds the entries in the order they are shown. A skin is current by its value, an extra by the
// path it is installed at, and an own picture by its path. With no current path or skin known, the
// matching comparisons are false and nothing is marked.
Lists lists(const std::optional<QString>& currentPath, std::optional<Skin> currentSkin, const QStringList& extras,
            const QStringList& own, const std::function<QString(const QString&)>& installed) {
    const std::optional<QString> current = currentPath ? std::optional(standardized(*currentPath)) : std::nullopt;
    Lists l;
    for (Skin s : allSkins)
        l.skins.push_back({.source = Source::skin, .skin = s, .path = {}, .title = title(s), .isCurrent = currentSkin == s});
    // The entry keeps the extra's own path, which the thumbnail and the click use; the installed
    // path serves only to find out whether it is current.
    for (const QString& e : extras)
        l.extras.push_back({.source = Source::extra, .skin = std::nullopt, .path = e, .title = QFileInfo(e).completeBaseName(),
                            .isCurrent = current && *current == standardized(installed(e))});
    // The title drops the last suffix alone: "lake.v2.jpg" shows as "lake.v2".
    for (const QString& p : own)
        l.own.push_back({.source = Source::own, .skin = std::nullopt, .path = p, .title = QFileInfo(p).completeBaseName(),
                         .isCurrent = current && *current == standardized(p)});
    return l;
}

// Appends in the order chosen and skips known paths. The test runs against the growing list, so a
// path that appears twice in the choice goes in once.
QStringList added(QStringList own, const QStringList& chosen) {
    for (const QString& p : chosen)
        if (!own.contains(p)) own.append(p);
    return own;
}

// Removes every equal entry; a path that is not in the list leaves it as it was.
QStringList removed(QStringList own, const QString& path) {
    own.removeAll(path);
    return own;
}

}  // namespace WallpapersModel

WallpaperActions& WallpaperActions::shared() {
    static WallpaperActions actions{
        .applySkin = [](Skin skin, std::function<void()> done) { Wallpaper::apply(skin, std::nullopt, nullptr, std::move(done)); },
        .applyExtra = [](const QString& extra) { Wallpaper::applyExtra(extra); },
        .applyPicture = [](const QString& path) { Wallpaper::applyPicture(path); },
        .currentPath = [] { return Wallpaper::currentPath(); },
        .currentSkin = [] { return Wallpaper::currentSkin(); },
        .extras = [] { return Wallpaper::extras(); },
        .installedPath = [](const QString& extra) { return Wallpaper::installedPath(extra); },
        .choosePictures =
            [](QWidget* parent) {
                QStringList patterns;
                // The filter is made from the formats Qt can read here, so the dialog offers types
                // the thumbnails can decode.
                for (const QByteArray& f : QImageReader::supportedImageFormats()) patterns << QStringLiteral("*.") + QString::fromLatin1(f);
                QFileDialog dialog(parent, QStringLiteral("Add Wallpaper"));  // Qt's own title would say "Open"
                dialog.setFileMode(QFileDialog::ExistingFiles);
                dialog.setNameFilter(QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
                dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
                dialog.setDirectory(ChooserFolders::start(ChooserFolders::Chooser::pictures));
                // Cancelling gives an empty list, which addWallpaper() takes as nothing to do.
                if (dialog.exec() != QDialog::Accepted) return QStringList();
                const QStringList paths = dialog.selectedFiles();
                // The folder is remembered after an accepted choice only, so a cancelled dialog
                // keeps the former starting place.
                if (!paths.isEmpty()) ChooserFolders::remember(ChooserFolders::Chooser::pictures, QFileInfo(paths.constFirst()).absolutePath());
                return paths;
            },
        .watchCurrent =
            [](QObject* context, std::function<void()> changed) {
                // Tying the connection to the context ends it when that object is destroyed, so
                // the callback may capture it.
                QObject::connect(&AsyncDesktopPicture::shared(), &AsyncDesktopPicture::changed, context, std::move(changed));
            },
        .askCurrent = [] { Wallpaper::askCurrentPath({}); },
    };
    return actions;
}

// ---- WallpaperTile ----

WallpaperTile::WallpaperTile(WallpapersModel::Entry entry, std::function<void()> action, QWidget* parent)
    : Card(parent), entry_(std::move(entry)), action_(std::move(action)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Listens to the store that paintEvent will read from. An entry has either a skin or a path,
    // and the comparison drops signals meant for other tiles.
    if (entry_.skin) {
        connect(&WallpaperStore::shared(), &WallpaperStore::imageStored, this, [this](Skin s) {
            if (s == entry_.skin) update();
        });
    } else {
        connect(&CustomThumbnails::shared(), &CustomThumbnails::imageReady, this, [this](const QString& p) {
            if (p == entry_.path) update();
        });
    }
}

// Keeps the tile at 1.6 to 1: a width of 230 gives 143.75, rounded to 144.
int WallpaperTile::heightForWidth(int width) const { return int(std::round(width / 1.6)); }

// markCurrent() calls this on each tile, so an unchanged mark returns early and costs no repaint.
void WallpaperTile::setCurrent(bool current) {
    if (entry_.isCurrent == current) return;
    entry_.isCurrent = current;
    update();
}

// The tab's actions end in a rebuild that retires this tile, so nothing is done with it after the
// call.
void WallpaperTile::click() {
    if (action_) action_();
}

void WallpaperTile::enterEvent(QEnterEvent* e) {
    Card::enterEvent(e);
    // In a picture of the window the hover look stays off, wherever the pointer happens to be.
    hovering_ = !isSnapshot(this);
    update();
}

void WallpaperTile::leaveEvent(QEvent* e) {
    Card::leaveEvent(e);
    hovering_ = false;
    update();
}

void WallpaperTile::mouseReleaseEvent(QMouseEvent* e) {
    // Acts on release inside the tile, so a press can be taken back by dragging off before letting
    // go.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
}

// Reading the picture here is also what requests it, so a tile's thumbnail is started by its first
// paint. Until it arrives, or when it cannot be made, the back is transparent and the caption and
// border still show.
void WallpaperTile::paintEvent(QPaintEvent*) {
    QImage picture;
    if (entry_.skin) picture = WallpaperStore::shared().image(*entry_.skin);
    else if (const auto thumb = CustomThumbnails::shared().image(entry_.path)) picture = *thumb;
    View back = picture.isNull() ? color(Qt::transparent) : image(picture).scaledToFill();
    Views caption{text(entry_.title).font(uiFont(11, FontWeight::semibold)).lineLimit(1)};
    if (entry_.isCurrent) caption.push_back(symbol(QStringLiteral("checkmark.circle.fill")).font(uiFont(11)).foreground(AppPalette::accent()));
    caption.push_back(spacer());
    // The current tile shows its checkmark and no "Set", since there is nothing left to set. The
    // spacer before it pushes the label to the far end of the caption.
    if (!entry_.isCurrent && hovering_)
        caption.push_back(text(QStringLiteral("Set"))
                              .font(uiFont(10, FontWeight::bold))
                              .foreground(AppPalette::ink())
                              .padding(Edge::horizontal, 8)
                              .frame(std::nullopt, 18)
                              .background(AppPalette::accent(), Shape::capsule()));
    // The bar darkens from clear at its top to 70 percent black at its bottom, which keeps the
    // white caption readable on a bright picture.
    View bar = hstack(VAlign::center, 6, std::move(caption))
                   .foreground(QColor(Qt::white))
                   .padding(EdgeInsets{8, 10, 8, 10})
                   .background(Paint(LinearGradient{{{0, QColor(0, 0, 0, 0)}, {1, srgb(0, 0, 0, 0.7)}}, UnitPoint::top, UnitPoint::bottom}));
    // A picture scaled to fill can reach past the tile, so it is clipped to the frame first; the
    // border is laid over the rounded result and is not covered.
    View tile = zstack(Alignment::bottomLeading, {back.frame(width(), height()).clip(), bar})
                    .clipShape(Shape::roundedRect(12))
                    .overlay(entry_.isCurrent ? roundedRectangle(12).strokeBorder(AppPalette::accent(), 2)
                                              : roundedRectangle(12).strokeBorder(AppPalette::stroke(), 1));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    view::render(tile, p, QSizeF(size()));
}

// ---- AddWallpaperTile ----

AddWallpaperTile::AddWallpaperTile(std::function<void()> action, QWidget* parent) : Card(parent), action_(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
}

void AddWallpaperTile::mouseReleaseEvent(QMouseEvent* e) {
    // The same release rule as WallpaperTile, with an unset action ignored.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && action_) action_();
}

void AddWallpaperTile::paintEvent(QPaintEvent*) {
    StrokeStyle dash;
    dash.lineWidth = 1.5;
    dash.dash = {6, 5};
    dash.miterLimit = 10;
    // The large maximum width lets the dashed frame stretch across the tile, while the height is
    // pinned to 150.
    View label = vstack(HAlign::center, 8,
                        {symbol(QStringLiteral("photo.badge.plus")).font(uiFont(22)),
                         text(QStringLiteral("Add Wallpaper")).font(uiFont(11, FontWeight::semibold))})
                     .foreground(AppPalette::secondary())
                     .frame(FlexFrame{.maxWidth = 1e6, .minHeight = 150, .maxHeight = 150})
                     .background(roundedRectangle(12).strokeBorder(AppPalette::stroke(), dash));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    view::render(label, p, QSizeF(size()));
}

// ---- WallpapersTab ----

namespace {

QWidget* heading(const QString& title, QWidget* parent) {
    // The title is captured by value, because the label makes its view after this function has
    // returned.
    auto* label = new ViewLabel(
        [title] {
            return text(title).font(uiFont(10, FontWeight::bold)).tracking(0.8).foreground(AppPalette::tertiary()).padding(Edge::top, 8);
        },
        parent);
    return label;
}

}  // namespace

WallpapersTab::WallpapersTab(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* add = new Button({QStringLiteral("Add Wallpaper"), QStringLiteral("plus")}, ButtonStyle::accent, [this] { addWallpaper(); });
    column->addWidget(new TabHeader(QStringLiteral("Wallpapers"),
                                    QStringLiteral("Each skin is designed against its own wallpaper, generated in full resolution on your computer."),
                                    add, this));
    // Needs the header already in the column: the first rebuild() appends the scroll area below
    // it.
    rebuild();
    // A change of the desktop picture moves the mark, without rebuilding tiles unless the lists
    // changed as well.
    WallpaperActions::shared().watchCurrent(this, [this] { markCurrent(); });
}

void WallpapersTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What is known may be old (the desktop changed by another program): shown now, asked anew. A
    // picture of the window asks the desktop nothing.
    markCurrent();
    if (!isSnapshot(this)) WallpaperActions::shared().askCurrent();
}

// Lists the tiles grid by grid in the order rebuild() made them: skins, extras, own. markCurrent()
// relies on that order. The cast leaves out the "Add Wallpaper" card, so the count can equal the
// number of entries.
std::vector<WallpaperTile*> WallpapersTab::tiles() const {
    std::vector<WallpaperTile*> list;
    if (!content_) return list;
    for (CardGrid* grid : content_->findChildren<CardGrid*>(QString(), Qt::FindDirectChildrenOnly))
        for (Card* c : grid->cards())
            if (auto* t = qobject_cast<WallpaperTile*>(c)) list.push_back(t);
    return list;
}

// The step after a change made through the tab itself. A rebuild that markCurrent() falls back to
// does not raise revision_.
void WallpapersTab::changed() {
    ++revision_;
    rebuild();
}

void WallpapersTab::markCurrent() {
    WallpaperActions& actions = WallpaperActions::shared();
    const WallpapersModel::Lists lists = WallpapersModel::lists(actions.currentPath(), actions.currentSkin(), actions.extras(),
                                                                AppSettings::shared().customWallpapers(), actions.installedPath);
    // These point into lists, which stays alive and unchanged to the end of the method.
    std::vector<const WallpapersModel::Entry*> entries;
    for (const auto* list : {&lists.skins, &lists.extras, &lists.own})
        for (const WallpapersModel::Entry& e : *list) entries.push_back(&e);
    const std::vector<WallpaperTile*> shown = tiles();
    // Sizes are compared first, so the loop can index both vectors, and it stops at the first tile
    // whose skin or path differs. Titles are not compared, as they follow from those two.
    bool sameTiles = shown.size() == entries.size();
    for (std::size_t i = 0; sameTiles && i < shown.size(); ++i)
        sameTiles = shown[i]->entry().skin == entries[i]->skin && shown[i]->entry().path == entries[i]->path;
    if (!sameTiles) return rebuild();  // the lists changed meanwhile
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setCurrent(entries[i]->isCurrent);
}

void WallpapersTab::rebuild() {
    // The old tiles may be inside their own click: they go on a later turn, and the new ones take
    // their place at the same scroll position.
    WallpaperActions& actions = WallpaperActions::shared();
    const WallpapersModel::Lists lists = WallpapersModel::lists(actions.currentPath(), actions.currentSkin(), actions.extras(),
                                                                AppSettings::shared().customWallpapers(), actions.installedPath);
    content_ = new QWidget;
    auto* box = new QVBoxLayout(content_);
    box->setContentsMargins(24, 0, 24, 20);
    box->setSpacing(14);
    // Makes one grid and wires its tiles. The own flag adds the context menu and the closing "Add
    // Wallpaper" card.
    const auto grid = [this](const std::vector<WallpapersModel::Entry>& entries, bool own) {
        auto* g = new CardGrid(230, 12, 12, QMargins(), content_);
        std::vector<Card*> cards;
        for (const WallpapersModel::Entry& e : entries) {
            std::function<void()> act;
            // A weak pointer, as applying may outlast the tab; changed() is called only if the tab
            // still exists.
            QPointer<WallpapersTab> self(this);
            // Refers to the shared table, a static, so the closures may keep the reference beyond
            // this loop.
            WallpaperActions& a = WallpaperActions::shared();
            if (e.skin) {
                const Skin skin = *e.skin;
                act = [self, skin, &a] {
                    // No completion callback is passed: the tab rebuilds as soon as the call
                    // returns, and a later change of the desktop picture comes in through
                    // watchCurrent.
                    a.applySkin(skin, {});
                    if (self) self->changed();
                };
            } else if (e.source == WallpapersModel::Source::extra) {
                act = [self, path = e.path, &a] {
                    a.applyExtra(path);
                    if (self) self->changed();
                };
            } else {
                act = [self, path = e.path, &a] {
                    a.applyPicture(path);
                    if (self) self->changed();
                };
            }
            auto* tile = new WallpaperTile(e, act, g);
            if (own) {
                tile->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(tile, &QWidget::customContextMenuRequested, tile, [self, tile, path = e.path](const QPoint& at) {
                    QMenu menu(tile);
                    QAction* remove = menu.addAction(QStringLiteral("Remove from My Wallpapers"));
                    // exec() runs its own event loop, in which the tab can go away, so self is
                    // tested afterwards. Closing the menu without a choice returns null, which
                    // differs from remove.
                    if (menu.exec(tile->mapToGlobal(at)) != remove || !self) return;
                    // The setting is read afresh here, so pictures added since the tile was made
                    // are kept.
                    AppSettings::shared().setCustomWallpapers(WallpapersModel::removed(AppSettings::shared().customWallpapers(), path));
                    self->changed();
                });
            }
            cards.push_back(tile);
        }
        // The add card comes last, and it keeps this grid from being empty when no own pictures
        // are saved.
        if (own) {
            QPointer<WallpapersTab> self(this);
            cards.push_back(new AddWallpaperTile([self] { if (self) self->addWallpaper(); }, g));
        }
        g->setCards(cards);
        return g;
    };
    box->addWidget(grid(lists.skins, false));
    // With no extras both the heading and the grid are left out, so no heading stands over
    // nothing.
    showsExtras_ = !lists.extras.empty();
    if (showsExtras_) {
        box->addWidget(heading(QStringLiteral("EXTRAS"), content_));
        box->addWidget(grid(lists.extras, false));
    }
    box->addWidget(heading(QStringLiteral("MY WALLPAPERS"), content_));
    box->addWidget(grid(lists.own, true));
    box->addStretch(1);
    // Later calls swap the content inside the existing scroll area; the first one goes on to
    // create it.
    if (scroll_) return scroll_->setContent(content_);
    scroll_ = new MaybeScroll(content_, this);
    // The cast holds because the constructor installs a QVBoxLayout on the tab.
    static_cast<QVBoxLayout*>(layout())->addWidget(scroll_, 1);
}

void WallpapersTab::addWallpaper() {
    const QStringList chosen = WallpaperActions::shared().choosePictures(this);
    if (chosen.isEmpty()) return;
    AppSettings& settings = AppSettings::shared();
    const QStringList list = WallpapersModel::added(settings.customWallpapers(), chosen);
    // Written only when the choice brought something new. Choosing a picture that is already
    // listed leaves the setting alone but still applies it below.
    if (list != settings.customWallpapers()) settings.setCustomWallpapers(list);
    // Of several chosen pictures all are listed, and the first becomes the wallpaper.
    WallpaperActions::shared().applyPicture(chosen.first());
    changed();
}

}  // namespace kb
