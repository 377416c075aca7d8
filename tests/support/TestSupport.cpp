#include "tests/support/TestSupport.h"

namespace kb::test {

QString fixture(const QString& relative) { return QStringLiteral(KB_TEST_FIXTURES) + '/' + relative; }

ScopedDefaults::ScopedDefaults() : store_(std::make_unique<UserDefaults>(dir_.path() + "/defaults.json")) {
    UserDefaults::setShared(store_.get());
}

ScopedDefaults::~ScopedDefaults() { UserDefaults::setShared(nullptr); }

}  // namespace kb::test
