#pragma once
// A fixed-size 3-D table of Complex values, 1-based, first index fastest:
// element (i, j, k) is Data()[(i - 1) + a ((j - 1) + b (k - 1))]. Errors use
// the context "Array3DComplex".

#include <cstddef>
#include <memory>

#include "Complex.h"

class Array3DComplex {
public:
    // a x b x c zero elements.
    Array3DComplex(std::size_t a, std::size_t b, std::size_t c);
    virtual ~Array3DComplex() = default;

    Array3DComplex(const Array3DComplex&) = delete;
    Array3DComplex& operator=(const Array3DComplex&) = delete;

    // Element (i, j, k), all 1-based. An index outside its range is a fatal
    // error, after which a zeroed scratch element is given.
    Complex& operator()(std::size_t i, std::size_t j, std::size_t k) {
        if (!Contains(i, j, k)) return InvalidIndex();
        return data_[(i - 1) + a_ * ((j - 1) + b_ * (k - 1))];
    }
    const Complex& operator()(std::size_t i, std::size_t j, std::size_t k) const {
        if (!Contains(i, j, k)) return InvalidIndex();
        return data_[(i - 1) + a_ * ((j - 1) + b_ * (k - 1))];
    }

    void Zero();

private:
    bool Contains(std::size_t i, std::size_t j, std::size_t k) const {
        return i >= 1 && i <= a_ && j >= 1 && j <= b_ && k >= 1 && k <= c_;
    }
    static Complex& InvalidIndex();

    std::unique_ptr<Complex[]> data_;
    std::size_t a_;
    std::size_t b_;
    std::size_t c_;
};
