#include "main/core/Skin.h"
#include "main/faces/PhotoFace.h"
#include "main/services/ActivityTracker.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/WeatherService.h"
#include "main/tools/PreviewRenderer.h"
#include "main/tools/SiteExporter.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/RenderTestSupport.h"
#include "tests/services/ServiceTestSupport.h"
#include "platform/view/Layout.h"
#include "platform/view/DrawnTextLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using namespace kb;
using kb::test::digest;
using kb::test::envOf;
using kb::test::fixedTime;
using kb::test::program;
using namespace kb::PreviewRenderer;


TEST(PreviewRendererOptions, SkinAndKindsFromTheEnvironment) {
    std::string warnings;
    EXPECT_EQ(skinVariable(envOf({{"SKIN", "glass"}}), "using abyss", &warnings), Skin::glass);
    EXPECT_EQ(skinVariable(envOf({}), "using abyss", &warnings), std::nullopt);
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(skinVariable(envOf({{"SKIN", "Polar"}}), "using abyss", &warnings), std::nullopt);  // exact case only
    EXPECT_EQ(warnings, "kestrelboard: SKIN \"Polar\" names no skin; using abyss\n");

    using K = WidgetKind;
    struct Case {
        std::optional<QString> value;
        std::vector<K> expected;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {K::clock, K::cpu, K::memory, K::network, K::battery}, ""},
        {QStringLiteral("clock,,cpu,nope"), {K::clock, K::cpu},
         "kestrelboard: KINDS: \"nope\" names no widget kind; capturing the others\n"},
        {QStringLiteral("nope, weather map,Clock"), {},
         "kestrelboard: KINDS: \"nope\", \"weather map\", \"Clock\" name no widget kind; nothing to capture\n"},
        {QStringLiteral(""), {}, ""},
        {QStringLiteral(" cpu ,\tclock, , memory"), {K::cpu, K::clock, K::memory}, ""},  // blanks around commas
        {QStringLiteral("clock,clock"), {K::clock, K::clock}, ""},
        {QStringLiteral("devices,photo"), {K::devices, K::photo}, ""},
        {QStringLiteral("cpu,\x1b[2J"), {K::cpu}, "kestrelboard: KINDS: \"?[2J\" names no widget kind; capturing the others\n"},
    };
    for (const Case& c : cases) {
        std::map<std::string, QString> vars;
        if (c.value) vars["KINDS"] = *c.value;
        std::string kindWarnings;
        const std::string name = c.value ? c.value->toStdString() : "(absent)";
        EXPECT_EQ(kindsOption(envOf(vars), &kindWarnings), c.expected) << name;
        EXPECT_EQ(kindWarnings, c.warning) << name;
    }
}

TEST(PreviewRendererOptions, FixedRenderTime) {
    std::string warnings;
    EXPECT_EQ(renderTime(envOf({}), &warnings), std::nullopt);
    const auto at = renderTime(envOf({{"KB_RENDER_TIME", "2026-03-14T09:41:00Z"}}), &warnings);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->toUTC(), QDateTime(QDate(2026, 3, 14), QTime(9, 41), Qt::UTC));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(renderTime(envOf({{"KB_RENDER_TIME", "yesterday"}}), &warnings), std::nullopt);
    EXPECT_NE(warnings.find("KB_RENDER_TIME"), std::string::npos);
}

// The sample data: every service filled and none started; the photo sample is the polar wallpaper
// and the track's artwork (loaded last) the groove wallpaper.
TEST(PreviewSampleData, FillsWithoutStarting) {
    test::ScopedDefaults defaults;
    loadSampleData();
    EXPECT_TRUE(WeatherService::shared().snapshot());
    EXPECT_FALSE(EventsService::shared().events().empty());
    ASSERT_TRUE(NowPlayingService::shared().track());
    EXPECT_EQ(NowPlayingService::shared().artwork().size(), QSize(1152, 720));
    EXPECT_EQ(PhotoFace::sample().size(), QSize(1152, 720));
    EXPECT_NE(PhotoFace::sample(), NowPlayingService::shared().artwork());
    EXPECT_FALSE(WeatherService::shared().isStarted());
    EXPECT_FALSE(ActivityTracker::shared().isStarted());
}

