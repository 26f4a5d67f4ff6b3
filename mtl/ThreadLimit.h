#pragma once
// Holds the OpenMP thread count at most at a limit while it lives and then
// restores the count it found. BLAS and LAPACK (OpenBLAS's OpenMP build) take
// their thread count from OpenMP, so a limit set here holds for them too.

#include <omp.h>

#include <algorithm>

namespace orvo {

class ThreadLimit {
public:
    explicit ThreadLimit(int limit) : previous_(omp_get_max_threads()) {
        omp_set_num_threads(std::max(1, std::min(limit, previous_)));
    }
    ~ThreadLimit() { omp_set_num_threads(previous_); }

    ThreadLimit(const ThreadLimit&) = delete;
    ThreadLimit& operator=(const ThreadLimit&) = delete;

private:
    int previous_;
};

}  // namespace orvo
