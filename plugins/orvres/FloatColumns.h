#pragma once
// A table of float columns read from a print-out block, one row per printed
// row, 1-based. A row that the table lacks reads as 0, so an answer built
// over several records never reads past one of them.

#include <cstddef>
#include <memory>
#include <vector>

#include "ArrayFloat.h"

namespace orvres {

class FloatColumns {
public:
    // columnCount columns, each an ArrayFloat of initialSize entries.
    FloatColumns(int columnCount, std::size_t initialSize);

    // Appends a row of zeros; its number.
    int AddRow();
    // Sets column (0-based) of row (1 to the row count).
    void Set(int column, int row, float value);
    // The value in column (0-based) at row; 0 for a row outside 1 to the row
    // count.
    float Get(int column, int row) const;
    int GetRowCount() const { return rowCount_; }

private:
    std::vector<std::unique_ptr<ArrayFloat>> columns_;
    int rowCount_ = 0;
};

}  // namespace orvres
