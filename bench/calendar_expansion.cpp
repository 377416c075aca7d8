// How long one events reload costs on a large calendar file: parsing, and expanding every series
// over an eight-day window (the events service does this on the main thread every 60 s).
#include "platform/calendar/ICalendarFile.h"

#include <benchmark/benchmark.h>

namespace {

// 500 single events, 100 daily series and 100 weekly series that began ten years ago.
QByteArray bigCalendar() {
    QByteArray s = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//bench//EN\n";
    for (int i = 0; i < 700; ++i) {
        s += "BEGIN:VEVENT\nUID:e" + QByteArray::number(i) + "\nDTSTAMP:20160101T000000Z\nSUMMARY:Event " +
             QByteArray::number(i) + "\n";
        if (i < 500) {
            s += "DTSTART:2026" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "10T090000Z\n";
        } else {
            s += "DTSTART:20160104T" + QByteArray::number(8 + i % 10).rightJustified(2, '0') + "0000Z\n";
            s += i < 600 ? "RRULE:FREQ=DAILY\n" : "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\n";
        }
        s += "DURATION:PT1H\nEND:VEVENT\n";
    }
    return s + "END:VCALENDAR\n";
}

const QByteArray& calendarText() {
    static const QByteArray text = bigCalendar();
    return text;
}

void BM_ParseCalendar(benchmark::State& state) {
    for (auto _ : state) {
        kb::ICalendarFile file(calendarText());
        benchmark::DoNotOptimize(file.isValid());
    }
    state.SetBytesProcessed(state.iterations() * calendarText().size());
}
BENCHMARK(BM_ParseCalendar)->Unit(benchmark::kMillisecond);

void BM_ExpandEightDays(benchmark::State& state) {
    const kb::ICalendarFile file(calendarText());
    const QDateTime from = QDateTime::fromString("2026-03-18T00:00:00Z", Qt::ISODate);
    const QDateTime to = from.addDays(8);
    size_t n = 0;
    for (auto _ : state) {
        n = file.events(from, to).size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["occurrences"] = static_cast<double>(n);
}
BENCHMARK(BM_ExpandEightDays)->Unit(benchmark::kMillisecond);

}  // namespace
