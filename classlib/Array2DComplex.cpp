#include "Array2DComplex.h"

#include <algorithm>

#include "ArrayComplex.h"
#include "ReportError.h"

Array2DComplex::Array2DComplex(std::size_t rows, std::size_t cols)
    : data_(new Complex[rows * cols]()), rows_(rows), cols_(cols) {}

void Array2DComplex::Zero() { std::fill(data_.get(), data_.get() + rows_ * cols_, Complex()); }

// Each row's sum is accumulated in double.
ArrayComplex Array2DComplex::operator*(const ArrayComplex& v) const {
    ArrayComplex product(rows_);
    if (v.Size() != cols_) {
        ReportError("Array2DComplex",
                    "Trying to multiply matrix and vector of incompatable dimension \n");
        return product;
    }
    const Complex* x = v.Data();
    for (std::size_t i = 0; i < rows_; ++i) {
        const Complex* row = data_.get() + i * cols_;
        double re = 0.0;
        double im = 0.0;
        for (std::size_t j = 0; j < cols_; ++j) {
            re += row[j].re * x[j].re - row[j].im * x[j].im;
            im += row[j].re * x[j].im + row[j].im * x[j].re;
        }
        product.Data()[i] = Complex(re, im);
    }
    return product;
}

void Array2DComplex::BinaryWrite(std::FILE*) const {
    ReportError("Array2DComplex", "BinaryWrite not implemented");
}

void Array2DComplex::BinaryRead(std::FILE*) {
    ReportError("Array2DComplex", "BinaryRead not implemented");
}

// A scratch element rather than element (1, 1): a write through the
// reference must not change the table, and an empty table has no element.
Complex& Array2DComplex::InvalidIndex() {
    ReportError("Array2DComplex", "Invalid 2D array index");
    static Complex scratch;
    scratch = Complex();
    return scratch;
}
