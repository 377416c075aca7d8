#pragma once
// A layout that places its items left to right at their size hints and wraps to a new row when the
// next item would pass the available width; rows are top-aligned and left-packed, as tall as their
// tallest item, with the same spacing between items and between rows. Nothing is shrunk: an item
// wider than the width gets a row of its own. Offered no usable width, the flow lays out at 1000.
#include <QLayout>
#include <QSizeF>
#include <optional>
#include <vector>

namespace kb {

class FlowLayout : public QLayout {
public:
    static constexpr double unboundedWidth = 1000;

    struct Row {
        std::vector<int> indices;
        double width = 0;
        double height = 0;
    };
    // The rows for items of these sizes in `width`; a total exactly equal to the width still fits.
    static std::vector<Row> arrange(double width, const std::vector<QSizeF>& sizes, double spacing);
    // The size the flow claims: the whole width offered (1000 when none or infinite) by the rows'
    // heights and the spacing between them.
    static QSizeF fit(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing);

    explicit FlowLayout(QWidget* parent = nullptr, double spacing = 10);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSizeF> sizes() const;
    double spacing_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace kb
