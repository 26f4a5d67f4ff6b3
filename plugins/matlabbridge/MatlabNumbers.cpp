#include "MatlabNumbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ReportError.h"

namespace plugin {

namespace {

// The largest magnitude of a value the editor writes: its decks and files
// hold single-precision numbers, which the engine reads no further.
constexpr double kLargestValue = std::numeric_limits<float>::max();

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

// What a field holds, for the error that refuses it.
std::string Held(const MatlabValue& field) {
    switch (field.GetKind()) {
        case MatlabValue::Kind::kChar:
            return "text";
        case MatlabValue::Kind::kStruct:
            return "a struct";
        case MatlabValue::Kind::kCell:
            return "a cell array";
        case MatlabValue::Kind::kOther:
            return "a value of a class other than double";
        case MatlabValue::Kind::kDouble:
            break;
    }
    if (field.IsSparse()) return "a sparse matrix";
    if (field.Count() != 1) return std::to_string(field.Count()) + " values";
    const double parts[2] = {field.Real(0), field.IsComplex() ? field.ImaginaryPart()[0] : 0.0};
    for (double part : parts) {
        if (std::isnan(part)) return "NaN";
        if (std::isinf(part)) return part < 0.0 ? "-Inf" : "Inf";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", parts[0]);
    std::string held = text;
    if (field.IsComplex()) {
        std::snprintf(text, sizeof text, "%+.9gi", parts[1]);
        held += text;
    }
    return held;
}

// The end of the call at a field that holds no number of the kind needed.
[[noreturn]] void Refuse(const MatlabValue& field, const std::string& fieldName,
                         const std::string& structUse, const char* needed) {
    const std::string named = structUse.empty()
                                  ? "Field '" + fieldName + "'"
                                  : "The " + structUse + " struct's field '" + fieldName + "'";
    throw HostCallError(named + " must hold " + needed + ": it holds " + Held(field));
}

// The number of a field that holds one double within the editor's range,
// as real and imaginary parts; anything else ends the call as needed says.
Complex OneNumber(const MatlabValue& structure, const std::string& fieldName,
                  const std::string& structUse, const char* kind, const char* needed,
                  bool complexAllowed) {
    const MatlabValue* field = FindField(structure, fieldName);
    if (field == nullptr) MissingField(kind, fieldName, structUse);
    if (field->GetKind() != MatlabValue::Kind::kDouble || field->IsSparse() ||
        field->Count() != 1) {
        Refuse(*field, fieldName, structUse, needed);
    }
    const double real = field->Real(0);
    const double imaginary = field->IsComplex() ? field->ImaginaryPart()[0] : 0.0;
    if (!(std::fabs(real) <= kLargestValue) || !(std::fabs(imaginary) <= kLargestValue) ||
        (!complexAllowed && field->IsComplex())) {
        Refuse(*field, fieldName, structUse, needed);
    }
    return Complex(real, imaginary);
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
    return static_cast<float>(
        OneNumber(structure, fieldName, structUse, "float", "one finite real number", false)
            .Real());
}

int ExtractInteger(const MatlabValue& structure, const std::string& fieldName,
                   const std::string& structUse) {
    constexpr const char* kNeeded = "one whole number";
    const double number =
        OneNumber(structure, fieldName, structUse, "integer", kNeeded, false).Real();
    if (number != std::trunc(number) || std::fabs(number) > std::numeric_limits<int>::max())
        Refuse(structure.Field(0, fieldName), fieldName, structUse, kNeeded);
    return static_cast<int>(number);
}

Complex ExtractComplex(const MatlabValue& structure, const std::string& fieldName,
                       const std::string& structUse) {
    return OneNumber(structure, fieldName, structUse, "complex", "one finite number", true);
}

}  // namespace plugin
