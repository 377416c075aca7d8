// Renders every shared face (focus, countdown, quote, activity, reminders, moon and sun, devices,
// photo, city tag) in every state they draw (sample data, empty, no access, running, paused …)
// in each skin's tile chrome, with a fixed clock and motion at rest: one PNG sheet per skin group.
//
// Usage: SharedFacesSheet [output folder] [--skin NAME] [--scale S] [--only PREFIX]
//   writes shared-faces-concept.png, shared-faces-minimal.png, shared-faces-modern.png (scale 1),
//   or with --skin NAME[,NAME…] one row per skin named (scale 2 unless given); --only
//   keeps the columns whose caption starts with PREFIX ("focus", "sky" …).
#include "main/core/base/Fonts.h"
#include "main/skins/SkinRegistry.h"
#include "main/core/SkinStyle.h"
#include "main/faces/ActivityFace.h"
#include "main/faces/CityTag.h"
#include "main/faces/CountdownFace.h"
#include "main/faces/DevicesFace.h"
#include "main/faces/FocusFace.h"
#include "main/faces/PhotoFace.h"
#include "main/faces/QuoteFace.h"
#include "main/faces/RemindersFace.h"
#include "main/faces/SharedWidgets.h"
#include "main/faces/SkyFace.h"
#include "main/skins/SkinChrome.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/FocusTimer.h"
#include "main/services/RemindersService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace kb;
using namespace kb::view;

namespace {

// Thursday 11 December 2025, 14:20 in Berlin: a waning gibbous moon, the sun past noon.
const QDateTime kNow(QDate(2025, 12, 11), QTime(14, 20, 0), Qt::LocalTime);

// One column of the sheet. The face is a function of the skin, so a single list of cells serves
// every row. The caption is both the column's heading and the text that --only is matched against.
struct Cell {
    QString caption;
    WidgetKind kind;
    std::function<View(Skin)> face;
    // Width of the face alone; row(), header() and the sheet's width each add 20 for the space
    // around the tile.
    double width = 170;
};

// Makes a timer apart from FocusTimer::shared(), so that a fresh, a paused and a running one can
// stand side by side. The settings function returns the defaults at each call.
std::unique_ptr<FocusTimer> focusTimer() {
    return std::make_unique<FocusTimer>([] { return FocusTimer::Settings{}; }, nullptr, nullptr);
}

// Paints a small sunset landscape in code, so the photo face has a picture without an image file.
QImage samplePicture() {
    QImage img(480, 320, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(38, 64, 120));
    sky.setColorAt(0.6, QColor(230, 140, 90));
    sky.setColorAt(1, QColor(250, 200, 140));
    // A new QImage holds uninitialised pixels, so the gradient has to cover the whole area before
    // anything else is drawn.
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 170));
    p.drawEllipse(QPointF(330, 190), 36, 36);
    p.setBrush(QColor(30, 40, 60));
    // The first and last points are the bottom corners, which closes the shape along the lower
    // edge. It is drawn after the sun to cover its foot: at x = 330 the ridge lies at y = 210,
    // while the sun reaches down to 190 + 36 = 226.
    QPolygonF hills;
    hills << QPointF(0, 320) << QPointF(0, 230) << QPointF(120, 190) << QPointF(240, 240) << QPointF(360, 200)
          << QPointF(480, 250) << QPointF(480, 320);
    p.drawPolygon(hills);
    return img;
}

// The start lies 30 days before the date, so a date 11.5 hours ahead is about 98% of the way
// there. The skin and scale here do not choose the look: the face is given the style of its row's
// skin separately.
WidgetConfig countdownConfig(const QString& title, const QDateTime& date) {
    WidgetConfig c(WidgetKind::countdown, Skin::glass, WidgetScale::small, QPointF());
    c.countdownTitle = title;
    c.countdownDate = date;
    c.countdownStart = date.addDays(-30);
    return c;
}

