#pragma once
// The model editor's conversions of single numbers between MATLAB and its
// own values: a real number, a whole number or a complex value out of a
// struct field, and a complex scalar for MATLAB. A field that is missing,
// or that holds anything but one finite number of its kind (text, [],
// [1 2], NaN, Inf, a complex value for a real, 2.5 for a whole number, a
// value beyond single precision, which the editor writes to its decks),
// ends the MATLAB call (HostCallError) with an error that names the field,
// and the struct where the caller gives structUse (what the struct
// describes: "SeriesRLC load"). The caller reads every field before it
// changes anything, so the failed call leaves the model as it was.

#include <string>

#include "Complex.h"
#include "MatlabValue.h"

namespace plugin {

// x truncated toward zero and held within the range of int; 0 for NaN.
// MATLAB hands every number over as a double, so a count or an index read
// from it must not overflow the conversion.
int TruncatedInt(double x);

// A 1 x 1 complex double.
MatlabValue CreateMatlabComplex(const Complex& value);

// The one finite real number of double field fieldName, narrowed to float.
float ExtractFloat(const MatlabValue& structure, const std::string& fieldName,
                   const std::string& structUse = "");

// The one finite whole number of double field fieldName, within int: a
// segment's number, a count or a code.
int ExtractInteger(const MatlabValue& structure, const std::string& fieldName,
                   const std::string& structUse = "");

// The one finite number of double field fieldName as a complex value
// (imaginary part 0 for a real field).
Complex ExtractComplex(const MatlabValue& structure, const std::string& fieldName,
                       const std::string& structUse = "");

}  // namespace plugin
