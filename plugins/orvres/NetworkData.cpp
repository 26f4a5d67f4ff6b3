/*
 * Reads the NETWORK DATA block into two lists, first the two-port rows and then the transmission
 * line rows, where either table may be absent. A word in the heading line decides which table
 * follows.
 */
#include "NetworkData.h"

namespace orvres {

namespace {

constexpr int kLongestLineType = 19;

}  // namespace

int TwoPortData::Extract(File& file) {
    extracted_ = 1;
    float* y = admittance_;
    file.Read("%i %i %i %i %f %f %f %f %f %f", &ends_.firstTag, &ends_.firstSegment,
              &ends_.secondTag, &ends_.secondSegment, &y[0], &y[1], &y[2], &y[3], &y[4], &y[5]);
    return 1;
}

int TransmissionLineData::Extract(File& file) {
    extracted_ = 1;
    float* y = shunt_;
    file.Read("%i %i %i %i %f %f %f %f %f %f %s", &ends_.firstTag, &ends_.firstSegment,
              &ends_.secondTag, &ends_.secondSegment, &impedance_, &length_, &y[0], &y[1], &y[2],
              &y[3], &type_);
    // A type word of 25 characters keeps its first 19. The cut text is a separate copy, so type_
    // is not assigned from its own buffer.
    if (type_.Length() > kLongestLineType) {
        const std::string cut(type_.Text(), kLongestLineType);
        type_ = cut.c_str();
    }
    return 1;
}

template <typename Row>
int NetworkData::ExtractRows(File& file, PVector<Row>& list, int count) {
    file.MoveDown(2);
    String line;
    // The line is read to test for the blank end, then handed back so the row can parse it.
    // Counting up before storing makes the list 1-based.
    while (NextLine(file, line) && !IsBlank(line)) {
        file.RewindLine();
        Row* row = new Row;
        list[++count] = row;
        row->Extract(file);
    }
    return count;
}

int NetworkData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(1);
    String line;
    NextLine(file, line);
    if (line.Contains("ADMITTANCE")) {
        twoPortCount_ = ExtractRows(file, twoPorts_, twoPortCount_);
        // The rows' closing blank line is already consumed, so this fetches the next heading;
        // without a two-port table the first heading is tested instead.
        NextLine(file, line);
    }
    if (line.Contains("TRANSMISSION")) lineCount_ = ExtractRows(file, lines_, lineCount_);
    return 1;
}

}  // namespace orvres
