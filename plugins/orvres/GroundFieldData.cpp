/*
 * Reads one ground-field block and the RP card behind it. The card gives the grid counts and reals
 * by which IsEqual groups blocks; the table holds the printed points.
 */
#include "GroundFieldData.h"

#include "DataCard.h"
#include "GridCounts.h"

namespace orvres {

GroundFieldData::GroundFieldData() : table_(9, 100) {}

void GroundFieldData::ExtractCard(const String& card) {
    const DataCard decoded = DataCard::Decode(card);
    cardNumber_ = decoded.number;
    // Sanitized counts are at least 1, so the axes built from them are never empty.
    int counts[2] = {decoded.integers[1], decoded.integers[2]};
    SanitizeGridCounts(counts, 2);
    count1_ = counts[0];
    count2_ = counts[1];
    for (int i = 0; i < 5; ++i) reals_[i] = decoded.reals[i];
}

int GroundFieldData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(5);
    float v[9] = {};
    // The first line that does not give nine numbers ends the table, and RewindLine hands it back
    // to the next reader.
    while (file.Read("%f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                     &v[7], &v[8]) == 9) {
        const int row = table_.AddRow();
        for (int column = 0; column < 9; ++column) table_.Set(column, row, v[column]);
    }
    file.RewindLine();
    return 1;
}

bool GroundFieldData::IsEqual(const GroundFieldData& other) const {
    if (count1_ != other.count1_ || count2_ != other.count2_) return false;
    for (int i = 0; i < 5; ++i) {
        // The reals are compared exactly, so a real that is not a number makes a block unequal
        // even to itself.
        if (reals_[i] != other.reals_[i]) return false;
    }
    return true;
}

}  // namespace orvres
