// The assembly m-file reader: not a MATLAB parser, it looks for the fixed
// words of the generated part in the order the writer puts them and takes
// the texts between them; the user's lines are kept as they stand. Quoted
// texts are read as MATLAB reads them (a doubled quote is one quote), and the
// comment texts as the writer wrote them, so texts come back unchanged.
#include "AssemblyEditor.h"
#include "ReportError.h"

namespace orvasmbedit {

namespace {

const char* const kContext = "AssemblyEditor";

// The texts the reader gives the four common parameters.
struct CommonRecord {
    const char* name;
    const char* prompt;
    const char* noOfCols;
    const char* range;
    const char* help;
};
const CommonRecord kCommon[4] = {
    {"obj.location", "Location", "3", "-inf inf ", "Help for location"},
    {"obj.segLength", "SegLength", "1", "0.001 0.5 ", "Help for segment length"},
    {"obj.orientation", "Orientation", "3", "0 360 ", "Help for orientation"},
    {"obj.freqScale", "Freq. Scaling", "1", "1E-5 inf ", "Help for freq scale"}};

bool IsDelimiterWord(const std::string& word) {
    return word.size() == 1 && std::string("%(),:;={}'").find(word[0]) != std::string::npos;
}

bool IsFieldReference(const std::string& word) {
    return word.size() >= 5 && word.compare(0, 4, "obj.") == 0;
}

bool IsValueWord(const std::string& word) {
    if (word.size() == 1) return !IsDelimiterWord(word);
    return word.size() >= 2 && !IsFieldReference(word) && word != "...";
}

// A comment line without its comment sign and leading blanks.
std::string CommentBody(const std::string& line) {
    const std::size_t start = line.find_first_not_of("% ");
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The warning of surplus entries, once for a list however many there are
// (a list whose end word is damaged runs to the end of the file).
void WarnOnce(bool& warned, const char* warning) {
    if (!warned) ReportWarning(kContext, "%s", warning);
    warned = true;
}

// The text the writer put after prefix: the one blank it adds at the end
// removed.
std::string WrittenText(const std::string& line, std::size_t prefix) {
    std::string text = prefix < line.size() ? line.substr(prefix) : std::string();
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

bool AssemblyEditor::FindRequired(const std::string& text) {
    if (reader_->FindWord(text)) return true;
    ReportWarning(kContext, "Failed to find %s string", text.c_str());
    return false;
}

bool AssemblyEditor::ReadMFile(std::FILE* file) {
    reader_ = std::make_unique<AssemblyFileReader>(file);
    Reset();
    // The reader closes the file when it goes, whatever the outcome.
    const auto parse = [this]() {
        if (!reader_->FindWord("=")) return false;
        assemblyName_ = reader_->NextWord();
        if (!FindRequired("COMPUTER") || !FindRequired("GENERATED") ||
            !FindRequired("DESCRIPTION") || !ParseDescription())
            return false;
        ParseInputs();
        if (!FindRequired("case")) return false;
        ParseDefaults();
        if (!FindRequired("dlgStruct") || !FindRequired("prompt")) return false;
        ParsePrompts();
        if (!FindRequired("noOfCols")) return false;
        ParseEntries(&ParsedVariable::noOfCols, "noOfRows",
                     "Reading more lengths than there are fields");
        ParseEntries(&ParsedVariable::noOfRows, "range", "Reading more rows than there are fields");
        if (!FindRequired("{")) return false;
        ParseRanges();
        ParseEntries(&ParsedVariable::type, "help", "Reading more types than there are fields");
        ParseHelp();
        if (!FindRequired("end") || !FindRequired("end")) return false;
        ParseUserSection();
        return CreateFields();
    };
    const bool understood = parse();
    reader_.reset();
    return understood;
}

bool AssemblyEditor::ParseDescription() {
    reader_->ReadToEndOfLine();
    description_ = WrittenText(reader_->ReadToEndOfLine(), 4);
    // Further comment lines before INPUTS continue the description.
    while (!reader_->AtEnd()) {
        const std::string body = CommentBody(reader_->ReadToEndOfLine());
        if (body.compare(0, 6, "INPUTS") == 0) return true;
        description_ += " " + WrittenText(body, 0);
    }
    ReportWarning(kContext, "Failed to find %s string", "INPUTS");
    return false;
}

void AssemblyEditor::ParseInputs() {
    while (!reader_->AtEnd()) {
        const std::string body = CommentBody(reader_->ReadToEndOfLine());
        if (body.compare(0, 7, "OUTPUTS") == 0) return;
        const std::size_t colon = body.find(':');
        if (!IsFieldReference(body) || colon == std::string::npos) continue;
        ParsedVariable record;
        record.name = body.substr(0, colon);
        // The writer puts one blank after the colon and one at the end.
        record.commentStr = WrittenText(body, colon + 2);
        records_.push_back(record);
    }
}

void AssemblyEditor::StoreValue(const std::string& name, const std::string& value) {
    const std::size_t record = name.empty() ? 0 : FindRecord(name);
    if (record != 0) records_[record - 1].value = value;
}

void AssemblyEditor::ParseDefaults() {
    std::string name;
    std::string value;
    while (!reader_->AtEnd()) {
        const std::string word = reader_->NextWord();
        if (word == "editParms") break;
        if (IsFieldReference(word)) {
            StoreValue(name, value);
            name = word;
            value.clear();
        } else if (word == "'") {
            value += reader_->ReadQuotedRest() + " ";
        } else if (IsValueWord(word) || word == ";") {
            value += word + " ";
        }
    }
    StoreValue(name, value);
}

void AssemblyEditor::ParsePrompts() {
    for (std::size_t k = 0; k < 4 && k < records_.size(); ++k)
        records_[k].promptStr = kCommon[k].prompt;
    if (records_.size() <= 4) return;
    if (!FindRequired("{")) return;
    for (std::size_t k = 4; k < records_.size(); ++k) records_[k].promptStr = reader_->ReadQuoted();
}

void AssemblyEditor::ParseEntries(std::string ParsedVariable::*entry, const char* endWord,
                                  const char* warning) {
    for (std::size_t k = 0; k < 4 && k < records_.size(); ++k) {
        records_[k].*entry = entry == &ParsedVariable::noOfCols ? kCommon[k].noOfCols
                             : entry == &ParsedVariable::type   ? "real"
                                                                : "1";
    }
    std::size_t next = 4;
    bool warned = false;
    while (!reader_->AtEnd()) {
        const std::string& word = reader_->NextWord();
        if (word == endWord) return;
        if (!IsValueWord(word) || records_.size() == 4) continue;
        if (next >= records_.size()) {
            WarnOnce(warned, warning);
            continue;
        }
        records_[next++].*entry = word;
    }
}

void AssemblyEditor::ParseRanges() {
    for (std::size_t k = 0; k < 4 && k < records_.size(); ++k) records_[k].range = kCommon[k].range;
    std::size_t next = 4;
    bool warned = false;
    while (!reader_->AtEnd()) {
        const std::string word = reader_->NextWord();
        if (word == "type") return;
        std::string range;
        if (word == "{") {
            range = reader_->ReadToChar('}');
        } else if (!word.empty() && word[0] == '[' && records_.size() != 4) {
            for (std::string part = word.substr(1); part != "]" && !reader_->AtEnd();
                 part = reader_->NextWord()) {
                if (IsValueWord(part)) range += part + " ";
            }
        } else {
            continue;
        }
        if (next >= records_.size()) {
            WarnOnce(warned, "Reading more lengths than there are fields");
            continue;
        }
        records_[next++].range = range;
    }
}

void AssemblyEditor::ParseHelp() {
    for (std::size_t k = 0; k < 4 && k < records_.size(); ++k)
        records_[k].helpStr = kCommon[k].help;
    if (!FindRequired("{")) return;
    for (std::size_t k = 4; k < records_.size(); ++k) records_[k].helpStr = reader_->ReadQuoted();
}

void AssemblyEditor::ParseUserSection() {
    keptLines_.clear();
    preLineCount_ = 0;
    postLineCount_ = 0;
    while (!reader_->AtEnd()) {
        const std::string line = reader_->ReadToEndOfLine();
        if (line.compare(0, 8, "function") == 0) break;
        if (reader_->AtEnd() && line.empty()) break;
        keptLines_.push_back(line);
        ++preLineCount_;
    }
    if (!FindRequired(")")) return;
    do {
        keptLines_.push_back(reader_->ReadToEndOfLine());
        ++postLineCount_;
    } while (!reader_->AtEnd());
}

bool AssemblyEditor::CreateFields() {
    fields_.clear();
    for (std::size_t k = 0; k < records_.size(); ++k) {
        ParsedVariable record = records_[k];
        record.name.erase(0, 4);
        std::unique_ptr<AssemblyField> field = AssemblyField::FromRecord(record);
        if (field) AddField(std::move(field));
    }
    // The first four are the common parameters, as the writer puts them.
    if (records_.size() < 4) return false;
    for (std::size_t k = 0; k < 4; ++k) {
        if (records_[k].name != kCommon[k].name) return false;
    }
    return true;
}

}  // namespace orvasmbedit
