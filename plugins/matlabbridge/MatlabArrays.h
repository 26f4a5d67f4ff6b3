#pragma once
// The editors' conversions between their own values and MATLAB values:
// arrays built for MATLAB and values read out of MATLAB arrays and struct
// fields with fixed checks. A failed check ends the MATLAB call with its
// message (HostCallError). The plug-ins' matrices are held row by row,
// MATLAB's column by column; every conversion here maps between the two.

#include <complex>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "MatlabValue.h"

namespace plugin {

MatlabValue CreateMatlabString(const std::string& text);
MatlabValue CreateMatlabScalar(double value);
// A rows x cols real double matrix; entry (r, c), from 0, is
// values[r x cols + c].
MatlabValue CreateMatlabMatrix(const std::vector<double>& values, std::size_t rows,
                               std::size_t cols);
// The same for whole numbers.
MatlabValue CreateMatlabIntMatrix(const std::vector<std::int64_t>& values, std::size_t rows,
                                  std::size_t cols);
// The same for complex values.
MatlabValue CreateMatlabComplexMatrix(const std::vector<std::complex<double>>& values,
                                      std::size_t rows, std::size_t cols);

// The text of a char array (characters column by column, as mxGetString
// gives them); an empty double array, MATLAB's [], gives the empty text.
std::string ExtractString(const MatlabValue& value);
// The text of struct field fieldName (element 1); a missing field ends the
// call.
std::string ExtractString(const MatlabValue& structure, const std::string& fieldName);
// The value of a double or numeric array with one element.
double ExtractDouble(const MatlabValue& value);
// The values of a double array (real parts), column by column.
std::vector<double> ExtractArray(const MatlabValue& value);
// The same for values that become geometry or frequencies: a value that is
// not a finite number ends the call with a message naming what.
std::vector<double> ExtractFiniteArray(const MatlabValue& value, const std::string& what);
void RequireFinite(const std::vector<double>& values, const std::string& what);

// A double matrix, values column by column as MATLAB holds them.
struct MatlabMatrix {
    std::vector<double> values;
    std::size_t rows = 0;
    std::size_t cols = 0;
};
MatlabMatrix ExtractMatrix(const MatlabValue& value);

// The values of a double matrix row by row as complex values, with its
// dimensions: MATLAB drops imaginary parts that are all zero, so a real
// matrix is read with imaginary parts 0. Any other class gives no values,
// rows = cols = 0 and a warning dialog.
std::vector<std::complex<double>> ExtractComplexMatrix(const MatlabValue& value, std::size_t& rows,
                                                       std::size_t& cols);

// Element k (0-based, column-major) of a struct array as a 1 x 1 struct
// with the same fields.
MatlabValue StructElement(const MatlabValue& structs, std::size_t k);

// Each field of struct value (element 1) that is none of known, as a
// warning dialog titled context, "Invalid field in matlab structure <%s>":
// the readers take the fields they know and would drop a misspelt one
// without a word. A value that is no struct has no fields to warn of.
void WarnOfUnknownFields(const MatlabValue& value, std::initializer_list<const char*> known,
                         const char* context);

}  // namespace plugin
