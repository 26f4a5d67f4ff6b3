/*
 * Converts assembly parameters between three forms: texts parsed from a generated m-file, the
 * MATLAB struct of the dialog, and the text of a new m-file. Two factories pick a class by its
 * type text; the constructor reads the shared texts through the base class, then the kind's own
 * value, and some kinds set their bounds again over what the struct held. GetMatlabValues and the
 * Write methods turn the stored state back into a struct or text. The matrix kinds hold elements
 * row by row, expect rows_ times cols_ to equal their number, and keep the dialog's dimensions
 * apart from that actual shape.
 */
#include "AssemblyField.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "MatlabArrays.h"
#include "MatlabText.h"
#include "ReportError.h"

namespace orvasmbedit {

using plugin::MatlabValue;

namespace {

// A whole number from a double, truncated toward zero; out of range values
// are clamped, NaN gives 0.
std::int64_t WholeNumber(double value) {
    // NaN must be caught before the clamp: fmin and fmax return their other argument for a NaN, so
    // it would come out as 9.2e18.
    if (std::isnan(value)) return 0;
    // Just below 2^63, about 9.223e18, because casting a double outside the 64-bit range is
    // undefined. Infinities are clamped here too; -2.7 becomes -2.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value))));
}

// The integer at the start of text (0 when none), as atoi reads it.
std::int64_t LeadingInteger(const std::string& text) {
    // Leading blanks and whatever follows the digits are ignored, so "3 ; " gives 3. A number too
    // large for 64 bits saturates.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// A bound of a range text: "-inf" and "inf" stand for none; false for a
// word that is not wholly a finite number.
bool BoundOf(const std::string& word, double& bound) {
    // Yields the sentinels kNoMinimum and kNoMaximum, not real infinities, so that stored bounds
    // stay finite; WriteBounds turns them back into words.
    if (word == "-inf" || word == "inf") {
        bound = word == "inf" ? kNoMaximum : kNoMinimum;
        return true;
    }
    char* end = nullptr;
    bound = std::strtod(word.c_str(), &end);
    // Needs at least one character converted, none left over and a finite result: "12]", "nan" and
    // "1e999" all fail. The bound may already be overwritten on failure, so callers pass a
    // temporary.
    return end != word.c_str() && *end == '\0' && std::isfinite(bound);
}

// The dimension text of the dialog struct: "[]" for an unspecified one.
std::string DimensionText(int dimension) {
    return dimension == kUnspecifiedDimension ? "[]" : Format("%i", dimension);
}

// Inverse of DimensionText. Only the exact text "[]" means unspecified; a text with no leading
// digits gives 0.
int DimensionOf(const std::string& text) {
    return text == "[]" ? kUnspecifiedDimension : static_cast<int>(LeadingInteger(text));
}

// The single value of struct field name when present: false, after the
// warning of context, when it holds another count of values.
bool ReadSingle(const MatlabValue& variable, const char* name, const char* context, double& value) {
    // A missing field is no error and gives no warning. Whenever the result is false, value is
    // left alone, so the caller's default stands.
    if (!variable.HasField(name)) return false;
    const std::vector<double> values = plugin::ExtractArray(variable.Field(0, name));
    if (values.size() != 1) {
        ReportWarning(context, "Expected double for %s, got (%iD vector)", name,
                      static_cast<int>(values.size()));
        return false;
    }
    value = values[0];
    return true;
}

// A text field of the struct when present.
void ReadText(const MatlabValue& variable, const char* name, std::string& text) {
    if (variable.HasField(name)) text = plugin::ExtractString(variable.Field(0, name));
}

// The quoted texts of a list's option text, each quote pair inside one
// standing for a quote.
std::vector<std::string> QuotedTexts(const std::string& text) {
    // For the text 'a', 'it''s' the first pass stops at the quote after a, and the next one starts
    // at the quote before it. There the doubled quote adds one quote and skips its twin, giving a
    // and it's.
    std::vector<std::string> texts;
    std::size_t i = text.find('\'');
    while (i != std::string::npos) {
        std::string option;
        std::size_t j = i + 1;
        for (; j < text.size(); ++j) {
            if (text[j] != '\'') {
                option += text[j];
            } else if (j + 1 < text.size() && text[j + 1] == '\'') {
                option += '\'';
                ++j;
            } else {
                break;
            }
        }
        // The text ended before a closing quote, so the unfinished option is dropped and the ones
        // already collected are returned.
        if (j >= text.size()) break;
        texts.push_back(option);
        i = text.find('\'', j + 1);
    }
    return texts;
}

// The value matrix of a variable struct: the generated file could not hold
// a value that is not a finite number, so such a value ends the call.
plugin::MatlabMatrix FiniteMatrix(const MatlabValue& variable, const std::string& name) {
    // The caller checks first that the value field exists, and reads name_ before calling so that
    // the message can name the variable.
    plugin::MatlabMatrix matrix = plugin::ExtractMatrix(variable.Field(0, "value"));
    plugin::RequireFinite(matrix.values, "The value of " + name);
    return matrix;
}

// Skips blanks from position i.
std::size_t SkipBlanks(const std::string& text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

}  // namespace

// These bounds are the defaults that remain when a record or struct supplies none.
AssemblyField::AssemblyField(const std::string& type, double minimum, double maximum)
    : type_(type), minimum_(minimum), maximum_(maximum) {}

// The type texts compared here must match those the constructors pass to the base class, since
// type_ is what later goes back to the dialog. FromStruct needs the same list of kinds.
std::unique_ptr<AssemblyField> AssemblyField::FromRecord(const ParsedVariable& record) {
    const std::string& type = record.type;
    if (type == "list") return std::make_unique<AssemblyFieldL>(record);
    if (type == "boolean") return std::make_unique<AssemblyFieldB>(record);
    if (type == "string") return std::make_unique<AssemblyFieldS>(record);
    if (type == "complex") return std::make_unique<AssemblyFieldC>(record);
    if (type == "real") return std::make_unique<AssemblyFieldR>(record);
    if (type == "integer") return std::make_unique<AssemblyFieldI>(record);
    return nullptr;
}

// The type comes as an argument because ReadStructBase does not read a type field from the struct;
// type_ stays as the constructor set it.
std::unique_ptr<AssemblyField> AssemblyField::FromStruct(const MatlabValue& variable,
                                                         const std::string& type) {
    if (type == "list") return std::make_unique<AssemblyFieldL>(variable);
    if (type == "boolean") return std::make_unique<AssemblyFieldB>(variable);
    if (type == "string") return std::make_unique<AssemblyFieldS>(variable);
    if (type == "complex") return std::make_unique<AssemblyFieldC>(variable);
    if (type == "real") return std::make_unique<AssemblyFieldR>(variable);
    if (type == "integer") return std::make_unique<AssemblyFieldI>(variable);
    return nullptr;
}

// The common part is filled here and the rest comes from the virtual GetValue, DialogRows,
// DialogCols and Options. Missing bounds and unspecified dimensions go out as their sentinel
// numbers (1e10, 1000), whereas the m-file texts show them as inf and [].
MatlabValue AssemblyField::GetMatlabValues() const {
    MatlabValue values = MatlabValue::Structs(
        {1, 1}, {"name", "type", "commentStr", "promptStr", "helpStr", "minimum", "maximum",
                 "noOfRows", "noOfCols", "value", "options"});
    values.Field(0, "name") = plugin::CreateMatlabString(name_);
    values.Field(0, "type") = plugin::CreateMatlabString(type_);
    values.Field(0, "commentStr") = plugin::CreateMatlabString(commentStr_);
    values.Field(0, "promptStr") = plugin::CreateMatlabString(promptStr_);
    values.Field(0, "helpStr") = plugin::CreateMatlabString(helpStr_);
    values.Field(0, "minimum") = plugin::CreateMatlabScalar(minimum_);
    values.Field(0, "maximum") = plugin::CreateMatlabScalar(maximum_);
    values.Field(0, "noOfRows") = plugin::CreateMatlabScalar(DialogRows());
    values.Field(0, "noOfCols") = plugin::CreateMatlabScalar(DialogCols());
    values.Field(0, "value") = GetValue();
    values.Field(0, "options") = Options();
    return values;
}

void AssemblyField::ReadRecordBase(const ParsedVariable& record, bool readBounds) {
    name_ = record.name;
    // Takes off a single trailing blank; further blanks would stay part of the name.
    if (!name_.empty() && name_.back() == ' ') name_.pop_back();
    commentStr_ = record.commentStr;
    promptStr_ = record.promptStr;
    type_ = record.type;
    helpStr_ = record.helpStr;
    // Kinds with fixed or derived bounds stop here and keep those of their constructor.
    if (!readBounds) return;
    // The range must arrive without its brackets: "0 100" splits into two words, but "[ 0 100 ]"
    // would give four and be refused below.
    std::vector<std::string> words;
    std::istringstream range(record.range);
    for (std::string word; range >> word;) words.push_back(word);
    if (words.size() < 2) {
        ReportWarning("AssemblyField", "GetWord failed");
        return;
    }
    // A damaged range gives no bounds, never bounds made up from its
    // pieces.
    double minimum = 0.0;
    // Both bounds are parsed into locals and stored together at the end, so a range with one good
    // and one bad word changes neither.
    double maximum = 0.0;
    if (words.size() != 2 || !BoundOf(words[0], minimum) || !BoundOf(words[1], maximum)) {
        // Trailing blanks are cut only for the message.
        const std::string text = record.range.substr(0, record.range.find_last_not_of(' ') + 1);
        ReportWarning("AssemblyField", "Expected two numbers for the range of %s, got <%s>",
                      name_.c_str(), text.c_str());
        return;
    }
    minimum_ = minimum;
    maximum_ = maximum;
}

// Fields the struct lacks leave the members as they are. Bounds in the struct replace the
// constructor's, so kinds with fixed bounds must set theirs again after this call.
void AssemblyField::ReadStructBase(const MatlabValue& variable) {
    ReadText(variable, "name", name_);
    ReadText(variable, "commentStr", commentStr_);
    ReadText(variable, "promptStr", promptStr_);
    ReadText(variable, "helpStr", helpStr_);
    ReadSingle(variable, "minimum", "AssemblyField", minimum_);
    ReadSingle(variable, "maximum", "AssemblyField", maximum_);
}

std::string AssemblyField::WriteBounds() const {
    // Nine digits, as the values: a bound cut to four would refuse values
    // that the field holds.
    const std::string lower = minimum_ >= -9e9 ? Format("[ %6.9G ", minimum_) : "[ -inf ";
    const std::string upper = maximum_ > 9e9 ? "inf ]" : Format("%6.9G ]", maximum_);
    return lower + upper;
}

// List.

AssemblyFieldL::AssemblyFieldL(const ParsedVariable& record) : AssemblyField("list", 1, 0) {
    ReadRecordBase(record, false);
    value_ = LeadingInteger(record.value);
    options_ = QuotedTexts(record.range);
    // Must follow the reading of the options, whose count is the upper bound.
    SetBounds();
}

AssemblyFieldL::AssemblyFieldL(const MatlabValue& variable) : AssemblyField("list", 1, 0) {
    ReadStructBase(variable);
    if (variable.HasField("options")) {
        const MatlabValue& options = variable.Field(0, "options");
        // With anything but a cell array the option list stays empty, and the rest of the struct
        // is still read.
        if (options.GetKind() != MatlabValue::Kind::kCell) {
            ReportWarning("AssemblyFieldL", "Constructor NOT passed a cell array");
        } else {
            for (std::size_t i = 0; i < options.Count(); ++i) {
                // Skipped cells leave no gap, so later options move down a number. The two spare
                // cells that Options adds are dropped here if they come back still empty.
                if (options.Cell(i).Count() == 0) {
                    ReportWarning("AssemblyFieldL", "Passed an empty cell");
                    continue;
                }
                options_.push_back(plugin::ExtractString(options.Cell(i)));
            }
        }
    }
    double value = 0;
    if (ReadSingle(variable, "value", "AssemblyField", value)) value_ = WholeNumber(value);
    // Comes last, to replace any bounds that ReadStructBase took from the struct with those that
    // fit the options.
    SetBounds();
}

// The bounds are the valid option numbers, counted from 1: three options give 1 to 3. With no
// options the maximum, 0, lies below the minimum.
void AssemblyFieldL::SetBounds() {
    minimum_ = 1;
    maximum_ = static_cast<double>(options_.size());
}

MatlabValue AssemblyFieldL::GetValue() const {
    return plugin::CreateMatlabScalar(static_cast<double>(value_));
}

std::string AssemblyFieldL::WriteValue() const {
    return Format("%lld; \n", static_cast<long long>(value_));
}

// Options a and b give { 'a', 'b' }, the form that QuotedTexts takes apart again.
std::string AssemblyFieldL::WriteRange() const {
    std::string range = "{ ";
    for (std::size_t i = 0; i < options_.size(); ++i)
        range += (i == 0 ? "'" : ", '") + QuotedText(options_[i]) + "'";
    return range + " }";
}

std::string AssemblyFieldL::WriteNoOfRows() const { return "1"; }

// A list is one row with a column for each option, so this is the option count and not the size of
// the value.
std::string AssemblyFieldL::WriteNoOfCols() const { return Format("%zu", options_.size()); }

MatlabValue AssemblyFieldL::Options() const {
    // Two empty cells after the options, where the dialog adds its own.
    MatlabValue cells = MatlabValue::Cells({1, options_.size() + 2});
    for (std::size_t i = 0; i < options_.size(); ++i)
        cells.Cell(i) = plugin::CreateMatlabString(options_[i]);
    return cells;
}

// Boolean.

AssemblyFieldB::AssemblyFieldB(const ParsedVariable& record) : AssemblyField("boolean", 0, 1) {
    ReadRecordBase(record, false);
    value_ = LeadingInteger(record.value);
}

AssemblyFieldB::AssemblyFieldB(const MatlabValue& variable) : AssemblyField("boolean", 0, 1) {
    ReadStructBase(variable);
    // ReadStructBase may have taken other bounds from the struct; a flag's are fixed.
    minimum_ = 0;
    maximum_ = 1;
    double value = 0;
    if (ReadSingle(variable, "value", "AssemblyFieldB", value)) value_ = WholeNumber(value);
}

MatlabValue AssemblyFieldB::GetValue() const {
    return plugin::CreateMatlabScalar(static_cast<double>(value_));
}

std::string AssemblyFieldB::WriteValue() const {
    return Format("%lld; \n", static_cast<long long>(value_));
}

std::string AssemblyFieldB::WriteRange() const { return "[ 0 1 ]"; }

std::string AssemblyFieldB::WriteNoOfRows() const { return "1"; }

std::string AssemblyFieldB::WriteNoOfCols() const { return "1"; }

// String.

AssemblyFieldS::AssemblyFieldS(const ParsedVariable& record)
    : AssemblyField("string", kNoMinimum, kNoMaximum) {
    ReadRecordBase(record, false);
    noOfCols_ = static_cast<int>(LeadingInteger(record.noOfCols));
    // The reader ends the value text with " ; ".
    if (record.value.size() >= 3) value_ = record.value.substr(0, record.value.size() - 3);
}

AssemblyFieldS::AssemblyFieldS(const MatlabValue& variable)
    : AssemblyField("string", kNoMinimum, kNoMaximum) {
    ReadStructBase(variable);
    // Bounds mean nothing for a text, so any that the struct held are cleared again.
    minimum_ = kNoMinimum;
    maximum_ = kNoMaximum;
    if (variable.HasField("noOfCols"))
        noOfCols_ =
            static_cast<int>(WholeNumber(plugin::ExtractDouble(variable.Field(0, "noOfCols"))));
    ReadText(variable, "value", value_);
}

MatlabValue AssemblyFieldS::GetValue() const { return plugin::CreateMatlabString(value_); }

std::string AssemblyFieldS::WriteValue() const { return "'" + QuotedText(value_) + "'; \n"; }

std::string AssemblyFieldS::WriteRange() const { return "[ -inf inf ]"; }

std::string AssemblyFieldS::WriteNoOfRows() const { return "1"; }

// The width given by the record or struct, not the length of value_.
std::string AssemblyFieldS::WriteNoOfCols() const { return Format("%i", noOfCols_); }

// The matrix kinds.

AssemblyFieldMatrix::AssemblyFieldMatrix(const std::string& type, double minimum, double maximum)
    : AssemblyField(type, minimum, maximum) {}

// These are the dimensions the dialog enforces; the shape of the value itself is in rows_ and
// cols_, set when the value is read.
void AssemblyFieldMatrix::ReadRecordDimensions(const ParsedVariable& record) {
    noOfRows_ = DimensionOf(record.noOfRows);
    noOfCols_ = DimensionOf(record.noOfCols);
}

// An absent dimension keeps its default of 1.
void AssemblyFieldMatrix::ReadStructDimensions(const MatlabValue& variable) {
    if (variable.HasField("noOfRows"))
        noOfRows_ =
            static_cast<int>(WholeNumber(plugin::ExtractDouble(variable.Field(0, "noOfRows"))));
    if (variable.HasField("noOfCols"))
        noOfCols_ =
            static_cast<int>(WholeNumber(plugin::ExtractDouble(variable.Field(0, "noOfCols"))));
}

// Besides returning the numbers this sets rows_ and cols_, so the result must be stored as the
// field's values. "[1, 2; 3, 4] ; " counts two columns before the first semicolon and two
// semicolons, giving 2 x 2. The closing semicolon matters: without it only one row is counted, 1 x
// 2 does not match four values, and the shape falls back to 1 x 4.
std::vector<std::complex<double>> AssemblyFieldMatrix::ScanValues(const std::string& text,
                                                                  bool complex) {
    std::vector<std::complex<double>> values;
    std::size_t rows = 0;
    std::size_t cols = 0;
    const char* start = text.c_str();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ';') {
            ++rows;
            ++i;
            continue;
        }
        char* end = nullptr;
        const double real = std::strtod(start + i, &end);
        // Nothing was converted, so this is a bracket, comma or other separator: step over one
        // character, which also keeps the loop moving.
        if (end == start + i) {
            ++i;
            continue;
        }
        i = static_cast<std::size_t>(end - start);
        // The imaginary part has to be consumed together with its real part, or it would be
        // counted as a further element. "3 - 4i" gives -1 times 4, and "3 + -4i" gives 1 times -4,
        // so both end as -4.
        double imaginary = 0;
        if (complex) {
            // "re + imi": the sign, then the imaginary part with its own.
            i = SkipBlanks(text, i);
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
                const double sign = text[i] == '-' ? -1 : 1;
                imaginary = sign * std::strtod(start + i + 1, &end);
                i = static_cast<std::size_t>(end - start);
                if (i < text.size() && (text[i] == 'i' || text[i] == 'j')) ++i;
            } else {
                ReportWarning("AssemblyFieldC", "FindSign Could not find sign");
            }
        }
        if (rows == 0) ++cols;
        values.emplace_back(real, imaginary);
    }
    // A text with no semicolon at all still counts as one row.
    rows_ = std::max<std::size_t>(rows, 1);
    cols_ = cols;
    if (rows_ * cols_ != values.size()) {
        // Rows of different lengths: one row of all the values.
        rows_ = 1;
        cols_ = values.size();
    }
    return values;
}

