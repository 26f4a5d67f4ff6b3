#pragma once
// The test host's array: what an mxArray is in this host. Struct fields and
// cells are owned by their array; the session tracks the arrays that nothing
// owns.

#include <string>
#include <vector>

#include "mex.h"

struct mxArray_tag {
    mxClassID classId = mxDOUBLE_CLASS;
    std::vector<mwSize> dimensions;
    bool complex = false;
    bool sparse = false;
    // Numeric values, column-major; the imaginary part only when complex.
    std::vector<double> real;
    std::vector<double> imaginary;
    // Logical arrays: the values, column-major.
    std::vector<mxLogical> logicals;
    // Char arrays: the characters column-major.
    std::string characters;
    // Struct arrays: element e's field f at e x field count + f; cell arrays:
    // cell i at i. Owned; null is the empty matrix.
    std::vector<std::string> fieldNames;
    std::vector<mxArray*> children;

    std::size_t Count() const;
};