// Rows of 710 points with 10 between widgets: four small widgets fill a row, a fifth starts the
// next; a medium widget that does not fit moves down.
TEST(PreviewSheet, LayoutOfEverySkin) {
    for (Skin skin : allSkins) {
        const SheetLayout layout = sheetLayout(skin);
        ASSERT_EQ(layout.cells.size(), allWidgetKinds.size());
        EXPECT_EQ(layout.size.width(), 790);
        double bottom = 0;
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            const SheetCell& c = layout.cells[i];
            EXPECT_EQ(c.kind, allWidgetKinds[i]);
            EXPECT_EQ(c.frame.size(), size(sizeClass(skin, c.kind)));
            EXPECT_GE(c.frame.left(), 40);
            EXPECT_LE(c.frame.right(), 750) << rawValue(skin).toStdString() << " " << rawValue(c.kind).toStdString();
            bottom = std::max(bottom, c.frame.bottom());
        }
        EXPECT_EQ(layout.size.height(), bottom + 40);
        EXPECT_EQ(layout.cells.front().frame.topLeft(), QPointF(40, 40));
    }
    // glass: clock (medium), calendar, cpu | memory, disk, battery, network?…
    const SheetLayout glass = sheetLayout(Skin::glass);
    const std::vector<QPointF> origins = {
        {40, 40}, {400, 40}, {580, 40},                // clock (350), calendar, cpu
        {40, 220}, {220, 220}, {400, 220},             // memory, disk, battery
        {40, 400}, {400, 400}, {580, 400},             // network (350), downloads, processes
        {40, 580}, {400, 580},                         // weather (350), events
        {40, 760}, {400, 760}, {580, 760},             // nowPlaying (350), photo, focus
        {40, 940}, {220, 940}, {400, 940}, {580, 940}, // reminders, countdown, sky, activity: a full row
        {40, 1120}, {400, 1120},                       // quote (350), devices
    };
    ASSERT_EQ(glass.cells.size(), origins.size());
    for (std::size_t i = 0; i < origins.size(); ++i)
        EXPECT_EQ(glass.cells[i].frame.topLeft(), origins[i]) << rawValue(glass.cells[i].kind).toStdString();
    EXPECT_EQ(glass.size, QSizeF(790, 1330));
}

// The sheet view places every widget on its cell and hangs its caption just below it; every skin
// draws something for every kind at the size of its size class.
TEST(PreviewSheet, ViewPlacesWidgetsAndCaptions) {
    loadSampleData();
    const FaceEnvironment env = sampleEnvironment(true);
    const SheetLayout cells = sheetLayout(Skin::classic);
    const view::Layout laid = view::layout(sheet(Skin::classic, env), cells.size, renderOptions(2));
    EXPECT_EQ(laid.size(), QSizeF(790, 1330));
    for (const SheetCell& cell : cells.cells) {
        const auto frame = laid.frame(rawValue(cell.kind));
        ASSERT_TRUE(frame) << rawValue(cell.kind).toStdString();
        EXPECT_EQ(*frame, cell.frame) << rawValue(cell.kind).toStdString();
    }
    bool sawCaption = false;
    for (const view::DumpEntry& e : laid.dump()) {
        if (e.kind != "Text" || e.text != "Total Downloaded") continue;
        sawCaption = true;
        const QRectF downloads = cells.cells[std::size_t(WidgetKind::downloads)].frame;
        EXPECT_EQ(e.rect.left(), downloads.left());
        EXPECT_NEAR(e.rect.bottom(), downloads.bottom() + 14, 0.5);  // hangs just below the widget
    }
    EXPECT_TRUE(sawCaption);

    for (Skin skin : allSkins)
        for (WidgetKind kind : allWidgetKinds) {
            const view::Layout one = view::layout(standardWidget(kind, skin, env, false), size(sizeClass(skin, kind)));
            EXPECT_EQ(one.size(), size(sizeClass(skin, kind)));
            EXPECT_GT(one.dump().size(), 3u) << rawValue(skin).toStdString() << " " << rawValue(kind).toStdString();
        }
}