// Four values with cols_ of 2 become "[1, 2; 3, 4]; ": the separator after element i is a
// semicolon when i + 1 is a multiple of cols_. A single value has no brackets, and no values give
// "[]; ".
std::string AssemblyFieldMatrix::WriteValue() const {
    if (ValueCount() == 1) return WriteElement(0) + "; \n";
    std::string text = "[";
    for (std::size_t i = 0; i < ValueCount(); ++i) {
        text += WriteElement(i);
        if (i + 1 == ValueCount()) break;
        text += (i + 1) % cols_ == 0 ? "; " : ", ";
    }
    return text + "]; \n";
}

std::string AssemblyFieldMatrix::WriteNoOfRows() const { return DimensionText(noOfRows_); }

std::string AssemblyFieldMatrix::WriteNoOfCols() const { return DimensionText(noOfCols_); }

// Real.

AssemblyFieldR::AssemblyFieldR(const std::string& name, const std::string& promptStr,
                               const std::string& commentStr, const std::string& helpStr,
                               int noOfRows, int noOfCols, std::size_t rows, std::size_t cols,
                               double minimum, double maximum, const std::vector<double>& values)
    : AssemblyFieldMatrix("real", minimum, maximum), values_(values) {
    name_ = name;
    promptStr_ = promptStr;
    commentStr_ = commentStr;
    helpStr_ = helpStr;
    noOfRows_ = noOfRows;
    noOfCols_ = noOfCols;
    rows_ = rows;
    cols_ = cols;
}

