#include "ResultRecord.h"

#include <cstdio>

namespace orvres {

bool ResultRecord::NextLine(File& file, String& line) {
    if (file.ReadLine(line) == 1 || line.Length() > 0) return true;
    return file.Stream() != nullptr && std::feof(file.Stream()) == 0;
}

bool ResultRecord::IsBlank(const String& line) {
    for (const char* c = line.Text(); *c != '\0'; ++c) {
        if (*c != ' ') return false;
    }
    return true;
}

}  // namespace orvres
