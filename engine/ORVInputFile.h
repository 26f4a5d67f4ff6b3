#pragma once
// The open input deck: card names, the integer and real fields of the current
// card, comment texts and words. A card is its name followed by fields, all
// separated by white space (newlines included, so a card may span lines and
// a name may touch its first field, as in GW1). A comma ends a field, or the
// card name, as white space does: between two fields any mix of white space
// and one comma separates them, a comma may follow the last field, and two
// commas with only white space between them hold an empty field, read as 0.
// Comment texts keep their commas.
//
// Fields are read so that a field that does not convert is left in the deck
// untouched: it is then read as the next card's name. An integer takes the
// longest decimal prefix of its field ("010" is ten, "2.5" gives 2 and leaves
// ".5"); a real takes the longest prefix that is a decimal number. An integer
// beyond the 32-bit range, or a real too large for a float (which would read
// as infinity), is a fatal error naming the card and the field.

#include <cstdio>
#include <string>
#include <vector>

#include "ArrayFloat.h"
#include "ArrayInt.h"
#include "String.h"

namespace orvo {

class ORVInputFile {
public:
    // Slots of each field array (1-based).
    static constexpr int kFieldSlots = 20;
    // The longest word ReadWord accepts (an EF card's file name).
    static constexpr int kMaxWordLength = 255;
    // The longest comment text kept; the rest of a longer line is dropped.
    static constexpr int kMaxCommentLength = 299;

    // Opens the deck for reading; a deck that cannot be opened is a fatal
    // error, after which every read finds the end of the deck.
    explicit ORVInputFile(const String& deckName);
    ~ORVInputFile();

    ORVInputFile(const ORVInputFile&) = delete;
    ORVInputFile& operator=(const ORVInputFile&) = delete;

    // Counts one card and reads the next card name: white space skipped, then
    // at most two non-blank characters. False at the end of the deck, where
    // name becomes empty.
    bool ReadCardName(String& name);
    // Zeroes both field arrays, then reads up to n integers into slots 1..n
    // and, when all of them were read, up to m reals into slots 1..m. Reading
    // stops at the first field that does not convert; the slots not read stay
    // 0. n and m are at most kFieldSlots. A field that converts but does not
    // fit its type is a fatal error.
    void ReadFields(int n, int m);
    // Field i (1-based) of the current card.
    int GetInt(int i) const;
    float GetReal(int i) const;
    // The rest of the current line, blanks after the card name included, up
    // to the line end (which stays in the deck); at most kMaxCommentLength
    // characters, the rest of a longer line is dropped with a warning.
    String ReadComment();
    // The next word: white space skipped, then every character up to white
    // space or a comma. False at the end of the deck and for a word longer
    // than kMaxWordLength (which is then passed over); word holds what was
    // read.
    bool ReadWord(String& word);
    // Skips white space; true when nothing else is left in the deck.
    bool AtEndOfDeck();

    int GetCardCount() const { return cardCount_; }
    void ResetCardCount() { cardCount_ = 0; }
    void ClearFields();
    // The deck's name as given to the constructor.
    const String& GetName() const { return name_; }
    const String& GetLastCardName() const { return lastCardName_; }

private:
    // The next character (the pushed-back ones first), EOF at the end.
    int Get();
    // Pushes text back, so that the next Get returns its first character.
    void Unget(const std::string& text);
    // Skips white space; the first other character stays unread.
    void SkipWhiteSpace();
    // Appends to text the run of decimal digits that follows; their count.
    int ReadDigits(std::string& text);
    // The integer field numbered field (I1, I2, ...); false (nothing
    // consumed) when none converts.
    bool ReadInteger(int field, int& value);
    // The real field numbered field (R1, R2, ...); false (nothing consumed)
    // when none converts.
    bool ReadReal(int field, float& value);
    // The fatal error of a field that converts but does not fit its type:
    // kind 'I' or 'R', the field's number and its text.
    void ReportOutOfRange(char kind, int field, const std::string& text) const;
    // Skips white space and takes one comma when one follows; true when it
    // did.
    bool TakeComma();
    // Reads up to count fields with read into slots 1..count, each field
    // with the comma that ends it; an empty field reads as 0. False at the
    // first field that does not convert.
    template <typename Value, typename Slots>
    bool ReadFieldRun(Slots& slots, int count, bool (ORVInputFile::*read)(int, Value&));

    std::FILE* deck_;
    String name_;
    ArrayFloat reals_;
    ArrayInt ints_;
    int cardCount_;
    String lastCardName_;
    // Characters given back, last one first out.
    std::vector<int> pushedBack_;
};

}  // namespace orvo