AssemblyFieldR::AssemblyFieldR(const ParsedVariable& record)
    : AssemblyFieldMatrix("real", kNoMinimum, kNoMaximum) {
    ReadRecordBase(record, true);
    ReadRecordDimensions(record);
    for (const std::complex<double>& value : ScanValues(record.value, false))
        values_.push_back(value.real());
}

AssemblyFieldR::AssemblyFieldR(const MatlabValue& variable)
    : AssemblyFieldMatrix("real", kNoMinimum, kNoMaximum) {
    ReadStructBase(variable);
    ReadStructDimensions(variable);
    // Without a value the field stays an empty 0 x 0 matrix.
    if (!variable.HasField("value")) return;
    const plugin::MatlabMatrix matrix = FiniteMatrix(variable, name_);
    rows_ = matrix.rows;
    cols_ = matrix.cols;
    // MATLAB stores a matrix column by column, so element i, at row i / cols_ and column i %
    // cols_, is fetched from column * rows_ + row. In a 2 x 3 matrix element 4 is row 1, column 1,
    // found at 1 * 2 + 1 = 3. With no columns the loop does not run, so nothing is divided by
    // zero.
    for (std::size_t i = 0; i < rows_ * cols_; ++i)
        values_.push_back(matrix.values[(i % cols_) * rows_ + i / cols_]);
}

