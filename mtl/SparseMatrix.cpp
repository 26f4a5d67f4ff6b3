/*
 * Puts a one-element cache in front of a sparse kit and passes multiplying, factoring and solving
 * on to that kit. Element moves the cache, so the newest value may not be in the kit yet; Factor,
 * MultiplyInto, Write and CopySelected therefore call Flush first. Factor works once until Clear
 * installs a new kit, and Solve relies on the flag it sets. Multiplying and solving share the same
 * work arrays, so two such calls on one object must not overlap. kit_ is null after a failed
 * allocation, which the public methods test before they use it.
 */
#include "SparseMatrix.h"

#include <cstdio>
#include <new>

#include "BaseLinearSystem.h"
#include "Console.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

namespace {

// The two names of the kit's status header lines.
constexpr const char* kKitContext = "Class Sparse";
constexpr const char* kKitName = "Sparse";
constexpr const char* kStatisticsFile = "spstat.dat";

// elements / n^2 x 100, from the 64-bit count in floating point.
double PercentOfSquare(std::int64_t elements, int n) {
    // The product is formed in double because n * n as an int overflows from n = 46341 on. With 3
    // elements and n = 2 the result is 3 / 4 x 100 = 75; n = 0 gives 0 rather than a division by
    // zero.
    const double square = static_cast<double>(n) * static_cast<double>(n);
    return square > 0.0 ? (static_cast<double>(elements) / square * 100.0) : 0.0;
}

}  // namespace

SparseMatrix::SparseMatrix(int dimension, std::int64_t nonZeros, int, int diagonalPivoting,
                           const String& name, int tag)
    : Matrix(dimension, nonZeros, tag), diagonalPivoting_(diagonalPivoting), name_(name) {
    // One entry more than the dimension, since index 0 stays unused: dimension 4 gives 5 entries.
    // A negative dimension counts as 0, so it cannot become a huge size_t.
    const std::size_t workSize = static_cast<std::size_t>(dimension > 0 ? dimension : 0) + 1;
    rightHandSideReal_.assign(workSize, 0.0);
    rightHandSideImaginary_.assign(workSize, 0.0);
    solutionReal_.assign(workSize, 0.0);
    solutionImaginary_.assign(workSize, 0.0);
    CreateKit();
}

SparseMatrix::~SparseMatrix() { ConsolePrint("In sparse matrix destructor\n"); }

// The kit matrix is as large as the storage from the start, so that a last
// row or column without elements makes the matrix singular rather than
// smaller.
void SparseMatrix::CreateKit() {
    // The new kit is built before reset deletes the old one, so during Clear both exist for a
    // moment. With nothrow, a failed allocation of the object leaves kit_ null instead of keeping
    // the old matrix.
    kit_.reset(new (std::nothrow) SparseKit(dimension_));
    if (!kit_) ReportError("SparseMatrix", "Constructor : insufficient memory available.");
}

ArrayInt* SparseMatrix::PivotVector() {
    ReportError("SparseMatrix", "Request for pivot vector ???");
    return nullptr;
}

// The reference returned is to cachedValue_, not to the kit's storage, so it stands for (i, j)
// only until another position is asked for. Going from (1, 1) to (1, 2) stores the cached value at
// (1, 1), loads (1, 2) and returns the same variable again. After a Flush, call Element again
// before writing: a write through an older reference leaves flushed_ true, and the next Flush
// would skip it.
Complex& SparseMatrix::Element(int i, int j) {
    if (i < 1 || i > dimension_ || j < 1 || j > dimension_ || !kit_) {
        ReportError("SparseMatrix", "Invalid element (%i, %i) of a %i by %i matrix", i, j,
                    dimension_, dimension_);
        static Complex scratch;
        // The scratch element is shared by all invalid accesses, so it is zeroed to keep an
        // earlier write from being read back.
        scratch = Complex();
        return scratch;
    }
    // A caller may write through the reference unnoticed, so every access counts as a pending
    // change, even a plain read.
    flushed_ = false;
    if (i == cachedRow_ && j == cachedColumn_) return cachedValue_;
    // Both pointers are fetched before anything changes, so if either is null the cache keeps its
    // position and value. On the first access after construction or Clear the previous position is
    // (0, 0), with a zero value.
    Complex* previous = kit_->GetElement(cachedRow_, cachedColumn_);
    Complex* next = kit_->GetElement(i, j);
    if (previous == nullptr || next == nullptr) {
        ReportError("SparseMatrix", "%s: insufficient memory available.", kKitContext);
        return cachedValue_;
    }
    *previous = cachedValue_;
    cachedValue_ = *next;
    cachedRow_ = i;
    cachedColumn_ = j;
    return cachedValue_;
}

