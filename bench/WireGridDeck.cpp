#include "WireGridDeck.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>

namespace {

// Grid cell edge and wire radius, metres (wavelengths at 299.7925 MHz).
constexpr double kCellEdge = 0.1;
constexpr double kRadius = 0.001;
// The stub: two segments of one cell edge each.
constexpr int kStubSegments = 2;
constexpr double kStubLength = kStubSegments * kCellEdge;

std::string Card(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Card(const char* format, ...) {
    char line[160];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return line;
}

}  // namespace

WireGridDeck::WireGridDeck(int cells) : cells_(std::max(2, cells + cells % 2)) {}

int WireGridDeck::SegmentCount() const { return 2 * cells_ * (cells_ + 1) + kStubSegments; }

std::string WireGridDeck::Text(Request request) const {
    std::ostringstream deck;
    const double half = 0.5 * cells_ * kCellEdge;
    deck << Card("CM Wire grid of %d x %d cells of %.2f m in z = 0, %d segments\n", cells_, cells_,
                 kCellEdge, SegmentCount());
    deck << Card("CM with a %.2f m stub on the centre node, fed at its base\n", kStubLength);
    deck << "CE\n";
    int tag = 0;
    // Every grid line is one wire of one segment per cell, so that segment
    // ends meet at every node and the crossing lines join there.
    for (int line = 0; line <= cells_; ++line) {
        const double offset = -half + line * kCellEdge;
        deck << Card("GW %d %d %.4f %.4f 0 %.4f %.4f 0 %.4f\n", ++tag, cells_, -half, offset, half,
                     offset, kRadius);
        deck << Card("GW %d %d %.4f %.4f 0 %.4f %.4f 0 %.4f\n", ++tag, cells_, offset, -half,
                     offset, half, kRadius);
    }
    const int stubTag = ++tag;
    deck << Card("GW %d %d 0 0 0 0 0 %.4f %.4f\n", stubTag, kStubSegments, kStubLength, kRadius);
    deck << "GE\n";
    deck << "FR 0 1 0 0 299.7925\n";
    deck << Card("EX 0 %d 1 0 1.0 0.0\n", stubTag);
    if (request == Request::kPatternCut) deck << "RP 0 37 1 1000 0 0 5 0\n";
    deck << "EN\n";
    return deck.str();
}

bool WireGridDeck::Write(const std::string& path, Request request) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    const std::string text = Text(request);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
