#pragma once
// 1-based, zero-filled array of doubles that grows on demand. Errors use the
// context "ArrayDouble".

#include "NumericArray.h"

class ArrayDouble : public NumericArray<double> {
public:
    // size zero elements.
    explicit ArrayDouble(std::size_t size);
};
