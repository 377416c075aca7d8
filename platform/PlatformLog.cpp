#include "platform/PlatformLog.h"

#include <QDebug>
#include <QMutex>
#include <QSet>

namespace kb {

// Info and debug stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcX11, "kb.platform.x11", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDBus, "kb.platform.dbus", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFiles, "kb.platform.files", QtWarningMsg)

void logOnce(const QLoggingCategory& category, QtMsgType type, const QString& what) {
    if (!category.isEnabled(type)) return;
    static QMutex mutex;
    static QSet<QString> said;
    {
        const QMutexLocker lock(&mutex);
        const QString key = QString::fromLatin1(category.categoryName()) + QLatin1Char('\n') + what;
        if (said.contains(key)) return;
        said.insert(key);
    }
    const QMessageLogger logger;
    switch (type) {
    case QtDebugMsg: logger.debug(category).noquote() << what; break;
    case QtInfoMsg: logger.info(category).noquote() << what; break;
    case QtWarningMsg: logger.warning(category).noquote() << what; break;
    case QtCriticalMsg:
    case QtFatalMsg: logger.critical(category).noquote() << what; break;
    }
}

}  // namespace kb
