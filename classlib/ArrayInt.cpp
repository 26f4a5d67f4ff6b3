#include "ArrayInt.h"

// The index is not part of this class's message.
ArrayInt::ArrayInt(std::size_t size) : NumericArray<std::int32_t>(size, "ArrayInt", false) {}

ArrayInt& ArrayInt::operator=(const ArrayInt& other) {
    AssignFrom(other);
    return *this;
}
