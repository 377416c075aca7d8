#include "tests/support/TestSupport.h"

#include "main/wallpapers/DesktopPictures.h"

#include <QTest>

namespace kb::test {

QString fixture(const QString& relative) { return QStringLiteral(KB_TEST_FIXTURES) + '/' + relative; }

ScopedDefaults::ScopedDefaults() : store_(std::make_unique<UserDefaults>(dir_.path() + "/defaults.json")) {
    UserDefaults::setShared(store_.get());
}

ScopedDefaults::~ScopedDefaults() { UserDefaults::setShared(nullptr); }

std::optional<QString> askDesktopPicture() {
    std::optional<std::optional<QString>> answer;
    Wallpaper::askCurrentPath([&](const std::optional<QString>& path) { answer = path; });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 10000);
    return answer.value_or(std::nullopt);
}

bool waitForPicture(const std::function<bool(QString*, std::function<void(const QString&)>)>& request, QString* error) {
    auto answer = std::make_shared<std::optional<QString>>();
    if (!request(error, [answer](const QString& e) { *answer = e; })) return false;
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, 10000)) {
        if (error) *error = QStringLiteral("no answer from the desktop");
        return false;
    }
    if (error) *error = **answer;
    return (*answer)->isEmpty();
}

}  // namespace kb::test
