#pragma once
// 1-based, zero-filled array of 32-bit integers that grows on demand: pivot
// vectors, index lists, column indices. Errors use the context "ArrayInt".

#include <cstdint>
#include <cstdio>

#include "NumericArray.h"

class ArrayInt : public NumericArray<std::int32_t> {
public:
    // size zero elements.
    explicit ArrayInt(std::size_t size);

    // Takes the other array's elements; grows to its size when smaller and
    // zeroes the rest when larger, so the larger size is kept.
    ArrayInt& operator=(const ArrayInt& other);

    // size x 4 bytes, no header; true when complete.
    using NumericArray<std::int32_t>::BinaryWrite;
    using NumericArray<std::int32_t>::BinaryRead;
#ifdef CLASSLIB_ORVSIG
    // 1 when any element (unused zeros included) equals value, else 0; the
    // value 0 marks unused elements and is an error to search for.
    int Contains(std::int32_t value) const;
#endif
};
