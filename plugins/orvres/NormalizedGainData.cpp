/*
 * Reads a gain table printed three directions to a line and stores it column after column. With
 * two full lines, entries 1 and 2 come from the first column, 3 and 4 from the second, 5 and 6
 * from the third.
 */
#include "NormalizedGainData.h"

namespace orvres {

namespace {

void Append(FloatColumns& table, const float* triple) {
    const int row = table.AddRow();
    for (int column = 0; column < 3; ++column) table.Set(column, row, triple[column]);
}

void AppendAll(FloatColumns& table, const FloatColumns& from) {
    for (int row = 1; row <= from.GetRowCount(); ++row) {
        const float triple[3] = {from.Get(0, row), from.Get(1, row), from.Get(2, row)};
        Append(table, triple);
    }
}

}  // namespace

NormalizedGainData::NormalizedGainData() : entries_(3, 100) {}

int NormalizedGainData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(2);
    file.Read("%s %s %s %f", &scratch_, &scratch_, &scratch_, &factor_);
    file.MoveDown(4);
    // The printed columns are read row by row; the second and third columns
    // join the first after the table.
    FloatColumns second(3, 100);
    FloatColumns third(3, 100);
    float v[9] = {};
    int count = 0;
    // Short lines fill only their complete triples: seven values give two entries. The count tests
    // also keep values left in v by an earlier line from being stored again.
    while ((count = file.Read("%f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4],
                              &v[5], &v[6], &v[7], &v[8])) >= 3) {
        Append(entries_, v);
        if (count >= 6) Append(second, v + 3);
        if (count >= 9) Append(third, v + 6);
    }
    file.RewindLine();
    AppendAll(entries_, second);
    AppendAll(entries_, third);
    return 1;
}

}  // namespace orvres