// The cache keeps its position and value after the write. When the kit gives no element, flushed_
// stays false, so the next Flush tries again.
void SparseMatrix::Flush() {
    if (flushed_ || !kit_) return;
    Complex* element = kit_->GetElement(cachedRow_, cachedColumn_);
    if (element == nullptr) {
        ReportError("SparseMatrix", "%s: insufficient memory available.", kKitContext);
        return;
    }
    *element = cachedValue_;
    flushed_ = true;
}

void SparseMatrix::LoadWork(const ArrayComplex& x) {
    for (int i = 1; i <= dimension_; ++i) {
        const Complex& value = x[static_cast<std::size_t>(i)];
        rightHandSideReal_[static_cast<std::size_t>(i)] = value.re;
        rightHandSideImaginary_[static_cast<std::size_t>(i)] = value.im;
    }
}

ArrayComplex SparseMatrix::Multiply(const ArrayComplex& x) {
    ArrayComplex result(static_cast<std::size_t>(dimension_ > 0 ? dimension_ : 0));
    MultiplyInto(x, result);
    return result;
}

void SparseMatrix::MultiplyInto(const ArrayComplex& x, ArrayComplex& result) {
    const std::size_t n = static_cast<std::size_t>(dimension_ > 0 ? dimension_ : 0);
    // Only vectors that are too short are refused; in longer ones the entries beyond n are neither
    // read nor written.
    if (x.Size() < n || result.Size() < n) {
        ReportError("SparseMatrix",
                    "Multiply: vectors of %zu and %zu elements for a %i by %i matrix", x.Size(),
                    result.Size(), dimension_, dimension_);
        return;
    }
    if (!kit_) return;
    Flush();
    // x is copied completely before result is written, so both may be the same array.
    LoadWork(x);
    kit_->Multiply(rightHandSideReal_, rightHandSideImaginary_, solutionReal_, solutionImaginary_);
    for (std::size_t i = 1; i <= n; ++i)
        result[i] = Complex(solutionReal_[i], solutionImaginary_[i]);
}

int SparseMatrix::Factor() {
    if (factored_ || !kit_) return 0;
    // Set before the work because WriteStatistics below refuses to run without it. It stays set
    // when factoring fails.
    factored_ = true;
    ConsolePrint("SparseMatrix : About to factor \n");
    Flush();
    // Counted before the kit factors, so that fill-ins are left out; PrintStorage adds them
    // separately.
    elementsAtFactoring_ = kit_->ElementCount();
    const int status =
        kit_->OrderAndFactor(relativeThreshold_, absoluteThreshold_, diagonalPivoting_ != 0);
    const String fatalMessage = status != SparseKit::kOkay ? ReportStatus(status) : String();
    WriteStatistics();
    ConsolePrint("SparseMatrix : Done factor \n");
    // A small pivot has only been warned about and counts as success. The fatal report waits until
    // here so that the statistics are written for a failed factorisation too.
    if (status <= SparseKit::kSmallPivot) return 0;
    // A matrix that cannot be factored ends the run; the run must not go on
    // with factors that do not solve it.
    ReportError("SparseMatrix", "%s", fatalMessage.Text());
    int row = 0;
    int column = 0;
    kit_->WhereSingular(row, column);
    // Without a column from the kit, 1 is returned, because 0 would tell the caller that factoring
    // succeeded.
    return column > 0 ? column : 1;
}

// Prints a heading to stderr and then a detail line; only the zero-diagonal and singular cases use
// the position and go through ConsolePrint. The detail is also returned, for Factor to pass to
// ReportError.
String SparseMatrix::ReportStatus(int status) {
    std::fprintf(stderr, "%s: %s `%s'.\n", kKitContext,
                 status == SparseKit::kSmallPivot ? "warning in" : "fatal error detected in file",
                 kKitName);
    int row = 0;
    int column = 0;
    kit_->WhereSingular(row, column);
    String message;
    switch (status) {
        case SparseKit::kSmallPivot:
            std::fprintf(stderr,
                         "    A pivot was chosen that is smaller than the absolute threshold.\n");
            break;
        case SparseKit::kZeroDiagonal:
            message.Append("Zero diagonal detected at row %d, column %d.", row, column);
            ConsolePrint("    %s\n", message.Text());
            break;
        case SparseKit::kSingular:
            message.Append("Singular matrix (detected at row %d, column %d).", row, column);
            ConsolePrint("    %s\n", message.Text());
            break;
        case SparseKit::kNoMemory:
            message = "Insufficient memory available.";
            std::fprintf(stderr, "    %s\n", message.Text());
            break;
        // Any status without its own case lands here, kOkay included, so the caller must filter
        // out kOkay first.
        default:
            message = "Matrix routines being used improperly.";
            std::fprintf(stderr, "    %s\n", message.Text());
            break;
    }
    std::fflush(stderr);
    return message;
}

void SparseMatrix::WriteStatistics() {
    if (!factored_ || !kit_) {
        ConsolePrint("Statistics only available after matrix is factored. \n");
        return;
    }
    kit_->AppendStatistics(kStatisticsFile, "statistics");
}

