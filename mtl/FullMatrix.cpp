/*
 * Holds a dense complex matrix in memory and multiplies, factors, inverts, partly eliminates,
 * copies and prints it. Factor, Inverse and ReduceColumns work in place on the one element table,
 * so a product, a printout or an Element call after them sees their result and not the matrix that
 * was filled in. Factor walks the columns from left to right and lets EliminateColumn replay the
 * earlier steps on each one. It records its row interchanges in pivots_, which a solver needs
 * together with the table; Inverse keeps its own bookkeeping and leaves pivots_ alone.
 */
#include "FullMatrix.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "BaseLinearSystem.h"
#include "Console.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

namespace {

// The reciprocal formed as (re / (re^2 + im^2), -im / (re^2 + im^2)).
Complex Reciprocal(const Complex& d) {
    // d must not be zero; Factor returns on a zero pivot before it gets here. For d = 3 + 4i the
    // squared modulus is 25 and the result 0.12 - 0.16i.
    const double modulusSquared = d.re * d.re + d.im * d.im;
    return Complex(d.re / modulusSquared, -d.im / modulusSquared);
}

// Pivots below this modulus are reported as nearly singular.
constexpr double kSmallPivot = 1e-10;

}  // namespace

// nonZeros goes to the base class only; the table always has dimension x dimension elements.
FullMatrix::FullMatrix(int dimension, std::int64_t nonZeros, int tag)
    : Matrix(dimension, nonZeros, tag),
      elements_(static_cast<std::size_t>(dimension), static_cast<std::size_t>(dimension)),
      pivots_(static_cast<std::size_t>(dimension)) {}

