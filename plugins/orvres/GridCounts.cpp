/*
 * Bounds the grid counts of a card in place before record and answer sizes are derived from them.
 */
#include "GridCounts.h"

namespace orvres {

void SanitizeGridCounts(int* counts, int countOfCounts) {
    // The product is kept as a double because several large int counts could overflow an int:
    // 100000 by 100000 is already 1e10.
    double points = 1.0;
    for (int i = 0; i < countOfCounts; ++i) {
        if (counts[i] < 1) counts[i] = 1;
        points *= counts[i];
    }
    if (points <= kMostGridPoints) return;
    for (int i = 0; i < countOfCounts; ++i) counts[i] = 1;
}

}  // namespace orvres