// A value still waiting in the cache is dropped, not written. Position (0, 0) matches no valid
// index, so the next valid Element call has to load from the new kit. The thresholds and the
// pivoting choice carry over.
void SparseMatrix::Clear() {
    cachedRow_ = 0;
    cachedColumn_ = 0;
    cachedValue_ = Complex();
    flushed_ = true;
    elementsAtFactoring_ = 0;
    factored_ = false;
    CreateKit();
}

ArrayComplex SparseMatrix::Solve(const ArrayComplex& rightHandSide) {
    const std::size_t n = static_cast<std::size_t>(dimension_ > 0 ? dimension_ : 0);
    ArrayComplex solution(n);
    if (!factored_ || !kit_) {
        ReportError("SparseMatrix", "Have not factored the sparse LU matrix");
        return solution;
    }
    if (rightHandSide.Size() < n) {
        ReportError("SparseMatrix", "Right-hand side of %zu elements for a matrix of dimension %i",
                    rightHandSide.Size(), dimension_);
        return solution;
    }
    LoadWork(rightHandSide);
    // A failed factorisation also leaves factored_ set and so passes the check above; the kit's
    // status is what catches it here.
    if (kit_->Solve(rightHandSideReal_, rightHandSideImaginary_, solutionReal_,
                    solutionImaginary_) != SparseKit::kOkay) {
        ReportError("SparseMatrix", "The factorisation of %s failed: it cannot be solved",
                    name_.Text());
        return solution;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        solution[i] = Complex(solutionReal_[i], solutionImaginary_[i]);
    }
    return solution;
}

void SparseMatrix::CopySelected(const LookupTable& mask, BaseLinearSystem& source,
                                int clearSource) {
    if (!kit_) return;
    // Without this, the pending value would be written later, over an element copied below.
    Flush();
    for (int i = 1; i <= dimension_; ++i) {
        for (int j = 1; j <= dimension_; ++j) {
            if (!mask.Get(i, j)) continue;
            Complex* element = kit_->GetElement(i, j);
            if (element == nullptr) {
                ReportError("SparseMatrix", "%s: insufficient memory available.", kKitContext);
                return;
            }
            // The same reference serves the copy and the zeroing, so the copy has to come first.
            Complex& sourceElement = source.Element(i, j);
            *element = sourceElement;
            if (clearSource != 0) sourceElement = Complex();
        }
    }
    // The cache may hold an element that was just copied over: reload it.
    Complex* cached = kit_->GetElement(cachedRow_, cachedColumn_);
    // With an old value here, the next Element call for this position would return it, and the
    // write-back would then undo the copy.
    if (cached != nullptr) cachedValue_ = *cached;
}

void SparseMatrix::Read(const char*) { ConsolePrint("Read not implemented in sparse Matrix"); }

void SparseMatrix::Read(std::FILE*) { ConsolePrint("Read not implemented in sparse Matrix"); }

void SparseMatrix::BinaryRead(std::FILE*) { ConsolePrint("Read not implemented in sparse Matrix"); }

void SparseMatrix::Write(const char* fileName) {
    if (!kit_) return;
    // The latest change may exist only in the cache, and the file would otherwise show the
    // element's older value.
    Flush();
    if (!kit_->WriteMatrix(fileName, "The matrix", false, true, true)) {
        ConsolePrint("Some error occured when writing the matrix to file. \n");
    }
}

void SparseMatrix::Print(std::FILE*) { ConsolePrint("Write not implemented in sparse Matrix"); }

void SparseMatrix::WriteMatlab(std::FILE*) {
    ConsolePrint("Write matlab file not implemented in sparse Matrix");
}

void SparseMatrix::BinaryWrite(std::FILE*) {
    ConsolePrint("BinaryWrite not implemented in sparse Matrix");
}

void SparseMatrix::PrintStorage() {
    const std::int64_t fillIns = FillIns();
    // The count is 0 until Factor has run, and so is this density. For n = 100 with 500 elements
    // and 200 fill-ins the two densities are 5 and 7 percent.
    const double density = PercentOfSquare(elementsAtFactoring_, dimension_);
    const double densityAfterFactoring =
        PercentOfSquare(elementsAtFactoring_ + fillIns, dimension_);
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t-------------------------- Storage -----------------------------\n");
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t\tSparse Matrix Storage \n");
    std::fprintf(out, "\t\tDimension                   = %i x %i \n", dimension_, dimension_);
    std::fprintf(out, "\t\tNumber of non-zero elements = %lld \n",
                 static_cast<long long>(elementsAtFactoring_));
    std::fprintf(out, "\t\tNumber of Fill-ins          = %lld \n", static_cast<long long>(fillIns));
    std::fprintf(out, "\t\tDensity                     = %f %% \n", density);
    std::fprintf(out, "\t\tDensity (after factoring)   = %f %% \n", densityAfterFactoring);
    std::fprintf(out, "\t\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    std::fprintf(out, "\t\n");
}

}  // namespace orvo
