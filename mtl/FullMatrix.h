#pragma once
// The plain dense in-core storage: an n x n element table with its own LU
// factorisation with partial pivoting (for FullLUSolver), a Gauss-Jordan
// inverse and the column elimination the network solver uses. The storage
// of every "Default" linear system. Rows and columns are 1-based.

#include <cstdint>

#include "Array2DComplex.h"
#include "ArrayInt.h"
#include "Matrix.h"

namespace orvo {

class FullMatrix : public Matrix {
public:
    FullMatrix(int dimension, std::int64_t nonZeros, int tag);

    // After Factor, pivots[j] is the row exchanged with row j at step j.
    ArrayInt* PivotVector() override { return &pivots_; }
    // An index outside 1..n is the element table's fatal error.
    Complex& Element(int i, int j) override;
    ArrayComplex Multiply(const ArrayComplex& x) override;
    void MultiplyInto(const ArrayComplex& x, ArrayComplex& result) override;
    // LU with partial pivoting in place: U on and above the diagonal, the
    // multipliers of the unit lower factor below it. A pivot of modulus below
    // 1e-10 is reported on the console; an exactly zero one stops the
    // factorisation and its column is returned.
    int Factor() override;
    // Gauss-Jordan elimination with full pivoting: the table becomes its own
    // inverse.
    void Inverse() override;
    void Clear() override;
    // Gaussian elimination without pivoting of the first count columns,
    // applied to the table and vector together; returns count + 1.
    int ReduceColumns(int count, ArrayComplex& vector) override;
    void Read(const char* fileName) override;
    void Read(std::FILE* stream) override;
    void CopySelected(const LookupTable& mask, BaseLinearSystem& source, int clearSource) override;
    // A dense matrix cannot be loaded in binary form: a fatal error.
    void BinaryRead(std::FILE* stream) override;
    void Write(const char* fileName) override;
    void Print(std::FILE* stream) override;
    // The MAT-file variable "Z".
    void WriteMatlab(std::FILE* stream) override;
    // Writes the dimension; a dense matrix cannot be saved in binary form, so
    // this then is a fatal error.
    void BinaryWrite(std::FILE* stream) override;
    void PrintStorage() override;
    int StorageFlag() override { return 0; }

private:
    // Brings column j up to date with steps 1..j-1 into work and returns the
    // row of the largest modulus from j down (the last of equal ones).
    int EliminateColumn(int j, ArrayComplex& work);

    Array2DComplex elements_;
    ArrayInt pivots_;
};

}  // namespace orvo
