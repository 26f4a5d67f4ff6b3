#pragma once
// The token reader under the assembly m-file reader: words and texts of an
// open file. Blanks and line ends separate words; each of the delimiters
// % ( ) , : ; = { } and the single quote is a word of its own. Only the end
// of the file ends reading; words and texts have no length limit.

#include <cstdio>
#include <string>

namespace orvasmbedit {

class AssemblyFileReader {
public:
    // Reads file, open for reading; the reader closes it.
    explicit AssemblyFileReader(std::FILE* file);
    ~AssemblyFileReader();
    AssemblyFileReader(const AssemblyFileReader&) = delete;
    AssemblyFileReader& operator=(const AssemblyFileReader&) = delete;

    // The next word; empty at the end of the file.
    const std::string& NextWord();
    // The text between the next single quote and its closing one; a doubled
    // quote inside stands for one quote. Empty when no quote comes.
    const std::string& ReadQuoted();
    // The rest of a quoted text whose opening quote was read.
    const std::string& ReadQuotedRest();
    // Everything up to the character c (consumed, not kept) outside single
    // quoted texts, which are kept with their quotes.
    const std::string& ReadToChar(char c);
    // The rest of the line, without its line end.
    const std::string& ReadToEndOfLine();
    // Reads words until one equals text; false when the file ends first.
    bool FindWord(const std::string& text);

    bool AtEnd() const { return atEnd_; }
    const std::string& Word() const { return word_; }

private:
    // The next character, or EOF (atEnd_ set).
    int Next();

    std::FILE* file_;
    std::string word_;
    bool atEnd_ = false;
};

}  // namespace orvasmbedit
