/*
 * Classifies a card line by searching it for each mnemonic in a fixed order, where the first hit
 * decides.
 */
#include "CardTable.h"

namespace orvres {

namespace {

struct Mnemonic {
    CardId id;
    const char* text;
};

// In the order of the tests.
constexpr Mnemonic kMnemonics[] = {
    {kGW, "GW"}, {kGA, "GA"}, {kGH, "GH"}, {kGS, "GS"}, {kGM, "GM"}, {kGR, "GR"}, {kGX, "GX"},
    {kEK, "EK"}, {kFR, "FR"}, {kGN, "GN"}, {kKH, "KH"}, {kLD, "LD"}, {kEX, "EX"}, {kNT, "NT"},
    {kTL, "TL"}, {kCP, "CP"}, {kEN, "EN"}, {kGD, "GD"}, {kNE, "NE"}, {kNH, "NH"}, {kNX, "NX"},
    {kPQ, "PQ"}, {kPT, "PT"}, {kRP, "RP"}, {kWG, "WG"}, {kXQ, "XQ"}, {kGE, "GE"},
};

}  // namespace

CardId CardTable::GetCardId(const String& line) const {
    // Table order settles a line with several mnemonics: one containing both GE and EX gives kEX.
    for (const Mnemonic& mnemonic : kMnemonics) {
        if (line.Contains(mnemonic.text)) return mnemonic.id;
    }
    return kNoCard;
}

}  // namespace orvres
