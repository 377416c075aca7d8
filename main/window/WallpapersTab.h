#pragma once
// The Wallpapers tab: one tile per skin's wallpaper, the extras shipped with the application, and
// the user's own pictures ("My Wallpapers", added from image files and removable again), each
// setting its picture as the desktop picture when clicked; the picture the main screen shows is
// marked as current and follows the desktop's answers (a picture is set in the background: the
// mark moves once the desktop has taken it). Thumbnails of picture files are decoded off the main
// thread.
#include "main/core/Skin.h"
#include "main/window/CardGrid.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

class MaybeScroll;

// Thumbnails of picture files, at most 800 pixels on the longer side and turned upright, made once
// per path and process on a queue of at most three jobs and kept until the process ends (a file
// that cannot be read keeps an empty picture). Only regular files are read, and a picture whose
// decoded size passes `maxPixels` is refused before decoding.
class CustomThumbnails : public QObject {
    Q_OBJECT
public:
    static constexpr int maxSide = 800;
    static constexpr qint64 maxPixels = 100'000'000;

    static CustomThumbnails& shared();
    CustomThumbnails();
    ~CustomThumbnails() override;

    // The thumbnail when made (null when the file could not be read), else nothing after starting
    // its job.
    std::optional<QImage> image(const QString& path);
    // Decodes a thumbnail on the calling thread; null when the file is no regular file, is no
    // picture or is too large.
    static QImage decode(const QString& path);

signals:
    void imageReady(const QString& path);

private:
    QHash<QString, QImage> images_;
    QSet<QString> started_;
    QThreadPool pool_;  // last: destroyed first, waiting for running jobs
};

// What the tab shows, decided from the main screen's picture and the lists.
namespace WallpapersModel {

enum class Source { skin, extra, own };

struct Entry {
    Source source = Source::skin;
    std::optional<Skin> skin;  // skin tiles
    QString path;              // the file shown and applied (an extra as shipped, an own picture)
    QString title;
    bool isCurrent = false;
};

struct Lists {
    std::vector<Entry> skins;
    std::vector<Entry> extras;  // empty: no "EXTRAS" section
    std::vector<Entry> own;
};

// `installed` maps an extra to the copy the desktop is given (Wallpaper::installedPath).
Lists lists(const std::optional<QString>& currentPath, std::optional<Skin> currentSkin, const QStringList& extras,
            const QStringList& own, const std::function<QString(const QString&)>& installed);

// The list after adding `chosen` in order, skipping paths already there.
QStringList added(QStringList own, const QStringList& chosen);
// The list without every entry equal to `path`.
QStringList removed(QStringList own, const QString& path);
// A path made absolute and clean, for comparing.
QString standardized(const QString& path);

}  // namespace WallpapersModel

// The tab's calls into the desktop pictures; tests replace them. Failures are dropped.
struct WallpaperActions {
    std::function<void(Skin skin, std::function<void()> done)> applySkin;  // every screen
    std::function<void(const QString& extra)> applyExtra;
    std::function<void(const QString& path)> applyPicture;
    std::function<std::optional<QString>()> currentPath;
    std::function<std::optional<Skin>()> currentSkin;
    std::function<QStringList()> extras;
    std::function<QString(const QString& extra)> installedPath;
    // Picture files chosen in an open panel ("Add Wallpaper", confirmed with "Add"); empty when cancelled.
    std::function<QStringList(QWidget* parent)> choosePictures;
    // Runs `changed` whenever the main screen's picture is heard to change (a set finished, an
    // answer from the desktop), until `context` is destroyed.
    std::function<void(QObject* context, std::function<void()> changed)> watchCurrent;
    // Asks the desktop what the main screen shows; a different answer comes through watchCurrent.
    std::function<void()> askCurrent;
    static WallpaperActions& shared();
};

class WallpaperTile : public Card {
    Q_OBJECT
public:
    WallpaperTile(WallpapersModel::Entry entry, std::function<void()> action, QWidget* parent = nullptr);
    const WallpapersModel::Entry& entry() const { return entry_; }
    double hoverProgress() const override { return 0; }
    bool castsShadow() const override { return false; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {230, heightForWidth(230)}; }
    bool hovering() const { return hovering_; }
    void setCurrent(bool current);
    // Runs the click's action.
    void click();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    WallpapersModel::Entry entry_;
    std::function<void()> action_;
    bool hovering_ = false;
};

// The last cell of My Wallpapers: a dashed outline with "Add Wallpaper".
class AddWallpaperTile : public Card {
    Q_OBJECT
public:
    explicit AddWallpaperTile(std::function<void()> action, QWidget* parent = nullptr);
    double hoverProgress() const override { return 0; }
    bool castsShadow() const override { return false; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return 150; }
    QSize sizeHint() const override { return {230, 150}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    std::function<void()> action_;
};

class WallpapersTab : public QWidget {
    Q_OBJECT
public:
    explicit WallpapersTab(QWidget* parent = nullptr);
    // Asks for picture files, adds the new ones to My Wallpapers and sets the first chosen.
    void addWallpaper();
    // The tiles shown now, in order (skins, extras, own pictures), without the add tile.
    std::vector<WallpaperTile*> tiles() const;
    bool showsExtras() const { return showsExtras_; }
    int revision() const { return revision_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void changed();      // after an action: every tile is made again
    void markCurrent();  // after the desktop's picture changed: the tiles stay, their marks follow
    QWidget* content_ = nullptr;
    MaybeScroll* scroll_ = nullptr;
    int revision_ = 0;
    bool showsExtras_ = false;
};

}  // namespace kb
