/*
 * Wraps layout items into rows. The static arrange() does the row breaking on bare sizes; fit()
 * turns its rows into a total size for the size queries, and setGeometry() walks the same rows to
 * place the items. Rows refer to items by index, so sizes() has to return one entry per item in
 * order.
 */
#include "main/window/FlowLayout.h"

#include <QWidget>
#include <cmath>

namespace kb {

std::vector<FlowLayout::Row> FlowLayout::arrange(double width, const std::vector<QSizeF>& sizes, double spacing) {
    std::vector<Row> rows(1);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width(), h = sizes[i].height();
        // With spacing 10 and width 90, two items of 40 fill a row exactly and a third wraps. The
        // check for an empty row lets an item that is too wide stay in the row it starts.
        if (!rows.back().indices.empty() && rows.back().width + spacing + w > width) rows.emplace_back();
        Row& row = rows.back();
        row.width = row.indices.empty() ? w : row.width + spacing + w;
        row.height = std::max(row.height, h);
        row.indices.push_back(int(i));
    }
    // Only the initial row can still be empty, when there are no items; dropping it makes the
    // height 0.
    std::erase_if(rows, [](const Row& r) { return r.indices.empty(); });
    return rows;
}

QSizeF FlowLayout::fit(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing) {
    const double w = width && std::isfinite(*width) ? *width : unboundedWidth;
    const std::vector<Row> rows = arrange(w, sizes, spacing);
    double height = 0;
    for (const Row& r : rows) height += r.height;
    if (!rows.empty()) height += spacing * double(rows.size() - 1);
    return {w, height};
}

FlowLayout::FlowLayout(QWidget* parent, double spacing) : QLayout(parent), spacing_(spacing) {}

FlowLayout::~FlowLayout() {
    // The layout owns its items, though deleting a widget's item leaves the widget itself alone.
    for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)] : nullptr;
}

// Ownership passes to the caller. Null past the end is what stops the usual loop that takes index
// 0 until nothing is left.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    return item;
}

std::vector<QSizeF> FlowLayout::sizes() const {
    std::vector<QSizeF> list;
    // An empty item, such as one for a hidden widget, keeps a zero-size entry so that the indices
    // still match items_.
    for (QLayoutItem* item : items_) list.push_back(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    return list;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const double inner = width - m.left() - m.right();
    return int(std::ceil(fit(inner, sizes(), spacing_).height())) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    // Without an offered width the hint is 1000 plus the margins, however few items there are.
    const QSizeF s = fit(std::nullopt, sizes(), spacing_);
    return {int(s.width()) + m.left() + m.right(), int(std::ceil(s.height())) + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item; the height follows the width (heightForWidth).
    const QMargins m = contentsMargins();
    double w = 0;
    for (const QSizeF& s : sizes()) w = std::max(w, s.width());
    return {int(std::ceil(w)) + m.left() + m.right(), m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<QSizeF> list = sizes();
    double y = inner.y();
    for (const Row& row : arrange(inner.width(), list, spacing_)) {
        double x = inner.x();
        for (int i : row.indices) {
            const QSizeF s = list[size_t(i)];
            // Rounded only here, while x and y go on unrounded, so rounding errors don't build up
            // along a row.
            items_[size_t(i)]->setGeometry(QRect(int(std::round(x)), int(std::round(y)), int(std::round(s.width())),
                                                 int(std::round(s.height()))));
            x += s.width() + spacing_;
        }
        y += row.height + spacing_;
    }
}

}  // namespace kb
