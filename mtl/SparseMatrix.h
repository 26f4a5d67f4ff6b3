#pragma once
// The storage "SPARSE": a complex matrix held by the sparse LU kit
// (SparseKit), which orders it, factors it and solves with it. Filled through
// Element, whose one-element write-back cache reaches the kit at the next
// access to another element or at the flush, or through CopySelected; factored
// once per fill; solved by SparseLUSolver. Rows and columns are 1-based.
//
// The kit's statistics report is appended to "spstat.dat" in the working
// directory after every factorisation.

#include <cstdint>
#include <memory>
#include <vector>

#include "Matrix.h"
#include "SparseKit.h"
#include "String.h"

namespace orvo {

class SparseMatrix : public Matrix {
public:
    // The kit is always complex, so complexFlag is accepted and not needed;
    // diagonalPivoting (the storage factory gives 1) makes the kit prefer
    // diagonal pivots; name is the matrix's name.
    SparseMatrix(int dimension, std::int64_t nonZeros, int complexFlag, int diagonalPivoting,
                 const String& name, int tag);
    // Prints "In sparse matrix destructor" on the standard output.
    ~SparseMatrix() override;

    // The kit keeps its pivots to itself: a fatal error.
    ArrayInt* PivotVector() override;
    // The cached element (i, j); an index outside 1..n is a fatal error.
    Complex& Element(int i, int j) override;
    // A new array M x, through the kit.
    ArrayComplex Multiply(const ArrayComplex& x) override;
    // result = M x.
    void MultiplyInto(const ArrayComplex& x, ArrayComplex& result) override;
    // Orders and factors once per fill and appends the statistics report. A
    // kit status of 2 or more is a fatal error with the kit's message;
    // returns 0, or (after a fatal error that returned) the singular column.
    int Factor() override;
    // Empties the matrix: a new kit matrix, the cache and the counts reset.
    void Clear() override;
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    // Creates the selected elements in the kit with the source's values,
    // zeroing them in the source when clearSource is non-zero.
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    void BinaryRead(std::FILE* stream) override;
    // The kit's matrix file, labelled "The matrix".
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    void WriteMatlab(std::FILE* stream) override;
    void BinaryWrite(std::FILE* stream) override;
    void PrintStorage() override;
    int StorageFlag() override { return 0; }

    // A new array of n elements, the solution for rightHandSide with the
    // factors; a fatal error before Factor.
    ArrayComplex Solve(const ArrayComplex& rightHandSide);
    // Appends the kit's statistics report to "spstat.dat".
    void WriteStatistics();
    // Stores the cached element into the kit.
    void Flush();

    // The number of kit elements when the matrix was last factored.
    std::int64_t ElementsAtFactoring() const { return elementsAtFactoring_; }
    std::int64_t FillIns() const { return kit_ ? kit_->FillInCount() : 0; }

private:
    // A fresh kit matrix of n rows and columns.
    void CreateKit();
    // The status report of a factorisation on the console; the message of a
    // fatal status, empty for the others.
    String ReportStatus(int status);
    // Element i of x into the kit's work arrays (1-based).
    void LoadWork(const ArrayComplex& x);

    std::unique_ptr<SparseKit> kit_;
    int cachedRow_ = 0;
    int cachedColumn_ = 0;
    Complex cachedValue_;
    bool flushed_ = true;
    std::int64_t elementsAtFactoring_ = 0;
    bool factored_ = false;
    int diagonalPivoting_;
    // 0 lets the kit choose its defaults.
    double relativeThreshold_ = 0.0;
    double absoluteThreshold_ = 0.0;
    String name_;
    // Indexes 1..n used.
    std::vector<double> rightHandSideReal_;
    std::vector<double> rightHandSideImaginary_;
    std::vector<double> solutionReal_;
    std::vector<double> solutionImaginary_;
};

}  // namespace orvo
