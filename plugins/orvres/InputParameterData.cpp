/*
 * Reads the source rows of an input-parameter block into a float table and three integer arrays
 * that share its row numbers. Each line is read by column position first, then its first two words
 * are read again as free text. The positions come from the active Column, so it must suit the
 * print-out before Extract runs.
 */
#include "InputParameterData.h"

#include "Column.h"

namespace orvres {

// The four columns are impedance real and imaginary (0 and 1), then voltage real and imaginary (2
// and 3).
InputParameterData::InputParameterData(float frequency) : values_(4, 5), frequency_(frequency) {}

int InputParameterData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(3);
    String line;
    while (NextLine(file, line) && !IsBlank(line)) {
        const Column& c = Column::Active();
        const int row = values_.AddRow();
        const std::size_t index = static_cast<std::size_t>(row);
        types_[index] = line.Contains('*') ? 5 : 0;
        tags_[index] = line.GetInt(c.Position(1), c.Position(2));
        segments_[index] = line.GetInt(c.Position(3), c.Position(4));
        values_.Set(2, row, line.GetFloat(c.Position(5), c.Position(6)));
        values_.Set(3, row, line.GetFloat(c.Position(7), c.Position(8)));
        values_.Set(0, row, line.GetFloat(c.Position(9), c.Position(10)));
        values_.Set(1, row, line.GetFloat(c.Position(11), c.Position(12)));
        // The first two words, where they convert, hold the tag and the
        // segment whatever their widths.
        file.RewindLine();
        // The variables start with the values read by position, so a word that does not convert
        // leaves those in place.
        int tag = tags_[index];
        int segment = segments_[index];
        file.Read("%i %i", &tag, &segment);
        tags_[index] = tag;
        segments_[index] = segment;
    }
    return 1;
}

// The integer arrays keep no row count of their own; the float table's count bounds them too.
int InputParameterData::IntegerAt(const ArrayInt& column, int row) const {
    return row >= 1 && row <= GetRowCount() ? column[static_cast<std::size_t>(row)] : 0;
}

int InputParameterData::GetTag(int row) const { return IntegerAt(tags_, row); }

int InputParameterData::GetSourceType(int row) const { return IntegerAt(types_, row); }

int InputParameterData::GetSegment(int row) const { return IntegerAt(segments_, row); }

}  // namespace orvres