// The faces run only after this function has returned. What they capture by reference are the
// timers and the shared services themselves, which outlive the call; the function's own locals are
// captured by value or are static. Keep to that when adding a cell, and keep the timers alive
// while the cells are in use.
std::vector<Cell> cells(FocusTimer& fresh, FocusTimer& paused, FocusTimer& running) {
    const auto& reminders = RemindersService::shared();
    const auto& tracker = ActivityTracker::shared();
    const auto& weather = WeatherService::shared();
    const auto& devices = DevicesService::shared();
    const auto& monitor = SystemMonitor::shared();
    // Without a folder the environment carries no widget config at all, which is a different case
    // from a config whose folder has no pictures.
    auto photoEnv = [](bool sample, std::optional<QString> folder) {
        FaceEnvironment e;
        e.showsSampleContent = sample;
        if (folder) {
            WidgetConfig c(WidgetKind::photo, Skin::glass, WidgetScale::small, QPointF());
            c.photoFolder = folder;
            e.widgetConfig = c;
        }
        return e;
    };
    // Static, so the "sample" and "no folder" cells use the same face object for every skin. The
    // "empty folder" cell makes a new PhotoFace at each call and so starts without any earlier
    // state.
    static auto photo = std::make_shared<PhotoFace>();
    static const QString emptyFolder = QDir::tempPath() + "/kb-sheet-empty-folder";
    // mkpath() also succeeds when the folder is already there, so a second run reuses it. Nothing
    // is put into it here.
    QDir().mkpath(emptyFolder);
    WidgetConfig words(WidgetKind::quote, Skin::glass, WidgetScale::small, QPointF());
    words.quoteWords = true;

    // The columns appear in this order. The dates are offsets from kNow: the flight is 11 h 30 min
    // ahead, at 01:50 the next day, and the launch was two hours ago, at 12:20 the same day.
    // Passing std::nullopt, empty lists or nullptr brings out what a face draws without a config
    // or without data.
    return {
        {"focus · fresh", WidgetKind::focus, [&](Skin s) { return FocusFace::view(style(s), dial(s), fresh); }},
        {"focus · paused", WidgetKind::focus, [&](Skin s) { return FocusFace::view(style(s), dial(s), paused); }},
        {"focus · running", WidgetKind::focus, [&](Skin s) { return FocusFace::view(style(s), dial(s), running); }},
        {"countdown · new year", WidgetKind::countdown, [](Skin s) { return CountdownFace::view(style(s), std::nullopt, kNow); }},
        {"countdown · hours", WidgetKind::countdown,
         [](Skin s) { return CountdownFace::view(style(s), countdownConfig("Flight", kNow.addSecs(11 * 3600 + 30 * 60)), kNow); }},
        {"countdown · today", WidgetKind::countdown,
         [](Skin s) { return CountdownFace::view(style(s), countdownConfig("Launch", kNow.addSecs(-2 * 3600)), kNow); }},
        {"quote · saying", WidgetKind::quote, [](Skin s) { return QuoteFace::view(style(s), std::nullopt, nullptr); }, 350},
        {"quote · word", WidgetKind::quote, [words](Skin s) { return QuoteFace::view(style(s), words, nullptr); }, 350},
        {"activity · sample", WidgetKind::activity,
         [&](Skin s) { return ActivityFace::view(style(s), tracker.hours(), tracker.metres(), tracker.clicks(), kNow); }},
        {"activity · empty", WidgetKind::activity, [](Skin s) { return ActivityFace::view(style(s), {}, 0, 0, kNow); }},
        {"reminders · sample", WidgetKind::reminders,
         [&](Skin s) { return RemindersFace::view(style(s), reminders.reminders(), std::nullopt, {"3"}, kNow, nullptr); }},
        {"reminders · all done", WidgetKind::reminders,
         [](Skin s) { return RemindersFace::view(style(s), {}, std::nullopt, {}, kNow, nullptr); }},
        {"reminders · asking", WidgetKind::reminders,
         [](Skin s) { return RemindersFace::view(style(s), {}, RemindersService::kRequestingText, {}, kNow, nullptr); }},
        {"reminders · denied", WidgetKind::reminders,
         [](Skin s) { return RemindersFace::view(style(s), {}, RemindersService::kDeniedText, {}, kNow, nullptr); }},
        {"sky · weather", WidgetKind::sky, [&](Skin s) { return SkyFace::view(style(s), weather.snapshot() ? &*weather.snapshot() : nullptr); }},
        {"sky · no weather", WidgetKind::sky, [](Skin s) { return SkyFace::view(style(s), nullptr); }},
        {"devices · sample", WidgetKind::devices,
         [&](Skin s) { return DevicesFace::view(style(s), devices.devices(), monitor.battery()); }},
        {"devices · none", WidgetKind::devices, [](Skin s) { return DevicesFace::view(style(s), {}, std::nullopt); }},
        {"photo · sample", WidgetKind::photo, [=](Skin s) { return photo->view(style(s), photoEnv(true, std::nullopt)); }},
        {"photo · no folder", WidgetKind::photo, [=](Skin s) { return photo->view(style(s), photoEnv(false, std::nullopt)); }},
        {"photo · empty folder", WidgetKind::photo,
         [=](Skin s) { return PhotoFace().view(style(s), photoEnv(true, emptyFolder)); }},
        {"dispatch · focus", WidgetKind::focus,
         [](Skin s) { SharedWidgets::State st; return SharedWidgets::view(WidgetKind::focus, style(s), dial(s), FaceEnvironment{}, &st); }},
        {"city tag", WidgetKind::clock,
         [](Skin s) { return CityTag::over(color(Qt::transparent), style(s), WidgetKind::clock, QString("New York")); }},
    };
}

