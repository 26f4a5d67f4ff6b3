#include "DeckName.h"

namespace geomod {

namespace {

constexpr const char* kSeparators = "/\\";
constexpr const char* kDeckExtension = ".nec";
constexpr const char* kStructureExtension = ".str";

}  // namespace

bool SplitDeckName(const std::string& fileName, DeckName& deck) {
    const std::size_t separator = fileName.find_last_of(kSeparators);
    const std::size_t partStart = separator == std::string::npos ? 0 : separator + 1;
    const std::string lastPart = fileName.substr(partStart);
    if (lastPart.empty() || lastPart == "." || lastPart == "..") return false;
    const std::size_t dot = lastPart.find_last_of('.');
    if (dot == std::string::npos || dot == 0) {
        deck = {fileName, kDeckExtension};
        return true;
    }
    const std::string extension = lastPart.substr(dot);
    deck = {fileName.substr(0, partStart + dot),
            extension == kStructureExtension ? kDeckExtension : extension};
    return true;
}

}  // namespace geomod
