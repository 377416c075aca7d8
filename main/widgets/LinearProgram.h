#pragma once
// A small linear program, solved by COIN-OR's simplex (CLP): minimise the sum of each variable's
// cost times its value, within each variable's bounds and each row's bounds. Main thread or any
// one thread at a time per instance; nothing is shared between instances.
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace kb {

class LinearProgram {
public:
    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    // A new variable and its index.
    size_t variable(double low, double high, double cost);
    // low <= sum(coefficient * variable) <= high.
    void row(const std::vector<std::pair<size_t, double>>& terms, double low, double high);

    // The value of every variable at an optimum; nullopt when there is none (no feasible point).
    std::optional<std::vector<double>> solve() const;

private:
    struct Row {
        std::vector<std::pair<size_t, double>> terms;
        double low, high;
    };
    std::vector<double> low_, high_, cost_;
    std::vector<Row> rows_;
};

}  // namespace kb