// A stand-in for the desktop picture behind a tile: light for light skins, dark otherwise.
View wallpaper(Skin skin) {
    return isLight(skin) ? color(LinearGradient{evenStops({QColor(214, 208, 196), QColor(188, 182, 170)})})
                       : color(LinearGradient{evenStops({QColor(44, 52, 72), QColor(22, 26, 38)})});
}

// The label's width of 90, the gap of 8 and the added 20 must match header(), or the captions
// drift away from their columns.
View row(Skin skin, const std::vector<Cell>& list) {
    Views tiles{text(title(skin)).font(Fonts::sf(13, FontWeight::semibold)).foreground(QColor(30, 30, 36)).frame(90, 170, Alignment::leading)};
    for (const Cell& c : list) {
        View face = c.face(skin).frame(c.width, 170);
        // The wallpaper goes behind the tile before the outer frame is applied, so the room that
        // this frame adds keeps the sheet's own background.
        tiles.push_back(TileChrome::skinTile(face, skin, c.kind).background(wallpaper(skin)).frame(c.width + 20, 190));
    }
    return hstack(VAlign::center, 8, std::move(tiles));
}

// Starts with a transparent block as wide as the skin names in row(), so the first caption stands
// over the first tile.
View header(const std::vector<Cell>& list) {
    Views caps{color(Qt::transparent).frame(90, 16)};
    for (const Cell& c : list)
        caps.push_back(text(c.caption).font(Fonts::sf(11, FontWeight::semibold)).foreground(QColor(60, 60, 70)).frame(c.width + 20, 16));
    return hstack(VAlign::center, 8, std::move(caps));
}

