#include "BlasFullMatrix.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "BaseLinearSystem.h"
#include "BlasBuffers.h"
#include "Console.h"
#include "LapackBlas.h"
#include "LookupTable.h"
#include "MatrixOutput.h"
#include "ReportError.h"
#include "ThreadBudget.h"
#include "ThreadLimit.h"
#include "Watch.h"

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

BlasFullMatrix::BlasFullMatrix(int dimension, std::int64_t nonZeros, int tag,
                               FactorPrecision precision)
    : Matrix(dimension, nonZeros, tag),
      blockDimension_(0),
      block_(MapArray<Complex>(static_cast<std::size_t>(std::max(dimension, 0)) *
                               static_cast<std::size_t>(std::max(dimension, 0)))),
      pivots_(0),
      precision_(precision) {
    if (!block_) {
        ReportNoMemory(dimension);
        return;
    }
    blockDimension_ = std::max(dimension, 0);
    if (blockDimension_ > 0) pivots_.Grow(static_cast<std::size_t>(blockDimension_));
}

bool BlasFullMatrix::CheckAllocation(int dimension) {
    const std::size_t n = static_cast<std::size_t>(std::max(dimension, 0));
    if (MapArray<Complex>(n * n)) return true;
    ReportNoMemory(dimension);
    return false;
}

void BlasFullMatrix::ReportNoBufferRoom() {
    ReportError("BlasFullMatrix",
                "Out of memory (the address-space limit leaves no room for the buffer BLAS "
                "needs)");
}

