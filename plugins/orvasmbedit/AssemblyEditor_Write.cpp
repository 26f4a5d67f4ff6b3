// The assembly m-file writer: the generated part from the fields, then the
// user's lines kept from the file read, around the regenerated parameter
// list of the user's Segment function. Texts that MATLAB reads go between
// quotes with their quotes doubled; values keep nine digits ("%.9g").
#include "AssemblyEditor.h"
#include "MatlabText.h"

namespace orvasmbedit {

namespace {

const char* const kDashes =
    "%-------------------------------------------------------------------------";

// What the Segment routine answers, as the model editor reads it. The
// reader of the file skips these comment lines, which hold none of the
// words it looks for.
const char* const kOutputs =
    "%\n% OUTPUTS: \n"
    "%   asmb, the struct that Segment answers (name and properties are set \n"
    "%   below). Each field holds a struct array, or a cell array of structs, \n"
    "%   one struct an element; lengths in metres, angles in degrees: \n"
    "%     segments:   end1 and end2 (3 x 1), radius; optional conductivity \n"
    "%                 (S/m), loads and excitation (each a struct array or a \n"
    "%                 cell array of structs) \n"
    "%     plates:     vertices (n x 3, n at least 3); optional activeEdges \n"
    "%                 (1 x n of 0 or 1), transparent (0 or 1), layer \n"
    "%     cylinders:  location and orientation (1 x 3), length, xRadius, \n"
    "%                 yRadius; top and bottom (each with active, elevation) \n"
    "%     assemblies: structs like asmb \n"
    "%     translines: port1Seg and port2Seg (the segments at the line's two \n"
    "%                 ends, numbered over the assembly's own segments, then \n"
    "%                 its sub-assemblies'), zo (ohm), len, crossed (not 0 \n"
    "%                 for a crossed line), admit1 and admit2 (the shunt \n"
    "%                 admittances at the two ends, S) \n"
    "%   The model editor refuses an element that is no struct or lacks one of \n"
    "%   the fields before the semicolon, and names it. \n"
    "%   Segment places the geometry at location, turned by orientation (about \n"
    "%   x, then y, then z): the editor keeps both in step with its Translate, \n"
    "%   Rotate and Reflect (orientation stays a rotation: a mirrored assembly's \n"
    "%   local y is turned round, and the editor mirrors Segment's geometry in \n"
    "%   it) and runs Segment again at each rebuild (a new model frequency, an \n"
    "%   Edit), so geometry placed otherwise moves back. \n\n";

}  // namespace

template <typename Text>
std::string AssemblyEditor::VariableList(const char* first, const char* last, Text text) const {
    // Without variables the list is empty: the item of last left out, its
    // quotes too.
    if (fields_.size() <= 4) {
        std::string closing = Format(last, "");
        if (closing.compare(0, 2, "''") == 0) closing.erase(0, 2);
        const std::size_t quotes = closing.find("''");
        if (quotes != std::string::npos) closing.erase(quotes, 2);
        return closing.compare(0, 4, "obj.") == 0 ? closing.substr(4) : closing;
    }
    std::string list;
    for (std::size_t k = 4; k < fields_.size(); ++k)
        list += Format(k + 1 < fields_.size() ? first : last, text(*fields_[k]).c_str());
    return list;
}

std::string AssemblyEditor::WriteHeader() const {
    const char* name = assemblyName_.c_str();
    std::string text = Format("function asmb = %s (modelFreq, obj, editParms) \n\n", name);
    text += Format("%s\n", kDashes);
    text += Format("%% %s - DO NOT EDIT IT !!!  \n", kGeneratedMark);
    text += "% PAGE DOWN TO THE USER DEFINED SECTION WHICH STARTS WITH THE SEGMENT     \n";
    text += "% ROUTINE.                                                                \n";
    text += Format("%s\n", kDashes);
    text += Format("%% USAGE: \n%%   asmb = %s (modelFreq, obj, editParms) \n", name);
    text += Format("%% DESCRIPTION: \n%%   %s \n", CommentText(description_).c_str());
    text += "% INPUTS: \n%   modelFreq: The frequency at which the ORVO structure is designed\n";
    for (const auto& field : fields_) {
        text += Format("%%   obj.%s: %s \n", field->Name().c_str(),
                       CommentText(field->CommentStr()).c_str());
    }
    text += kOutputs;
    text += "  if (nargin < 1) \n";
    text += Format(
        "    ErrorDlg ('You must specify the model freq when calling %s','%s Usage "
        "Error'); \n",
        name, name);
    text += "    asmb = []; \n    return; \n  end \n\n";
    return text;
}

std::string AssemblyEditor::WriteDefaults() const {
    std::string text = "  switch nargin \n    case 1 \n";
    for (const auto& field : fields_)
        text += Format("      obj.%s = ", field->Name().c_str()) + field->WriteValue();
    text += "      editParms = 1; \n    case 2 \n      editParms = 1; \n    case 3 \n";
    text += "      % do nothing \n    otherwise \n      asmb = []; \n";
    text += Format("      ErrorDlg ('Invalid number of inputs to %s','%s Usage Error'); \n",
                   assemblyName_.c_str(), assemblyName_.c_str());
    text += "      return; \n    end \n\n";
    text += "  commonStruct = struct(... \n";
    text += "    'prompt',{'Location';'Segment Length';'Orientation';'Freq. Scaling'}, ... \n";
    text += "    'value',{obj.location; obj.segLength; obj.orientation; obj.freqScale}, ... \n";
    text += "    'type',{'real';'real';'real';'real'}, ... \n";
    text += "    'length',{3; 1; 3; 1}, ... \n";
    text += "    'range',{[]; [0.001 0.5]; [0 360]; [1E-5 inf]}); \n\n";
    return text;
}

std::string AssemblyEditor::WriteDialogStructs() const {
    const auto quoted = [](auto text) {
        return [text](const AssemblyField& field) { return QuotedText((field.*text)()); };
    };
    std::string text = "  dlgStruct = struct(... \n    'prompt', {... \n";
    text += VariableList("               '%s', ... \n", "               '%s'}, ... \n",
                         quoted(&AssemblyField::PromptStr));
    text += "    'value', {";
    text += VariableList("obj.%s, ", "obj.%s}, ... \n",
                         [](const AssemblyField& field) { return field.Name(); });
    text += "    'noOfCols', {";
    text += VariableList("%s, ", "%s}, ... \n",
                         [](const AssemblyField& field) { return field.WriteNoOfCols(); });
    text += "    'noOfRows', {";
    text += VariableList("%s, ", "%s}, ... \n",
                         [](const AssemblyField& field) { return field.WriteNoOfRows(); });
    text += "    'range', {";
    text += VariableList("%s, ", "%s}, ... \n",
                         [](const AssemblyField& field) { return field.WriteRange(); });
    text += "    'type', {";
    text += VariableList("'%s', ", "'%s'}, ... \n", quoted(&AssemblyField::Type));
    text += "    'help', {... \n";
    text += VariableList("             '%s', ... \n", "             '%s'}); \n",
                         quoted(&AssemblyField::HelpStr));
    return text + "\n";
}

std::string AssemblyEditor::WriteCall() const {
    std::string text = Format("  obj.type = '%s'; \n", assemblyName_.c_str());
    text += "  obj.commonStruc = commonStruct; \n  obj.dlgStruc = dlgStruct; \n\n";
    text += "  if (editParms) \n    [obj,okay] = orvasmbdlg (obj); \n  else \n    okay = 1; \n";
    text += "  end \n  if (okay) \n";
    text += "    location = obj.commonStruc(1).value; \n";
    text += "    segLength = obj.commonStruc(2).value; \n";
    text += "    orientation = obj.commonStruc(3).value; \n";
    text += "    freqScale = obj.commonStruc(4).value; \n";
    for (std::size_t k = 4; k < fields_.size(); ++k) {
        text += Format("    %s = obj.dlgStruc(%zu).value; \n", fields_[k]->Name().c_str(), k - 3);
    }
    std::string names;
    std::string quotedNames;
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        const bool last = k + 1 == fields_.size();
        names += Format(last ? "%s" : "%s, ", fields_[k]->Name().c_str());
        quotedNames += Format(last ? "'%s'" : "'%s', ", fields_[k]->Name().c_str());
    }
    text += "\n    asmb = Segment (modelFreq, " + names + "); \n\n";
    text += Format("    asmb.name = '%s'; \n", assemblyName_.c_str());
    text += "    asmb.properties = struct ('name',{ " + quotedNames + "}, ... \n";
    text += "      'value',{ " + names + "}); \n";
    return text + "  else \n    asmb = []; \n  end\n";
}