MatlabValue AssemblyFieldR::GetValue() const {
    return plugin::CreateMatlabMatrix(values_, rows_, cols_);
}

std::string AssemblyFieldR::WriteRange() const { return WriteBounds(); }

std::string AssemblyFieldR::WriteElement(std::size_t i) const { return Format("%.9g", values_[i]); }

// Integer.

AssemblyFieldI::AssemblyFieldI(const ParsedVariable& record)
    : AssemblyFieldMatrix("integer", kNoMinimum, kNoMaximum) {
    ReadRecordBase(record, true);
    ReadRecordDimensions(record);
    // The numbers are scanned as doubles, so a text such as 3e5 reads as 300000; fractions are
    // then cut off toward zero.
    for (const std::complex<double>& value : ScanValues(record.value, false))
        values_.push_back(WholeNumber(value.real()));
}

AssemblyFieldI::AssemblyFieldI(const MatlabValue& variable)
    : AssemblyFieldMatrix("integer", kNoMinimum, kNoMaximum) {
    ReadStructBase(variable);
    ReadStructDimensions(variable);
    if (!variable.HasField("value")) return;
    // The finite check has to come before WholeNumber, which would quietly turn a NaN into 0.
    const plugin::MatlabMatrix matrix = FiniteMatrix(variable, name_);
    rows_ = matrix.rows;
    cols_ = matrix.cols;
    // Same change from column order to row order as in AssemblyFieldR.
    for (std::size_t i = 0; i < rows_ * cols_; ++i)
        values_.push_back(WholeNumber(matrix.values[(i % cols_) * rows_ + i / cols_]));
}

