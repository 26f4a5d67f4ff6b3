/*
 * Sorts in place in two phases: the first loop builds a max-heap from the bottom up, and the
 * second moves the root behind the shrinking heap. Both rely on MagnitudeSiftDown to keep each
 * value with its companion.
 */
#include "MagnitudeHeapSort.h"

void MagnitudeSiftDown(ArrayComplex& values, ArrayInt& companion, Complex value,
                       std::int32_t companionValue, std::size_t position, std::size_t length) {
    const double magnitude = Abs(value);
    while (2 * position <= length) {
        std::size_t child = 2 * position;
        if (child < length && Abs(values[child]) < Abs(values[child + 1])) ++child;
        if (!(magnitude < Abs(values[child]))) break;
        values[position] = values[child];
        companion[position] = companion[child];
        position = child;
    }
    values[position] = value;
    companion[position] = companionValue;
}

void MagnitudeHeapSort(ArrayComplex& values, ArrayInt& companion, std::size_t n) {
    for (std::size_t position = n; position >= 1; --position) {
        MagnitudeSiftDown(values, companion, values[position], companion[position], position, n);
    }
    for (std::size_t last = n; last >= 2; --last) {
        const Complex largest = values[1];
        const std::int32_t largestCompanion = companion[1];
        // Slot last still holds the value being sifted, and equal magnitudes stop the descent, so
        // the value never settles there and is not lost when the slot is overwritten.
        MagnitudeSiftDown(values, companion, values[last], companion[last], 1, last);
        values[last] = largest;
        companion[last] = largestCompanion;
    }
}
