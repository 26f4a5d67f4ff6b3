#include "Array3DComplex.h"

#include <algorithm>

#include "ReportError.h"

Array3DComplex::Array3DComplex(std::size_t a, std::size_t b, std::size_t c)
    : data_(new Complex[a * b * c]()), a_(a), b_(b), c_(c) {}

void Array3DComplex::Zero() { std::fill(data_.get(), data_.get() + a_ * b_ * c_, Complex()); }

// A scratch element rather than element (1, 1, 1): a write through the
// reference must not change the table, and an empty table has no element.
Complex& Array3DComplex::InvalidIndex() {
    ReportError("Array3DComplex", "Invalid 3D array index");
    static Complex scratch;
    scratch = Complex();
    return scratch;
}
