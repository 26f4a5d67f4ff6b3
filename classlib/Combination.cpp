#include "Combination.h"

#include "ReportError.h"

Combination::Combination(int low, int high, int k)
    : counters_(static_cast<std::size_t>(k > 0 ? k : 0)),
      k_(k > 0 ? k : 0),
      low_(low),
      high_(high) {
    for (int i = 1; i <= k_; ++i) counters_[static_cast<std::size_t>(i)] = low_;
}

bool Combination::Next() {
    for (int i = 1; i <= k_; ++i) {
        std::int32_t& counter = counters_[static_cast<std::size_t>(i)];
        if (counter < high_) {
            ++counter;
            for (int before = 1; before < i; ++before) {
                counters_[static_cast<std::size_t>(before)] = low_;
            }
            return false;
        }
    }
    return true;
}

int Combination::operator[](int i) const {
    if (i < 1 || i > k_) {
        ReportError("Combination", "Accessing invalid array location %i", i);
        return low_;
    }
    return counters_[static_cast<std::size_t>(i)];
}

bool Combination::HasEqualNeighbours() const {
    for (int i = 1; i < k_; ++i) {
        if (counters_[static_cast<std::size_t>(i)] == counters_[static_cast<std::size_t>(i) + 1]) {
            return true;
        }
    }
    return false;
}