Complex& FullMatrix::Element(int i, int j) {
    return elements_(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
}

ArrayComplex FullMatrix::Multiply(const ArrayComplex& x) { return elements_ * x; }

void FullMatrix::MultiplyInto(const ArrayComplex& x, ArrayComplex& result) {
    result = elements_ * x;
}

int FullMatrix::EliminateColumn(int j, ArrayComplex& work) {
    const int n = dimension_;
    for (int i = 1; i <= n; ++i) work[i] = Element(i, j);
    for (int l = 1; l < j; ++l) {
        // Interchange l has to come right before update l, because the multipliers in column l are
        // stored in the row order of that step. The value moved up is final and becomes the U
        // element (l, j).
        const int m = pivots_[l];
        const Complex s = work[m];
        Element(l, j) = s;
        work[m] = work[l];
        for (int i = l + 1; i <= n; ++i) work[i] = work[i] - Element(i, l) * s;
    }
    int pivotRow = j;
    double largest = Abs(work[j]);
    for (int i = j + 1; i <= n; ++i) {
        const double modulus = Abs(work[i]);
        if (modulus >= largest) {
            pivotRow = i;
            largest = modulus;
        }
    }
    return pivotRow;
}

// Column by column (left-looking): each column is brought up to date with
// all earlier steps before its pivot is chosen; the interchanges are applied
// to the columns on the right only, in the order FullLUSolver replays them.
int FullMatrix::Factor() {
    const int n = dimension_;
    ArrayComplex work(static_cast<std::size_t>(n));
    // For rows (1, 2) and (4, 6), step 1 picks row 2, stores 4 on the diagonal and the multiplier
    // 1/4 below it. Step 2 swaps column 2 to (6, 2), stores 6 above and gets 2 - 0.25 * 6 = 0.5 as
    // the last pivot.
    for (int j = 1; j <= n; ++j) {
        const int pivotRow = EliminateColumn(j, work);
        pivots_[j] = pivotRow;
        const double largest = Abs(work[pivotRow]);
        if (largest == 0.0) return j;
        if (largest < kSmallPivot) ConsolePrint("Pivot[%i] = %e \n", j, largest);
        Element(j, j) = work[pivotRow];
        // The displaced element takes the pivot's old row, so that its multiplier is stored there.
        work[pivotRow] = work[j];
        if (j < n) {
            const Complex reciprocal = Reciprocal(Element(j, j));
            for (int i = j + 1; i <= n; ++i) Element(i, j) = work[i] * reciprocal;
        }
    }
    return 0;
}

void FullMatrix::Inverse() {
    const int n = dimension_;
    // used[k] = 1 marks k as finished both as a row and as a column, since the row swap brings
    // each pivot onto the diagonal.
    ArrayInt used(static_cast<std::size_t>(n));
    ArrayInt stepRow(static_cast<std::size_t>(n));
    ArrayInt stepColumn(static_cast<std::size_t>(n));
    for (int step = 1; step <= n; ++step) {
        int pivotRow = 0;
        int pivotColumn = 0;
        double largest = 0.0;
        for (int r = 1; r <= n; ++r) {
            if (used[r] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (used[k] == 0) {
                    // Accepting equality with zero gives a valid position even when only zeros are
                    // left; the zero pivot test below then reports it.
                    if (Abs(Element(r, k)) >= largest) {
                        largest = Abs(Element(r, k));
                        pivotRow = r;
                        pivotColumn = k;
                    }
                } else if (used[k] > 1) {
                    ReportError("FullMatrix", "gaussj: Singular Matrix-1");
                    return;
                }
            }
        }
        used[pivotColumn] = used[pivotColumn] + 1;
        if (pivotRow != pivotColumn) {
            for (int k = 1; k <= n; ++k) std::swap(Element(pivotRow, k), Element(pivotColumn, k));
        }
        stepRow[step] = pivotRow;
        stepColumn[step] = pivotColumn;
        const Complex pivot = Element(pivotColumn, pivotColumn);
        if (pivot.re == 0.0 && pivot.im == 0.0) {
            ReportError("FullMatrix", "gaussj: Singular Matrix-2");
            return;
        }
        const Complex reciprocal = Complex(1.0, 0.0) / pivot;
        // The column just eliminated is reused for the inverse: putting 1 here before scaling
        // leaves the reciprocal of the pivot.
        Element(pivotColumn, pivotColumn) = Complex(1.0, 0.0);
        for (int k = 1; k <= n; ++k) Element(pivotColumn, k) = Element(pivotColumn, k) * reciprocal;
        for (int r = 1; r <= n; ++r) {
            if (r == pivotColumn) continue;
            const Complex t = Element(r, pivotColumn);
            Element(r, pivotColumn) = Complex();
            for (int k = 1; k <= n; ++k)
                Element(r, k) = Element(r, k) - t * Element(pivotColumn, k);
        }
    }
    // Row swaps of the matrix are column swaps of its inverse, undone last first. Rows (0, 2) and
    // (4, 0) are swapped in step 1 and reduce to diagonal 0.25, 0.5; swapping the columns back
    // gives (0, 0.25) and (0.5, 0).
    for (int l = n; l >= 1; --l) {
        if (stepRow[l] == stepColumn[l]) continue;
        for (int r = 1; r <= n; ++r) std::swap(Element(r, stepRow[l]), Element(r, stepColumn[l]));
    }
}

void FullMatrix::Clear() { elements_.Zero(); }

int FullMatrix::ReduceColumns(int count, ArrayComplex& vector) {
    const int n = dimension_;
    for (int c = 1; c <= count; ++c) {
        for (int r = c + 1; r <= n; ++r) {
            // Relies on a nonzero diagonal element at each step. With count 1, rows (2, 4) and (1,
            // 5) and vector (6, 9), f is 0.5, row 2 becomes (0, 3) and vector[2] becomes 6; the
            // returned 2 is the first row of the remaining system.
            const Complex f = Element(r, c) / Element(c, c);
            vector[r] = vector[r] - f * vector[c];
            for (int k = c; k <= n; ++k) Element(r, k) = Element(r, k) - f * Element(c, k);
        }
    }
    return count + 1;
}

void FullMatrix::Read(const char*) { ConsolePrint("FullMatrix : Method Not implemented \n"); }

void FullMatrix::Read(std::FILE*) { ConsolePrint("FullMatrix : Method Not implemented \n"); }

void FullMatrix::CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) {
    const int n = dimension_;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (!mask.Get(i, j)) continue;
            // A reference, so that clearing reaches the source itself; the value is copied first.
            // Elements the mask leaves out stay unchanged in both.
            Complex& sourceElement = source.Element(i, j);
            Element(i, j) = sourceElement;
            if (clearSource != 0) sourceElement = Complex();
        }
    }
}

// Nothing is read: the element table reports that it cannot be loaded, and
// the matrix keeps its dimension.
void FullMatrix::BinaryRead(std::FILE* stream) { elements_.BinaryRead(stream); }

void FullMatrix::Write(const char*) { ConsolePrint("FullMatrix : Method Not implemented \n"); }

void FullMatrix::Print(std::FILE* stream) {
    PrintDense(
        stream, dimension_, "matrix[%i][%i] = (%f %f) \n",
        [this](int i, int j) { return Element(i, j); }, pivots_);
}

void FullMatrix::WriteMatlab(std::FILE* stream) {
    WriteMatlabFile(stream, "Z", dimension_, [this](int i, int j) { return Element(i, j); });
}

void FullMatrix::BinaryWrite(std::FILE* stream) {
    const std::int32_t dimension = dimension_;
    std::fwrite(&dimension, sizeof(dimension), 1, stream);
    elements_.BinaryWrite(stream);
}

void FullMatrix::PrintStorage() { PrintDenseStorage("Full Matrix Storage"); }

}  // namespace orvo
