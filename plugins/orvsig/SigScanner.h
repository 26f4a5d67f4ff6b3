#pragma once
// The text of a SIG deck read as white-space-separated tokens, with the line
// number of the reading position (1-based). Numbers convert as scanf's "%f"
// and "%i" do (base detection for integers); a field that does not convert
// consumes nothing.

#include <string>

namespace orvsig {

class SigScanner {
public:
    explicit SigScanner(std::string text) : text_(std::move(text)) {}

    // The next token; empty at the end of the text.
    std::string NextToken();
    // A real number; false (nothing consumed) when none starts here or it
    // lies beyond the float range.
    bool ReadFloat(float& value);
    // An integer with base detection; false (nothing consumed) when none
    // starts here or it does not fit an int.
    bool ReadInt(int& value);
    // The rest of the current line, its newline included. False when it is
    // longer than maxLength characters (the text is then cut to maxLength).
    bool ReadRestOfLine(std::string& line, std::size_t maxLength);
    // The line of the reading position.
    int Line() const { return line_; }

private:
    void SkipWhiteSpace();
    // Moves the position to end, counting the lines passed.
    void MoveTo(std::size_t end);
    bool NumberStartsHere() const;

    std::string text_;
    std::size_t position_ = 0;
    int line_ = 1;
};

}  // namespace orvsig
