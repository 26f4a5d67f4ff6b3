#include "DeckNumberText.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// 1 when text starts with a sign, else 0.
std::size_t SignLength(const std::string& text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// The end of the run of decimal digits in text that starts at from.
std::size_t DigitsEnd(const std::string& text, std::size_t from) {
    while (from < text.size() && IsDigit(text[from])) ++from;
    return from;
}

// Where the digits of the integer at the start of text end.
std::size_t IntegerEnd(const std::string& text) { return DigitsEnd(text, SignLength(text)); }

// Where the decimal number at the start of text ends (an exponent without
// digits is not part of it); npos when text holds a sign and a point at
// most.
std::size_t RealEnd(const std::string& text) {
    const std::size_t start = SignLength(text);
    std::size_t end = DigitsEnd(text, start);
    std::size_t digits = end - start;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = DigitsEnd(text, end + 1);
        digits += fraction - end - 1;
        end = fraction;
    }
    if (digits == 0) return end < text.size() ? end : std::string::npos;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        const std::size_t exponentEnd = DigitsEnd(text, exponent);
        if (exponentEnd > exponent) end = exponentEnd;
    }
    return end;
}

}  // namespace

std::string ShownText(const std::string& text) {
    static const char* const kControlNames[] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string shown;
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (code < 32) {
            shown += std::string("<") + kControlNames[code] + ">";
        } else if (code == 127) {
            shown += "<DEL>";
        } else {
            shown += c;
        }
    }
    return shown;
}

FieldReading ReadIntegerText(const std::string& text, int& value) {
    const std::size_t end = IntegerEnd(text);
    if (end == SignLength(text) || end != text.size()) return FieldReading::kNotANumber;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return FieldReading::kOutOfRange;
    value = static_cast<int>(parsed);
    return FieldReading::kNumber;
}

FieldReading ReadRealText(const std::string& text, float& value) {
    if (RealEnd(text) != text.size()) return FieldReading::kNotANumber;
    const float converted = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(converted)) return FieldReading::kOutOfRange;
    value = converted;
    return FieldReading::kNumber;
}

std::string NotANumberText(char kind, int number, const std::string& text, int field) {
    const bool integer = kind == 'I';
    const std::size_t stop = integer ? IntegerEnd(text) : RealEnd(text);
    const std::string what = std::string(integer ? "Integer " : "Real ") +
                             ShownText(text.substr(0, 40)) + " (" + kind + std::to_string(number) +
                             ") is not " + (integer ? "an integer: " : "a number: ");
    const std::string where = " in field " + std::to_string(field);
    if (stop >= text.size()) return what + "it has no digits" + where;
    return what + (integer ? "non-integer" : "non-numerical") + " character '" +
           ShownText(text.substr(stop, 1)) + "'" + where;
}

std::string IntegerRangeText(int number, const std::string& text) {
    return "Integer " + text.substr(0, 40) + " (I" + std::to_string(number) + ") must be " +
           std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
}
