#pragma once
// The sparse LU kit behind SparseMatrix: one square complex matrix held
// element by element, ordered and factored by Eigen's supernodal SparseLU
// (COLAMD column ordering, threshold partial pivoting, double precision) and
// solved with the factors. Rows and columns are 1-based; position (0, 0) is
// the discard element, which takes writes that belong nowhere.
//
// Text files of the kit (our own formats):
//   matrix file (WriteMatrix): with the header, a line with the label and a
//   line "<size> complex"; then one line per element in row-major order,
//   "<row> <column> <real> <imaginary>" (or "<row> <column>" without the
//   data), tab-separated, values in %.9e; with the header the list ends with
//   the line "0 0 0.000000000e+00 0.000000000e+00".
//   statistics report (AppendStatistics): a block of lines "<label>",
//   "Size = <n>, complex", "Elements = <e>", "Fill-ins = <f>",
//   "Elements after factoring = <e + f>", "Ordering = COLAMD, relative
//   pivot threshold = <t>, diagonal pivoting = <yes|no>", "Smallest pivot =
//   <p>", "Largest pivot = <p>", "Status = <s>", then an empty line.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Complex.h"

namespace orvo {

class SparseKit {
public:
    // What the kit's operations report; SparseMatrix reacts to each.
    enum Status : int {
        kOkay = 0,
        // A pivot below the absolute threshold was used (a warning).
        kSmallPivot = 1,
        // Kept for the callers' status tables; the kit does not pivot on the
        // diagonal alone, so it never reports it.
        kZeroDiagonal = 2,
        kSingular = 3,
        kNoMemory = 4,
        // The kit was used out of order (a solve without factors, arrays
        // shorter than the matrix).
        kMisuse = 5
    };

    // An empty matrix of at least size rows and columns; an element beyond
    // the size makes the matrix that much larger.
    explicit SparseKit(int size);
    ~SparseKit();

    SparseKit(const SparseKit&) = delete;
    SparseKit& operator=(const SparseKit&) = delete;

    // The element (row, column), created as zero when absent; (0, 0) is the
    // discard element. The element stays at this address until the kit is
    // destroyed. Null for a negative index or when memory runs out.
    Complex* GetElement(int row, int column);

    // Orders and factors the matrix as it stands. relativeThreshold is the
    // fraction of the column's largest modulus that a diagonal pivot must
    // reach to be kept (0 chooses 1e-3); a pivot below absoluteThreshold
    // gives kSmallPivot; without diagonal pivoting the largest modulus of
    // the column is always taken. Returns the status (also kept by Error).
    int OrderAndFactor(double relativeThreshold, double absoluteThreshold, bool diagonalPivoting);

    // solution = A^-1 rightHandSide with the factors, each part in its own
    // array indexed from 1 (index 0 unused) of at least Size() + 1 doubles.
    int Solve(const std::vector<double>& rightHandSideReal,
              const std::vector<double>& rightHandSideImaginary, std::vector<double>& solutionReal,
              std::vector<double>& solutionImaginary);
    // result = A x with the elements as stored (not the factors), in the
    // layout of Solve.
    int Multiply(const std::vector<double>& xReal, const std::vector<double>& xImaginary,
                 std::vector<double>& resultReal, std::vector<double>& resultImaginary) const;

    int Size() const { return size_; }
    // The number of elements created, the discard element not counted.
    std::int64_t ElementCount() const;
    // The entries that the last factorisation added: the non-zero entries of
    // L (its unit diagonal not counted) and U less the matrix's non-zero
    // elements, at least 0.
    std::int64_t FillInCount() const { return fillIns_; }
    // Where the last factorisation found the matrix singular, 1-based, in the
    // matrix's own numbering: the row and column of the diagonal position
    // whose pivot vanished; both 0 when it did not.
    void WhereSingular(int& row, int& column) const;
    // The status of the last factorisation.
    int Error() const { return status_; }

    // Writes the matrix file; reordered lists the positions in pivot order
    // when factors exist; data adds the values; header adds the label, size
    // and end lines. True on success.
    bool WriteMatrix(const char* fileName, const char* label, bool reordered, bool data,
                     bool header) const;
    // Appends the statistics report of the last factorisation to fileName.
    // True on success.
    bool AppendStatistics(const char* fileName, const char* label) const;

private:
    struct Factorisation;

    // Builds Eigen's factors; the status.
    int Factorise(double relativeThreshold, double absoluteThreshold, bool diagonalPivoting);
    // Sets the singular position from Eigen's message and column ordering.
    void LocateSingularity();
    // Counts the fill-ins and the extreme pivots of the factors.
    void MeasureFactors();
    // The position (row, column) of the factors in the matrix's numbering, or
    // the reverse with reordered.
    std::pair<int, int> Reordered(int row, int column) const;

    int size_;
    // Row-major, node-based so that element addresses stay put.
    std::map<std::pair<int, int>, Complex> elements_;
    Complex discard_;
    std::unique_ptr<Factorisation> factors_;
    int status_ = kOkay;
    std::int64_t fillIns_ = 0;
    int singularRow_ = 0;
    int singularColumn_ = 0;
    double smallestPivot_ = 0.0;
    double largestPivot_ = 0.0;
    double relativeThreshold_ = 0.0;
    bool diagonalPivoting_ = true;
};

}  // namespace orvo
