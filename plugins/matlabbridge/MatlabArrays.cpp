#include "MatlabArrays.h"

#include <cmath>

#include "ReportError.h"

namespace plugin {

namespace {

// The MATLAB error of ExtractDouble and ExtractArray for a value of a class
// they do not read: the first test of the list that holds picks it.
[[noreturn]] void RefuseClass(const MatlabValue& value) {
    const char* what = "unknown";
    if (value.GetKind() == MatlabValue::Kind::kCell) {
        what = "cell";
    } else if (value.GetKind() == MatlabValue::Kind::kChar) {
        what = "char";
    } else if (value.IsComplex()) {
        what = "complex";
    } else if (value.Count() == 0) {
        what = "empty";
    } else if (value.IsNumeric()) {
        what = "numeric";
    } else if (value.GetKind() == MatlabValue::Kind::kStruct) {
        what = "struct";
    }
    throw HostCallError(std::string("Trying to extract double from ") + what +
                        " field in ExtractArray !");
}

// Column-major MATLAB index of row-major entry i of a rows x cols matrix.
std::size_t ColumnMajor(std::size_t i, std::size_t rows, std::size_t cols) {
    return (i % cols) * rows + i / cols;
}

}  // namespace

MatlabValue CreateMatlabString(const std::string& text) { return MatlabValue::Text(text); }

MatlabValue CreateMatlabScalar(double value) { return MatlabValue::Scalar(value); }

MatlabValue CreateMatlabMatrix(const std::vector<double>& values, std::size_t rows,
                               std::size_t cols) {
    MatlabValue matrix = MatlabValue::Zeros({rows, cols});
    for (std::size_t i = 0; i < rows * cols && i < values.size(); ++i)
        matrix.Real(ColumnMajor(i, rows, cols)) = values[i];
    return matrix;
}

MatlabValue CreateMatlabIntMatrix(const std::vector<std::int64_t>& values, std::size_t rows,
                                  std::size_t cols) {
    return CreateMatlabMatrix(std::vector<double>(values.begin(), values.end()), rows, cols);
}

MatlabValue CreateMatlabComplexMatrix(const std::vector<std::complex<double>>& values,
                                      std::size_t rows, std::size_t cols) {
    MatlabValue matrix = MatlabValue::Zeros({rows, cols}, true);
    for (std::size_t i = 0; i < rows * cols && i < values.size(); ++i) {
        matrix.Real(ColumnMajor(i, rows, cols)) = values[i].real();
        matrix.Imaginary(ColumnMajor(i, rows, cols)) = values[i].imag();
    }
    return matrix;
}

std::string ExtractString(const MatlabValue& value) {
    if (value.GetKind() == MatlabValue::Kind::kChar) return value.Characters();
    if (value.GetKind() == MatlabValue::Kind::kDouble && value.Count() == 0) return std::string();
    throw HostCallError("Trying to extract string from non-char field in ExtractString !");
}

std::string ExtractString(const MatlabValue& structure, const std::string& fieldName) {
    if (structure.GetKind() != MatlabValue::Kind::kStruct || structure.Count() == 0 ||
        !structure.HasField(fieldName)) {
        throw HostCallError(
            "Trying to extract string from nonexistant field in struct : fieldName = " + fieldName);
    }
    return ExtractString(structure.Field(0, fieldName));
}

double ExtractDouble(const MatlabValue& value) {
    const bool readable = value.GetKind() == MatlabValue::Kind::kDouble ||
                          (value.GetKind() == MatlabValue::Kind::kOther && value.IsNumeric());
    if (!readable || value.IsSparse()) RefuseClass(value);
    if (value.Count() != 1) throw HostCallError("Trying to extract single float from an array !");
    // Another numeric class keeps no values here: MATLAB's mxGetScalar
    // would convert it; the plug-ins read dimensions from doubles.
    return value.RealPart().empty() ? 0.0 : value.Real(0);
}

std::vector<double> ExtractArray(const MatlabValue& value) {
    if (value.GetKind() != MatlabValue::Kind::kDouble || value.IsSparse()) RefuseClass(value);
    return value.RealPart();
}

std::vector<double> ExtractFiniteArray(const MatlabValue& value, const std::string& what) {
    std::vector<double> values = ExtractArray(value);
    RequireFinite(values, what);
    return values;
}

void RequireFinite(const std::vector<double>& values, const std::string& what) {
    for (double x : values) {
        if (!std::isfinite(x))
            throw HostCallError(what + " holds a value that is not a finite number");
    }
}

MatlabMatrix ExtractMatrix(const MatlabValue& value) {
    if (value.GetKind() != MatlabValue::Kind::kDouble || value.IsSparse())
        throw HostCallError("Trying to extract double from non-double field in ExtractMatrix !");
    return MatlabMatrix{value.RealPart(), value.Rows(), value.Columns()};
}

std::vector<std::complex<double>> ExtractComplexMatrix(const MatlabValue& value, std::size_t& rows,
                                                       std::size_t& cols) {
    rows = 0;
    cols = 0;
    if (value.GetKind() != MatlabValue::Kind::kDouble || value.IsSparse()) {
        ReportWarning("ExtractComplexMatrix", "Trying to extract complex from non-complex data");
        return {};
    }
    rows = value.Rows();
    cols = value.Columns();
    std::vector<std::complex<double>> values(rows * cols);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t index = ColumnMajor(i, rows, cols);
        values[i] = {value.RealPart()[index],
                     value.IsComplex() ? value.ImaginaryPart()[index] : 0.0};
    }
    return values;
}

MatlabValue StructElement(const MatlabValue& structs, std::size_t k) {
    MatlabValue element = MatlabValue::Structs({1, 1}, structs.FieldNames());
    for (const std::string& field : structs.FieldNames())
        element.Field(0, field) = structs.Field(k, field);
    return element;
}

void WarnOfUnknownFields(const MatlabValue& value, std::initializer_list<const char*> known,
                         const char* context) {
    if (value.GetKind() != MatlabValue::Kind::kStruct) return;
    for (const std::string& field : value.FieldNames()) {
        bool found = false;
        for (const char* name : known) found = found || field == name;
        if (!found) ReportWarning(context, "Invalid field in matlab structure <%s>", field.c_str());
    }
}

}  // namespace plugin
