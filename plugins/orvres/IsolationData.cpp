/*
 * Reads the coupling rows of an isolation block and keeps each as a CouplingPair, numbered from 1.
 */
#include "IsolationData.h"

namespace orvres {

// The coupling is left out, so the same pair at two frequencies compares equal. The order counts:
// segments 3 and 8 do not equal 8 and 3.
bool CouplingPair::operator==(const CouplingPair& other) const {
    return firstSegment == other.firstSegment && secondSegment == other.secondSegment &&
           firstTag == other.firstTag && secondTag == other.secondTag;
}

int IsolationData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(4);
    CouplingPair pair;
    int dropped[2] = {};
    float impedances[4] = {};
    // The two dropped integers and the four impedances are read only to reach the 11 conversions
    // that mark a full row. A line with fewer ends the list.
    while (file.Read("%i %i %i %i %i %i %f %f %f %f %f", &pair.firstTag, &dropped[0],
                     &pair.firstSegment, &pair.secondTag, &dropped[1], &pair.secondSegment,
                     &pair.coupling, &impedances[0], &impedances[1], &impedances[2],
                     &impedances[3]) == 11) {
        // One pair variable is reused for all rows, so each row is stored as its own copy.
        pairs_[++count_] = new CouplingPair(pair);
    }
    file.RewindLine();
    return 1;
}

const CouplingPair* IsolationData::GetPair(int n) const {
    return n >= 1 && n <= count_ ? pairs_[n] : nullptr;
}

float IsolationData::GetCoupling(int n) const {
    const CouplingPair* pair = GetPair(n);
    return pair != nullptr ? pair->coupling : 0.0f;
}

}  // namespace orvres
