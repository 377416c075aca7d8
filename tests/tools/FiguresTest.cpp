// No skin cuts a number: every kind of every skin, laid out as the preview sheets lay them out,
// with no data, with the sample data and with extreme readings, shows every text that holds a digit
// whole (the view kit cuts a text that does not fit with "…").
#include "main/services/SystemMonitor.h"
#include "main/tools/PreviewRenderer.h"
#include "platform/Clock.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::PreviewRenderer;

namespace {

// Readings at the top of their ranges: every processor busy, a terabyte of memory nearly full,
// petabyte disks, a full battery, processes each taking several processors.
struct ExtremeSources : SystemMonitor::Sources {
    CPUReading readCPU() override { return {1.0, std::vector<double>(64, 1.0)}; }
    std::optional<std::array<double, 3>> readLoad() override { return std::array<double, 3>{999.99, 512.5, 128}; }
    MemoryInfo readMemory() override { return {1ULL << 40, (1ULL << 40) - 1, 1ULL << 39, 1ULL << 38, 1ULL << 37}; }
    std::optional<BatteryInfo> readBattery() override { return BatteryInfo{1.0, false, true, true, 999}; }
    double uptime() override { return 9'999'999; }
    NetworkTotals readNetwork() override { return {}; }
    void readDisks(std::function<void(std::vector<DiskInfo>)> done) override {
        done({{"Root", "/", 1'000'000'000'000'000LL, 1, true}, {"Data", "/data", 888'888'888'888'888LL, 0, false}});
    }
    void topProcesses(int, std::function<void(std::vector<ProcessRow>)> done) override {
        done({{1, "kestrelboard", 6399.9, 99.9}, {2, "compositor", 999.9, 88.8}, {3, "indexer", 100, 100}});
    }
};

// "skin/kind: 'text'" for every text holding a digit (or a count's words) that a sheet shows cut.
std::vector<std::string> cutFigures(const FaceEnvironment& env) {
    std::vector<std::string> cut;
    for (Skin skin : allSkins) {
        const SheetLayout cells = sheetLayout(skin);
        const view::Layout laid = view::layout(sheet(skin, env), cells.size, renderOptions(2));
        QString kind;
        for (const view::DumpEntry& e : laid.dump()) {
            if (fromRaw<WidgetKind>(e.identifier)) kind = e.identifier;  // the sheet's cell
            if (e.kind != QLatin1String("Text")) continue;
            // The countdown's words belong to its figure ("293 days to go").
            const bool figure = std::any_of(e.text.begin(), e.text.end(), [](QChar c) { return c.isDigit(); }) ||
                                e.text.startsWith(QLatin1String("days"), Qt::CaseInsensitive);
            if (figure && e.text.contains(QChar(0x2026)))
                cut.push_back(rawValue(skin).toStdString() + "/" + kind.toStdString() + ": '" + e.text.toStdString() + "'");
        }
    }
    return cut;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(Figures, NoSkinCutsANumber) {
    FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)));
    Clock::setShared(&clock);
    // No data: the services as made, before any reading.
    EXPECT_EQ(joined(cutFigures(sampleEnvironment(false))), "") << "no data";

    // The sample data in December and in March (a countdown to New Year of 21 and of 293 days).
    for (const QDateTime& at : {QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), QDateTime(QDate(2026, 3, 14), QTime(9, 41))}) {
        clock.set(at);
        loadSampleData();
        EXPECT_EQ(joined(cutFigures(sampleEnvironment(true))), "") << "sample data at " << at.toString(Qt::ISODate).toStdString();
    }

    SystemMonitor extreme(std::make_unique<ExtremeSources>(), &clock);
    extreme.setWantsProcesses(true);
    extreme.tick();
    QCoreApplication::processEvents();
    FaceEnvironment env = sampleEnvironment(true);
    env.monitor = &extreme;
    EXPECT_EQ(joined(cutFigures(env)), "") << "extreme readings";
    Clock::setShared(nullptr);
}
