#pragma once
// The texts that the assembly editor puts into the MATLAB code of an
// assembly m-file, in their safe forms, and the checks of the names that
// become MATLAB code.

#include <string>

namespace orvasmbedit {

// printf into a string, without a length limit.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// text for a comment line: its line ends become blanks, so that it stays
// one comment line.
std::string CommentText(const std::string& text);
// text for between single quotes: each quote doubled, as MATLAB reads it
// back, and the line ends made blanks.
std::string QuotedText(const std::string& text);

// True when name can be the assembly's name: the name of its m-file and of
// its MATLAB function, which MATLAB runs and clears by name. A letter, then
// letters, digits and underscores, at most 63 characters, and neither a
// MATLAB keyword, nor a word that MATLAB's clear reads as an option (all,
// functions, ...), nor a name that the generated code uses itself or that
// would end MATLAB when run by name (exit, quit).
bool IsValidAssemblyName(const std::string& name);
// True when name can be a variable of the assembly: an identifier as above
// and none of the names of the generated code (the common parameters, obj,
// modelFreq, ...).
bool IsValidVariableName(const std::string& name);

}  // namespace orvasmbedit
