/*
 * Line reading and end detection shared by the records: NextLine gives up only when a read yields
 * no text and the stream is finished, so empty lines inside a print-out still count.
 */
#include "ResultRecord.h"

#include <cstdio>

namespace orvres {

bool ResultRecord::NextLine(File& file, String& line) {
    if (file.ReadLine(line) == 1 || line.Length() > 0) return true;
    return !AtEnd(file);
}

bool ResultRecord::AtEnd(File& file) {
    std::FILE* stream = file.Stream();
    return stream == nullptr || std::feof(stream) != 0 || std::ferror(stream) != 0;
}

bool ResultRecord::IsBlank(const String& line) {
    for (const char* c = line.Text(); *c != '\0'; ++c) {
        if (*c != ' ') return false;
    }
    return true;
}

}  // namespace orvres
