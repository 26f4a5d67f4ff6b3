#include "ORVInputFile.h"

#include <cctype>
#include <cfloat>

#include "DeckNumberText.h"
#include "ReportError.h"

namespace orvo {

namespace {

bool IsSpace(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigit(int c) { return c != EOF && std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether a word starting with c may be a number: a digit, a sign or a point.
bool StartsNumber(int c) { return IsDigit(c) || c == '+' || c == '-' || c == '.'; }

}  // namespace

ORVInputFile::ORVInputFile(const String& deckName)
    : deck_(std::fopen(deckName.Text(), "r")),
      name_(deckName),
      reals_(kFieldSlots),
      ints_(kFieldSlots),
      cardCount_(0),
      lineEnded_(false) {
    if (deck_ == nullptr) {
        ReportError("ORVInputFile", "Could not open file <%s>", deckName.Text());
    }
}

ORVInputFile::ORVInputFile(const std::string& text, const String& deckName)
    : deck_(nullptr),
      read_(text),
      name_(deckName),
      reals_(kFieldSlots),
      ints_(kFieldSlots),
      cardCount_(0),
      lineEnded_(false) {}

ORVInputFile::~ORVInputFile() {
    if (deck_ != nullptr) std::fclose(deck_);
}

int ORVInputFile::Get() {
    if (!pushedBack_.empty()) {
        const int c = pushedBack_.back();
        pushedBack_.pop_back();
        return c;
    }
    if (deck_ == nullptr) {
        return position_ < read_.size() ? static_cast<unsigned char>(read_[position_++]) : EOF;
    }
    const int c = std::fgetc(deck_);
    if (c != EOF) read_.push_back(static_cast<char>(c));
    return c;
}

int ORVInputFile::Peek() {
    const int c = Get();
    if (c != EOF) pushedBack_.push_back(c);
    return c;
}

void ORVInputFile::SkipWhiteSpace() {
    while (IsSpace(Peek())) {
        // A carriage return alone ends a line of an old Macintosh deck.
        const int c = Get();
        if (c == '\n' || c == '\r') lineEnded_ = true;
    }
}

bool ORVInputFile::ReadCardName(String& name) {
    ++cardCount_;
    SkipWhiteSpace();
    std::string text;
    while (text.size() < 2 && Peek() != EOF && !IsSpace(Peek())) {
        text.push_back(static_cast<char>(Get()));
    }
    // No card's name holds a control character, so such a name is kept as
    // its refusal shows it: a NUL would end it early, and others would reach
    // the console raw.
    name = ShownText(text).c_str();
    lastCardName_ = name;
    lineEnded_ = false;
    return !text.empty();
}

bool ORVInputFile::FieldFollows() {
    SkipWhiteSpace();
    const int c = Peek();
    if (c == EOF) return false;
    // Only a word on a later line can be the next card's name.
    return StartsNumber(c) || !lineEnded_;
}

bool ORVInputFile::ReadFieldText(int field, char kind, int number, std::string& text) {
    text.clear();
    for (int c = Peek(); c != EOF && !IsSpace(c) && c != ','; c = Peek()) {
        if (static_cast<int>(text.size()) == kMaxFieldLength) {
            ReportError("ORVInputFile",
                        "Field %i (%c%i) is longer than %i characters on card NO. %i %s", field,
                        kind, number, kMaxFieldLength, cardCount_, lastCardName_.Text());
            return false;
        }
        text.push_back(static_cast<char>(Get()));
    }
    lineEnded_ = false;
    return true;
}

bool ORVInputFile::ReadInteger(int field, int number, int& value) {
    if (!FieldFollows()) return false;
    std::string text;
    if (!ReadFieldText(field, 'I', number, text)) return true;
    const FieldReading reading = ReadIntegerText(text, value);
    if (reading != FieldReading::kNumber) ReportRefusedField(field, 'I', number, text, reading);
    return true;
}

bool ORVInputFile::ReadReal(int field, int number, float& value) {
    if (!FieldFollows()) return false;
    std::string text;
    if (!ReadFieldText(field, 'R', number, text)) return true;
    const FieldReading reading = ReadRealText(text, value);
    if (reading != FieldReading::kNumber) ReportRefusedField(field, 'R', number, text, reading);
    return true;
}

void ORVInputFile::ReportRefusedField(int field, char kind, int number, const std::string& text,
                                      FieldReading reading) const {
    if (reading == FieldReading::kNotANumber) {
        ReportError("ORVInputFile", "%s on card NO. %i %s",
                    NotANumberText(kind, number, text, field).c_str(), cardCount_,
                    lastCardName_.Text());
    } else if (kind == 'I') {
        ReportError("ORVInputFile", "%s on card NO. %i %s", IntegerRangeText(number, text).c_str(),
                    cardCount_, lastCardName_.Text());
    } else {
        // The text of the field is shown up to 40 characters.
        ReportError(
            "ORVInputFile",
            "Real %.40s (R%i) is too large: its size must be at most %.7g on card NO. %i %s",
            text.c_str(), number, static_cast<double>(FLT_MAX), cardCount_, lastCardName_.Text());
    }
}

bool ORVInputFile::TakeComma() {
    SkipWhiteSpace();
    if (Peek() != ',') return false;
    Get();
    return true;
}

template <typename Value, typename Slots>
bool ORVInputFile::ReadFieldRun(Slots& slots, int count, int first,
                                bool (ORVInputFile::*read)(int, int, Value&)) {
    for (int i = 1; i <= count && i <= kFieldSlots; ++i) {
        Value value{};
        // A comma where a field should start closes an empty field.
        if (!TakeComma()) {
            if (!(this->*read)(first + i, i, value)) return false;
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
    if (ReadFieldRun(ints_, n, 0, &ORVInputFile::ReadInteger)) {
        ReadFieldRun(reals_, m, n, &ORVInputFile::ReadReal);
    }
}

int ORVInputFile::GetInt(int i) const {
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
    lineEnded_ = false;
    return !text.empty() && !tooLong;
}

bool ORVInputFile::AtEndOfDeck() {
    SkipWhiteSpace();
    return Peek() == EOF;
}

}  // namespace orvo
