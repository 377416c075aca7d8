#include "platform/DisplayID.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

namespace kb::DisplayID {

namespace {
// A fixed namespace for our name-based (version 5) display UUIDs.
const QUuid kNamespace(QStringLiteral("{5b0c2a34-8f0e-4c59-9d1a-6f2f3c7e9a41}"));
}  // namespace

QString fromFields(const QString& manufacturer, const QString& model, const QString& serial, const QString& outputName) {
    if (manufacturer.isEmpty() && model.isEmpty() && serial.isEmpty()) return outputName;
    QString key = manufacturer + '\x1f' + model + '\x1f' + serial;
    if (serial.isEmpty()) key += '\x1f' + outputName;
    return QUuid::createUuidV5(kNamespace, key).toString(QUuid::WithoutBraces).toUpper();
}

QString of(const QScreen* screen) {
    if (!screen) return {};
    QString name = screen->name();
    // Some platforms (the offscreen one among them) leave screens unnamed: use the position instead.
    if (name.isEmpty()) name = QStringLiteral("Display %1").arg(QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen)) + 1);
    return fromFields(screen->manufacturer(), screen->model(), screen->serialNumber(), name);
}

QList<QScreen*> screens() {
    QList<QScreen*> list = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && list.removeOne(primary)) list.prepend(primary);
    return list;
}

QScreen* screen(const QString& id) {
    if (id.isEmpty()) return nullptr;
    for (QScreen* s : screens())
        if (of(s) == id) return s;
    return nullptr;
}

}  // namespace kb::DisplayID
