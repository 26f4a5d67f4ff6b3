#include "DeckNumberText.h"

#include <cctype>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::size_t SignLength(const std::string& text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

std::size_t DigitsEnd(const std::string& text, std::size_t from) {
    while (from < text.size() && IsDigit(text[from])) ++from;
    return from;
}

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
