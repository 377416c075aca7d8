#include "main/tools/SiteExporter.h"

#include "main/core/JsonText.h"
#include "main/core/ThemeAccent.h"
#include "main/core/WidgetConfig.h"
#include "main/scene/SceneOrnament.h"
#include "main/skins/SkinRegistry.h"
#include "main/themes/DesktopCanvas.h"
#include "main/themes/DesktopCanvasLayout.h"
#include "main/tools/PreviewRenderer.h"
#include "main/tools/SiteOrnament.h"
#include "main/tools/WorkerJob.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/AtomicFile.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"
#include "platform/view/SerialFills.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <optional>
#include <functional>
#include <future>
#include <memory>
#include <iostream>

namespace kb::SiteExporter {

namespace {
std::string utf8(const QString& s) { return s.toStdString(); }

// Pictures drawn and written on worker threads while the main thread builds the next: each job
// makes its picture from a view tree built on the main thread (which alone reads the services)
// and writes it. Jobs come in groups (a skin's files); finish() waits for the oldest group and
// reports in the order its jobs were added, so the output does not depend on which thread was
// quicker. Few threads: each keeps what it allocated for the pictures it made (tens of megabytes
// for a whole desktop), and the main thread, which paints the wallpapers and builds every view,
// sets the pace all the same. Whole desktops get a thread of their own.
//
// Files are written through their open folder, so a folder swapped for a link meanwhile cannot
// send them elsewhere. The first write that fails for want of room, a quota or a read-only file
// system stops the export: it is reported once, and the pictures not yet drawn are not.
class Writes {
public:
    Writes() {
        small_.setMaxThreadCount(smallThreads);
        large_.setMaxThreadCount(largeThreads);
    }

    void beginGroup() { groups_.emplace_back(); }

    // `opaque`: the picture covers every pixel and is written as RGB. `large`: a whole desktop.
    void add(std::shared_ptr<const OpenFolder> folder, const QString& name, std::function<QImage()> make,
             bool opaque = false, bool large = false) {
        auto job = [folder, name, make = std::move(make), opaque, stopped = stopped_] {
            Result r;
            if (*stopped) return r;
            // The pictures keep the threads busy: Qt's pieces of a fill are run here in turn.
            const view::SerialFills inTurn(view::SerialFills::Pieces::split);
            const QImage picture = make();
            if (picture.isNull()) return r;
            r.rendered = true;
            const QByteArray png = opaque ? view::encodeOpaquePng(picture) : view::encodeQuickPng(picture);
            if (png.isEmpty()) {
                r.error.text = QStringLiteral("PNG encoding failed");
                return r;
            }
            r.written = !*stopped && writeFileAtomically(*folder, name, png, r.error);
            return r;
        };
        groups_.back().push_back({folder->filePath(name), startWorkerJob(large ? large_ : small_, std::move(job))});
    }

    // Writes a picture at once, on this thread, with the same lines when it fails.
    bool writeNow(const OpenFolder& folder, const QString& name, const QImage& picture, std::ostream& err) {
        if (stopped()) return false;
        Result r{true, false, {}};
        const QByteArray png = view::encodeQuickPng(picture);
        if (png.isEmpty()) r.error.text = QStringLiteral("PNG encoding failed");
        else r.written = writeFileAtomically(folder, name, png, r.error);
        if (!r.written) failed(folder.filePath(name), r.error, err);
        return r.written;
    }

    // Waits for the oldest group: for each of its files in the order added, whether it was written.
    // A picture that could not be made prints "failed to render" (and a line on `err`), a file not
    // written a line on `err`; nothing once the export has stopped.
    std::vector<bool> finish(std::ostream& out, std::ostream& err) {
        std::vector<bool> written;
        for (Job& job : groups_.front()) {
            const Result r = job.result.get();
            written.push_back(r.written);
            if (r.written || stopped()) continue;
            const QString name = QFileInfo(job.path).fileName();
            if (!r.rendered) {
                out << "failed to render " << utf8(name) << '\n';
                out.flush();
                err << "kestrelboard: could not render " << utf8(name) << '\n';
            } else {
                failed(job.path, r.error, err);
            }
        }
        groups_.pop_front();
        return written;
    }

