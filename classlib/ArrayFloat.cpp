/*
 * A float array whose removal closes the gap without shrinking the array, and whose optional
 * search is a linear scan for exact equality.
 */
#include "ArrayFloat.h"

#include <algorithm>

ArrayFloat::ArrayFloat(std::size_t size) : NumericArray<float>(size, "ArrayFloat", true) {}

void ArrayFloat::Remove(std::size_t position) {
    if (position < 1) {
        ReportError(Context(), "Trying to remove elem outside array");
        return;
    }
    if (position > Size()) return;
    float* data = Data();
    // Removing position 2 from 4, 7, 9 leaves 4, 9, 0.
    std::copy(data + position, data + Size(), data + position - 1);
    data[Size() - 1] = 0.0f;
}

#ifdef CLASSLIB_ORVRES
bool ArrayFloat::Contains(float value) const {
    if (value == 0.0f) ReportError(Context(), "Searching for an illegal element");
    const float* data = Data();
    return std::find(data, data + Size(), value) != data + Size();
}
#endif
