#pragma once
// Shared helpers for tests: a scratch directory per test, a private defaults store, fixtures.
#include "platform/UserDefaults.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kb::test {

// The tests' fixture folder (tests/fixtures), with `relative` appended.
QString fixture(const QString& relative);

// A UserDefaults in a fresh temporary folder, installed as the shared store for the scope.
class ScopedDefaults {
public:
    ScopedDefaults();
    ~ScopedDefaults();
    UserDefaults& store() { return *store_; }
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<UserDefaults> store_;
};

// Installs the test programs' message handler: a warning of the view kit (a mistake in a face's
// code) fails the running test, or is collected by the innermost ExpectViewKitWarnings; every
// message is then printed as before.
void failOnViewKitWarnings();
void viewKitMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Collects the view kit's warnings for the scope instead of failing the test on them.
class ExpectViewKitWarnings {
public:
    ExpectViewKitWarnings();
    ~ExpectViewKitWarnings();
    ExpectViewKitWarnings(const ExpectViewKitWarnings&) = delete;
    ExpectViewKitWarnings& operator=(const ExpectViewKitWarnings&) = delete;
    QStringList warnings() const;

private:
    friend void viewKitMessageHandler(QtMsgType, const QMessageLogContext&, const QString&);
    QStringList warnings_;
    ExpectViewKitWarnings* outer_;
};

}  // namespace kb::test
