#pragma once
// 1-based, zero-filled array of floats that grows on demand. Errors use the
// context "ArrayFloat".

#include "NumericArray.h"

class ArrayFloat : public NumericArray<float> {
public:
    // size zero elements.
    explicit ArrayFloat(std::size_t size);

    // Removes element i (1-based): the later elements move down by one and the
    // last becomes 0; the size stays. An i beyond the size changes nothing.
    void Remove(std::size_t position);

#ifdef CLASSLIB_ORVRES
    // True when an element equals value exactly. The value 0, which marks
    // unused elements, is reported as an error first and then searched for.
    bool Contains(float value) const;
#endif
};
