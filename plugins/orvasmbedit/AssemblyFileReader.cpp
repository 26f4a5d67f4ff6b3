/*
 * Cuts an open stdio file into words and texts for a parser of assembly m-files. Characters come
 * through Next, which notes the end of the file, and a character read one too far goes back to the
 * stream with ungetc. The reading methods share the one buffer word_ and return a reference to it,
 * so a result holds until the next read and must be copied to be kept longer.
 */
#include "AssemblyFileReader.h"

#include <cstring>

namespace orvasmbedit {

namespace {

// strchr also finds the null that ends its list, so without the first test a null byte would count
// as a delimiter.
bool IsDelimiter(int c) { return c != '\0' && c != EOF && std::strchr("%(),:;={}'", c) != nullptr; }

// A carriage return of a file written elsewhere counts as a blank.
bool IsSeparator(int c) { return c == ' ' || c == '\n' || c == '\r'; }

}  // namespace

AssemblyFileReader::AssemblyFileReader(std::FILE* file) : file_(file) {}

AssemblyFileReader::~AssemblyFileReader() {
    if (file_ != nullptr) std::fclose(file_);
}

int AssemblyFileReader::Next() {
    const int c = std::fgetc(file_);
    if (c == EOF) atEnd_ = true;
    return c;
}

const std::string& AssemblyFileReader::NextWord() {
    word_.clear();
    int c = Next();
    while (IsSeparator(c)) c = Next();
    if (IsDelimiter(c)) {
        word_ += static_cast<char>(c);
        return word_;
    }
    while (c != EOF && !IsSeparator(c)) {
        if (IsDelimiter(c)) {
            std::ungetc(c, file_);
            break;
        }
        word_ += static_cast<char>(c);
        c = Next();
    }
    return word_;
}

const std::string& AssemblyFileReader::ReadQuoted() {
    int c = Next();
    while (c != EOF && c != '\'') c = Next();
    if (c == EOF) {
        word_.clear();
        return word_;
    }
    return ReadQuotedRest();
}

const std::string& AssemblyFileReader::ReadQuotedRest() {
    word_.clear();
    for (int c = Next(); c != EOF; c = Next()) {
        if (c == '\'') {
            // The character after a quote decides: in 'it''s' the second quote makes it one quote
            // of the text, while a different character is put back for the next read.
            const int after = Next();
            if (after != '\'') {
                if (after != EOF) std::ungetc(after, file_);
                break;
            }
        }
        word_ += static_cast<char>(c);
    }
    return word_;
}

const std::string& AssemblyFileReader::ReadToChar(char end) {
    word_.clear();
    bool quoted = false;
    for (int c = Next(); c != EOF; c = Next()) {
        if (c == end && !quoted) break;
        // A doubled quote flips the state twice: in 'a''b}' the brace is still inside and does not
        // end the text.
        if (c == '\'') quoted = !quoted;
        word_ += static_cast<char>(c);
    }
    return word_;
}

const std::string& AssemblyFileReader::ReadToEndOfLine() {
    word_.clear();
    for (int c = Next(); c != EOF && c != '\n'; c = Next()) word_ += static_cast<char>(c);
    return word_;
}

bool AssemblyFileReader::FindWord(const std::string& text) {
    while (true) {
        NextWord();
        if (atEnd_) return false;
        if (word_ == text) return true;
    }
}

}  // namespace orvasmbedit
