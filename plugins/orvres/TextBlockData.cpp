/*
 * Appends a print-out block to the stored text until a blank line or failed NextLine.
 */
#include "TextBlockData.h"

namespace orvres {

int TextBlockData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(1);
    String line;
    while (NextLine(file, line) && !IsBlank(line)) {
        line.TrimLeading();
        text_ += line;
        text_ += "\n";
    }
    return 1;
}

}  // namespace orvres