    // A folder or file could not be made: its line, and the end of the export when every later
    // write would fail as well.
    void failed(const QString& path, const WriteError& error, std::ostream& err) {
        const bool stopping = failsEveryWrite(error.code);
        if (path.isEmpty()) err << "kestrelboard: " << utf8(error.text) << (stopping ? "; nothing more is written" : "") << '\n';
        else PreviewRenderer::reportUnwritable(path, error.text, err, stopping);
        if (stopping) *stopped_ = true;
    }
    bool stopped() const { return *stopped_; }

private:
    static constexpr int smallThreads = 2;
    static constexpr int largeThreads = 1;
    struct Result {
        bool rendered = false;
        bool written = false;
        WriteError error;
    };
    struct Job {
        QString path;
        std::future<Result> result;
    };
    QThreadPool small_, large_;
    std::deque<std::vector<Job>> groups_;
    std::shared_ptr<std::atomic<bool>> stopped_ = std::make_shared<std::atomic<bool>>(false);
};

// One widget as the site shows it: the standard render, transparent margin all round.
view::View widget(WidgetKind kind, Skin skin, const FaceEnvironment& faces) {
    return PreviewRenderer::standardWidget(kind, skin, faces, false).padding(pad);
}
QSizeF widgetSize(WidgetKind kind, Skin skin) {
    const QSizeF s = WidgetConfig(kind, skin, WidgetScale::medium, QPointF()).size();
    return {s.width() + 2 * pad, s.height() + 2 * pad};
}

QString hexOrWhite(const QColor& color) { return ThemeAccent::hex(color).value_or(QStringLiteral("#FFFFFF")); }

std::function<QImage()> rendering(view::View view, QSizeF size, double scale) {
    return [view = std::move(view), size, scale] {
        return view::renderImage(view, size, scale, PreviewRenderer::renderOptions(scale));
    };
}

constexpr Skin accentSkin = Skin::hifi;
constexpr WidgetKind accentKind = WidgetKind::clock;
}  // namespace

const std::vector<Skin>& heroThemes() {
    static const std::vector<Skin> list = {Skin::hifi,  Skin::overdrive, Skin::obsidian, Skin::kyoto,    Skin::pulse,
                                           Skin::glass, Skin::carbon,    Skin::abyss,    Skin::neon,     Skin::prism,
                                           Skin::polar, Skin::velvet,    Skin::cork,     Skin::apollo,   Skin::midnight,
                                           Skin::quest, Skin::grove,     Skin::field};
    return list;
}

QString blurb(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::clock: return QStringLiteral("Time and date, or another city's time");
    case WidgetKind::calendar: return QStringLiteral("The month at a glance");
    case WidgetKind::cpu: return QStringLiteral("Load with live history");
    case WidgetKind::memory: return QStringLiteral("Memory in use");
    case WidgetKind::disk: return QStringLiteral("Free space on your computer");
    case WidgetKind::battery: return QStringLiteral("Charge, and time left");
    case WidgetKind::network: return QStringLiteral("Download and upload rates");
    case WidgetKind::downloads: return QStringLiteral("Data received, with a reset timer");
    case WidgetKind::processes: return QStringLiteral("The busiest apps right now");
    case WidgetKind::weather: return QStringLiteral("Conditions and the week ahead");
    case WidgetKind::events: return QStringLiteral("What's next in your calendars");
    case WidgetKind::nowPlaying: return QStringLiteral("Any media player, with controls");
    case WidgetKind::photo: return QStringLiteral("Photos from a folder you choose");
    case WidgetKind::focus: return QStringLiteral("Pomodoro sessions and breaks");
    case WidgetKind::reminders: return QStringLiteral("Tick off reminders in place");
    case WidgetKind::countdown: return QStringLiteral("Days to the date that matters");
    case WidgetKind::sky: return QStringLiteral("Moon phase and the sun's arc");
    case WidgetKind::activity: return QStringLiteral("Time at your computer today");
    case WidgetKind::quote: return QStringLiteral("A quote or a word, every day");
    case WidgetKind::devices: return QStringLiteral("Bluetooth batteries at a glance");
    }
    return {};
}

bool write(const view::View& view, QSizeF size, const QString& path, std::ostream& out, std::ostream& err,
           double scale) {
    const QString name = QFileInfo(path).fileName();
    const QImage image = view::renderImage(view, size, scale, PreviewRenderer::renderOptions(scale));
    if (image.isNull()) {
        out << "failed to render " << utf8(name) << '\n';
        out.flush();
        err << "kestrelboard: could not render " << utf8(name) << '\n';
        return false;
    }
    QString why;
    if (!view::writePng(image, path, &why)) {
        PreviewRenderer::reportUnwritable(path, why, err);
        return false;
    }
    return true;
}