std::string AssemblyEditor::WriteUserSection() const {
    std::string text;
    if (preLineCount_ == 0) {
        text += "\n%------------------------------------------------------------------------- \n";
        text += "% WRITE YOUR SEGMENT ROUTINE AFTER THE LINE: freqMHz = modelFreq.*freqScale;\n";
        text += "%------------------------------------------------------------------------- \n";
    }
    for (std::size_t i = 0; i < preLineCount_; ++i) text += keptLines_[i] + "\n";
    text += "function asmb = Segment (modelFreq, ... \n";
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        text += Format(k + 1 < fields_.size() ? "                         %s, ... \n"
                                              : "                         %s)",
                       fields_[k]->Name().c_str());
    }
    if (postLineCount_ == 0) return text + "\n  freqMHz = modelFreq.*freqScale; \n";
    for (std::size_t i = preLineCount_; i < preLineCount_ + postLineCount_; ++i) {
        text += keptLines_[i];
        if (i + 1 < preLineCount_ + postLineCount_) text += "\n";
    }
    return text;
}

bool AssemblyEditor::WriteMFile(std::FILE* file) const {
    const std::string text =
        WriteHeader() + WriteDefaults() + WriteDialogStructs() + WriteCall() + WriteUserSection();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

}  // namespace orvasmbedit
