/*
 * Walks forward through the deck text, converting fields at a single reading position. The token
 * and number reads skip white space first, while ReadRestOfLine starts right at the position.
 * Every advance goes through MoveTo, which keeps the line count in step. A failed number read
 * leaves the position at the field itself, so the caller can still read it as a token or report
 * its line.
 */
#include "SigScanner.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace orvsig {

void SigScanner::MoveTo(std::size_t end) {
    for (; position_ < end; ++position_) {
        if (text_[position_] == '\n') ++line_;
    }
}

void SigScanner::SkipWhiteSpace() {
    std::size_t end = position_;
    while (end < text_.size() && std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    MoveTo(end);
}

std::string SigScanner::NextToken() {
    SkipWhiteSpace();
    const std::size_t start = position_;
    std::size_t end = start;
    while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    // Stops before the white space that ends the token, so Line() still gives the token's own
    // line.
    MoveTo(end);
    return text_.substr(start, end - start);
}

// Only digits, a sign or a point start a number: the words inf and nan are
// not numbers of a deck.
bool SigScanner::NumberStartsHere() const {
    if (position_ >= text_.size()) return false;
    const char c = text_[position_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

bool SigScanner::ReadFloat(float& value) {
    SkipWhiteSpace();
    if (!NumberStartsHere()) return false;
    const char* start = text_.c_str() + position_;
    char* end = nullptr;
    const double parsed = std::strtod(start, &end);
    // A number beyond the float range would become an infinite coordinate.
    if (end == start || !(std::fabs(parsed) <= FLT_MAX)) return false;
    value = static_cast<float>(parsed);
    MoveTo(position_ + (end - start));
    return true;
}

bool SigScanner::ReadInt(int& value) {
    SkipWhiteSpace();
    if (!NumberStartsHere()) return false;
    const char* start = text_.c_str() + position_;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    // Base 0 reads 010 as 8 and 0x1F as 31.
    const long long parsed = std::strtoll(start, &end, 0);
    if (end == start || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    MoveTo(position_ + (end - start));
    return true;
}

bool SigScanner::ReadRestOfLine(std::string& line, std::size_t maxLength) {
    std::size_t end = text_.find('\n', position_);
    end = end == std::string::npos ? text_.size() : end + 1;
    // The newline counts towards maxLength; what is cut off stays for the next read.
    const bool fits = end - position_ <= maxLength;
    if (!fits) end = position_ + maxLength;
    line = text_.substr(position_, end - position_);
    MoveTo(end);
    return fits;
}

}  // namespace orvsig
