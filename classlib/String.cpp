#include "String.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Console.h"
#include "ReportError.h"

namespace {

bool IsSpace(int c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Index of the first character at or after from (and before n) that is not
// the blank ' ', or -1 when there is none.
int SkipBlanks(const char* text, int from, int n) {
    for (int i = from; i < n; ++i) {
        if (text[i] != ' ') return i;
    }
    return -1;
}

// Index of the first blank ' ' at or after from (and before n), or -1.
int SkipToBlank(const char* text, int from, int n) {
    for (int i = from; i < n; ++i) {
        if (text[i] == ' ') return i;
    }
    return -1;
}

bool ConvertFloat(const char* field, float* target) {
    char* stop = nullptr;
    const float value = std::strtof(field, &stop);
    if (stop == field) return false;
#ifdef CLASSLIB_ORVRES
    // The results reader takes only the finite numbers that the engine
    // prints: nan, inf and numbers beyond the float range do not convert,
    // so they never become a grid, a key of the answers or a count.
    if (!std::isfinite(value)) return false;
#endif
    *target = value;
    return true;
}

bool ConvertInt(const char* field, int* target) {
    char* stop = nullptr;
    const long value = std::strtol(field, &stop, 0);
    if (stop == field) return false;
    *target = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
    return true;
}

// A word as the C conversion "%s" takes it: white space skipped, then every
// character up to the next white space.
bool ConvertWord(const char* field, String* target) {
    while (*field != '\0' && IsSpace(*field)) ++field;
    std::size_t length = 0;
    while (field[length] != '\0' && !IsSpace(field[length])) ++length;
    if (length == 0) return false;
    *target = std::string(field, length).c_str();
    return true;
}

bool ConvertField(const char* field, char letter, const ScanTarget& target) {
    switch (letter) {
        case 'f':
            return ConvertFloat(field, target.FloatTarget());
        case 'i':
            return ConvertInt(field, target.IntTarget());
        default:
            return ConvertWord(field, target.StringTarget());
    }
}

// The kind of target that each conversion letter writes.
bool TargetMatches(char letter, const ScanTarget& target) {
    switch (letter) {
        case 'f':
            return target.GetKind() == ScanTarget::Kind::kFloat;
        case 'i':
            return target.GetKind() == ScanTarget::Kind::kInt;
        default:
            return target.GetKind() == ScanTarget::Kind::kString;
    }
}

}  // namespace

String::String() : buffer_(1, '\0') {}

String::String(const char* text) { Assign(text, text == nullptr ? 0 : std::strlen(text)); }

String::String(int size) : buffer_(static_cast<std::size_t>(size > 0 ? size : 0) + 1, '\0') {}

String::String(const String& other) { Assign(other.Text(), std::strlen(other.Text())); }

String& String::operator=(const String& other) {
    if (this != &other) Assign(other.Text(), std::strlen(other.Text()));
    return *this;
}

String& String::operator=(const char* text) {
    // text may point into this string's own buffer: copy before replacing.
    const String copy(text);
    Assign(copy.Text(), std::strlen(copy.Text()));
    return *this;
}

void String::Assign(const char* text, std::size_t length) {
    std::vector<char> replacement(length + 1, '\0');
    if (length > 0) std::memcpy(replacement.data(), text, length);
    buffer_.swap(replacement);
}

void String::Concatenate(const char* text) {
    if (text == nullptr) text = "";
    const std::size_t oldLength = std::strlen(Text());
    const std::size_t addedLength = std::strlen(text);
    std::vector<char> joined(oldLength + addedLength + 1, '\0');
    std::memcpy(joined.data(), Text(), oldLength);
    std::memcpy(joined.data() + oldLength, text, addedLength);
    buffer_.swap(joined);
}

int String::Append(const char* format, ...) {
    char piece[STRING_BUFFER_LENGTH] = {};
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the work buffer and tells the full length.
    const int pieceLength = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (pieceLength >= STRING_BUFFER_LENGTH) {
        ReportError("String", "Increase STRING_BUFFER_LENGTH for Append function");
        return 0;
    }
    if (pieceLength <= 0) return 0;
    const int oldLength = Length();
    if (oldLength + pieceLength < Capacity()) {
        std::memcpy(buffer_.data() + oldLength, piece, static_cast<std::size_t>(pieceLength) + 1);
    } else {
        Concatenate(piece);
    }
    return pieceLength;
}

char& String::operator[](int i) {
    if (i < 0 || i > Length()) {
        ReportError("String", "operator[] - accessing outside range of string");
        // Where the error routine returns, writes go to a scratch character,
        // never to the terminator.
        static char scratch;
        scratch = '\0';
        return scratch;
    }
    return buffer_[static_cast<std::size_t>(i)];
}

char String::operator[](int i) const {
    if (i < 0 || i > Length()) {
        ReportError("String", "operator[] - accessing outside range of string");
        return '\0';
    }
    return buffer_[static_cast<std::size_t>(i)];
}

int String::Length() const { return static_cast<int>(std::strlen(Text())); }

bool String::operator==(const String& other) const { return *this == other.Text(); }

bool String::operator==(const char* text) const {
    return std::strcmp(Text(), text == nullptr ? "" : text) == 0;
}

bool String::operator!=(const String& other) const { return !(*this == other); }

bool String::operator!=(const char* text) const { return !(*this == text); }

bool String::Contains(const char* text) const {
    return std::strstr(Text(), text == nullptr ? "" : text) != nullptr;
}

bool String::Contains(const String& text) const { return Contains(text.Text()); }

#ifdef CLASSLIB_PLUGIN
String& String::operator+=(const char* text) {
    Concatenate(text);
    return *this;
}

String& String::operator+=(const String& text) {
    // text may be this string: copy before appending.
    const String copy(text);
    Concatenate(copy.Text());
    return *this;
}
#endif

#ifdef CLASSLIB_ORVRES
void String::RemoveLeading(int count) {
    const int length = Length();
    const int removed = count < 0 ? 0 : (count > length ? length : count);
    const String rest(Text() + removed);
    *this = rest;
}

int String::TrimLeading() {
    int blanks = 0;
    while (Text()[blanks] == ' ') ++blanks;
    RemoveLeading(blanks);
    return blanks;
}

bool String::Contains(char character) const {
    return character != '\0' && std::strchr(Text(), character) != nullptr;
}

namespace {

// The characters of text in the 1-based columns start to stop that exist.
std::string Columns(const String& text, int start, int stop, const char* name) {
    const int length = text.Length();
    if (length < stop - 1) {
        ReportError("String", "%s using start=%i stop=%i and string (%s)", name, start, stop,
                    text.Text());
    }
    const int first = start < 1 ? 0 : start - 1;
    const int last = stop < length ? stop : length;
    if (first >= last) return std::string();
    return std::string(text.Text() + first, static_cast<std::size_t>(last - first));
}

}  // namespace

float String::GetFloat(int start, int stop) const {
    const std::string field = Columns(*this, start, stop, "GetFloat");
    float value = 0.0f;
    ConvertFloat(field.c_str(), &value);
    return value;
}

int String::GetInt(int start, int stop) const {
    const std::string field = Columns(*this, start, stop, "GetInt");
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}
#endif

void String::Read(std::FILE* stream, int maxLen) {
    const std::size_t limit = static_cast<std::size_t>(maxLen > 0 ? maxLen : 0);
    std::vector<char> word;
    bool tooLong = false;
    int c = stream == nullptr ? EOF : std::fgetc(stream);
    while (c != EOF && IsSpace(c)) c = std::fgetc(stream);
    // The whole word is consumed, as the C conversion "%s" would, but only
    // maxLen characters of it are kept.
    while (c != EOF && !IsSpace(c)) {
        if (word.size() < limit) {
            word.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
        c = std::fgetc(stream);
    }
    if (c != EOF) std::ungetc(c, stream);
    Assign(word.data(), word.size());
    if (tooLong) ReportError("String", "Read in more than maxLen in string");
}

void String::ReadLine(std::FILE* stream, int& ok, int maxLen) {
    const std::size_t limit = static_cast<std::size_t>(maxLen > 0 ? maxLen : 0);
    std::vector<char> line;
    ok = 0;
    while (true) {
        if (line.size() == limit) {
            Assign(line.data(), line.size());
            ConsolePrint(
                "String:ReadLine warning: file contained line longer than %i. The start of the "
                "line is: \n %s\n",
                maxLen, Text());
            return;
        }
        const int c = stream == nullptr ? EOF : std::fgetc(stream);
        if (c == EOF) break;
        if (c == '\n') {
            ok = 1;
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    Assign(line.data(), line.size());
}

int ScanFields(const char* text, const char* format, std::initializer_list<ScanTarget> targets) {
    if (text == nullptr || format == nullptr) return 0;
    const int n = static_cast<int>(std::strlen(text));
    int position = SkipBlanks(text, 0, n);
    int count = 0;
    auto target = targets.begin();
    for (const char* f = format; position >= 0 && *f != '\0'; ++f) {
        if (*f != '%') continue;
        const char letter = *++f;
        if (letter == '\0') break;
        if (letter != 'f' && letter != 'i' && letter != 's') {
            ConsolePrint("vsscanf (char* format, ...) does not accept %c", letter);
            ConsolePrint("as a format specifier");
            break;
        }
        if (target == targets.end()) {
            ReportError("String", "ScanFields: more conversions than destinations in %s", format);
            break;
        }
        if (!TargetMatches(letter, *target)) {
            ReportError("String", "ScanFields: wrong destination type for %%%c in %s", letter,
                        format);
            break;
        }
        if (!ConvertField(text + position, letter, *target)) break;
        ++target;
        ++count;
        // Past the field: to its first non-blank character, then to the blank
        // after it; a field that ends the text ends the scan.
        const int fieldStart = SkipBlanks(text, position, n);
        position = fieldStart < 0 ? -1 : SkipToBlank(text, fieldStart, n);
    }
    return count;
}
