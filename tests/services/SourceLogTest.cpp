// A source that fails says so once, in its layer's logging category, however often it is read.
#include "main/services/CPUReader.h"
#include "main/services/LoadReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/ServicesLog.h"
#include "platform/calendar/CalendarStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace kb {
namespace {

struct Line {
    QString category;
    QtMsgType type;
    QString text;
};

// Collects what is logged while it exists.
class CapturedLog {
public:
    // Qt's message handler is a plain function pointer, so the lambda cannot capture this and
    // reaches the buffer through the static lines_. lines_ is set before the handler is installed,
    // so the first message already has somewhere to go. Keep one instance alive at a time, since a
    // second would take over lines_.
    CapturedLog() {
        lines_ = &lines;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            lines_->push_back({QString::fromLatin1(context.category), type, text});
        });
    }
    ~CapturedLog() { qInstallMessageHandler(previous_); }
    std::vector<Line> lines;

private:
    static inline std::vector<Line>* lines_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

TEST(SourceLog, AReaderThatCannotOpenItsFileSaysSoOnce) {
    const QTemporaryDir empty;  // no /proc under it
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* file;
    } cases[] = {
        {"cpu", [&, reader = std::make_shared<CPUReader>(empty.path())] { reader->read(); }, "/proc/stat"},
        {"load", [&] { LoadReader::read(empty.path()); }, "/proc/loadavg"},
        {"memory", [&] { MemoryReader::read(empty.path()); }, "/proc/meminfo"},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        // The cpu case shares one reader over the five ticks, while load and memory have no reader
        // object at all, so for those two the memory of having spoken must live elsewhere.
        for (int tick = 0; tick < 5; ++tick) c.read();
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.lines[0].category, "kb.readers") << c.name;
        EXPECT_EQ(log.lines[0].type, QtWarningMsg) << c.name;
        EXPECT_TRUE(log.lines[0].text.contains(QLatin1String(c.file))) << c.name;
        EXPECT_TRUE(log.lines[0].text.contains(empty.path())) << c.name;
    }
}

TEST(SourceLog, ACalendarTooLargeToReadIsNamedOnce) {
    const QTemporaryDir dir;
    QFile big(dir.filePath("big.ics"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("BEGIN:VCALENDAR\r\n");
    // Resizing to 65 * 1024 * 1024 = 68,157,440 bytes keeps the calendar header at the start of
    // the file.
    ASSERT_TRUE(big.resize(65 * 1024 * 1024));  // sparse: costs no disk
    big.close();
    CapturedLog log;
    CalendarStore store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    for (int tick = 0; tick < 3; ++tick) {
        store.rescan();
        (void)store.openTodos();
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].category, "kb.platform.files");
    EXPECT_TRUE(log.lines[0].text.contains(big.fileName()));
}

TEST(SourceLog, InfoLinesWaitForTheRulesAndComeOnce) {
    // The test object's address makes the text differ from what other tests log; logOnce would
    // stay silent about a text it has already logged in that category.
    const QString text = QStringLiteral("Weather request failed: test %1").arg(quintptr(this));
    {
        CapturedLog log;
        // The same text must still appear below once info is on, so a call that the filter drops
        // may not be remembered as logged.
        logOnce(lcWeather(), QtInfoMsg, text);
        EXPECT_TRUE(log.lines.empty());  // info is off by default
    }
    // Filter rules hold for the whole process, which is why the test ends by setting them again.
    QLoggingCategory::setFilterRules(QStringLiteral("kb.*.info=true"));
    {
        CapturedLog log;
        for (int tick = 0; tick < 3; ++tick) logOnce(lcWeather(), QtInfoMsg, text);
        logOnce(lcReaders(), QtInfoMsg, text);  // the same text in another category is another source
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0].category, "kb.services.weather");
        EXPECT_EQ(log.lines[0].type, QtInfoMsg);
        EXPECT_EQ(log.lines[0].text, text);
        EXPECT_EQ(log.lines[1].category, "kb.readers");
    }
    QLoggingCategory::setFilterRules(QString());
}

}  // namespace
}  // namespace kb
