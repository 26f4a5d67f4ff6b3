/*
 * Keeps its own heap copies of card lines in slots 1 to count_ and classifies their text afresh at
 * each lookup.
 */
#include "CardDeck.h"

#include "ReportError.h"

namespace orvres {

CardDeck::CardDeck(const CardTable* cards) : cards_(cards), lines_(10) {}

void CardDeck::AddCard(const String& line) { lines_[++count_] = new String(line); }

const String& CardDeck::GetCard(CardId id) const {
    for (int i = count_; i >= 1; --i) {
        if (cards_->GetCardId(*lines_[i]) == id) return *lines_[i];
    }
    ReportError("CardDeck", "Programming error : CardDeck asked for card that does not exist");
    static const String kNoLine;
    return count_ > 0 ? *lines_[1] : kNoLine;
}

void CardDeck::Truncate(int count) {
    // Works from the top slot down; a count at or above count_ changes nothing.
    for (; count_ > count; --count_) {
        delete lines_[count_];
        lines_[count_] = nullptr;
    }
}

}  // namespace orvres
