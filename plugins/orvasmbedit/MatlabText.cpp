/*
 * Makes texts fit for generated MATLAB code and decides which names may appear in it. Format
 * builds strings of whatever length is needed; CommentText and QuotedText both replace line ends,
 * and QuotedText doubles the quotes as well. The two name checks share one identifier test and
 * then differ in the word lists they consult, so a word newly used by the generated code must be
 * added to the list that the right check reads. The lists are constant and nothing else is kept
 * between calls.
 */
#include "MatlabText.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace orvasmbedit {

namespace {

// MATLAB's namelengthmax.
constexpr std::size_t kMaximumNameLength = 63;

// The keywords of MATLAB and Octave: no function or variable may have these
// names.
const std::vector<std::string> kKeywords = {"break",
                                            "case",
                                            "catch",
                                            "classdef",
                                            "continue",
                                            "do",
                                            "else",
                                            "elseif",
                                            "end",
                                            "end_try_catch",
                                            "end_unwind_protect",
                                            "endclassdef",
                                            "endenumeration",
                                            "endevents",
                                            "endfor",
                                            "endfunction",
                                            "endif",
                                            "endmethods",
                                            "endparfor",
                                            "endproperties",
                                            "endspmd",
                                            "endswitch",
                                            "endwhile",
                                            "enumeration",
                                            "events",
                                            "for",
                                            "function",
                                            "global",
                                            "if",
                                            "methods",
                                            "otherwise",
                                            "parfor",
                                            "persistent",
                                            "properties",
                                            "return",
                                            "spmd",
                                            "switch",
                                            "try",
                                            "until",
                                            "unwind_protect",
                                            "unwind_protect_cleanup",
                                            "while",
                                            "arguments",
                                            "endarguments"};

// Words that clear reads as options, not as names: the editor clears the
// assembly by name after saving it.
const std::vector<std::string> kClearOptions = {"all",    "classes", "functions", "global",
                                                "import", "java",    "mex",       "variables"};

// Names the generated function and the editor call, and the functions that
// end MATLAB.
const std::vector<std::string> kCalledNames = {
    "Segment", "orvasmbdlg", "ErrorDlg", "orvrun", "struct", "nargin", "cd",
    "clear",   "edit",       "pwd",      "exit",   "quit",   "pause",  "questdlg"};

// The variables of the generated code.
const std::vector<std::string> kGeneratedVariables = {
    "asmb",     "modelFreq", "obj",         "editParms", "okay",    "commonStruct", "dlgStruct",
    "location", "segLength", "orientation", "freqScale", "freqMHz", "commonStruc",  "dlgStruc"};

// The comparison is exact and minds the case: end is a keyword here, End is not.
bool Among(const std::string& name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsIdentifier(const std::string& name) {
    // 63 characters pass and 64 do not; the test for an empty name must come first because name[0]
    // is read next.
    if (name.empty() || name.size() > kMaximumNameLength) return false;
    // The cast keeps a character above 127 from reaching isalpha as a negative value, for which
    // its behaviour is undefined.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// One blank replaces one character, so the length stays and a carriage return with a line feed
// gives two blanks.
std::string WithoutLineEnds(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so the first vsnprintf gets a copy and args is still
    // unread for the second. Each of the two lists needs its own va_end.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length reports a format error and gives an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The size counts the terminating null, which lands on the string's own terminator; without
    // the + 1 the last character would be cut.
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    return text;
}

std::string CommentText(const std::string& text) { return WithoutLineEnds(text); }

std::string QuotedText(const std::string& text) {
    std::string quoted;
    // Line ends go first, then the quotes are doubled: it's becomes it''s, which MATLAB reads back
    // as it's.
    for (char c : WithoutLineEnds(text)) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted;
}

bool IsValidAssemblyName(const std::string& name) {
    // The clear options are refused here and not for variables: all is no assembly name but may
    // name a variable.
    return IsIdentifier(name) && !Among(name, kKeywords) && !Among(name, kClearOptions) &&
           !Among(name, kCalledNames);
}

bool IsValidVariableName(const std::string& name) {
    // obj and freqScale are refused here because a variable of that name would overwrite one of
    // the generated code.
    return IsIdentifier(name) && !Among(name, kKeywords) && !Among(name, kCalledNames) &&
           !Among(name, kGeneratedVariables);
}

}  // namespace orvasmbedit
