#pragma once
// An odometer of k counters running from low to high: the ray searches
// enumerate sequences of scatterers with it. Counter 1 turns fastest.

#include "ArrayInt.h"

class Combination {
public:
    // k counters, all at low.
    Combination(int low, int high, int k);

    // Advances the odometer: the first counter below high is incremented and
    // every counter before it reset to low. Returns true, changing nothing,
    // when every counter is at high.
    bool Next();
    // Counter i, 1-based; outside 1..k is an error.
    int operator[](int i) const;
    // True when two adjacent counters are equal.
    bool HasEqualNeighbours() const;

private:
    ArrayInt counters_;
    int k_;
    int low_;
    int high_;
};
