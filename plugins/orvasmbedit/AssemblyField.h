#pragma once
// The parameters of an assembly, one family: the four common parameters and
// the user's variables, in six kinds named by their type text (list,
// boolean, string, real, integer, complex). A field converts itself between
// the MATLAB struct of the assembly dialog, the text of the generated
// m-file and the texts parsed back from such a file. Values are doubles
// (integers whole doubles kept as 64-bit integers), so a value read from
// MATLAB and written with "%.9g" comes back unchanged to nine digits.

#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MatlabValue.h"
#include "ParsedVariable.h"

namespace orvasmbedit {

// A bound beyond these stands for none.
constexpr double kNoMinimum = -1e10;
constexpr double kNoMaximum = 1e10;
// A dialog dimension of this value is unspecified.
constexpr int kUnspecifiedDimension = 1000;

class AssemblyField {
public:
    virtual ~AssemblyField() = default;

    // The field of the kind named by the record's type; null for another
    // type.
    static std::unique_ptr<AssemblyField> FromRecord(const ParsedVariable& record);
    // The field of kind type from a variable struct of the dialog; null for
    // another type.
    static std::unique_ptr<AssemblyField> FromStruct(const plugin::MatlabValue& variable,
                                                     const std::string& type);

    // The 1 x 1 struct of the dialog with the eleven fields name, type,
    // commentStr, promptStr, helpStr, minimum, maximum, noOfRows, noOfCols,
    // value and options.
    plugin::MatlabValue GetMatlabValues() const;
    // The value alone.
    virtual plugin::MatlabValue GetValue() const = 0;

    // The m-file's texts: the default assignment's value (ending the line),
    // the dialog struct's range and dimensions.
    virtual std::string WriteValue() const = 0;
    virtual std::string WriteRange() const = 0;
    virtual std::string WriteNoOfRows() const = 0;
    virtual std::string WriteNoOfCols() const = 0;

    const std::string& Name() const { return name_; }
    const std::string& CommentStr() const { return commentStr_; }
    const std::string& PromptStr() const { return promptStr_; }
    const std::string& Type() const { return type_; }
    const std::string& HelpStr() const { return helpStr_; }

protected:
    AssemblyField(const std::string& type, double minimum, double maximum);

    // The texts of the record; the bounds from its range when readBounds.
    void ReadRecordBase(const ParsedVariable& record, bool readBounds);
    // The texts and bounds that the struct has.
    void ReadStructBase(const plugin::MatlabValue& variable);
    // The numeric range "[ min max ]", "-inf" and "inf" for no bound.
    std::string WriteBounds() const;

    // The dialog's dimensions and the options (empty but for a list).
    virtual double DialogRows() const = 0;
    virtual double DialogCols() const = 0;
    virtual plugin::MatlabValue Options() const { return plugin::MatlabValue(); }

    std::string name_;
    std::string commentStr_;
    std::string promptStr_;
    std::string type_;
    std::string helpStr_;
    double minimum_;
    double maximum_;
};

// A choice among named options; value is the number of the chosen one,
// from 1.
class AssemblyFieldL : public AssemblyField {
public:
    explicit AssemblyFieldL(const ParsedVariable& record);
    explicit AssemblyFieldL(const plugin::MatlabValue& variable);
    plugin::MatlabValue GetValue() const override;
    std::string WriteValue() const override;
    std::string WriteRange() const override;
    std::string WriteNoOfRows() const override;
    std::string WriteNoOfCols() const override;

private:
    double DialogRows() const override { return 1; }
    double DialogCols() const override { return static_cast<double>(options_.size()); }
    plugin::MatlabValue Options() const override;
    void SetBounds();

    std::vector<std::string> options_;
    std::int64_t value_ = 0;
};

// A flag, 0 or 1.
class AssemblyFieldB : public AssemblyField {
public:
    explicit AssemblyFieldB(const ParsedVariable& record);
    explicit AssemblyFieldB(const plugin::MatlabValue& variable);
    plugin::MatlabValue GetValue() const override;
    std::string WriteValue() const override;
    std::string WriteRange() const override;
    std::string WriteNoOfRows() const override;
    std::string WriteNoOfCols() const override;

private:
    double DialogRows() const override { return 1; }
    double DialogCols() const override { return 1; }

