#pragma once
// The texts of one parameter of an assembly as the m-file reader found them
// in the generated part of the file.

#include <string>

namespace orvasmbedit {

struct ParsedVariable {
    // "obj." and the parameter's name, as the INPUTS comment gives it.
    std::string name;
    std::string commentStr;
    // The words of the default assignment, each followed by a blank; a
    // quoted text stands as one word, as MATLAB reads it.
    std::string value;
    std::string promptStr;
    std::string noOfCols;
    std::string noOfRows;
    // The numbers of a numeric range, each followed by a blank, or the text
    // between the braces of a list's options.
    std::string range;
    std::string type;
    std::string helpStr;
};

}  // namespace orvasmbedit
