#pragma once
// The ordering of names that people expect in lists ("Mouse 9" before "Mouse 10"): the user's
// locale collation, case-insensitive, digit runs compared by value, ties broken by code points so
// that the order is total. Not thread-safe: make one per thread or per sort.
#include <QCollator>
#include <QString>

namespace kb {

class StandardCompare {
public:
    StandardCompare();
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

private:
    QCollator collator_;
};

}  // namespace kb
