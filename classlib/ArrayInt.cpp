#include "ArrayInt.h"

// The index is not part of this class's message.
ArrayInt::ArrayInt(std::size_t size) : NumericArray<std::int32_t>(size, "ArrayInt", false) {}

ArrayInt& ArrayInt::operator=(const ArrayInt& other) {
    AssignFrom(other);
    return *this;
}

#ifdef CLASSLIB_ORVSIG
int ArrayInt::Contains(std::int32_t value) const {
    if (value == 0) {
        ReportError("ArrayInt", "Searching for an illegal element");
        return 0;
    }
    for (std::size_t i = 1; i <= Size(); ++i) {
        if ((*this)[i] == value) return 1;
    }
    return 0;
}
#endif
