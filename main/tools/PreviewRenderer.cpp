#include "main/tools/PreviewRenderer.h"

#include "main/core/WidgetConfig.h"
#include "main/faces/PhotoFace.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/EventsService.h"
#include "main/services/FocusTimer.h"
#include "main/services/NowPlayingService.h"
#include "main/services/RemindersService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/tools/WorkerJob.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/widgets/WidgetBody.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/view/PngWriter.h"
#include "platform/view/SerialFills.h"
#include "platform/view/ViewHost.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <iostream>
#include <memory>
#include <tuple>

namespace kb::PreviewRenderer {

using namespace kb::view;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

// Renders talk to no message bus and no display server, whatever a service builds when it is first
// used: the session and system bus addresses name no usable transport, so every bus connection
// fails at once without opening a socket, and no display is named (renders paint offscreen).
void cutOffFromSession() {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "disabled:");
}

}  // namespace

RunClock::RunClock(const kb::Environment& env, std::ostream& err) {
    std::string warnings;
    if (const auto at = renderTime(env, &warnings)) {
        clock_ = std::make_unique<FixedClock>(*at);
        Clock::setShared(clock_.get());
    }
    err << warnings;
}

RunClock::~RunClock() {
    if (clock_) Clock::setShared(nullptr);
}

bool folderExists(const QString& folder, QString* why) {
    const QFileInfo info(folder);
    if (!info.exists()) *why = QStringLiteral("no such folder");
    else if (!info.isDir()) *why = QStringLiteral("not a folder");
    return info.isDir();
}

void reportUnwritable(const QString& path, const QString& why, std::ostream& err, bool stopping) {
    err << "kestrelboard: could not write " << utf8(path) << ": " << utf8(why) << (stopping ? "; nothing more is written" : "")
        << '\n';
}

std::vector<WidgetKind> kindsOption(const kb::Environment& env, std::string* warnings) {
    const std::optional<QString> raw = env("KINDS");
    if (!raw) return {WidgetKind::clock, WidgetKind::cpu, WidgetKind::memory, WidgetKind::network, WidgetKind::battery};
    std::vector<WidgetKind> kinds;
    std::string unknown;
    int unknownCount = 0;
    for (const QString& part : raw->split(QLatin1Char(','))) {
        const QString piece = part.trimmed();
        if (piece.isEmpty()) continue;
        if (const auto kind = fromRaw<WidgetKind>(piece)) {
            kinds.push_back(*kind);
            continue;
        }
        unknown += (unknownCount++ ? ", \"" : "\"") + shownValue(piece) + '"';
    }
    if (unknownCount && warnings)
        *warnings += "kestrelboard: KINDS: " + unknown + (unknownCount > 1 ? " name" : " names") + " no widget kind; " +
                     (kinds.empty() ? "nothing to capture" : "capturing the others") + '\n';
    return kinds;
}

std::optional<QDateTime> renderTime(const kb::Environment& env, std::string* warnings) {
    const std::optional<QString> raw = env("KB_RENDER_TIME");
    if (!raw) return std::nullopt;
    const QDateTime at = QDateTime::fromString(*raw, Qt::ISODateWithMs);
    if (!at.isValid()) {
        if (warnings)
            *warnings += "kestrelboard: KB_RENDER_TIME \"" + utf8(*raw) +
                         "\" is not an ISO-8601 date and time; rendering at the current time\n";
        return std::nullopt;
    }
    return at;
}

void loadSampleData() {
    cutOffFromSession();
    ImageDiskCache::setEnabled(false);
    SystemMonitor::shared().loadPreviewData();
    WeatherService::shared().loadPreviewData();
    EventsService::shared().loadPreviewData();
    NowPlayingService::shared().loadPreviewData();
    FocusTimer::shared().loadPreviewData();
    RemindersService::shared().loadPreviewData();
    ActivityTracker::shared().loadPreviewData();
    DevicesService::shared().loadPreviewData();
    // The thumbnails painted afresh rather than read from the disk cache, whose JPEG copy would make
    // the first run after a cache wipe differ from every later one.
    PhotoFace::setSample(Wallpaper::render(Skin::polar, WallpaperStore::pixels));
    NowPlayingService::shared().loadPreviewData(Wallpaper::render(Skin::groove, WallpaperStore::pixels));
}

FaceEnvironment sampleEnvironment(bool showsSampleContent) {
    FaceEnvironment env;
    env.monitor = &SystemMonitor::shared();
    env.weather = &WeatherService::shared();
    env.events = &EventsService::shared();
    env.nowPlaying = &NowPlayingService::shared();
    env.showsSampleContent = showsSampleContent;
    return env;
}

View standardWidget(WidgetKind kind, Skin skin, const FaceEnvironment& env, bool motionActive,
                    SkinFaces::State* state) {
    return widgetBody(WidgetConfig(kind, skin, WidgetScale::medium, QPointF(0, 0)), false, env, motionActive, state);
}