// Renders at the size given by the caller, not at the natural one. The time is pinned to kNow and
// motion is switched off, so animated parts are drawn at rest.
bool write(const View& sheet, QSizeF size, double scale, const QString& path) {
    LayoutOptions options;
    options.now = kNow;
    options.environment.motionActive = false;
    const QImage img = renderImage(sheet, size, scale, options);
    QString error;
    if (!writePng(img, path, &error)) {
        std::fprintf(stderr, "SharedFacesSheet: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to happen before the QGuiApplication is constructed. An unset or empty variable becomes
    // "offscreen"; a platform chosen by the user is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the new TZ, so local time in this process is Berlin's whatever
    // the machine is set to.
    tzset();
    QGuiApplication app(argc, argv);
    // Code that formats dates and numbers with the default locale then gives the same text on
    // every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Fonts::registerBundled();

    QString folder = QStringLiteral(".");
    std::vector<Skin> only;
    double scale = 0;
    QString prefix;
    // Qt has already taken out the options it handles itself, such as -platform; mid(1) drops the
    // program's name.
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--skin" && i + 1 < args.size()) {
            // "glass,paper" gives two rows in that order, and a name given twice gives two rows.
            // An unknown name ends the run before a folder is made or anything is drawn.
            for (const QString& name : args[++i].split(',')) {
                const std::optional<Skin> skin = skinFromRaw(name);
                if (!skin) {
                    std::fprintf(stderr, "SharedFacesSheet: unknown skin %s\n", qPrintable(name));
                    return 1;
                }
                only.push_back(*skin);
            }
        } else if (args[i] == "--only" && i + 1 < args.size()) {
            prefix = args[++i];
        } else if (args[i] == "--scale" && i + 1 < args.size()) {
            scale = args[++i].toDouble();
        } else {
            // If several folders are given, the last one counts.
            folder = args[i];
        }
    }
    QDir().mkpath(folder);

    FixedClock clock(kNow);
    // The shared clock is a pointer to a local object, so it has to be reset before main()
    // returns. It is set ahead of the sample data and the timers, so that whatever asks the shared
    // clock gets the fixed time.
    Clock::setShared(&clock);
    ActivityTracker::shared().loadPreviewData();
    RemindersService::shared().loadPreviewData();
    DevicesService::shared().loadPreviewData();
    SystemMonitor::shared().loadPreviewData();
    WeatherService::shared().loadPreviewData();
    FocusTimer::shared().loadPreviewData();
    PhotoFace::setSample(samplePicture());

    auto fresh = focusTimer(), paused = focusTimer(), running = focusTimer();
    fresh->reset();
    paused->loadPreviewData();
    // Gives the running timer a past without waiting: the clock is put back to 14:12:42, the timer
    // is started, and the clock returns to 14:20:00. Starting it after the last step would leave
    // no time elapsed.
    clock.set(kNow.addSecs(-7 * 60 - 18));  // started 7:18 ago
    running->reset();
    running->start();
    clock.set(kNow);

    std::vector<Cell> list;
    // An empty prefix matches every caption. The match is case-sensitive, and if no caption fits,
    // the sheet shows only the skins' names.
    for (Cell& c : cells(*fresh, *paused, *running))
        if (c.caption.startsWith(prefix)) list.push_back(std::move(c));
    // Adds up what row() lays out: the label, then each tile with its frame and the gap before it,
    // and 16 of padding on both sides. For --only countdown that is 90 + 3 × (170 + 20 + 8) + 32 =
    // 716.
    double width = 90;
    for (const Cell& c : list) width += c.width + 20 + 8;
    width += 32;

    bool ok = true;
    auto sheetFor = [&](const std::vector<Skin>& skins, const QString& name, double s) {
        Views rows{header(list)};
        for (Skin skin : skins) rows.push_back(row(skin, list));
        // Counts the header, 200 for each row with the gap above it, and the padding, plus 16 to
        // spare at the bottom. Two skins give 16 + 16 + 400 + 32 = 464. Change it together with
        // the row height or the spacing.
        const double height = 16 + 16 + skins.size() * (190 + 10) + 32;
        // The frame grows to the full image and holds the rows at the top left, so the background
        // also fills the spare space.
        const View sheet = vstack(HAlign::leading, 10, std::move(rows)).padding(16)
                               .frame(FlexFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
                               .background(QColor(242, 242, 245));
        const QString suffix = prefix.isEmpty() ? QString() : "-" + prefix;
        // write() stands before "&& ok" on purpose: the other way round, one failed sheet would
        // keep the later ones from being written.
        ok = write(sheet, QSizeF(width, height), s, folder + "/shared-faces-" + name + suffix + ".png") && ok;
    };
    // Named skins share one sheet with their names joined in the file name, such as
    // "shared-faces-glass-paper.png"; otherwise each theme group gets its own sheet.
    if (!only.empty()) {
        QStringList names;
        for (Skin skin : only) names << rawValue(skin);
        sheetFor(only, names.join('-'), scale > 0 ? scale : 2);
    } else {
        for (ThemeGroup g : allThemeGroups) sheetFor(skins(g), rawValue(g), scale > 0 ? scale : 1);
    }
    // Paused while the fixed clock is still set, so the timer is no longer running when the clock
    // it was started under is taken away.
    running->pause();
    Clock::setShared(nullptr);
    return ok ? 0 : 1;
}
