/*
 * Keeps the columns as separate arrays that share one row count, and checks rows against that
 * count on writing and reading.
 */
#include "FloatColumns.h"

namespace orvres {

FloatColumns::FloatColumns(int columnCount, std::size_t initialSize) {
    for (int i = 0; i < columnCount; ++i)
        columns_.push_back(std::make_unique<ArrayFloat>(initialSize));
}

int FloatColumns::AddRow() {
    ++rowCount_;
    // Every column gets its zero here, so a value that is not set later reads as 0.
    for (auto& column : columns_) (*column)[static_cast<std::size_t>(rowCount_)] = 0.0f;
    return rowCount_;
}

void FloatColumns::Set(int column, int row, float value) {
    // A row outside the table is dropped silently, while a column outside it makes at() throw.
    if (row < 1 || row > rowCount_) return;
    (*columns_.at(static_cast<std::size_t>(column)))[static_cast<std::size_t>(row)] = value;
}

float FloatColumns::Get(int column, int row) const {
    if (row < 1 || row > rowCount_) return 0.0f;
    const ArrayFloat& values = *columns_.at(static_cast<std::size_t>(column));
    return values[static_cast<std::size_t>(row)];
}

}  // namespace orvres
