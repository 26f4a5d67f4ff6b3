#pragma once
// A MATLAB value held by a plug-in: double arrays (real, or complex with the
// parts apart), char arrays, struct arrays and cell arrays of any
// dimensions, column-major as MATLAB stores them. The plug-ins read their
// arguments and build their answers in this form; only the bridge to the
// host (plugins/mexbridge) turns it into an mxArray and back.

#include <cstddef>
#include <string>
#include <vector>

namespace plugin {

class MatlabValue {
public:
    // The classes a plug-in reads or builds; every other class of argument
    // (integers, single, logical, sparse, ...) is kOther and keeps only its
    // dimensions and flags.
    enum class Kind { kDouble, kChar, kStruct, kCell, kOther };

    // The empty 0 x 0 double matrix, MATLAB's [].
    MatlabValue();

    // A 1 x 1 real double.
    static MatlabValue Scalar(double value);
    // A double array of the given dimensions (at least two), all zeros; with
    // complex set it has an imaginary part too.
    static MatlabValue Zeros(const std::vector<std::size_t>& dimensions, bool complex = false);
    // An n x 1 real double column.
    static MatlabValue Column(const std::vector<double>& values);
    // A 1 x n char array.
    static MatlabValue Text(const std::string& text);
    // A char matrix with one row per text, blank-padded to the longest; 0 x 0
    // without rows.
    static MatlabValue CharRows(const std::vector<std::string>& rows);
    // A struct array whose every field is the empty matrix.
    static MatlabValue Structs(const std::vector<std::size_t>& dimensions,
                               const std::vector<std::string>& fieldNames);
    // A cell array whose every cell is the empty matrix.
    static MatlabValue Cells(const std::vector<std::size_t>& dimensions);
    // An argument of a class that the plug-ins do not read.
    static MatlabValue Other(const std::vector<std::size_t>& dimensions, bool numeric, bool complex,
                             bool sparse);
    // A double argument as the host holds it: real part, imaginary part
    // (empty when real) and the sparse flag (a sparse one carries no values).
    static MatlabValue Doubles(const std::vector<std::size_t>& dimensions, std::vector<double> real,
                               std::vector<double> imaginary, bool sparse);

    Kind GetKind() const { return kind_; }
    const std::vector<std::size_t>& Dimensions() const { return dimensions_; }
    // The first dimension, and the product of the others (mxGetM, mxGetN).
    std::size_t Rows() const;
    std::size_t Columns() const;
    // The number of elements.
    std::size_t Count() const;
    bool IsNumeric() const { return numeric_; }
    bool IsComplex() const { return !imaginary_.empty(); }
    bool IsSparse() const { return sparse_; }

    // Element i (0-based, column-major) of a double array.
    double& Real(std::size_t i) { return real_[i]; }
    double Real(std::size_t i) const { return real_[i]; }
    double& Imaginary(std::size_t i) { return imaginary_[i]; }
    const std::vector<double>& RealPart() const { return real_; }
    const std::vector<double>& ImaginaryPart() const { return imaginary_; }

    // The rows of a char array (each as long as the array is wide), and its
    // characters column by column as mxGetString gives them.
    const std::vector<std::string>& CharacterRows() const { return rows_; }
    std::string Characters() const;

    // The field names of a struct array, in order.
    const std::vector<std::string>& FieldNames() const { return fieldNames_; }
    // True when a struct array has a field called name.
    bool HasField(const std::string& name) const;
    // Field name of struct element (0-based); an unknown name is a
    // programming error of the plug-in (std::out_of_range).
    MatlabValue& Field(std::size_t element, const std::string& name);
    const MatlabValue& Field(std::size_t element, const std::string& name) const;
    // Cell i (0-based, column-major) of a cell array.
    MatlabValue& Cell(std::size_t i) { return elements_.at(i); }
    const MatlabValue& Cell(std::size_t i) const { return elements_.at(i); }

private:
    // Index of name among the field names.
    std::size_t FieldIndex(const std::string& name) const;

    Kind kind_ = Kind::kDouble;
    std::vector<std::size_t> dimensions_;
    bool numeric_ = true;
    bool sparse_ = false;
    std::vector<double> real_;
    std::vector<double> imaginary_;
    std::vector<std::string> rows_;
    std::vector<std::string> fieldNames_;
    // Struct arrays: element e's field f at e x field count + f; cell arrays:
    // cell i at i.
    std::vector<MatlabValue> elements_;
};

}  // namespace plugin
