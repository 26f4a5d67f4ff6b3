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
// A field is the text up to the next white space or comma and must be a
// number of its kind as a whole: an integer field a decimal integer ("010"
// is ten), a real field a decimal number with an optional exponent. A field
// that holds anything else ("0.3S", "nan", "2.5" as an integer), an integer
// beyond the 32-bit range and a real too large for a float (which would
// read as infinity) are fatal errors naming the card and the field.
//
// A card's fields end early, the rest reading 0, where the next card's name
// follows: at the end of the deck, or at a word that does not start like a
// number on a later line than the card's last field. A word that does not
// start like a number on the card's own line is one of its fields, refused as
// above.

#include <cstdio>
#include <string>
#include <vector>

#include "ArrayFloat.h"
#include "ArrayInt.h"
#include "DeckNumberText.h"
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
    // The deck of text (copied), named deckName: the text a deck file has
    // given so far (TextRead), read again for a copy of the model.
    ORVInputFile(const std::string& text, const String& deckName);
    ~ORVInputFile();

    ORVInputFile(const ORVInputFile&) = delete;
    ORVInputFile& operator=(const ORVInputFile&) = delete;

    // Counts one card and reads the next card name: white space skipped, then
    // at most two non-blank characters, a control character among them shown
    // by its ASCII name ("G<NUL>"). False at the end of the deck, where name
    // becomes empty.
    bool ReadCardName(String& name);
    // The longest field text read; a longer field is refused.
    static constexpr int kMaxFieldLength = 64;

    // Zeroes both field arrays, then reads up to n integers into slots 1..n
    // and, when all of them were read, up to m reals into slots 1..m. Reading
    // stops where the next card's name follows; the slots not read stay 0.
    // n and m are at most kFieldSlots. A field that is not a number of its
    // kind, or does not fit its type, is a fatal error.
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
    // Every character read from the deck file so far, in order (read ahead
    // of the current card included).
    const std::string& TextRead() const { return read_; }
    const String& GetLastCardName() const { return lastCardName_; }

private:
    // The next character (the pushed-back ones first), EOF at the end.
    int Get();
    // Skips white space, noting a line end; the first other character stays
    // unread.
    void SkipWhiteSpace();
    // The next character, left unread (EOF at the end).
    int Peek();
    // The text of the next field: every character up to white space, a
    // comma or the end of the deck. False when a field is too long (after
    // the fatal error).
    bool ReadFieldText(int field, char kind, int number, std::string& text);
    // Whether a field starts at the next character: false at the end of the
    // deck and where the next card's name follows.
    bool FieldFollows();
    // The integer field numbered number (I1, I2, ...), field of the card;
    // false where no field follows.
    bool ReadInteger(int field, int number, int& value);
    // The real field numbered number (R1, R2, ...), field of the card;
    // false where no field follows.
    bool ReadReal(int field, int number, float& value);
    // The fatal error of a field text of kind ('I' integer, 'R' real) that
    // reads as no number of it, or as one that does not fit its type.
    void ReportRefusedField(int field, char kind, int number, const std::string& text,
                            FieldReading reading) const;
    // Skips white space and takes one comma when one follows; true when it
    // did.
    bool TakeComma();
    // Reads up to count fields with read into slots 1..count, each field
    // with the comma that ends it; an empty field reads as 0. The first field
    // is field first + 1 of the card. False where the next card's name
    // follows.
    template <typename Value, typename Slots>
    bool ReadFieldRun(Slots& slots, int count, int first,
                      bool (ORVInputFile::*read)(int, int, Value&));

    std::FILE* deck_;
    // The characters read from deck_; with a deck of text (no file), that
    // text, read from position_ on.
    std::string read_;
    std::size_t position_ = 0;
    String name_;
    ArrayFloat reals_;
    ArrayInt ints_;
    int cardCount_;
    String lastCardName_;
    // Characters given back, last one first out.
    std::vector<int> pushedBack_;
    // Whether a line ended since the card's name or its last field.
    bool lineEnded_;
};

}  // namespace orvo
