#pragma once
// Every echoed data card of every print-out read, in the order read: the
// records of radiation patterns and near fields decode the newest card of
// their kind from it.

#include "CardTable.h"
#include "PVector.h"
#include "String.h"

namespace orvres {

class CardDeck {
public:
    // cards is the store's table (not owned).
    explicit CardDeck(const CardTable* cards);

    // Keeps a copy of the card line.
    void AddCard(const String& line);
    // The newest card of the kind id. Without one it reports a programming
    // error and gives the oldest card, or an empty line when the deck holds
    // no card at all.
    const String& GetCard(CardId id) const;

    int GetCount() const { return count_; }
    // Forgets the cards added after the first count (a file that could not
    // be read leaves nothing behind).
    void Truncate(int count);

private:
    const CardTable* cards_;
    PVector<String> lines_;
    int count_ = 0;
};

}  // namespace orvres
