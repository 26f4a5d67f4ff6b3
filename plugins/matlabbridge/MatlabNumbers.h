#pragma once
// The model editor's conversions of single numbers between MATLAB and its
// own values: a float or a complex value out of a struct field (element 1),
// and a complex scalar for MATLAB. A missing field ends the MATLAB call
// (HostCallError) with an error that names it, and the struct where the
// caller gives structUse (what the struct describes: "SeriesRLC load"); a
// field of the wrong class or size is a warning dialog titled with the
// function's name, after which the value stated below is used.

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

// The first value of double field fieldName, narrowed to float; 0 for an
// empty field or a field that is not double.
float ExtractFloat(const MatlabValue& structure, const std::string& fieldName,
                   const std::string& structUse = "");

// The first value of double field fieldName as a complex value (imaginary
// part 0 for a real field); 0 + 0j for an empty field or a field that is not
// double.
Complex ExtractComplex(const MatlabValue& structure, const std::string& fieldName,
                       const std::string& structUse = "");

}  // namespace plugin