QJsonObject themeObject(Skin skin, const QJsonObject& sprites) {
    QJsonArray kinds;
    for (WidgetKind kind : allWidgetKinds) {
        const QSizeF s = size(sizeClass(skin, kind));
        kinds.append(QJsonObject{{"kind", rawValue(kind)}, {"w", s.width()}, {"h", s.height()}});
    }
    QJsonArray layout;
    for (const PlacedWidget& placed : DesktopCanvasLayout::preset(skin).widgets) {
        const QRectF f = DesktopCanvasLayout::onCanvas(placed.frame);
        // std::round takes halves away from zero.
        layout.append(QJsonObject{{"kind", rawValue(placed.config.kind)},
                                  {"x", std::round(f.x())},
                                  {"y", std::round(f.y())},
                                  {"w", std::round(f.width())},
                                  {"h", std::round(f.height())}});
    }
    QJsonObject theme{
        {"accent", hexOrWhite(originalAccent(skin))},
        {"group", rawValue(group(skin))},
        {"id", rawValue(skin)},
        {"kinds", kinds},
        {"layout", layout},
        {"light", isLight(skin)},
        {"ornament", QJsonObject{{"colors", SiteOrnament::colors(skin)}, {"sprites", sprites}}},
        {"tagline", tagline(skin)},
        {"title", title(skin)},
    };
    if (const std::optional<Skin> partner = appearancePartner(skin)) theme.insert("partner", rawValue(*partner));
    return theme;
}

QJsonArray widgetObjects() {
    QJsonArray widgets;
    for (WidgetKind kind : allWidgetKinds)
        widgets.append(QJsonObject{{"blurb", blurb(kind)}, {"id", rawValue(kind)}, {"title", title(kind)}});
    return widgets;
}

QJsonObject accentDemoVariant(std::size_t index) {
    const std::vector<AccentChoice> choices = accentChoices(accentSkin);
    const AccentChoice& choice = choices.at(index);
    return {{"color", hexOrWhite(choice.color.value_or(originalAccent(accentSkin)))},
            {"file", QStringLiteral("assets/img/accent/%1-%2-%3.webp").arg(rawValue(accentSkin), rawValue(accentKind)).arg(index)},
            {"name", choice.name}};
}

QJsonObject accentDemo(const QJsonArray& variants) {
    return {{"title", title(accentSkin) + QStringLiteral(" clock")}, {"variants", variants}};
}

QJsonObject document(const QJsonArray& themes, const QJsonObject& demo, qint64 build) {
    QJsonArray heroes;
    for (Skin skin : heroThemes()) heroes.append(rawValue(skin));
    const QSizeF canvas = DesktopCanvasLayout::size();
    return {{"accentDemo", demo},
            {"build", double(build)},
            {"canvas", QJsonObject{{"height", canvas.height()}, {"width", canvas.width()}}},
            {"heroThemes", heroes},
            {"pad", pad},
            {"themes", themes},
            {"version", BundleInfo::main().shortVersionOr(QStringLiteral("1.0"))},
            {"widgets", widgetObjects()}};
}

