// Test-only tool: prints one sample of every system reading as JSON, two seconds after the first
// tick (so rates and processor load are measured), to compare with top, free, df and /proc/net/dev.
#include "main/services/SystemMonitor.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

using namespace kb;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.setWantsProcesses(true);
    monitor.tick();
    QTimer::singleShot(2000, &app, [&] {
        monitor.tick();
        QTimer::singleShot(1500, &app, [&] {
            auto doubles = [](const auto& list) {
                QJsonArray a;
                for (double v : list) a.append(v);
                return a;
            };
            QJsonObject o;
            o["cpu"] = monitor.cpu();
            o["perCore"] = doubles(monitor.perCore());
            o["loadAverage"] = doubles(monitor.loadAverage());
            const auto& m = monitor.memory();
            o["memory"] = QJsonObject{{"total", double(m.total)}, {"used", double(m.used)}, {"app", double(m.app)},
                                      {"wired", double(m.wired)}, {"compressed", double(m.compressed)},
                                      {"fraction", m.fraction()}};
            QJsonArray disks;
            for (const auto& d : monitor.disks())
                disks.append(QJsonObject{{"name", d.name}, {"path", d.path}, {"total", double(d.total)},
                                         {"free", double(d.free)}, {"used", double(d.used())}, {"isRoot", d.isRoot}});
            o["disks"] = disks;
            if (const auto& b = monitor.battery())
                o["battery"] = QJsonObject{{"percent", b->percent}, {"isCharging", b->isCharging}, {"onAC", b->onAC},
                                           {"isCharged", b->isCharged},
                                           {"minutesRemaining", b->minutesRemaining ? QJsonValue(*b->minutesRemaining) : QJsonValue()}};
            else
                o["battery"] = QJsonValue();
            o["downRate"] = monitor.downRate();
            o["upRate"] = monitor.upRate();
            o["sessionDown"] = double(monitor.sessionDown());
            o["sessionUp"] = double(monitor.sessionUp());
            const auto net = NetworkReader::totals();
            o["networkTotals"] = QJsonObject{{"rx", double(net.rx)}, {"tx", double(net.tx)}};
            o["uptime"] = monitor.uptime();
            QJsonArray procs;
            for (const auto& p : monitor.processes())
                procs.append(QJsonObject{{"id", double(p.id)}, {"name", p.name}, {"cpu", p.cpu}, {"memory", p.memory}});
            o["processes"] = procs;
            std::fputs(QJsonDocument(o).toJson(QJsonDocument::Indented).constData(), stdout);
            app.quit();
        });
    });
    return app.exec();
}