void BlasFullMatrix::ReportNoMemory(int dimension) {
    const double bytes = static_cast<double>(dimension) * dimension * sizeof(Complex);
    ReportError("BlasFullMatrix",
                "Not enough memory for %i by %i matrix (%.0f bytes): set MachineMem in the "
                "configuration file to the memory this machine can give",
                dimension, dimension, bytes);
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

Complex* BlasFullMatrix::ColumnElements(int j) {
    if (j < 1 || j > blockDimension_) {
        ReportError("BlasFullMatrix", "Invalid column %i of a %i by %i matrix", j, blockDimension_,
                    blockDimension_);
        return nullptr;
    }
    return &At(1, j);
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
    const std::int64_t order = blockDimension_;
    const std::int64_t bands = (order + kBandRows - 1) / kBandRows;
    // Each band's call takes a buffer of BLAS's: no more threads than those
    // fit, in a team the pool can run.
    const int threads = TeamThreads(BlasBuffers::CallersThatFit(static_cast<int>(
        std::min<std::int64_t>(ElementPhaseThreads(order * order, omp_get_max_threads()), bands))));
    if (threads == 0) {
        ReportNoBufferRoom();
        return;
    }
#pragma omp parallel num_threads(threads)
    {
        // BLAS runs on one thread inside the phase: it would share a large
        // band among the pool's threads, and a list of nested counts
        // (OMP_NUM_THREADS=4,2) would give each band's call a team of its
        // own, started anew at every call, whose sums change the roundings.
        const ThreadLimit oneThread(1);
#pragma omp for schedule(dynamic)
        for (std::int64_t band = 0; band < bands; ++band) GemvBand(band, alpha, beta, y);
    }
}

void BlasFullMatrix::GemvBand(std::int64_t band, const Complex& alpha, const Complex& beta,
                              ArrayComplex& y) const {
    const std::int64_t first = band * kBandRows;
    const FortranInt rows = static_cast<FortranInt>(
        std::min<std::int64_t>(kBandRows, static_cast<std::int64_t>(blockDimension_) - first));
    const FortranInt columns = blockDimension_;
    const FortranInt increment = 1;
    zgemv_("N", &rows, &columns, &alpha, block_.get() + first, &columns, paddedX_.data(),
           &increment, &beta, y.Data() + first, &increment, 1);
}

int BlasFullMatrix::FactorThreads() const {
    return blockDimension_ < kSerialFactorOrder ? 1 : omp_get_max_threads();
}

int BlasFullMatrix::Factor() {
    if (blockDimension_ == 0) return 0;
    const bool refined =
        precision_ == FactorPrecision::kRefinedSingle && blockDimension_ >= kRefinedOrder;
    if (refined) {
        const ThreadLimit threads(FactorThreads());
        if (single_.Factor(block_.get(), blockDimension_)) {
            factors_ = Factors::kSingle;
            refinementPasses_ = 0;
            return 0;
        }
    }
    return FactorInDouble();
}

int BlasFullMatrix::FactorInDouble() {
    const FortranInt order = blockDimension_;
    FortranInt info = 0;
    {
        const BlasBuffers::Factorisation factorisation(FactorThreads());
        if (!factorisation.Fits()) {
            factors_ = Factors::kNone;
            ReportNoBufferRoom();
            return 0;
        }
        zgetrf_(&order, &order, block_.get(), &order, pivots_.Data(), &info);
    }
    factors_ = Factors::kDouble;
    if (info < 0) {
        ReportError("BlasFullMatrix", "zgetrf refused its argument %i", -info);
        return 0;
    }
    return info;
}

BlasFullMatrix::SolveReport BlasFullMatrix::SolveFactored(const ArrayComplex& b, ArrayComplex& x) {
    SolveReport report;
    const int n = blockDimension_;
    if (factors_ == Factors::kNone || n == 0) return report;
    // The solve's own call takes a buffer of BLAS's.
    if (BlasBuffers::CallersThatFit(1) == 0) {
        ReportNoBufferRoom();
        return report;
    }
    if (factors_ == Factors::kSingle) {
        const bool withinBudget = refinementPasses_ < n / kPassesPerFactorisation;
        if (withinBudget && SolveRefined(b, x)) {
            report.refined = true;
            return report;
        }
        // The block still holds the matrix.
        if (!RefactorInDouble(report)) return report;
    }
    const FortranInt order = n;
    const FortranInt increment = 1;
    const FortranInt oneColumn = 1;
    FortranInt info = 0;
    zcopy_(&order, b.Data(), &increment, x.Data(), &increment);
    // On one thread: BLAS's triangular solves change their roundings with
    // their thread count, and one right-hand side gives the threads little to
    // share.
    const ThreadLimit oneThread(1);
    zgetrs_("N", &order, &oneColumn, block_.get(), &order, pivots_.Data(), x.Data(), &order, &info,
            1);
    if (info != 0) ReportError("BlasFullMatrix", "zgetrs refused its argument %i", -info);
    return report;
}

bool BlasFullMatrix::SolveRefined(const ArrayComplex& b, ArrayComplex& x) {
    const auto residual = [this, &b](const ArrayComplex& iterate, ArrayComplex& r) {
        r = b;
        Gemv(Complex(-1.0, 0.0), iterate, Complex(1.0, 0.0), r);
    };
    const MixedPrecisionLU::Refinement refinement = single_.Solve(b, x, residual);
    refinementPasses_ += refinement.steps + 1;
    return refinement.converged;
}

bool BlasFullMatrix::RefactorInDouble(SolveReport& report) {
    Watch refactoring;
    refactoring.Start();
    const int zeroPivotColumn = FactorInDouble();
    refactoring.Stop();
    report.refactored = true;
    report.refactorSeconds = refactoring.Read();
    if (zeroPivotColumn == 0) return true;
    ReportError("BlasFullMatrix", "The matrix is singular: zero pivot in column %i",
                zeroPivotColumn);
    return false;
}

// Column by column on the threads the size pays for: the fill that follows
// writes the columns on them too.
void BlasFullMatrix::Clear() {
    factors_ = Factors::kNone;
    const std::int64_t n = blockDimension_;
    Complex* const block = block_.get();
#pragma omp parallel for schedule(static) \
    num_threads(ElementPhaseThreads(n* n, omp_get_max_threads()))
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
