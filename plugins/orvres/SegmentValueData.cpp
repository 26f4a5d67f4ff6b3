/*
 * Collects the rows of a per-segment table, storing the last four of their ten numbers, until a
 * line doesn't yield all ten.
 */
#include "SegmentValueData.h"

namespace orvres {

SegmentValueData::SegmentValueData(float frequency) : table_(4, 100), frequency_(frequency) {}

int SegmentValueData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(6);
    int segment = 0;
    int tag = 0;
    float dropped[4] = {};
    float v[4] = {};
    while (file.Read("%i %i %f %f %f %f %f %f %f %f", &segment, &tag, &dropped[0], &dropped[1],
                     &dropped[2], &dropped[3], &v[0], &v[1], &v[2], &v[3]) == 10) {
        const int row = table_.AddRow();
        for (int column = 0; column < 4; ++column) table_.Set(column, row, v[column]);
    }
    // The line that ended the loop may be the next block's heading, so the caller must see it
    // again.
    file.RewindLine();
    return 1;
}

}  // namespace orvres
