#include "SparseKit.h"

// Eigen's SSE kernels for complex<double> load a 4-byte aligned pair of floats
// as one 8-byte double, which the undefined-behaviour sanitizer rightly
// refuses; the kit uses Eigen in this file only, so its scalar kernels are
// chosen here.
#define EIGEN_DONT_VECTORIZE

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "SparseLUExpansion.h"

namespace orvo {

namespace {

using Scalar = std::complex<double>;
using EigenMatrix = Eigen::SparseMatrix<Scalar, Eigen::ColMajor, int>;

// Eigen's SparseLU, whose factors start from the matrix's size and grow as
// they fill (Eigen's default starts from 20 times it, then halves where that
// does not fit, so that more room could leave less for the rest).
class EigenLU : public Eigen::SparseLU<EigenMatrix, Eigen::COLAMDOrdering<int>> {
public:
    EigenLU() { m_perfv.fillfactor = 1; }
};

// The relative threshold of a kit caller that passes 0.
constexpr double kDefaultRelativeThreshold = 1e-3;

// Eigen ends the message of a structurally or numerically zero pivot with
// the 1-based column of the reordered matrix; 0 when there is none.
int TrailingNumber(const std::string& message) {
    const std::size_t digits = message.find_last_not_of("0123456789");
    const std::size_t start = digits == std::string::npos ? 0 : digits + 1;
    if (start >= message.size()) return 0;
    return std::atoi(message.c_str() + start);
}

bool NonZero(const Scalar& value) { return value.real() != 0.0 || value.imag() != 0.0; }

// The 1-based index of the first row or column without a non-zero value, 0
// when every one has one. Eigen's factorisation does not end on such a
// matrix, so it is found here.
int FirstEmptyLine(const EigenMatrix& matrix, bool rows) {
    std::vector<bool> filled(static_cast<std::size_t>(matrix.cols()), false);
    for (int column = 0; column < matrix.outerSize(); ++column) {
        for (EigenMatrix::InnerIterator entry(matrix, column); entry; ++entry) {
            if (NonZero(entry.value()))
                filled[static_cast<std::size_t>(rows ? entry.row() : column)] = true;
        }
    }
    for (std::size_t line = 0; line < filled.size(); ++line) {
        if (!filled[line]) return static_cast<int>(line) + 1;
    }
    return 0;
}

}  // namespace

struct SparseKit::Factorisation {
    EigenMatrix matrix;
    EigenLU lu;
    bool valid = false;
};

SparseKit::SparseKit(int size) : size_(std::max(size, 0)) {}

SparseKit::~SparseKit() = default;

Complex* SparseKit::GetElement(int row, int column) {
    if (row < 0 || column < 0) return nullptr;
    if (row == 0 && column == 0) return &discard_;
    try {
        Complex& element = elements_[{row, column}];
        size_ = std::max(size_, std::max(row, column));
        return &element;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::int64_t SparseKit::ElementCount() const { return static_cast<std::int64_t>(elements_.size()); }

int SparseKit::OrderAndFactor(double relativeThreshold, double absoluteThreshold,
                              bool diagonalPivoting) {
    fillIns_ = 0;
    singularRow_ = 0;
    singularColumn_ = 0;
    smallestPivot_ = 0.0;
    largestPivot_ = 0.0;
    relativeThreshold_ = relativeThreshold > 0.0 ? relativeThreshold : kDefaultRelativeThreshold;
    diagonalPivoting_ = diagonalPivoting;
    try {
        status_ = Factorise(relativeThreshold_, absoluteThreshold, diagonalPivoting);
    } catch (const std::bad_alloc&) {
        factors_.reset();
        status_ = kNoMemory;
    }
    return status_;
}

int SparseKit::Factorise(double relativeThreshold, double absoluteThreshold,
                         bool diagonalPivoting) {
    factors_ = std::make_unique<Factorisation>();
    std::vector<Eigen::Triplet<Scalar, int>> triplets;
    triplets.reserve(elements_.size());
    for (const auto& [position, value] : elements_) {
        triplets.emplace_back(position.first - 1, position.second - 1, Scalar(value.re, value.im));
    }
    EigenMatrix& matrix = factors_->matrix;
    matrix.resize(size_, size_);
    matrix.setFromTriplets(triplets.begin(), triplets.end());
    matrix.makeCompressed();
    if (size_ == 0) {
        factors_->valid = true;
        return kOkay;
    }
    const int emptyColumn = FirstEmptyLine(matrix, false);
    const int emptyRow = FirstEmptyLine(matrix, true);
    if (emptyColumn != 0 || emptyRow != 0) {
        singularRow_ = emptyRow != 0 ? emptyRow : emptyColumn;
        singularColumn_ = emptyColumn != 0 ? emptyColumn : emptyRow;
        return kSingular;
    }
    EigenLU& lu = factors_->lu;
    // Without diagonal pivoting the diagonal must be the column's largest
    // modulus to be kept, which is plain partial pivoting.
    lu.setPivotThreshold(diagonalPivoting ? relativeThreshold : 1.0);
    lu.analyzePattern(matrix);
    lu.factorize(matrix);
    // Where it cannot set up its working memory, Eigen returns with its
    // message set and info() as it was.
    if (lu.info() != Eigen::Success || !lu.lastErrorMessage().empty()) {
        const std::string& message = lu.lastErrorMessage();
        if (message.find("SINGULAR") == std::string::npos) return kNoMemory;
        LocateSingularity();
        return kSingular;
    }
    factors_->valid = true;
    MeasureFactors();
    return absoluteThreshold > 0.0 && smallestPivot_ < absoluteThreshold ? kSmallPivot : kOkay;
}

void SparseKit::LocateSingularity() {
    const int reorderedColumn = TrailingNumber(factors_->lu.lastErrorMessage());
    const auto& order = factors_->lu.colsPermutation().indices();
    for (int column = 0; column < order.size(); ++column) {
        if (order(column) == reorderedColumn - 1) {
            singularRow_ = column + 1;
            singularColumn_ = column + 1;
            return;
        }
    }
}

// The diagonal blocks of U live in L's supernodes: every entry of L's store
// is either below the diagonal (L) or on or above it (U).
void SparseKit::MeasureFactors() {
    const EigenLU& lu = factors_->lu;
    const auto& lowerStore = lu.matrixL().m_mapL;
    const auto& upperStore = lu.matrixU().m_mapU;
    std::int64_t factorEntries = 0;
    smallestPivot_ = std::numeric_limits<double>::infinity();
    largestPivot_ = 0.0;
    for (int column = 0; column < size_; ++column) {
        for (EigenLU::SCMatrix::InnerIterator it(lowerStore, column); it; ++it) {
            if (NonZero(it.value())) ++factorEntries;
            if (it.row() != column) continue;
            const double pivot = std::abs(it.value());
            smallestPivot_ = std::min(smallestPivot_, pivot);
            largestPivot_ = std::max(largestPivot_, pivot);
        }
        for (std::decay_t<decltype(upperStore)>::InnerIterator it(upperStore, column); it; ++it) {
            if (NonZero(it.value())) ++factorEntries;
        }
    }
    std::int64_t nonZeroElements = 0;
    for (const auto& element : elements_) {
        if (NonZero(Scalar(element.second.re, element.second.im))) ++nonZeroElements;
    }
    fillIns_ = std::max<std::int64_t>(factorEntries - nonZeroElements, 0);
}

int SparseKit::Solve(const std::vector<double>& rightHandSideReal,
                     const std::vector<double>& rightHandSideImaginary,
                     std::vector<double>& solutionReal, std::vector<double>& solutionImaginary) {
    const std::size_t needed = static_cast<std::size_t>(size_) + 1;
    if (!factors_ || !factors_->valid || rightHandSideReal.size() < needed ||
        rightHandSideImaginary.size() < needed || solutionReal.size() < needed ||
        solutionImaginary.size() < needed) {
        return kMisuse;
    }
    if (size_ == 0) return kOkay;
    Eigen::Matrix<Scalar, Eigen::Dynamic, 1> b(size_);
    for (int i = 1; i <= size_; ++i)
        b(i - 1) = Scalar(rightHandSideReal[i], rightHandSideImaginary[i]);
    const Eigen::Matrix<Scalar, Eigen::Dynamic, 1> x = factors_->lu.solve(b);
    for (int i = 1; i <= size_; ++i) {
        solutionReal[i] = x(i - 1).real();
        solutionImaginary[i] = x(i - 1).imag();
    }
    return kOkay;
}

int SparseKit::Multiply(const std::vector<double>& xReal, const std::vector<double>& xImaginary,
                        std::vector<double>& resultReal,
                        std::vector<double>& resultImaginary) const {
    const std::size_t needed = static_cast<std::size_t>(size_) + 1;
    if (xReal.size() < needed || xImaginary.size() < needed || resultReal.size() < needed ||
        resultImaginary.size() < needed) {
        return kMisuse;
    }
    std::fill(resultReal.begin() + 1, resultReal.begin() + static_cast<std::ptrdiff_t>(needed),
              0.0);
    std::fill(resultImaginary.begin() + 1,
              resultImaginary.begin() + static_cast<std::ptrdiff_t>(needed), 0.0);
    for (const auto& [position, value] : elements_) {
        const auto [row, column] = position;
        // (a + jb)(c + jd) = (ac - bd) + j(ad + bc)
        resultReal[row] += value.re * xReal[column] - value.im * xImaginary[column];
        resultImaginary[row] += value.re * xImaginary[column] + value.im * xReal[column];
    }
    return kOkay;
}

void SparseKit::WhereSingular(int& row, int& column) const {
    row = singularRow_;
    column = singularColumn_;
}

std::pair<int, int> SparseKit::Reordered(int row, int column) const {
    if (!factors_ || !factors_->valid || size_ == 0) return {row, column};
    const auto& rowOrder = factors_->lu.rowsPermutation().indices();
    const auto& columnOrder = factors_->lu.colsPermutation().indices();
    return {rowOrder(row - 1) + 1, columnOrder(column - 1) + 1};
}

bool SparseKit::WriteMatrix(const char* fileName, const char* label, bool reordered, bool data,
                            bool header) const {
    std::FILE* file = std::fopen(fileName, "w");
    if (file == nullptr) return false;
    if (header) std::fprintf(file, "%s\n%d\tcomplex\n", label, size_);
    for (const auto& [position, value] : elements_) {
        const auto [row, column] =
            reordered ? Reordered(position.first, position.second) : position;
        if (data) {
            std::fprintf(file, "%d\t%d\t%.9e\t%.9e\n", row, column, value.re, value.im);
        } else {
            std::fprintf(file, "%d\t%d\n", row, column);
        }
    }
    if (header) std::fprintf(file, "0\t0\t%.9e\t%.9e\n", 0.0, 0.0);
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

bool SparseKit::AppendStatistics(const char* fileName, const char* label) const {
    std::FILE* file = std::fopen(fileName, "a");
    if (file == nullptr) return false;
    const long long elements = static_cast<long long>(ElementCount());
    std::fprintf(file, "%s\n", label);
    std::fprintf(file, "Size = %d, complex\n", size_);
    std::fprintf(file, "Elements = %lld\n", elements);
    std::fprintf(file, "Fill-ins = %lld\n", static_cast<long long>(fillIns_));
    std::fprintf(file, "Elements after factoring = %lld\n",
                 elements + static_cast<long long>(fillIns_));
    std::fprintf(file, "Ordering = COLAMD, relative pivot threshold = %g, diagonal pivoting = %s\n",
                 relativeThreshold_, diagonalPivoting_ ? "yes" : "no");
    std::fprintf(file, "Smallest pivot = %e\n", smallestPivot_);
    std::fprintf(file, "Largest pivot = %e\n", largestPivot_);
    std::fprintf(file, "Status = %d\n\n", status_);
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

}  // namespace orvo
