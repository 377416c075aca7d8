// Renders every element of the drawing kit in its states (ambient motion at rest and at fixed
// times, gauges, seven-segment digits, screws, charts, arcs and rules, month grids, the seconds
// timeline and artwork) with a fixed clock into one PNG at scale 2, to check the kit by eye.
// Usage: DrawingKitSheet [output.png]   (default: drawing-kit-sheet.png)
#include "main/core/base/Color.h"
#include "main/core/base/Fonts.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/Motion.h"
#include "main/faces/kit/NeedleGauge.h"
#include "main/faces/kit/RadarSweep.h"
#include "main/faces/kit/Screws.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/faces/kit/SevenSegment.h"
#include "main/services/NowPlayingService.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QGuiApplication>
#include <QTimeZone>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace kb;
using namespace kb::view;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
const QColor ink(40, 42, 50), paperBg(255, 255, 255), darkBg(22, 24, 30);
const QColor accent(255, 149, 0), teal(64, 200, 190), panelGreen(40, 205, 65);

Font sf(double size, FontWeight w = FontWeight::regular) { return Fonts::sf(size, w); }
View caption(const QString& s) { return text(s).font(sf(10.5, FontWeight::semibold)).foreground(QColor(90, 90, 100)).lineLimit(1); }

// One state: a caption over the element in a fixed frame on a light or dark card.
View cell(const QString& title, View content, double w = 120, double h = 90, bool dark = false) {
    return vstack(HAlign::leading, 4, {
        caption(title).frame(w, std::nullopt, Alignment::leading),
        content.frame(w, h).background(dark ? darkBg : paperBg, Shape::roundedRect(8)),
    });
}

View row(const QString& title, Views cells) {
    return vstack(HAlign::leading, 6, {
        text(title).font(sf(13, FontWeight::bold)).foreground(ink),
        hstack(VAlign::top, 12, std::move(cells)),
    });
}

std::vector<double> samples(int n, const std::function<double(int)>& f) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(f(i));
    return v;
}

View motionRow() {
    const std::vector<double> wobble = samples(60, [](int i) { return Wave::wobble(i * 0.1, 0.7); });
    const std::vector<double> flicker = samples(26, [](int i) { return Wave::flicker(i / 56.0, 0); });  // 26 bars fit
    auto sweepAt = [](double t) {
        return canvas([t](QPainter& p, QSizeF s) { RadarSweep::draw(p, s, teal, RadarSweep::angle(t, 4)); });
    };
    return row("Ambient motion", {
        cell("RadarSweep at rest", RadarSweep{teal}.view().padding(8), 120, 90, true),
        cell("RadarSweep t = 1 (90°)", sweepAt(1).padding(8), 120, 90, true),
        cell("RadarSweep t = 2.5", sweepAt(2.5).padding(8), 120, 90, true),
        cell("Motion at rest: t = 0", Motion{15, [](double t) {
                 return text(QStringLiteral("t = ") + QString::number(t)).font(sf(13)).foreground(Qt::white);
             }}.view(), 120, 90, true),
        cell("BurstMotion, flicker", BurstMotion{.period = 9, .content = [](double t) {
                 return circle().fill(kb::withOpacity(accent, Wave::flicker(t, 0))).frame(30, 30);
             }}.view(), 120, 90, true),
        cell("Wave.wobble 0…6 s", LineChart{.values = wobble, .maxValue = 1, .minValue = -1, .color = teal}.view().padding(6), 140),
        cell("Wave.flicker, first 0.45 s", BarChart{.values = flicker, .maxValue = 1, .color = accent}.view().padding(6), 140),
    });
}

View gaugeRow() {
    const std::vector<NeedleGauge::Band> bands = {{0.8, 1.0, QColor(230, 60, 50)}, {0.6, 0.8, accent}};
    NeedleGauge full{.value = 0.62, .bands = bands, .labels = {"0", "20", "40", "60", "80", "100"}, .title = "RPM"};
    return row("Needle gauge, seven-segment display, screws", {
        cell("value 0.62, bands, labels, title", full.view(), 120, 110, true),
        cell("value −0.5 (rests at 0)", NeedleGauge{.value = -0.5, .face = grey(0.92), .ink = ink, .needle = QColor(220, 40, 40)}.view(), 120, 110),
        cell("value 1.5 (1.02), one label", NeedleGauge{.value = 1.5, .labels = {"MAX"}, .title = "OIL"}.view(), 120, 110, true),
        cell("minorTicks 0, NaN value", NeedleGauge{.value = nan, .minorTicks = 0, .unit = "°C"}.view(), 120, 110, true),
        cell("start 180, sweep 180", NeedleGauge{.value = 0.25, .start = 180, .sweep = 180, .majorTicks = 4, .minorTicks = 5,
                                                 .labels = {"E", "½", "F"}}.view(), 120, 110, true),
        cell("SevenSegment", vstack(6, {
                 SevenSegment{.text = "12:34", .height = 30}.view(),
                 SevenSegment{.text = "-8.8 HELP", .height = 16, .color = QColor(255, 70, 60)}.view(),
                 SevenSegment{.text = "xZ o", .height = 16, .color = accent, .unlit = grey(1, 0.12)}.view(),
             }), 150, 110, true),
        cell("ScrewHead, CornerScrews", zstack({
                 roundedRectangle(6).fill(grey(0.55)),
                 CornerScrews{}.view(),
                 hstack(6, {ScrewHead{}.view(), ScrewHead{.size = 14}.view(), ScrewHead{.size = 22}.view(),
                            ScrewHead{.size = 14, .metal = {QColor(230, 200, 120), QColor(120, 90, 30)}}.view()}),
             }), 120, 110),
    });
}

