#pragma once
// The two-letter mnemonics of the echoed data cards and their ids: a card
// line has a mnemonic when it contains it anywhere.

#include "String.h"

namespace orvres {

enum CardId {
    kEK = 0,
    kFR = 1,
    kGN = 2,
    kKH = 3,
    kLD = 4,
    kEX = 5,
    kNT = 6,
    kTL = 7,
    kCP = 8,
    kEN = 9,
    kGD = 10,
    kNE = 11,
    kNH = 12,
    kNX = 13,
    kPQ = 14,
    kPT = 15,
    kRP = 16,
    kWG = 17,
    kXQ = 18,
    kGW = 19,
    kGA = 20,
    kGH = 21,
    kGS = 22,
    kGM = 23,
    kGR = 24,
    kGX = 25,
    kGE = 26,
    kNoCard = 27
};

class CardTable {
public:
    // The id of the first mnemonic the line contains, testing GW, GA, GH,
    // GS, GM, GR, GX first, then EK to XQ, and GE last.
    CardId GetCardId(const String& line) const;
};

}  // namespace orvres
