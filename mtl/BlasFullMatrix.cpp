#include "BlasFullMatrix.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <type_traits>

#include "BaseLinearSystem.h"
#include "Console.h"
#include "LapackBlas.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "ThreadBudget.h"
#include "ThreadLimit.h"

namespace orvo {

static_assert(sizeof(Complex) == 2 * sizeof(double),
              "LAPACK's double complex is two adjacent doubles");
static_assert(std::is_same<std::int32_t, FortranInt>::value,
              "pivots are passed to LAPACK in place");

namespace {

// Below this order one thread factors faster than several: starting them and
// the barriers of the blocked factorisation cost more than they share.
constexpr int kSerialFactorOrder = 400;

}  // namespace

BlasFullMatrix::BlasFullMatrix(int dimension, std::int64_t nonZeros, int tag)
    : Matrix(dimension, nonZeros, tag),
      blockDimension_(0),
      block_(MapBlock(dimension)),
      pivots_(0) {
    if (!block_) {
        const double bytes = static_cast<double>(dimension) * dimension * sizeof(Complex);
        ReportError("BlasFullMatrix",
                    "Not enough memory for %i by %i matrix (%.0f bytes): set MachineMem in the "
                    "configuration file to the memory this machine can give",
                    dimension, dimension, bytes);
        return;
    }
    blockDimension_ = std::max(dimension, 0);
    if (blockDimension_ > 0) pivots_.Grow(static_cast<std::size_t>(blockDimension_));
}

Complex& BlasFullMatrix::Element(int i, int j) {
    if (i < 1 || i > blockDimension_ || j < 1 || j > blockDimension_) {
        ReportError("BlasFullMatrix", "Invalid element (%i, %i) of a %i by %i matrix", i, j,
                    blockDimension_, blockDimension_);
        static Complex scratch;
        scratch = Complex();
        return scratch;
    }
    return At(i, j);
}

ArrayComplex BlasFullMatrix::Multiply(const ArrayComplex& x) {
    ArrayComplex y(static_cast<std::size_t>(blockDimension_));
    MultiplyInto(x, y);
    return y;
}

void BlasFullMatrix::MultiplyInto(const ArrayComplex& x, ArrayComplex& result) {
    Gemv(Complex(1.0, 0.0), x, Complex(), result);
}

void BlasFullMatrix::Gemv(const Complex& alpha, const ArrayComplex& x, const Complex& beta,
                          ArrayComplex& y) {
    const std::size_t n = static_cast<std::size_t>(blockDimension_);
    if (x.Size() < n || y.Size() < n) {
        ReportError("BlasFullMatrix",
                    "Multiply: vectors of %zu and %zu elements for a %i by %i "
                    "matrix",
                    x.Size(), y.Size(), blockDimension_, blockDimension_);
        return;
    }
    if (n == 0) return;
    paddedX_.resize(n + 1);
    std::copy(x.Data(), x.Data() + n, paddedX_.begin());
    const FortranInt order = blockDimension_;
    const FortranInt increment = 1;
    zgemv_("N", &order, &order, &alpha, block_.get(), &order, paddedX_.data(), &increment, &beta,
           y.Data(), &increment, 1);
}

int BlasFullMatrix::Factor() {
    if (blockDimension_ == 0) return 0;
    const FortranInt order = blockDimension_;
    FortranInt info = 0;
    const ThreadLimit threads(order < kSerialFactorOrder ? 1
                                                         : UsableThreadsNow(omp_get_max_threads()));
    zgetrf_(&order, &order, block_.get(), &order, pivots_.Data(), &info);
    if (info < 0) {
        ReportError("BlasFullMatrix", "zgetrf refused its argument %i", -info);
        return 0;
    }
    return info;
}

// Anonymous pages, which the system zeroes when they are first touched, so
// nothing here walks the whole block: the fill touches it first, on every
// thread. Huge pages where the system gives them: fewer faults, and fewer TLB
// misses in BLAS.
std::unique_ptr<Complex[], BlasFullMatrix::UnmapBlock> BlasFullMatrix::MapBlock(int n) {
    const std::size_t side = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (side != 0 && side > std::numeric_limits<std::size_t>::max() / sizeof(Complex) / side) {
        return {nullptr, UnmapBlock{0}};
    }
    const std::size_t bytes = std::max<std::size_t>(side * side, 1) * sizeof(Complex);
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return {nullptr, UnmapBlock{0}};
    madvise(pages, bytes, MADV_HUGEPAGE);
    return {static_cast<Complex*>(pages), UnmapBlock{bytes}};
}

void BlasFullMatrix::UnmapBlock::operator()(Complex* block) const { munmap(block, bytes); }

// Column by column on every thread: the fill that follows writes the columns
// on all of them too.
void BlasFullMatrix::Clear() {
    const std::int64_t n = blockDimension_;
    Complex* const block = block_.get();
#pragma omp parallel for schedule(static)
    for (std::int64_t j = 0; j < n; ++j) std::fill(block + j * n, block + (j + 1) * n, Complex());
}

void BlasFullMatrix::Read(const char*) {
    ConsolePrint("BlasFullMatrix : Read (char*) Method Not implemented \n");
}

void BlasFullMatrix::Read(std::FILE*) {
    ConsolePrint("BlasFullMatrix : Read (FILE*) Method Not implemented \n");
}

void BlasFullMatrix::CopySelected(const LookupTable& mask, BaseLinearSystem& source,
                                  int clearSource) {
    for (int i = 1; i <= blockDimension_; ++i) {
        for (int j = 1; j <= blockDimension_; ++j) {
            if (!mask.Get(i, j)) continue;
            Complex& sourceElement = source.Element(i, j);
            At(i, j) = sourceElement;
            if (clearSource != 0) sourceElement = Complex();
        }
    }
}

void BlasFullMatrix::BinaryRead(std::FILE*) {
    ConsolePrint("BlasFullMatrix : BinaryRead(FILE*) Method Not implemented \n");
}

void BlasFullMatrix::Write(const char*) {
    ConsolePrint("BlasFullMatrix : Write(char*) Method Not implemented \n");
}

void BlasFullMatrix::Print(std::FILE* stream) {
    PrintDense(
        stream, blockDimension_, "matrix[%i][%i] = (%e %e) \n",
        [this](int i, int j) { return At(i, j); }, pivots_);
}

void BlasFullMatrix::WriteMatlab(std::FILE* stream) {
    WriteMatlabFile(stream, "Z", blockDimension_, [this](int i, int j) { return At(i, j); });
}

void BlasFullMatrix::BinaryWrite(std::FILE*) {
    ConsolePrint("BlasFullMatrix : BinaryWrite(FILE*) Method Not implemented \n");
}

void BlasFullMatrix::PrintStorage() { PrintDenseStorage("Blas Full Matrix Storage"); }

}  // namespace orvo