MatlabValue AssemblyFieldI::GetValue() const {
    return plugin::CreateMatlabIntMatrix(values_, rows_, cols_);
}

std::string AssemblyFieldI::WriteRange() const { return WriteBounds(); }

std::string AssemblyFieldI::WriteElement(std::size_t i) const {
    // Writes every digit; the nine-digit format of the real kind would turn 1234567891 into
    // 1.23456789e+09.
    return Format("%lld", static_cast<long long>(values_[i]));
}

// Complex.

AssemblyFieldC::AssemblyFieldC(const ParsedVariable& record)
    : AssemblyFieldMatrix("complex", kNoMinimum, kNoMaximum) {
    // Complex numbers have no order, so the record's range is ignored and the bounds stay at none.
    ReadRecordBase(record, false);
    ReadRecordDimensions(record);
    values_ = ScanValues(record.value, true);
}

AssemblyFieldC::AssemblyFieldC(const MatlabValue& variable)
    : AssemblyFieldMatrix("complex", kNoMinimum, kNoMaximum) {
    ReadStructBase(variable);
    // Clears any bounds that ReadStructBase took from the struct, in keeping with the fixed text
    // of WriteRange.
    minimum_ = kNoMinimum;
    maximum_ = kNoMaximum;
    ReadStructDimensions(variable);
    if (!variable.HasField("value")) return;
    values_ = plugin::ExtractComplexMatrix(variable.Field(0, "value"), rows_, cols_);
    // The check takes plain doubles, so real and imaginary parts are laid out side by side; one
    // that is not finite in either part fails the whole value.
    std::vector<double> parts;
    for (const std::complex<double>& value : values_) {
        parts.push_back(value.real());
        parts.push_back(value.imag());
    }
    plugin::RequireFinite(parts, "The value of " + name_);
}

MatlabValue AssemblyFieldC::GetValue() const {
    return plugin::CreateMatlabComplexMatrix(values_, rows_, cols_);
}

std::string AssemblyFieldC::WriteRange() const { return "[ -inf inf ]"; }

std::string AssemblyFieldC::WriteElement(std::size_t i) const {
    // The plus is fixed and a negative imaginary part brings its own sign, as in "1 + -2i", which
    // ScanValues reads back. The blanks on both sides of the plus matter inside brackets, where
    // MATLAB would take "1 +2i" as two elements.
    return Format("%.9g + %.9gi", values_[i].real(), values_[i].imag());
}

}  // namespace orvasmbedit