View chartRow() {
    const std::vector<double> cpu = samples(60, [](int i) { return 0.35 + 0.25 * std::sin(i * 0.35) + 0.1 * std::sin(i * 1.7); });
    const std::vector<double> withNaN = {0.2, 0.5, nan, 0.7, std::numeric_limits<double>::infinity(), 0.3, 0.6};
    return row("Line and bar charts", {
        cell("LineChart plain", LineChart{.values = cpu, .color = ink, .smooth = false}.view(), 120),
        cell("smooth, glow, dots, fill", LineChart{.values = cpu, .color = teal, .lineWidth = 1.6, .glow = 3, .startDot = 4, .endDot = 6,
                                                   .fill = std::vector<QColor>{kb::withOpacity(teal, 0.45), kb::withOpacity(teal, 0)}}.view(),
             120, 90, true),
        cell("one value, end dot", LineChart{.values = {0.4}, .color = accent, .endDot = 6}.view(), 120),
        cell("flat", LineChart{.values = {3, 3, 3, 3}, .color = ink, .fill = std::vector<QColor>{accent, paperBg}}.view(), 120),
        cell("NaN and ∞ samples", LineChart{.values = withNaN, .color = ink, .endDot = 4}.view(), 120),
        cell("BarChart", BarChart{.values = cpu, .color = ink}.view(), 120),
        cell("centred, square", BarChart{.values = cpu, .color = teal, .barWidth = 3, .spacing = 2, .centered = true, .rounded = false}.view(), 120, 90, true),
        cell("zeros; maxValue 10 with 12", hstack(8, {BarChart{.values = {0, 0, 0, -3}, .color = ink}.view(),
                                                      BarChart{.values = {2, 5, 12, 10}, .maxValue = 10, .color = accent, .barWidth = 6}.view()}), 120),
        cell("empty", hstack(4, {LineChart{.values = {}}.view(), BarChart{.values = {}}.view()}), 80),
    });
}

View arcRow() {
    auto gauge = [](double v, Qt::PenCapStyle cap = Qt::RoundCap) {
        return ArcGauge{.value = v, .lineWidth = 8, .track = grey(0.88), .fill = Paint(accent), .cap = cap}.view().padding(8);
    };
    const Paint sweepGradient = AngularGradient{evenStops({teal, accent}), UnitPoint::center, 135, 405};
    return row("Arcs and rules", {
        cell("ArcGauge 0 (trace)", gauge(0)), cell("0.35", gauge(0.35)), cell("1", gauge(1)), cell("2 (full)", gauge(2)),
        cell("NaN, butt caps", gauge(nan, Qt::FlatCap)),
        cell("gradient fill, thin", ArcGauge{.value = 0.7, .lineWidth = 4, .track = grey(0.3), .fill = sweepGradient}.view().padding(8), 120, 90, true),
        cell("ArcShape 0…90 stroked", ArcShape{0, 90}.view().stroke(ink, 2).padding(10)),
        cell("DottedLine", vstack(10, {
                 DottedLine{.color = ink}.view(),
                 DottedLine{.color = ink, .lineWidth = 2}.view(),
                 DottedLine{.color = accent, .dash = {4, 2}}.view(),
                 DottedLine{.color = ink, .dash = {0, 0}}.view(),
                 HLine{}.view().stroke(ink, 0.5).frame(std::nullopt, 1),
             }).padding(10), 140),
    });
}