SheetLayout sheetLayout(Skin skin) {
    SheetLayout sheet;
    double x = 0, y = 0, rowHeight = 0;
    for (WidgetKind kind : allWidgetKinds) {
        const QSizeF s = size(sizeClass(skin, kind));
        if (x > 0 && x + s.width() > sheetRowWidth) {
            x = 0;
            y += rowHeight + sheetGap;
            rowHeight = 0;
        }
        sheet.cells.push_back({kind, QRectF(QPointF(x + sheetMargin, y + sheetMargin), s)});
        x += s.width() + sheetGap;
        rowHeight = std::max(rowHeight, s.height());
    }
    sheet.size = QSizeF(sheetMargin + sheetRowWidth + sheetMargin, y + rowHeight + 2 * sheetMargin);
    return sheet;
}

View sheet(Skin skin, const FaceEnvironment& env) {
    const SheetLayout layout = sheetLayout(skin);
    Views layers;
    // The wallpaper painted afresh at the sheet's size, so it is sharp at any scale.
    layers.push_back(canvas([skin](QPainter& p, QSizeF size) { Wallpaper::draw(p, skin, QRectF(QPointF(), size)); })
                         .frame(layout.size.width(), layout.size.height()));
    const Font captionFont = Fonts::system(9, FontWeight::regular, FontDesign::standard);
    for (const SheetCell& cell : layout.cells) {
        const View caption = text(title(cell.kind))
                                 .font(captionFont)
                                 .foreground(Paint(kb::withOpacity(QColor(Qt::white), 0.35)))
                                 .lineLimit(1)
                                 .fixedSize()
                                 .offset(0, 14);
        // Placed by padding from the sheet's top-left corner rather than by an offset, which draws
        // the same but leaves the cell's place in the layout, where tests and the dump can read it.
        layers.push_back(standardWidget(cell.kind, skin, env, false)
                             .overlay(caption, Alignment::bottomLeading)
                             .id(rawValue(cell.kind))
                             .padding(EdgeInsets{cell.frame.y(), cell.frame.x(), 0, 0}));
    }
    return zstack(Alignment::topLeading, std::move(layers))
        .frame(layout.size.width(), layout.size.height(), Alignment::topLeading);
}

LayoutOptions renderOptions(double scale) {
    LayoutOptions options;
    options.pixelScale = scale;
    options.environment.motionActive = false;
    return options;
}

QByteArray pngData(const QImage& image, QString* error) {
    if (image.isNull()) {
        if (error) *error = QStringLiteral("empty image");
        return {};
    }
    // A picture without an alpha channel is opaque as it stands; one with it, when every pixel is.
    bool opaque = !image.hasAlphaChannel() || image.format() == QImage::Format_ARGB32_Premultiplied ||
                  image.format() == QImage::Format_ARGB32;
    const bool check = image.hasAlphaChannel();
    for (int y = 0; check && opaque && y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) {
                opaque = false;
                break;
            }
    }
    if (opaque) {
        QByteArray bytes = encodeOpaquePng(image);
        if (bytes.isEmpty() && error) *error = QStringLiteral("PNG encoding failed");
        return bytes;
    }
    return encodePng(image, error);
}

Written writeQuietly(const QImage& image, const QString& path) {
    Written w;
    const QByteArray png = image.isNull() ? QByteArray() : pngData(image, &w.why);
    w.encoded = !png.isEmpty();
    WriteError error;
    if (w.encoded) w.written = writeFileAtomically(path, png, error, std::nullopt, Links::follow);
    if (w.encoded && !w.written) std::tie(w.why, w.code) = std::tie(error.text, error.code);
    return w;
}

bool report(const Written& w, const QString& path, std::ostream& out, std::ostream& err) {
    const QString name = QFileInfo(path).fileName();
    if (!w.encoded) {
        out << "failed to render " << utf8(name) << '\n';
        out.flush();
        err << "kestrelboard: could not render " << utf8(name) << ": "
            << utf8(w.why.isEmpty() ? QStringLiteral("no picture") : w.why) << '\n';
        return false;
    }
    if (!w.written) {
        reportUnwritable(path, w.why, err, w.stopsJob());
        return false;
    }
    out << "wrote " << utf8(name) << '\n';
    out.flush();
    return true;
}

Written writeImage(const QImage& image, const QString& path, std::ostream& out, std::ostream& err) {
    Written w = writeQuietly(image, path);
    report(w, path, out, err);
    return w;
}

bool write(const View& view, QSizeF size, double scale, const QString& path, std::ostream& out, std::ostream& err) {
    return writeImage(renderImage(view, size, scale, renderOptions(scale)), path, out, err).written;
}

