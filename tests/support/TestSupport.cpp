#include "tests/support/TestSupport.h"

#include <QMutex>
#include <gtest/gtest.h>

namespace kb::test {

QString fixture(const QString& relative) { return QStringLiteral(KB_TEST_FIXTURES) + '/' + relative; }

ScopedDefaults::ScopedDefaults() : store_(std::make_unique<UserDefaults>(dir_.path() + "/defaults.json")) {
    UserDefaults::setShared(store_.get());
}

ScopedDefaults::~ScopedDefaults() { UserDefaults::setShared(nullptr); }

namespace {
QMutex g_expectLock;
ExpectViewKitWarnings* g_expect = nullptr;
QtMessageHandler g_qtHandler = nullptr;  // the one before ours, to print with

// The view kit's warnings start so (platform/view).
bool fromViewKit(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("view kit:"));
}
}  // namespace

void viewKitMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (fromViewKit(type, message)) {
        QMutexLocker lock(&g_expectLock);
        if (g_expect) g_expect->warnings_.append(message);
        else ADD_FAILURE() << "view kit warning: " << message.toStdString();
    }
    if (g_qtHandler) g_qtHandler(type, context, message);
}

void failOnViewKitWarnings() { g_qtHandler = qInstallMessageHandler(viewKitMessageHandler); }

ExpectViewKitWarnings::ExpectViewKitWarnings() {
    QMutexLocker lock(&g_expectLock);
    outer_ = g_expect;
    g_expect = this;
}

ExpectViewKitWarnings::~ExpectViewKitWarnings() {
    QMutexLocker lock(&g_expectLock);
    g_expect = outer_;
}

QStringList ExpectViewKitWarnings::warnings() const {
    QMutexLocker lock(&g_expectLock);
    return warnings_;
}

}  // namespace kb::test