View monthGrid(const QDateTime& date, int firstWeekday, bool dark = false) {
    const MonthModel m(date, MonthCalendar::gregorian(QLocale(QLocale::English, QLocale::UnitedStates), firstWeekday, QTimeZone::utc()));
    const QColor fg = dark ? QColor(Qt::white) : ink;
    return vstack(HAlign::leading, 4, {
        text(date.date().toString("MMMM yyyy")).font(sf(11, FontWeight::semibold)).foreground(fg),
        MonthGrid{
            .month = m,
            .header = [fg](const QString& w) { return text(w).font(sf(10.5, FontWeight::medium)).foreground(kb::withOpacity(fg, 0.5)); },
            .cell = [fg](const MonthModel::Day& d) {
                View n = text(QString::number(d.number)).font(sf(10.5)).monospacedDigit()
                             .foreground(d.isToday ? QColor(Qt::white) : d.inMonth ? fg : kb::withOpacity(fg, 0.3));
                return n.frame(19, 15).background(d.isToday ? View(circle().fill(accent).frame(17, 17)) : View());
            },
        }.view(),
    }).padding(8);
}

View monthRow() {
    const QDateTime feb(QDate(2026, 2, 10), QTime(12, 0), QTimeZone::utc());
    const QDateTime aug(QDate(2026, 8, 31), QTime(12, 0), QTimeZone::utc());
    return row("Month model and grid", {
        cell("Feb 2026, Sunday first (4 weeks)", monthGrid(feb, 1), 180, 170),
        cell("Feb 2026, Monday first", monthGrid(feb, 2), 180, 170),
        cell("Aug 2026, 6 weeks, today 31", monthGrid(aug, 1, true), 180, 170, true),
        cell("no answer: headers only", MonthGrid{.month = MonthModel(QDateTime(), MonthCalendar::gregorian(QLocale(QLocale::English), 1)),
                                                  .header = [](const QString& w) { return text(w).font(sf(10.5)).foreground(ink); },
                                                  .cell = [](const MonthModel::Day&) { return text("?"); }}.view().padding(8), 180, 170),
    });
}

View timelineRow() {
    QImage cover(240, 120, QImage::Format_ARGB32);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 240, 0);
        g.setColorAt(0, QColor(230, 60, 90));
        g.setColorAt(0.5, QColor(250, 200, 60));
        g.setColorAt(1, QColor(60, 120, 230));
        p.fillRect(cover.rect(), g);
        p.setBrush(QColor(20, 20, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(120, 60), 40, 40);
    }
    WidgetConfig tokyo(WidgetKind::clock, Skin::polar, WidgetScale::small, QPointF());
    tokyo.timeZone = QStringLiteral("Asia/Tokyo");
    NowPlaying track;
    track.duration = 214;
    track.position = 94;
    track.isPlaying = true;
    track.sampledAt = Clock::shared().now().addSecs(-10);
    auto clockFace = [track](const SecondsTick& t) {
        const QString time = t.shown.toLocalTime().toString("HH:mm:ss");
        const double pos = track.positionAt(t.instant);
        return vstack(HAlign::leading, 2, {
            text(time).font(sf(20, FontWeight::light)).monospacedDigit().foreground(ink),
            text(QStringLiteral("playing at %1 s").arg(pos, 0, 'f', 0)).font(sf(10.5)).foreground(QColor(120, 120, 130)),
        });
    };
    const View placeholder = zstack({rectangle().fill(grey(0.85)), symbol("music.note").font(sf(22)).foreground(grey(0.5))});
    return row("Seconds timeline and artwork", {
        cell("local zone", SecondsTimeline{clockFace}.view(), 140),
        cell("widget in Asia/Tokyo", SecondsTimeline{clockFace, tokyo}.view(), 140),
        cell("Artwork: placeholder", Artwork{.placeholder = placeholder}.view().frame(70, 70).clipShape(Shape::roundedRect(8))),
        cell("wide cover, cropped", Artwork{.placeholder = placeholder, .cover = cover}.view().frame(70, 70).clipShape(Shape::roundedRect(8))),
        cell("grayscale", Artwork{.grayscale = true, .placeholder = placeholder, .cover = cover}.view().frame(70, 70).clipShape(Shape::roundedRect(8))),
        cell("in a wide frame", Artwork{.placeholder = placeholder, .cover = cover}.view().frame(110, 40)),
    });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    Fonts::registerBundled();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("drawing-kit-sheet.png");

    const FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(21, 30, 40), QTimeZone::utc()));
    Clock::setShared(&clock);

    const View sheet = vstack(HAlign::leading, 18, {
        text("Drawing kit").font(sf(20, FontWeight::bold)).foreground(ink),
        motionRow(), gaugeRow(), chartRow(), arcRow(), monthRow(), timelineRow(),
    }).padding(20).frame(1300, 1200, Alignment::topLeading).background(QColor(232, 233, 238));

    LayoutOptions options;
    options.environment.motionActive = false;  // ambient motion at rest
    const QImage img = renderImage(sheet, QSizeF(1300, 1200), 2, options);
    Clock::setShared(nullptr);
    QString error;
    if (!writePng(img, out, &error)) {
        std::fprintf(stderr, "DrawingKitSheet: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
