#pragma once
// Helpers of the sparse-storage and iterative-solver tests: well-conditioned
// random systems, the dense LU solution to compare with, systems built around
// a given matrix, a scratch working directory for the kit's statistics file,
// and counting lines of a print-out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <complex>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "FullMatrix.h"
#include "LinearSystem.h"
#include "MatrixTestSupport.h"

namespace orvo {
namespace test {

// Random parts in [-1, 1] plus shift on the diagonal: for a shift well above
// the spread of the random part (about sqrt(n)) the matrix is well
// conditioned and every iteration of the tests converges.
inline Dense ShiftedRandomMatrix(int n, double shift, std::mt19937& random) {
    Dense a = RandomMatrix(n, random);
    for (int i = 0; i < n; ++i)
        a[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] += shift;
    return a;
}

// A "Default" system (FullMatrix and FullLUSolver) holding a.
inline std::unique_ptr<LinearSystem> DenseSystem(const Dense& a) {
    const int n = static_cast<int>(a.size());
    auto system = std::make_unique<LinearSystem>(n, static_cast<std::int64_t>(n) * n, nullptr,
                                                 nullptr, 0, "FULL", "Default");
    Fill(*system, a);
    return system;
}

// The solution of a x = b by the dense LU of the library.
inline ArrayComplex DenseLUSolution(const Dense& a, const ArrayComplex& b) {
    auto system = DenseSystem(a);
    system->Factor();
    return system->Solve(b, ArrayComplex(b.Size()));
}

// A FullMatrix holding a, for the solvers that take a bare storage.
inline std::unique_ptr<FullMatrix> DenseStorage(const Dense& a) {
    const int n = static_cast<int>(a.size());
    auto matrix = std::make_unique<FullMatrix>(n, static_cast<std::int64_t>(n) * n, 1);
    Fill(*matrix, a);
    return matrix;
}

// The number of times piece occurs in text.
inline int Occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// Makes a fresh temporary directory the working directory for the life of
// the object (the sparse kit appends "spstat.dat" to the working directory).
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory() : previous_(std::filesystem::current_path()) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("orvo-mtl-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchWorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

    std::filesystem::path File(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace test
}  // namespace orvo