// Every skin's sheet with the sample data: a word ends in "…" only where its face cuts a long
// sample text on purpose (one line for a long title or name) or the sample itself says it, never
// because a shipped font is wider or taller than the one the face was laid out for.
TEST(PreviewSheet, SampleWordsAreCutOnlyWhereTheirFaceCutsThem) {
    test::ScopedDefaults defaults;
    test::ScopedTimeZone tz("UTC");
    test::ScopedClock clock(QDateTime::fromString(fixedTime, Qt::ISODate));
    loadSampleData();
    const FaceEnvironment env = sampleEnvironment(true);
    // Skin, then the cut word. The events faces keep a title to one line: "Breakdown: call the
    // electrician", "Deadline for the report" and "Lunch with Marco" end where the line does.
    const std::set<std::pair<QString, QString>> meant = {
        {"abyss", "el…"},      {"aero", "r…"},        {"aero", "th…"},       {"apollo", "BREAKDOWN:…"}, {"apollo", "F…"},
        {"apollo", "WITH…"},   {"atlas", "e…"},       {"bauhaus", "the…"},   {"carbon", "re…"},         {"carbon", "the…"},
        {"chalk", "el…"},      {"classic", "the…"},   {"classic", "t…"},     {"cork", "r…"},            {"cork", "t…"},
        {"field", "r…"},       {"field", "th…"},      {"fieldDark", "r…"},   {"fieldDark", "th…"},      {"glass", "e…"},
        {"groove", "the…"},    {"groove", "t…"},      {"grove", "re…"},      {"grove", "th…"},          {"kyoto", "r…"},
        {"kyoto", "t…"},       {"lumen", "e…"},       {"lumen", "repo…"},    {"midnight", "rep…"},      {"midnight", "the…"},
        {"mono", "ele…"},      {"neon", "ele…"},      {"obsidian", "rep…"},  {"obsidian", "the…"},      {"overdrive", "REP…"},
        {"overdrive", "TH…"},  {"paper", "Breakdown:…"}, {"paper", "for…"}, {"paper", "with…"},        {"polar", "ele…"},
        {"prism", "rep…"},     {"prism", "the…"},     {"pulse", "the…"},     {"pulse", "t…"},           {"quest", "e…"},
        {"quest", "repo…"},    {"slate", "e…"},       {"slate", "repo…"},    {"velvet", "rep…"},        {"velvet", "the…"},
        // The reminders' due line keeps to one line under the title: "Overdue · Yesterday" ends
        // where it does in the faces whose body type is wide.
        {"field", "Yesterd…"}, {"fieldDark", "Yesterd…"}, {"pulse", "Yesterd…"},
        // Apollo sets the reminders in its wide monospaced screen type, a title and its due date
        // one line each.
        {"apollo", "Yester…"}, {"apollo", "denti…"},  {"apollo", "invoi…"},    {"apollo", "plan…"},
        // Cockpit's flight plan and hi-fi's programme keep an event title to one line of the screen.
        {"cockpit", "R…"},     {"cockpit", "TH…"},    {"hifi", "R…"},          {"hifi", "TH…"},
        // Quest's battery says "RESTING AT INN…" itself: the "…" is part of the text.
        {"quest", "INN…"},
    };
    std::set<std::pair<QString, QString>> cut;
    const QRegularExpression word(QStringLiteral("\\S*\u2026"));
    for (Skin skin : allSkins) {
        view::DrawnTextLog log;
        (void)view::renderImage(sheet(skin, env), sheetLayout(skin).size, 1, renderOptions(1));
        for (const QString& shown : log.texts())
            for (const QRegularExpressionMatch& m : word.globalMatch(shown))
                cut.insert({rawValue(skin), m.captured()});
    }
    std::string unexpected, missing;
    for (const auto& [skin, w] : cut)
        if (!meant.count({skin, w})) unexpected += "{\"" + skin.toStdString() + "\", \"" + w.toStdString() + "\"},\n";
    for (const auto& [skin, w] : meant)
        if (!cut.count({skin, w})) missing += skin.toStdString() + " " + w.toStdString() + "\n";
    EXPECT_TRUE(unexpected.empty()) << "cut:\n" << unexpected;
    EXPECT_TRUE(missing.empty()) << "no longer cut:\n" << missing;
}

