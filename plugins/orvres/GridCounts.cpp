#include "GridCounts.h"

namespace orvres {

namespace {

constexpr double kMostPoints = 1e7;

}  // namespace

void SanitizeGridCounts(int* counts, int countOfCounts) {
    double points = 1.0;
    for (int i = 0; i < countOfCounts; ++i) {
        if (counts[i] < 1) counts[i] = 1;
        points *= counts[i];
    }
    if (points <= kMostPoints) return;
    for (int i = 0; i < countOfCounts; ++i) counts[i] = 1;
}

}  // namespace orvres