int run(const QString& folder, const Environment& env, const Options& options, std::ostream& out, std::ostream& err) {
    PreviewRenderer::RunClock clock(env, err);
    const QString root = QFileInfo(folder).absoluteFilePath();
    Writes writes;
    // A folder given as a link is the user's choice; inside it nothing already there is followed,
    // so whoever else can write there cannot send the export elsewhere with a planted link, and
    // files are written through the folders as opened, so swapping one for a link later is no use.
    auto openFolder = [&](const QString& relative) {
        WriteError why;
        std::shared_ptr<const OpenFolder> opened = openFoldersWithin(root, relative, why);
        if (!opened) writes.failed({}, why, err);
        return opened;
    };
    const std::shared_ptr<const OpenFolder> top = openFolder({});
    if (!top || !openFolder(QStringLiteral("themes"))) return 1;  // nothing could be written anywhere

    PreviewRenderer::loadSampleData();
    const FaceEnvironment faces = PreviewRenderer::sampleEnvironment(true);
    const double scale = options.scale;
    bool ok = true;
    // A skin's files are finished before the next skin's wallpaper is painted, so the screen-sized
    // pictures of one skin at most are held at a time. Its line and its entry in the document
    // follow once every one of its files is written.
    struct Unfinished {
        Skin skin;
        QJsonObject theme;
        bool ok;
    };
    std::optional<Unfinished> unfinished;
    QJsonArray themes;
    auto finishSkin = [&] {
        const std::vector<bool> written = writes.finish(out, err);
        if (unfinished->ok && std::find(written.begin(), written.end(), false) == written.end()) {
            themes.append(unfinished->theme);
            out << "exported " << utf8(rawValue(unfinished->skin)) << '\n';
            out.flush();
        } else {
            ok = false;
        }
        unfinished.reset();
    };

    for (Skin skin : allSkins) {
        if (!options.skins.empty() && std::find(options.skins.begin(), options.skins.end(), skin) == options.skins.end())
            continue;
        if (unfinished) finishSkin();
        if (writes.stopped()) break;
        // Every folder first: a skin stops at the first one that cannot be made.
        const QString base = QStringLiteral("themes/") + rawValue(skin);
        const bool hasSprites = !SiteOrnament::sprites(skin).empty();
        const std::shared_ptr<const OpenFolder> dir = openFolder(base);
        const std::shared_ptr<const OpenFolder> widgets = dir ? openFolder(base + QStringLiteral("/widgets")) : nullptr;
        const std::shared_ptr<const OpenFolder> spritesDir = widgets && hasSprites ? openFolder(base + QStringLiteral("/sprites")) : nullptr;
        if (!widgets || (hasSprites && !spritesDir)) {
            ok = false;
            continue;
        }
        writes.beginGroup();

        // The wallpaper at full size is also the preset's, which stays sharp at twice its points.
        const QSizeF canvas = DesktopCanvasLayout::size();
        QString why;
        bool skinOk = true;
        const QImage wallpaper = Wallpaper::render(skin, canvas * scale, &why);
        if (wallpaper.isNull()) {
            err << "kestrelboard: could not render the " << utf8(rawValue(skin)) << " wallpaper: " << utf8(why) << '\n';
            skinOk = false;
        } else {
            writes.add(dir, QStringLiteral("wallpaper.png"), [wallpaper] { return wallpaper; }, true);
        }
        const DesktopCanvas preset = DesktopCanvas::preset(skin, wallpaper);
        writes.add(dir, QStringLiteral("preset.png"), [painting = preset.painting(scale, faces)] { return painting.paint(); },
                   true, true);

        for (WidgetKind kind : allWidgetKinds)
            writes.add(widgets, rawValue(kind) + QStringLiteral(".png"),
                       rendering(widget(kind, skin, faces), widgetSize(kind, skin), scale));

        std::vector<SceneOrnament::Item> items;
        for (const PlacedWidget& placed : preset.widgets)
            items.push_back({placed.config.kind, DesktopCanvasLayout::onCanvas(placed.frame)});
        writes.add(dir, QStringLiteral("ornament.png"),
                   rendering(SceneOrnament::view(skin, items).frame(canvas.width(), canvas.height()), canvas, scale),
                   false, true);

        const QJsonObject sprites = SiteOrnament::exportSprites(
            skin, scale,
            [&](const QString& name, const QImage& picture) { return writes.writeNow(*spritesDir, name, picture, err); },
            &skinOk);
        unfinished = Unfinished{skin, themeObject(skin, sprites), skinOk};
    }
    if (unfinished) finishSkin();

    // The hifi clock in each accent choice: the colour holds in memory only while its picture is
    // drawn ("Original" draws with none), and never reaches the stored settings.
    QJsonArray variants;
    const std::shared_ptr<const OpenFolder> accents = writes.stopped() ? nullptr : openFolder(QStringLiteral("accent"));
    if (accents) {
        const std::vector<AccentChoice> choices = accentChoices(accentSkin);
        writes.beginGroup();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const QString name = QStringLiteral("%1-%2-%3.png").arg(rawValue(accentSkin), rawValue(accentKind)).arg(i);
            QImage picture;
            ThemeAccent::withPreview(choices[i].color, accentSkin, [&] {
                picture = rendering(widget(accentKind, accentSkin, faces), widgetSize(accentKind, accentSkin), scale)();
            });
            writes.add(accents, name, [picture] { return picture; });
        }
        const std::vector<bool> written = writes.finish(out, err);
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i]) variants.append(accentDemoVariant(i));
            else ok = false;
        }
    } else {
        ok = false;
    }
    if (writes.stopped()) return 1;

    // The document describes only what was written, and is not written at all when nothing was.
    const QString path = top->filePath(QStringLiteral("themes.json"));
    if (themes.isEmpty() && variants.isEmpty()) {
        err << "kestrelboard: nothing was exported, so " << utf8(path) << " was not written\n";
        return 1;
    }
    const qint64 build = Clock::shared().now().toSecsSinceEpoch();
    const QByteArray json = JsonText::sortedPretty(document(themes, accentDemo(variants), build));
    WriteError why;
    if (writeFileAtomically(*top, QStringLiteral("themes.json"), json, why)) {
        out << "wrote " << utf8(QDir::cleanPath(path)) << '\n';
        out.flush();
    } else {
        writes.failed(path, why, err);
        ok = false;
    }
    return ok ? 0 : 1;
}

int run(const QString& folder) { return run(folder, processEnvironment(), Options{}, std::cout, std::cerr); }

}  // namespace kb::SiteExporter
