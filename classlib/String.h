#pragma once
// The text class of every deliverable: an owned, zero-terminated buffer of
// single-byte characters with its capacity, and the library's scanner of
// blank-separated fields (ScanFields) that String and File share.

#include <cstdio>
#include <initializer_list>
#include <vector>

// Size of the work buffer of String::Append: a formatted piece must be
// shorter.
constexpr int STRING_BUFFER_LENGTH = 256;

class String {
public:
    // The empty text.
    String();
    // A copy of text; a null pointer gives the empty text.
    String(const char* text);
    // An empty text in a buffer that holds size characters, so that Append
    // can fill it without reallocating.
    explicit String(int size);
    String(const String& other);
    String& operator=(const String& other);
    String& operator=(const char* text);
    ~String() = default;

    // Appends text; always reallocates to the exact new length.
    void Concatenate(const char* text);
    // printf-style append of a piece shorter than STRING_BUFFER_LENGTH; in
    // place while the capacity allows. Returns the piece's character count
    // (0 after an error: a too long piece appends nothing).
    int Append(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Character i, 0-based; i equal to Length gives the terminator, any index
    // outside 0..Length is an error.
    char& operator[](int i);
    char operator[](int i) const;

    // The number of characters before the terminator.
    int Length() const;
    // The number of characters the buffer holds besides the terminator.
    int Capacity() const { return static_cast<int>(buffer_.size()) - 1; }
    // The zero-terminated text, valid until the string changes.
    const char* Text() const { return buffer_.data(); }

    bool operator==(const String& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const String& other) const;
    bool operator!=(const char* text) const;

    // True when text occurs as a contiguous substring (an empty text does).
    bool Contains(const char* text) const;
    bool Contains(const String& text) const;

#ifdef CLASSLIB_PLUGIN
    // Appends text as Concatenate does; the string itself.
    String& operator+=(const char* text);
    String& operator+=(const String& text);
#endif

#ifdef CLASSLIB_ORVRES
    // Drops the first count characters (all of them when count is larger).
    void RemoveLeading(int count);
    // Removes the leading blanks (' ' only); how many were removed.
    int TrimLeading();
    // True when the character occurs in the text.
    bool Contains(char character) const;
    // The number written in the 1-based columns start to stop (inclusive),
    // converted as atof and atoi do: leading white space skipped, conversion
    // ending at the first character that does not fit, 0 when nothing
    // converts (for GetFloat also a number that is not finite, as in
    // ScanFields). A text that ends before column stop - 1 is reported as an
    // error, and the columns that exist are converted.
    float GetFloat(int start, int stop) const;
    int GetInt(int start, int stop) const;
#endif

    // Replaces the text by the next blank-delimited word of stream (leading
    // white space skipped); empty at the end of the stream. A word longer than
    // maxLen is an error and only its first maxLen characters are kept.
    void Read(std::FILE* stream, int maxLen);
    // Replaces the text by the next line of stream, without the newline, at
    // most maxLen characters. ok becomes 1 when the newline ended the line
    // before maxLen characters were stored; 0 at the end of the stream (the
    // characters read stay) and for an over-long line, whose rest stays in the
    // stream after a warning on the standard output.
    void ReadLine(std::FILE* stream, int& ok, int maxLen);

private:
    // Replaces the buffer by text[0..length) in a buffer of exactly that
    // capacity.
    void Assign(const char* text, std::size_t length);

    // capacity + 1 bytes; the text ends at the first zero byte.
    std::vector<char> buffer_;
};

// One destination of ScanFields: a float for "%f", an int for "%i" and a
// String for "%s", so that a word can never overrun its destination.
class ScanTarget {
public:
    enum class Kind { kFloat, kInt, kString };
    ScanTarget(float* value) : kind_(Kind::kFloat), float_(value) {}
    ScanTarget(int* value) : kind_(Kind::kInt), int_(value) {}
    ScanTarget(String* value) : kind_(Kind::kString), string_(value) {}

    Kind GetKind() const { return kind_; }
    float* FloatTarget() const { return float_; }
    int* IntTarget() const { return int_; }
    String* StringTarget() const { return string_; }

private:
    Kind kind_;
    float* float_ = nullptr;
    int* int_ = nullptr;
    String* string_ = nullptr;
};

// The library's restricted scanner of blank-separated fields (blank = the
// space character). Only "%f", "%i" (C meaning: decimal, octal or hex by
// prefix) and "%s" are conversions; every other format character is ignored.
// Each conversion takes the field at the scan position into the next target;
// scanning stops at the first conversion that fails, at the end of the text
// and at a target that does not match its conversion (an error). A failed
// conversion leaves its target and all later ones untouched. Returns the
// number of fields converted. In the results plug-in's build a "%f" field
// that is not a finite number (nan, inf, beyond the float range) does not
// convert.
int ScanFields(const char* text, const char* format, std::initializer_list<ScanTarget> targets);
