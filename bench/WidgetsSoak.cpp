// Whole-process memory and processor time of fifteen desktop widgets of mixed kinds, shown for a
// while on a real X server (run it through bench/widgets-soak.sh, which provides a private X
// session and private settings folders). Every widget is redrawn once a second, as a face with a
// seconds timeline would be, and the system monitor samples as in the application.
// Targets: under 150 MB resident and under 1 % of one core on average.
//
//   WidgetsSoak [seconds=60] [redraw interval in ms = 1000; 0: only when something changes]
#include "main/core/WidgetKinds.h"
#include "main/services/SystemMonitor.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "platform/x11/X11WindowPuts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// "VmRSS" or "VmHWM" of this process, in MiB.
double statusMiB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kb::x11::X11WindowPuts::install();
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    const int redrawMs = argc > 2 ? std::max(0, atoi(argv[2])) : 1000;

    kb::SystemMonitor::shared().start(2.0);
    auto& manager = kb::WidgetManager::shared();
    manager.load();
    manager.removeAll();
    for (int i = 0; i < 15; ++i) manager.add(kb::allWidgetKinds[i % kb::allWidgetKinds.size()], kb::allSkins[(i * 7) % 30]);

    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        for (const auto& c : manager.controllers()) c->redraw();
    });
    if (redrawMs > 0) tick.start(redrawMs);

    // Settle (first paints, fonts, symbols), then measure.
    QTimer::singleShot(3000, [&] {
        const double rssBefore = statusMiB("VmRSS:");
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(seconds * 1000, [&, rssBefore, cpu0, wall] {
            const double cpu = cpuSeconds() - cpu0;
            const double elapsed = wall.elapsed() / 1000.0;
            std::printf("widgets %zu, %.1f s, redrawn every %d ms\n", manager.controllers().size(), elapsed, redrawMs);
            std::printf("resident %.1f MiB after settling, %.1f MiB at the end, peak %.1f MiB\n", rssBefore,
                        statusMiB("VmRSS:"), statusMiB("VmHWM:"));
            std::printf("processor %.3f s = %.2f %% of one core\n", cpu, 100.0 * cpu / elapsed);
            manager.removeAll();
            app.quit();
        });
    });
    return app.exec();
}