// One skin's sheet: the printed line, the file's pixel size, an opaque picture with widgets drawn
// over the wallpaper, and the same bytes on a second run at the same fixed time.
TEST(PreviewSheet, WritesOneSkinDeterministically) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    std::ostringstream out1, err1, out2, err2;
    const Environment env = envOf({{"SKIN", "polar"}, {"KB_RENDER_TIME", fixedTime}});
    ASSERT_EQ(run(dir.path(), env, out1, err1), 0) << err1.str();
    EXPECT_EQ(out1.str(), "wrote polar.png\n");
    EXPECT_EQ(err1.str(), "");
    const QString path = QDir(dir.path()).filePath("polar.png");
    const QByteArray first = digest(path);
    const QImage sheet(path);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.size(), QSize(1580, 2660));
    EXPECT_FALSE(sheet.hasAlphaChannel());  // the wallpaper covers everything

    ASSERT_EQ(run(dir.path(), env, out2, err2), 0);
    EXPECT_EQ(out2.str(), out1.str());
    EXPECT_EQ(digest(path), first);

    // Nothing was started on the way.
    EXPECT_FALSE(WeatherService::shared().isStarted());
}

TEST(PreviewSheet, MissingFolderWritesNothingAndFails) {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath("absent");
    std::ostringstream out, err;
    EXPECT_EQ(run(missing, envOf({}), out, err), 1);
    EXPECT_EQ(out.str(), "");
    const std::string lines = err.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 30);
    EXPECT_EQ(lines.rfind("kestrelboard: could not write " + QDir(missing).filePath("paper.png").toStdString() +
                              ": no such folder\n",
                          0),
              0u);
    EXPECT_FALSE(QFileInfo::exists(missing));

    std::ostringstream out2, err2;
    EXPECT_EQ(run(missing, envOf({{"SKIN", "velvet"}}), out2, err2), 1);
    const std::string one = err2.str();
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1);
}

// The two writers on a view that leaves its corners undrawn: both keep them transparent; the
// picture writer reports each file, the site writer only failures.
TEST(PictureWriters, TransparencyAndPrintedLines) {
    QTemporaryDir dir;
    const view::View dot = view::circle().fill(view::Paint(QColor(Qt::red))).frame(20, 10);
    std::ostringstream out, err;
    const QString picture = QDir(dir.path()).filePath("dot.png");
    ASSERT_TRUE(write(dot, QSizeF(20, 10), 3, picture, out, err));
    EXPECT_EQ(out.str(), "wrote dot.png\n");
    const QImage a(picture);
    EXPECT_EQ(a.size(), QSize(60, 30));
    EXPECT_EQ(a.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(a.pixelColor(30, 15), QColor(Qt::red));

    std::ostringstream siteOut, siteErr;
    const QString site = QDir(dir.path()).filePath("site.png");
    ASSERT_TRUE(SiteExporter::write(dot, QSizeF(20, 10), site, siteOut, siteErr));
    EXPECT_EQ(siteOut.str(), "");
    const QImage b(site);
    EXPECT_EQ(b.size(), QSize(40, 20));
    EXPECT_EQ(b.pixelColor(0, 0).alpha(), 0);

    std::ostringstream failOut, failErr;
    const QString nowhere = QDir(dir.path()).filePath("absent/site.png");
    EXPECT_FALSE(SiteExporter::write(dot, QSizeF(20, 10), nowhere, failOut, failErr));
    EXPECT_FALSE(write(dot, QSizeF(20, 10), 2, nowhere, failOut, failErr));
    EXPECT_EQ(failOut.str(), "");
    const std::string lines = failErr.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    EXPECT_EQ(lines.rfind("kestrelboard: could not write " + nowhere.toStdString() + ": ", 0), 0u);
}

// A widget in an off-screen window: 60 points larger than the widget, the background colour all
// round; a kind named twice is captured twice into the same file.
TEST(LiveCapture, WindowsWithTheirMargin) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    std::ostringstream out, err;
    const Environment env = envOf({{"SKIN", "polar"}, {"KINDS", "cpu,,nope,clock,cpu"}, {"KB_RENDER_TIME", fixedTime}});
    ASSERT_EQ(renderLive(dir.path(), env, out, err, 20), 0) << err.str();
    EXPECT_EQ(out.str(), "wrote live-polar-cpu.png\nwrote live-polar-clock.png\nwrote live-polar-cpu.png\n");
    EXPECT_EQ(err.str(), "kestrelboard: KINDS: \"nope\" names no widget kind; capturing the others\n");
    const QImage cpu(QDir(dir.path()).filePath("live-polar-cpu.png"));
    const QImage clock(QDir(dir.path()).filePath("live-polar-clock.png"));
    ASSERT_FALSE(cpu.isNull());
    ASSERT_FALSE(clock.isNull());
    const double dpr = cpu.width() / 230.0;
    EXPECT_EQ(cpu.size(), QSize(qRound(230 * dpr), qRound(230 * dpr)));
    EXPECT_EQ(clock.size(), QSize(qRound(410 * dpr), qRound(230 * dpr)));
    for (const QPoint p : {QPoint(2, 2), QPoint(clock.width() - 3, clock.height() - 3), QPoint(clock.width() / 2, 10)})
        EXPECT_EQ(clock.pixelColor(p).rgb(), liveBackground().rgb());

    std::ostringstream none, noneErr;
    EXPECT_EQ(renderLive(dir.path(), envOf({{"KINDS", "nothing"}}), none, noneErr, 20), 0);
    EXPECT_EQ(none.str(), "");
}

