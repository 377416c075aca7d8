#include "main/widgets/LinearProgram.h"

#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>

#include <cmath>

namespace kb {

size_t LinearProgram::variable(double low, double high, double cost) {
    low_.push_back(low);
    high_.push_back(high);
    cost_.push_back(cost);
    return low_.size() - 1;
}

void LinearProgram::row(const std::vector<std::pair<size_t, double>>& terms, double low, double high) {
    rows_.push_back({terms, low, high});
}

std::optional<std::vector<double>> LinearProgram::solve() const {
    const int columns = int(cost_.size());
    if (columns == 0) return std::vector<double>{};
    for (size_t i = 0; i < low_.size(); ++i)
        if (low_[i] > high_[i]) return std::nullopt;
    const auto bound = [](double v) { return std::isinf(v) ? (v > 0 ? COIN_DBL_MAX : -COIN_DBL_MAX) : v; };
    CoinPackedMatrix matrix(false, 0, 0);
    matrix.setDimensions(0, columns);
    std::vector<double> rowLow, rowHigh;
    for (const Row& r : rows_) {
        CoinPackedVector v;
        for (const auto& [column, coefficient] : r.terms) v.insert(int(column), coefficient);
        matrix.appendRow(v);
        rowLow.push_back(bound(r.low));
        rowHigh.push_back(bound(r.high));
    }
    std::vector<double> columnLow, columnHigh;
    for (size_t i = 0; i < low_.size(); ++i) {
        columnLow.push_back(bound(low_[i]));
        columnHigh.push_back(bound(high_[i]));
    }
    ClpSimplex model;
    model.setLogLevel(0);
    model.loadProblem(matrix, columnLow.data(), columnHigh.data(), cost_.data(), rowLow.data(), rowHigh.data());
    model.setOptimizationDirection(1);
    model.dual();
    if (!model.isProvenOptimal()) return std::nullopt;
    const double* solution = model.primalColumnSolution();
    return std::vector<double>(solution, solution + columns);
}

}  // namespace kb
