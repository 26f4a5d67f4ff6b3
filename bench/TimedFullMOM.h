#pragma once
// The dense technique with its matrix fill open to the benchmarks.

#include "FullMOM.h"

class TimedFullMOM : public orvo::FullMOM {
public:
    using FullMOM::FullMOM;

    // Unit currents, a cleared matrix, the fill on FillThreads() threads.
    void Fill() {
        ResetSegmentCurrents();
        LinearSystem().Clear();
        FillMatrix();
    }
};
