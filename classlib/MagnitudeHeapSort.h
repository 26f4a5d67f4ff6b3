#pragma once
// Heap sort of complex values into ascending magnitude, carrying a companion
// index array along: the iterative MoM technique orders matrix entries with it.

#include <cstddef>
#include <cstdint>

#include "ArrayComplex.h"
#include "ArrayInt.h"

// Sorts values[1..n] into ascending modulus; every move is applied to
// companion[1..n] as well. Both arrays hold at least n elements.
void MagnitudeHeapSort(ArrayComplex& values, ArrayInt& companion, std::size_t n);

// The sift step of the sort: stores value (with its companion) at position
// of the max-heap by modulus in values[1..length], moving larger children up.
// value is taken by copy: it usually is an element of values itself.
void MagnitudeSiftDown(ArrayComplex& values, ArrayInt& companion, Complex value,
                       std::int32_t companionValue, std::size_t position, std::size_t length);
