#include "ResultRecord.h"

#include <cstdio>

namespace orvres {

bool ResultRecord::NextLine(File& file, String& line) {
    if (file.ReadLine(line) == 1 || line.Length() > 0) return true;
    return file.Stream() != nullptr && std::feof(file.Stream()) == 0;
}

}  // namespace orvres
