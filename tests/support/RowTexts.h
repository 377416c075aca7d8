#pragma once
// The texts a list of rows shows, for comparing a service's or a face's rows in one line.
#include <QString>
#include <QStringList>
#include <vector>

namespace kb::test {

// One text field of every row, in order: texts(rows, &EventRow::title).
template <typename Row> QStringList texts(const std::vector<Row>& rows, QString Row::*field) {
    QStringList out;
    for (const Row& r : rows) out << r.*field;
    return out;
}

}  // namespace kb::test