// The program itself: SKIN selects one sheet, a missing folder fails with status 1, and no render
// mode opens a socket of any kind (no network, no D-Bus, no display server).
TEST(RenderModes, ProgramWritesSheetsWithoutConnecting) {
    const QString strace = QStandardPaths::findExecutable("strace");
    ASSERT_FALSE(strace.isEmpty()) << "strace is in scripts/packages.txt";
    ASSERT_TRUE(QFileInfo(program()).isExecutable());
    QTemporaryDir dir;
    const QString trace = QDir(dir.path()).filePath("trace");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SKIN", "glass");
    env.insert("KINDS", "clock");
    env.insert("KB_RENDER_TIME", fixedTime);
    env.remove("QT_QPA_PLATFORM");  // job modes choose the offscreen platform themselves
    const QString out = QDir(dir.path()).filePath("out");
    QDir().mkpath(out);

    for (const QString& flag : {QStringLiteral("--render-previews"), QStringLiteral("--render-window")}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(strace, {"-f", "-qq", "--seccomp-bpf", "-e", "trace=connect,sendto,sendmsg", "-o", trace, program(), flag, out});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QByteArray stdoutText = p.readAllStandardOutput();
        EXPECT_EQ(stdoutText, flag == "--render-previews" ? "wrote glass.png\n" : "wrote live-glass-clock.png\n");
        QFile t(trace);
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        // glibc's user lookups may ask the local name-service cache; nothing else may be reached.
        // A thread that ends while strace looks at it leaves a line of an unknown call, no call.
        for (const QByteArray& call : t.readAll().split('\n')) {
            if (!call.trimmed().isEmpty() && !(call.contains("?\?\?(") && call.contains("<detached ...>"))) {
                EXPECT_TRUE(call.contains("/nscd/socket")) << call.toStdString();
            }
        }
    }
    const QString sheet = QDir(out).filePath("glass.png");
    EXPECT_EQ(QImage(sheet).size(), QSize(1580, 2660));

    // A second process at the same fixed time writes the same bytes (the caches it filled included).
    const QByteArray first = digest(sheet);
    QProcess again;
    again.setProcessEnvironment(env);
    again.start(program(), {"--render-previews", out});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_EQ(digest(sheet), first);

    QProcess missing;
    missing.setProcessEnvironment(env);
    missing.start(program(), {"--render-previews", QDir(dir.path()).filePath("absent")});
    ASSERT_TRUE(missing.waitForFinished(60000));
    EXPECT_EQ(missing.exitCode(), 1);
    EXPECT_TRUE(missing.readAllStandardOutput().isEmpty());
    EXPECT_EQ(missing.readAllStandardError().count('\n'), 1);
}
