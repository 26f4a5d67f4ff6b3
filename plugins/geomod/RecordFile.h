#pragma once
// The numbers and texts of the structure file's records as the model
// editor's elements write and read them. A number is written with six
// decimals ("%f") when that reads back to the same float and with nine
// significant digits ("%.9g") otherwise, so that small and large values
// survive; the readers accept both forms. Every read is bounded and says
// whether it converted: a record that ends early is told to its reader.

#include <cstdio>
#include <string>

#include "Complex.h"
#include "String.h"

namespace geomod {

// value rounded to single precision, the precision of the editor's values.
// Out of line: GCC 12 at -O2 drops the rounding of a pair of adjacent
// double-float-double conversions (the two parts of a complex value).
float SinglePrecision(double value);
// Both parts of value rounded so.
Complex SinglePrecision(const Complex& value);

// The text of value in a record: "%f" when it reads back equal, else "%.9g".
std::string RecordFloat(float value);

// A record line of numbers, each followed by a blank: "%i %i \n" and
// "%f %f \n" with the number forms of RecordFloat.
void WriteRecordInts(std::FILE* file, const int* values, std::size_t count);
void WriteRecordFloats(std::FILE* file, const float* values, std::size_t count);
// count numbers into values; false, with values unchanged, when one of them
// does not convert.
bool ReadRecordInts(std::FILE* file, int* values, std::size_t count);
bool ReadRecordFloats(std::FILE* file, float* values, std::size_t count);

// One number after blanks and line ends; false, with value unchanged, when
// none converts (a non-number or the end of the file).
bool ReadRecordInt(std::FILE* file, int& value);
bool ReadRecordFloat(std::FILE* file, float& value);

// A name as one word of a record: each blank, control character and '%'
// as '%' and two hex digits, the empty name as a lone '%', so that names
// with blanks read back equal. A word of an older file holds no such escape
// and reads as it stands.
std::string RecordWord(const String& text);
// The longest name word, as written, that the readers of the structure file
// take (a longer one is a damaged record).
constexpr std::size_t kLongestRecordWord = 4095;
// The next word after blanks and line ends, decoded; false at the end of
// the file or for a word longer than maxLength characters as written.
bool ReadRecordWord(std::FILE* file, String& text, std::size_t maxLength);

// Skips the rest of the current line, its line end included; false at the
// end of the file.
bool SkipRecordLine(std::FILE* file);
// The next whole line without its line end (a carriage return before it is
// dropped), at most maxLength characters; false at the end of the file or
// for a longer line.
bool ReadRecordLine(std::FILE* file, String& line, std::size_t maxLength);
// Exactly length characters, line ends included; false when the file ends
// first.
bool ReadRecordCharacters(std::FILE* file, std::size_t length, String& text);

}  // namespace geomod
