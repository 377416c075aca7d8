#include "platform/Resources.h"

#include "platform/SourceTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kb::Resources {

QString directory() {
    const QString fromEnv = qEnvironmentVariable("KESTRELBOARD_RESOURCES");
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isDir()) return QDir(fromEnv).absolutePath();
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + "/../share/kestrelboard/resources";
        if (QFileInfo(installed).isDir()) return QDir(installed).absolutePath();
    }
    const QString source = QString::fromUtf8(sourceTree()) + QStringLiteral("/resources");
    if (QFileInfo(source).isDir()) return source;
    return {};
}

QString path(const QString& relative) {
    const QString dir = directory();
    return dir.isEmpty() ? QString() : dir + '/' + relative;
}

}  // namespace kb::Resources
