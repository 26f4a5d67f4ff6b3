#pragma once
// The tests' own reading of an engine print-out, independent of the
// plug-in's reader: blocks are found by their heading text and their rows
// split into words, so each answer can be compared with the numbers as
// printed.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvres {
namespace test {

using Words = std::vector<std::string>;

inline Words SplitWords(const std::string& line) {
    std::istringstream stream(line);
    Words words;
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// The float that a printed number becomes: the plug-in keeps single
// precision values, so an answer equals the printed text rounded to a float.
inline float Printed(const std::string& word) { return std::strtof(word.c_str(), nullptr); }

class PrintoutText {
public:
    explicit PrintoutText(const std::string& path) {
        std::ifstream stream(path);
        std::string line;
        while (std::getline(stream, line)) lines_.push_back(line);
    }

    std::size_t LineCount() const { return lines_.size(); }
    const std::vector<std::string>& Lines() const { return lines_; }

    // The index of the line after occurrence (0-based) of the line holding
    // text; the line count when there is none.
    std::size_t After(const std::string& text, int occurrence) const {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].find(text) != std::string::npos && occurrence-- == 0) return i + 1;
        }
        return lines_.size();
    }

    // The rows of the table after occurrence of heading: from the first line
    // whose first word is a number and that has at least minWords words, up
    // to the first line that is not such a row.
    std::vector<Words> Table(const std::string& heading, int occurrence,
                             std::size_t minWords) const {
        std::size_t i = After(heading, occurrence);
        while (i < lines_.size() && !IsRow(lines_[i], minWords)) ++i;
        std::vector<Words> rows;
        for (; i < lines_.size() && IsRow(lines_[i], minWords); ++i)
            rows.push_back(SplitWords(lines_[i]));
        return rows;
    }

    // The words of the first line holding text after occurrence of heading.
    Words LineAfter(const std::string& heading, int occurrence, const std::string& text) const {
        for (std::size_t i = After(heading, occurrence); i < lines_.size(); ++i) {
            if (lines_[i].find(text) != std::string::npos) return SplitWords(lines_[i]);
        }
        return {};
    }

    // How many lines hold text.
    int Count(const std::string& text) const {
        int count = 0;
        for (const std::string& line : lines_)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static bool IsRow(const std::string& line, std::size_t minWords) {
        const Words words = SplitWords(line);
        if (words.size() < minWords) return false;
        char* end = nullptr;
        std::strtod(words[0].c_str(), &end);
        return end != words[0].c_str() && *end == '\0';
    }

    std::vector<std::string> lines_;
};

}  // namespace test
}  // namespace orvres
