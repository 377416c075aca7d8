#pragma once
// Shared helpers for tests: a scratch directory per test, a private defaults store, fixtures.
#include "platform/UserDefaults.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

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

// Asks the desktop for the main screen's picture and waits for the answer (none after 10 s).
std::optional<QString> askDesktopPicture();
// Runs a picture request (Wallpaper::applyPicture, applyExtra) and waits for the desktop's
// answer: true when every screen took the picture, else false with the reason in `error`, also
// when the request was refused before the desktop was asked.
bool waitForPicture(const std::function<bool(QString* error, std::function<void(const QString&)> done)>& request,
                    QString* error = nullptr);

}  // namespace kb::test
