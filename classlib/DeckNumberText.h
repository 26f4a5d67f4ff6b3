#pragma once
// The number texts of a deck's fields, as the engine reads them: a field is
// a number of its kind only when the whole text is one. The engine's deck
// reader and the model editor's reader of NEC decks share these rules.

#include <cstddef>
#include <string>

// 1 when text starts with a sign, else 0.
std::size_t SignLength(const std::string& text);

// The end of the run of decimal digits in text that starts at from.
std::size_t DigitsEnd(const std::string& text, std::size_t from);

// Where the decimal number at the start of text ends: [sign] digits
// [. digits] or [sign] . digits, then [e|E [sign] digits] (an exponent
// without digits is not part of it); npos when text holds a sign and a point
// at most.
std::size_t RealEnd(const std::string& text);
