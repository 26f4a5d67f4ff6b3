#include "MatlabNumbers.h"

#include <cmath>
#include <limits>

#include "ReportError.h"

namespace plugin {

namespace {

// Field fieldName of element 1, or null when the value is no struct with
// that field.
const MatlabValue* FindField(const MatlabValue& structure, const std::string& fieldName) {
    if (structure.GetKind() != MatlabValue::Kind::kStruct || structure.Count() == 0 ||
        !structure.HasField(fieldName)) {
        return nullptr;
    }
    return &structure.Field(0, fieldName);
}

// The end of the call at a missing field, named; where the caller says what
// the struct is for, the message says that struct needs it.
[[noreturn]] void MissingField(const char* kind, const std::string& fieldName,
                               const std::string& structUse) {
    std::string message = std::string("Trying to extract ") + kind +
                          " from nonexistant field in struct : fieldName = " + fieldName;
    if (!structUse.empty())
        message += " (the " + structUse + " struct needs the field '" + fieldName + "')";
    throw HostCallError(message);
}

// A double array whose values the plug-in holds (a sparse one keeps none).
bool HoldsDoubles(const MatlabValue& value) {
    return value.GetKind() == MatlabValue::Kind::kDouble && !value.IsSparse();
}

}  // namespace

int TruncatedInt(double x) {
    const double number = std::trunc(x);
    if (std::isnan(number)) return 0;
    if (number >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (number <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

MatlabValue CreateMatlabComplex(const Complex& value) {
    MatlabValue scalar = MatlabValue::Zeros({1, 1}, true);
    scalar.Real(0) = value.Real();
    scalar.Imaginary(0) = value.Imag();
    return scalar;
}

float ExtractFloat(const MatlabValue& structure, const std::string& fieldName,
                   const std::string& structUse) {
    const MatlabValue* field = FindField(structure, fieldName);
    if (field == nullptr) MissingField("float", fieldName, structUse);
    if (!HoldsDoubles(*field)) {
        ReportWarning("ExtractFloat",
                      "Trying to extract float from non-float data : fieldName = %s",
                      fieldName.c_str());
        return 0.0f;
    }
    if (field->Count() != 1) {
        ReportWarning("ExtractFloat",
                      "Extracting single entry from a double array : fieldName = %s",
                      fieldName.c_str());
    }
    return field->Count() == 0 ? 0.0f : static_cast<float>(field->Real(0));
}

Complex ExtractComplex(const MatlabValue& structure, const std::string& fieldName,
                       const std::string& structUse) {
    const MatlabValue* field = FindField(structure, fieldName);
    if (field == nullptr) MissingField("complex", fieldName, structUse);
    if (!HoldsDoubles(*field)) {
        ReportWarning("ExtractComplex",
                      "Trying to extract complex from non-complex data : fieldName = %s",
                      fieldName.c_str());
        return Complex();
    }
    if (field->Count() != 1) {
        ReportWarning("ExtractComplex",
                      "Extracting single entry from a complex array : fieldName = %s",
                      fieldName.c_str());
    }
    if (field->Count() == 0) return Complex();
    return Complex(field->Real(0), field->IsComplex() ? field->ImaginaryPart()[0] : 0.0);
}

}  // namespace plugin