int run(const QString& folder, const kb::Environment& env, std::ostream& out, std::ostream& err) {
    RunClock clock(env, err);
    std::string warnings;
    const std::optional<Skin> only = skinVariable(env, "rendering every skin", &warnings);
    err << warnings;
    QString why;
    const bool haveFolder = folderExists(folder, &why);
    if (haveFolder) loadSampleData();
    const FaceEnvironment faces = sampleEnvironment(true);
    int status = 0;
    // The main thread builds every sheet's view; the pool's threads lay the sheets out, paint,
    // encode and write them side by side, and they are reported in the skins' order.
    QThreadPool pool;
    // Three at a time: each sheet holds its picture and its encoder's buffers until written, and
    // more sheets at once would raise the memory peak by that much each for little time saved.
    pool.setMaxThreadCount(std::min(3, std::max(1, QThread::idealThreadCount())));
    std::vector<std::pair<QString, std::future<Written>>> sheets;
    // Set at a write that every later one would fail as well: the sheets not yet drawn are skipped.
    const auto stopped = std::make_shared<std::atomic<bool>>(false);
    for (Skin skin : allSkins) {
        if (only && *only != skin) continue;
        const QString path = QDir(folder).filePath(rawValue(skin) + QStringLiteral(".png"));
        if (!haveFolder) {
            // Nothing could be written: no sheet is drawn for nothing.
            reportUnwritable(path, why, err);
            status = 1;
            continue;
        }
        sheets.emplace_back(path, startWorkerJob(pool, [view = sheet(skin, faces), size = sheetLayout(skin).size, path, stopped] {
                                if (*stopped) return Written{};
                                // The sheets keep every core busy: Qt's pieces of a fill are run
                                // here in turn rather than handed to its pool.
                                const view::SerialFills inTurn(view::SerialFills::Pieces::split);
                                return writeQuietly(renderImage(view, size, sheetScale, renderOptions(sheetScale)), path);
                            }));
    }
    for (auto& [path, future] : sheets) {
        const Written written = future.get();
        if (*stopped) continue;
        if (report(written, path, out, err)) continue;
        status = 1;
        if (written.stopsJob()) *stopped = true;
    }
    return status;
}

QColor liveBackground() { return QColor::fromRgbF(0.2f, 0.5f, 0.5f); }

int renderLive(const QString& folder, const kb::Environment& env, std::ostream& out, std::ostream& err, int settleMs) {
    RunClock clock(env, err);
    std::string warnings;
    const Skin skin = skinVariable(env, "using abyss", &warnings).value_or(Skin::abyss);
    const std::vector<WidgetKind> kinds = kindsOption(env, &warnings);
    err << warnings;
    QString why;
    const bool haveFolder = folderExists(folder, &why);
    if (haveFolder && !kinds.empty()) loadSampleData();
    // As on the desktop: no sample-content flag, and ambient motion runs.
    const FaceEnvironment faces = sampleEnvironment(false);
    int status = 0;
    for (WidgetKind kind : kinds) {
        const QString name = QStringLiteral("live-%1-%2.png").arg(rawValue(skin), rawValue(kind));
        const QString path = QDir(folder).filePath(name);
        if (!haveFolder) {
            reportUnwritable(path, why, err);
            status = 1;
            continue;
        }
        const QSizeF widget = WidgetConfig(kind, skin, WidgetScale::medium, QPointF()).size();
        const QSizeF window(widget.width() + 2 * liveMargin, widget.height() + 2 * liveMargin);

        // What a live widget keeps between redraws, for as long as its window is up.
        SkinFaces::State state;
        ViewHost host;
        host.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        host.setAttribute(Qt::WA_ShowWithoutActivating);
        host.setContent([kind, skin, faces, window, &state] {
            return standardWidget(kind, skin, faces, true, &state)
                .padding(liveMargin)
                .frame(window.width(), window.height())
                .background(Paint(liveBackground()));
        });
        host.setGeometry(-5000, -5000, qRound(window.width()), qRound(window.height()));
        host.show();
        QEventLoop loop;
        QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
        loop.exec();

        const QImage captured = host.grab().toImage();
        host.hide();
        if (captured.isNull()) {
            err << "kestrelboard: could not capture " << utf8(name) << '\n';
            status = 1;
            continue;
        }
        QString whyNot;
        const QByteArray png = pngData(captured, &whyNot);
        WriteError error;
        if (png.isEmpty()) {
            err << "kestrelboard: could not encode " << utf8(name) << ": " << utf8(whyNot) << '\n';
            status = 1;
        } else if (!writeFileAtomically(path, png, error, std::nullopt, Links::follow)) {
            reportUnwritable(path, error.text, err, failsEveryWrite(error.code));
            status = 1;
            if (failsEveryWrite(error.code)) break;
        } else {
            out << "wrote " << utf8(name) << '\n';
            out.flush();
        }
    }
    return status;
}

int run(const QString& folder) { return run(folder, processEnvironment(), std::cout, std::cerr); }
int renderLive(const QString& folder) { return renderLive(folder, processEnvironment(), std::cout, std::cerr); }

}  // namespace kb::PreviewRenderer
