#pragma once
// Shared helpers for tests: a scratch directory per test, a private defaults store, fixtures.
#include "platform/UserDefaults.h"

#include <QString>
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

}  // namespace kb::test
