#include "ColumnPrint.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace orvo {

namespace {

// printf of one conversion into a string; formatted once where it fits the
// usual field (every number of the print-out does).
template <typename... Values>
std::string Formatted(const std::string& conversion, Values... values) {
    char field[64];
    const int length = std::snprintf(field, sizeof field, conversion.c_str(), values...);
    if (length <= 0) return std::string();
    if (static_cast<std::size_t>(length) < sizeof field) {
        return std::string(field, static_cast<std::size_t>(length));
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), conversion.c_str(), values...);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

// The value of the conversion (its last character and length modifier)
// taken from args and formatted.
std::string FormatArgument(const std::string& spec, const std::string& length, char conversion,
                           va_list& args) {
    switch (conversion) {
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'f':
            return Formatted(spec, va_arg(args, double));
        case 's':
            return Formatted(spec, va_arg(args, const char*));
        case 'u':
        case 'x':
            if (length == "ll") return Formatted(spec, va_arg(args, unsigned long long));
            if (length == "l") return Formatted(spec, va_arg(args, unsigned long));
            return Formatted(spec, va_arg(args, unsigned));
        default:
            if (length == "ll") return Formatted(spec, va_arg(args, long long));
            if (length == "l") return Formatted(spec, va_arg(args, long));
            return Formatted(spec, va_arg(args, int));
    }
}

bool EndsInNumber(const std::string& line) {
    return !line.empty() &&
           (std::isdigit(static_cast<unsigned char>(line.back())) != 0 || line.back() == '.');
}

// Reads the digits at text into number; the first character after them.
const char* ReadNumber(const char* text, int& number) {
    number = 0;
    while (std::isdigit(static_cast<unsigned char>(*text)) != 0)
        number = number * 10 + (*text++ - '0');
    return text;
}

// The exponent form of printf for a field of width: a three-digit exponent
// (beyond 1e+99 or below 1e-99) takes the place of one decimal where the
// extra digit would leave the field wider than room, so that the field is as
// wide as it is with a two-digit exponent.
std::string ExponentText(const std::string& flags, double value, int width, int precision,
                         char conversion, int room) {
    const std::string spec = "%" + flags + "*.*" + conversion;
    const std::string text = Formatted(spec, width, precision, value);
    const std::size_t printed = text.size() - text.find_first_not_of(' ');
    // The exponent's digits follow its letter and sign.
    const std::size_t letter = text.find_first_of("eE");
    const bool threeDigits = letter != std::string::npos && text.size() - letter - 2 > 2;
    if (!threeDigits || precision == 0 || static_cast<int>(printed) <= room) return text;
    return Formatted(spec, width, precision - 1, value);
}

// printf's "%*.*f" of value. A finite value goes through std::to_chars,
// which rounds as printf does at a fraction of its cost (most of the
// print-out's numbers are such fields).
std::string FixedText(double value, int width, int precision) {
    char digits[64];
    if (std::isfinite(value)) {
        const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value,
                                                          std::chars_format::fixed, precision);
        if (result.ec == std::errc()) {
            const int length = static_cast<int>(result.ptr - digits);
            std::string text(static_cast<std::size_t>(std::max(width - length, 0)), ' ');
            return text.append(digits, static_cast<std::size_t>(length));
        }
    }
    return Formatted("%*.*f", width, precision, value);
}

}  // namespace

std::string ColumnText(double value, int width, int precision, bool keepBlank) {
    const std::string fixed = FixedText(value, width, precision);
    if (width == 0 || static_cast<int>(fixed.size()) <= width) return fixed;
    const int room = keepBlank ? width - 1 : width;
    std::string exponent;
    for (int digits = precision; digits >= 0; --digits) {
        exponent = Formatted("%*.*E", width, digits, value);
        // Right-aligned: the printed characters are those past the blanks.
        const std::size_t printed = exponent.size() - exponent.find_first_not_of(' ');
        if (static_cast<int>(printed) <= room) break;
    }
    return exponent;
}

void PrintInColumns(std::FILE* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line;
    const char* c = format;
    while (*c != '\0') {
        if (*c != '%') {
            line.push_back(*c++);
            continue;
        }
        const char* start = c++;
        if (*c == '%') {
            line.push_back(*c++);
            continue;
        }
        while (*c != '\0' && std::strchr("-+ #0", *c) != nullptr) ++c;
        int width = 0;
        c = ReadNumber(c, width);
        int precision = -1;
        if (*c == '.') c = ReadNumber(c + 1, precision);
        std::string length;
        while (*c == 'h' || *c == 'l') length.push_back(*c++);
        const char conversion = *c;
        if (conversion == '\0') break;
        ++c;
        const std::string spec(start, c);
        const bool keepBlank = EndsInNumber(line);
        // A fixed-point field with flags keeps printf's form.
        if (conversion == 'f' && width > 0 && std::isdigit(static_cast<unsigned char>(spec[1]))) {
            line +=
                ColumnText(va_arg(args, double), width, precision < 0 ? 6 : precision, keepBlank);
        } else if ((conversion == 'e' || conversion == 'E') && width > 0 && length.empty()) {
            const std::string flags(start + 1, std::strspn(start + 1, "-+ #0"));
            line += ExponentText(flags, va_arg(args, double), width, precision < 0 ? 6 : precision,
                                 conversion, keepBlank ? width - 1 : width);
        } else {
            line += FormatArgument(spec, length, conversion, args);
        }
    }
    va_end(args);
    std::fputs(line.c_str(), out);
}

}  // namespace orvo
