/*
 * Reads the deck one character at a time through Get, which empties a stack of returned characters
 * before it touches the file. The readers look ahead and put back what they do not use, so text
 * that one reader refuses is met intact by the next. ReadCardName comes first for a card, then
 * ReadFields, ReadComment or ReadWord takes what follows the name. ReadFields fills the two slot
 * arrays that GetInt and GetReal look up, and the card count and last name kept by ReadCardName go
 * into the error messages.
 */
#include "ORVInputFile.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ReportError.h"

namespace orvo {

namespace {

// EOF is tested before the cast, which would turn it into an ordinary byte value. The cast itself
// keeps bytes above 127 in the range that std::isspace accepts.
bool IsSpace(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigit(int c) { return c != EOF && std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

ORVInputFile::ORVInputFile(const String& deckName)
    : deck_(std::fopen(deckName.Text(), "r")),
      name_(deckName),
      reals_(kFieldSlots),
      ints_(kFieldSlots),
      cardCount_(0) {
    if (deck_ == nullptr) {
        ReportError("ORVInputFile", "Could not open file <%s>", deckName.Text());
    }
}

ORVInputFile::~ORVInputFile() {
    if (deck_ != nullptr) std::fclose(deck_);
}

int ORVInputFile::Get() {
    if (!pushedBack_.empty()) {
        const int c = pushedBack_.back();
        pushedBack_.pop_back();
        return c;
    }
    // A deck that did not open reads as an empty one, so no reader needs its own null test.
    return deck_ != nullptr ? std::fgetc(deck_) : EOF;
}

// The stack returns its last entry first, so text goes on backwards: for "-." the point is pushed,
// then the sign, and the next Get returns the sign. The cast keeps a byte of 255 from turning into
// EOF where char is signed.
void ORVInputFile::Unget(const std::string& text) {
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        pushedBack_.push_back(static_cast<unsigned char>(*c));
    }
}

void ORVInputFile::SkipWhiteSpace() {
    int c = Get();
    while (IsSpace(c)) c = Get();
    if (c != EOF) pushedBack_.push_back(c);
}

bool ORVInputFile::ReadCardName(String& name) {
    // The count rises before anything is read, so a call that finds the end of the deck is counted
    // too.
    ++cardCount_;
    SkipWhiteSpace();
    std::string text;
    // Stopping at two characters lets "GW1 2" give the name "GW" and leave "1 2" for ReadFields.
    while (text.size() < 2) {
        const int c = Get();
        if (c == EOF) break;
        if (IsSpace(c)) {
            // After a one-letter name the blank or newline goes back, so a ReadComment that
            // follows still sees where the line ends.
            pushedBack_.push_back(c);
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    name = text.c_str();
    lastCardName_ = name;
    return !text.empty();
}

int ORVInputFile::ReadDigits(std::string& text) {
    int count = 0;
    int c = Get();
    while (IsDigit(c)) {
        text.push_back(static_cast<char>(c));
        ++count;
        c = Get();
    }
    if (c != EOF) pushedBack_.push_back(c);
    return count;
}

// The sign and digits are gathered in text before any conversion, so that a refusal can return
// them: for "-x" the sign goes back in front of the x. White space skipped on the way stays
// consumed.
bool ORVInputFile::ReadInteger(int field, int& value) {
    SkipWhiteSpace();
    std::string text;
    const int c = Get();
    if (c == '+' || c == '-') {
        text.push_back(static_cast<char>(c));
    } else if (c != EOF) {
        pushedBack_.push_back(c);
    }
    if (ReadDigits(text) == 0) {
        Unget(text);
        return false;
    }
    // Decimal always (a leading 0 does not make it octal).
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    // Two tests are needed: 3000000000 fits a long long and fails only against INT_MAX, while a
    // number of thirty digits sets ERANGE. The digits are already consumed, so the field counts as
    // read, with value 0.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
        ReportOutOfRange('I', field, text);
        value = 0;
        return true;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool ORVInputFile::ReadReal(int field, float& value) {
    SkipWhiteSpace();
    // [sign] digits [. digits] or [sign] . digits, then [e|E [sign] digits].
    std::string text;
    int c = Get();
    if (c == '+' || c == '-') {
        text.push_back(static_cast<char>(c));
    } else if (c != EOF) {
        pushedBack_.push_back(c);
    }
    int mantissaDigits = ReadDigits(text);
    c = Get();
    if (c == '.') {
        text.push_back('.');
        mantissaDigits += ReadDigits(text);
    } else if (c != EOF) {
        pushedBack_.push_back(c);
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // alone does not. The character that stopped the scan was pushed back earlier, so text lands
    // in front of it and the deck reads as before.
    if (mantissaDigits == 0) {
        Unget(text);
        return false;
    }
    c = Get();
    if (c == 'e' || c == 'E') {
        // The exponent is collected apart from the mantissa so that it can be given back alone:
        // "1.5e+x" yields 1.5 and leaves "e+x" in the deck.
        std::string exponent(1, static_cast<char>(c));
        const int sign = Get();
        if (sign == '+' || sign == '-') {
            exponent.push_back(static_cast<char>(sign));
        } else if (sign != EOF) {
            pushedBack_.push_back(sign);
        }
        // An exponent without digits is not part of the number.
        if (ReadDigits(exponent) > 0) {
            text += exponent;
        } else {
            Unget(exponent);
        }
    } else if (c != EOF) {
        pushedBack_.push_back(c);
    }
    value = std::strtof(text.c_str(), nullptr);
    // Only a number too large for a float converts to infinity.
    if (!std::isfinite(value)) {
        ReportOutOfRange('R', field, text);
        value = 0.0f;
    }
    return true;
}

void ORVInputFile::ReportOutOfRange(char kind, int field, const std::string& text) const {
    // The text of the field is shown up to 40 characters.
    if (kind == 'I') {
        ReportError("ORVInputFile", "Integer %.40s (I%i) must be %i to %i on card NO. %i %s",
                    text.c_str(), field, INT_MIN, INT_MAX, cardCount_, lastCardName_.Text());
    } else {
        ReportError(
            "ORVInputFile",
            "Real %.40s (R%i) is too large: its size must be at most %.7g on card NO. %i %s",
            text.c_str(), field, static_cast<double>(FLT_MAX), cardCount_, lastCardName_.Text());
    }
}

bool ORVInputFile::TakeComma() {
    SkipWhiteSpace();
    const int c = Get();
    if (c == ',') return true;
    if (c != EOF) pushedBack_.push_back(c);
    return false;
}

// Integers and reals share this loop through the member pointer read. For "5,,7" the first pass
// reads 5 and takes its comma, the second finds a comma at once and stores 0, and the third reads
// 7. A slot is written only after its field converts.
template <typename Value, typename Slots>
bool ORVInputFile::ReadFieldRun(Slots& slots, int count, bool (ORVInputFile::*read)(int, Value&)) {
    for (int i = 1; i <= count && i <= kFieldSlots; ++i) {
        Value value{};
        // A comma where a field should start closes an empty field.
        if (!TakeComma()) {
            if (!(this->*read)(i, value)) return false;
            TakeComma();
        }
        slots[static_cast<std::size_t>(i)] = value;
    }
    return true;
}

void ORVInputFile::ReadFields(int n, int m) {
    ClearFields();
    // A comma right after the card name ends the name as a blank does.
    TakeComma();
    // The reals are tried only after a complete run of integers. With n = 2 and the field "2.5",
    // I1 becomes 2 and I2 fails at the point; without this test ".5" would then be taken as R1.
    if (ReadFieldRun(ints_, n, &ORVInputFile::ReadInteger)) {
        ReadFieldRun(reals_, m, &ORVInputFile::ReadReal);
    }
}

int ORVInputFile::GetInt(int i) const {
    // A number outside the slots gives 0, the same answer as a field that was not read.
    if (i < 1 || i > kFieldSlots) return 0;
    return ints_[static_cast<std::size_t>(i)];
}

float ORVInputFile::GetReal(int i) const {
    if (i < 1 || i > kFieldSlots) return 0.0f;
    return reals_[static_cast<std::size_t>(i)];
}

void ORVInputFile::ClearFields() {
    ints_.Zero();
    reals_.Zero();
}

String ORVInputFile::ReadComment() {
    std::string text;
    bool shortened = false;
    int c = Get();
    while (c != EOF && c != '\n') {
        if (static_cast<int>(text.size()) < kMaxCommentLength) {
            text.push_back(static_cast<char>(c));
        } else {
            shortened = true;
        }
        c = Get();
    }
    // The line end stays in the deck, so a second call here returns an empty text, while
    // ReadCardName skips it as white space.
    if (c != EOF) pushedBack_.push_back(c);
    // A deck written with DOS line ends keeps no carriage return in the text.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (shortened) {
        ReportWarning("ORVInputFile",
                      "Comment on card no. %i is longer than %i characters; "
                      "the rest of its line is ignored",
                      cardCount_, kMaxCommentLength);
    }
    return String(text.c_str());
}

// The character that ends the word goes back unread. A comma is not skipped beforehand, so a call
// made at one gives an empty word and false.
bool ORVInputFile::ReadWord(String& word) {
    SkipWhiteSpace();
    std::string text;
    bool tooLong = false;
    int c = Get();
    while (c != EOF && !IsSpace(c) && c != ',') {
        if (static_cast<int>(text.size()) < kMaxWordLength) {
            text.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
        c = Get();
    }
    if (c != EOF) pushedBack_.push_back(c);
    word = text.c_str();
    return !text.empty() && !tooLong;
}

bool ORVInputFile::AtEndOfDeck() {
    SkipWhiteSpace();
    const int c = Get();
    if (c == EOF) return true;
    pushedBack_.push_back(c);
    return false;
}

}  // namespace orvo
