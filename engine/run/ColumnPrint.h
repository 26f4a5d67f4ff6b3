#pragma once
// Print-out lines whose numbers stay in their columns. A fixed-point field
// with a width ("%9.4f") prints as printf prints it wherever that fits the
// width; a value too large for it (a coordinate of 1e34 wavelengths) prints
// in the exponent form with as many digits as fit, so that it cannot run
// into the next column and the line can still be read back by its columns.
// Where the field follows a number with no blank between them, the exponent
// form keeps one blank in front of it. An exponent field ("%12.4E") whose
// exponent has three digits gives up one decimal where the extra digit would
// not fit, so that it keeps the width and the blank of a two-digit exponent.

#include <cstdio>
#include <string>

namespace orvo {

// The text of value in a field of width characters with precision decimals:
// "%<width>.<precision>f" where that fits the width, else the exponent form,
// right-aligned in the width and at most width - 1 characters long when
// keepBlank. A width of 0 has no column: the fixed form alone.
std::string ColumnText(double value, int width, int precision, bool keepBlank);

// fprintf for print-out lines, with every "%<width>.<precision>f" field
// (without flags) put in its column by ColumnText and every exponent field
// with a width kept in it. The format holds conversions of the form
// %[flags][width][.precision][h|l|ll]conversion with d, i, u, x, c, s, f, e,
// E, g or G, and %%.
void PrintInColumns(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace orvo
