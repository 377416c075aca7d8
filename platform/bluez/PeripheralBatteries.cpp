#include "platform/bluez/PeripheralBatteries.h"

#include "main/core/base/OutsideText.h"

#include <QDir>
#include <QFile>

namespace kb {

namespace {
// sysfs attributes are tiny; a cap keeps a strange file from costing anything.
QString attribute(const QString& dir, const char* name) {
    QFile f(dir + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.read(256)).trimmed();
}
}  // namespace

std::vector<PeripheralBattery> readPeripheralBatteries(const QString& root) {
    std::vector<PeripheralBattery> out;
    const QDir dir(root);
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        const QString path = dir.filePath(entry);
        if (attribute(path, "scope") != QLatin1String("Device")) continue;
        if (attribute(path, "present") == QLatin1String("0")) continue;
        const QString product = sanitizedOutsideText(attribute(path, "model_name")).trimmed();
        if (product.isEmpty()) continue;
        bool ok = false;
        const int percent = attribute(path, "capacity").toInt(&ok);
        if (!ok || percent < 0 || percent > 100) continue;
        out.push_back({product, percent});
    }
    return out;
}

}  // namespace kb
