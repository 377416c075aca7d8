#include "main/services/StandardCompare.h"

#include <QLocale>

namespace kb {

namespace {
QLocale collationLocale() {
    // The C locale has no numeric collation; English orders the same for plain ASCII names.
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}
}  // namespace

StandardCompare::StandardCompare() : collator_(collationLocale()) {
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int StandardCompare::compare(const QString& a, const QString& b) const {
    const int c = collator_.compare(a, b);
    if (c != 0) return c;
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace kb