    std::int64_t value_ = 0;
};

// A text, kept exactly (blanks and quotes included).
class AssemblyFieldS : public AssemblyField {
public:
    explicit AssemblyFieldS(const ParsedVariable& record);
    explicit AssemblyFieldS(const plugin::MatlabValue& variable);
    plugin::MatlabValue GetValue() const override;
    std::string WriteValue() const override;
    std::string WriteRange() const override;
    std::string WriteNoOfRows() const override;
    std::string WriteNoOfCols() const override;

private:
    double DialogRows() const override { return 1; }
    double DialogCols() const override { return noOfCols_; }

    std::string value_;
    int noOfCols_ = 0;
};

// The matrix kinds: a rows x cols value held row by row, with the
// dimensions the dialog enforces (kUnspecifiedDimension for none).
class AssemblyFieldMatrix : public AssemblyField {
public:
    std::string WriteValue() const override;
    std::string WriteNoOfRows() const override;
    std::string WriteNoOfCols() const override;

protected:
    AssemblyFieldMatrix(const std::string& type, double minimum, double maximum);
    // The dialog dimensions of the record or the struct.
    void ReadRecordDimensions(const ParsedVariable& record);
    void ReadStructDimensions(const plugin::MatlabValue& variable);
    // The value text of a record, as numbers row by row: the semicolons
    // count the rows, the numbers before the first one the columns; with
    // complex set each number is a pair "re + imi".
    std::vector<std::complex<double>> ScanValues(const std::string& text, bool complex);
    // Element i (0-based, row by row) in the m-file's number format.
    virtual std::string WriteElement(std::size_t i) const = 0;
    virtual std::size_t ValueCount() const = 0;

    double DialogRows() const override { return noOfRows_; }
    double DialogCols() const override { return noOfCols_; }

    std::size_t rows_ = 0;
    std::size_t cols_ = 0;
    int noOfRows_ = 1;
    int noOfCols_ = 1;
};

class AssemblyFieldR : public AssemblyFieldMatrix {
public:
    // The common parameters: the values row by row.
    AssemblyFieldR(const std::string& name, const std::string& promptStr,
                   const std::string& commentStr, const std::string& helpStr, int noOfRows,
                   int noOfCols, std::size_t rows, std::size_t cols, double minimum, double maximum,
                   const std::vector<double>& values);
    explicit AssemblyFieldR(const ParsedVariable& record);
    explicit AssemblyFieldR(const plugin::MatlabValue& variable);
    plugin::MatlabValue GetValue() const override;
    std::string WriteRange() const override;

private:
    std::string WriteElement(std::size_t i) const override;
    std::size_t ValueCount() const override { return values_.size(); }

    std::vector<double> values_;
};

class AssemblyFieldI : public AssemblyFieldMatrix {
public:
    explicit AssemblyFieldI(const ParsedVariable& record);
    explicit AssemblyFieldI(const plugin::MatlabValue& variable);
    plugin::MatlabValue GetValue() const override;
    std::string WriteRange() const override;

private:
    std::string WriteElement(std::size_t i) const override;
    std::size_t ValueCount() const override { return values_.size(); }

    std::vector<std::int64_t> values_;
};

class AssemblyFieldC : public AssemblyFieldMatrix {
public:
    explicit AssemblyFieldC(const ParsedVariable& record);
    explicit AssemblyFieldC(const plugin::MatlabValue& variable);
    plugin::MatlabValue GetValue() const override;
    std::string WriteRange() const override;

private:
    std::string WriteElement(std::size_t i) const override;
    std::size_t ValueCount() const override { return values_.size(); }

    std::vector<std::complex<double>> values_;
};

}  // namespace orvasmbedit
