#pragma once
// The number texts of a deck's fields, as the engine reads them: a field is
// a number of its kind only when the whole text is one. The engine's deck
// reader and the model editor's reader of NEC decks share these rules and
// the words that describe a field they refuse.

#include <string>

// How the text of a field reads as a number of its kind.
enum class FieldReading { kNumber, kNotANumber, kOutOfRange };

// An integer field: decimal digits after an optional sign (a leading 0 does
// not make it octal), within 32 bits; value is set only for kNumber.
FieldReading ReadIntegerText(const std::string& text, int& value);

// A real field: [sign] digits [. digits] or [sign] . digits, then an
// optional e|E [sign] digits, within a float (only a number too large for
// one is out of range); value is set only for kNumber.
FieldReading ReadRealText(const std::string& text, float& value);

// Why the text of field (1-based among the card's) is no number of its
// kind ('I' or 'R', number among that kind's fields), for a text that reads
// kNotANumber: "Integer 5.0 (I2) is not an integer: non-integer character
// '.' in field 2". The text is shown up to 40 characters, a control
// character by its ASCII name in angle brackets ("0.00<NUL>1").
std::string NotANumberText(char kind, int number, const std::string& text, int field);

// Text as a refusal shows it: each control character by its ASCII name in
// angle brackets (a NUL as <NUL>, a DEL as <DEL>). A message is printed as a
// C string, which a raw NUL would cut short before the reason and the card,
// and other control characters would garble the console.
std::string ShownText(const std::string& text);

// Why an integer field's text reads kOutOfRange: "Integer ... (I1) must be
// -2147483648 to 2147483647".
std::string IntegerRangeText(int number, const std::string& text);
