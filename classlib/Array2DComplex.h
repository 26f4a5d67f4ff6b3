#pragma once
// A fixed-size table of Complex values, 1-based, stored row by row: element
// (i, j) is Data()[(i - 1) cols + (j - 1)]. Errors use the context
// "Array2DComplex".

#include <cstddef>
#include <cstdio>
#include <memory>

#include "Complex.h"

class ArrayComplex;

class Array2DComplex {
public:
    // rows x cols zero elements.
    Array2DComplex(std::size_t rows, std::size_t cols);
    virtual ~Array2DComplex() = default;

    Array2DComplex(const Array2DComplex&) = delete;
    Array2DComplex& operator=(const Array2DComplex&) = delete;

    std::size_t Rows() const { return rows_; }
    std::size_t Cols() const { return cols_; }
    Complex* Data() { return data_.get(); }
    const Complex* Data() const { return data_.get(); }

    // Element (i, j), both 1-based. An index outside the table is a fatal
    // error, after which a zeroed scratch element is given.
    Complex& operator()(std::size_t row, std::size_t col) {
        if (row < 1 || row > rows_ || col < 1 || col > cols_) return InvalidIndex();
        return data_[(row - 1) * cols_ + (col - 1)];
    }
    const Complex& operator()(std::size_t row, std::size_t col) const {
        if (row < 1 || row > rows_ || col < 1 || col > cols_) return InvalidIndex();
        return data_[(row - 1) * cols_ + (col - 1)];
    }

    void Zero();

    // The matrix-vector product, a new array of Rows() elements; v must have
    // Cols() elements.
    ArrayComplex operator*(const ArrayComplex& v) const;

    // A dense table cannot be saved or loaded in binary form: both report a
    // fatal error.
    void BinaryWrite(std::FILE* stream) const;
    void BinaryRead(std::FILE* stream);

private:
    static Complex& InvalidIndex();

    std::unique_ptr<Complex[]> data_;
    std::size_t rows_;
    std::size_t cols_;
};
