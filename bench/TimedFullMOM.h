#pragma once
// The dense technique with its matrix fill open to the benchmarks.

#include "BaseLinearSystem.h"
#include "FullMOM.h"

class TimedFullMOM : public orvo::FullMOM {
public:
    using FullMOM::FullMOM;

    // Unit currents, a cleared matrix, the fill on FillThreads() threads.
    void Fill() { FillOn(FillThreads()); }
    // The same on threads threads (1: on the calling thread alone).
    void FillOn(int threads) {
        ResetSegmentCurrents();
        LinearSystem().Clear();
        FillMatrixOn(threads);
    }
};
