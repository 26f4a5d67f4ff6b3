#include "Property.h"

#include <complex>
#include <vector>

#include "MatlabArrays.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// The record versions: 1 a real row or a text without a type, 2 typed.
constexpr int kOldRecord = 1;
constexpr int kRecordVersion = 2;

// Bounds of what a record may ask to be read: a longer name, text or matrix
// is a damaged record, not a value.
constexpr std::size_t kLongestName = 4096;
constexpr int kLongestText = 1 << 20;
constexpr long long kMostValues = 1 << 24;

// The array slot of a position counted from 0.
std::size_t Slot(std::size_t index) { return index + 1; }

}  // namespace

Property::Property() : floatValues_(3), complexValues_(3) {}

Property::Property(const plugin::MatlabValue& array, std::size_t index) : Property() {
    SetFromMatlab(array, index);
}

Property::Property(std::FILE* file) : Property() { complete_ = Read(file); }

Property::Property(const Property& other) : Property() { Assign(other); }

void Property::Assign(const Property& other) {
    name_ = other.name_;
    type_ = other.type_;
    rows_ = other.rows_;
    cols_ = other.cols_;
    stringValue_ = other.type_ == kText ? other.stringValue_ : String();
    const std::size_t count = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
    if (type_ == kReal) {
        if (floatValues_.Size() < count) floatValues_.Grow(count);
        for (std::size_t i = 1; i <= count; ++i) floatValues_[i] = other.floatValues_[i];
    } else if (type_ == kComplex) {
        if (complexValues_.Size() < count) complexValues_.Grow(count);
        for (std::size_t i = 1; i <= count; ++i) complexValues_[i] = other.complexValues_[i];
    }
}

void Property::SetFromMatlab(const plugin::MatlabValue& array, std::size_t index) {
    const std::vector<std::string>& fields = array.FieldNames();
    if (fields.size() != 2) {
        ReportWarning("Property", "Not all fields will be set, setting %i fields",
                      static_cast<int>(fields.size()));
    }
    for (const std::string& field : fields) {
        if (field == "name") {
            SetName(array.Field(index, field));
        } else if (field == "value") {
            SetValue(array.Field(index, field));
        } else {
            ReportWarning("Property", "Invalid field setting property <%s>", field.c_str());
        }
    }
}

void Property::SetName(const plugin::MatlabValue& value) {
    // MATLAB's [] holds no text; another class ends the call in the bridge.
    if (value.GetKind() == plugin::MatlabValue::Kind::kDouble && value.Count() == 0) {
        ReportWarning("Property", "No value given for name in SetName");
        return;
    }
    const std::string name = plugin::ExtractString(value);
    // The structure file holds the name as one line of its own.
    const bool lineEnd =
        name.find('\n') != std::string::npos || (!name.empty() && name.back() == '\r');
    if (name.size() > kLongestName || lineEnd) {
        throw HostCallError("A property name of " + std::to_string(name.size()) + " characters" +
                            (lineEnd ? " with a line end" : "") +
                            " cannot be read back from the structure file: it takes at most " +
                            std::to_string(kLongestName) + " characters and no line end");
    }
    name_ = name.c_str();
}

void Property::SetValue(const plugin::MatlabValue& value) {
    using Kind = plugin::MatlabValue::Kind;
    if (value.GetKind() == Kind::kChar) {
        type_ = kText;
        stringValue_ = plugin::ExtractString(value).c_str();
        rows_ = cols_ = 0;
        return;
    }
    if (value.GetKind() != Kind::kDouble) return;
    if (value.IsComplex()) {
        std::size_t rows = 0;
        std::size_t cols = 0;
        const std::vector<std::complex<double>> values =
            plugin::ExtractComplexMatrix(value, rows, cols);
        if (complexValues_.Size() < values.size()) complexValues_.Grow(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            complexValues_[Slot(i)] =
                Complex(SinglePrecision(values[i].real()), SinglePrecision(values[i].imag()));
        }
        type_ = kComplex;
        rows_ = static_cast<int>(rows);
        cols_ = static_cast<int>(cols);
        return;
    }
    const plugin::MatlabMatrix matrix = plugin::ExtractMatrix(value);
    if (floatValues_.Size() < matrix.values.size()) floatValues_.Grow(matrix.values.size());
    // MATLAB holds column by column, the property row by row.
    for (std::size_t j = 0; j < matrix.cols; ++j) {
        for (std::size_t i = 0; i < matrix.rows; ++i) {
            floatValues_[Slot(matrix.cols * i + j)] =
                static_cast<float>(matrix.values[matrix.rows * j + i]);
        }
    }
    type_ = kReal;
    rows_ = static_cast<int>(matrix.rows);
    cols_ = static_cast<int>(matrix.cols);
}

bool Property::IsInside(int row, int column) const {
    return row >= 1 && row <= rows_ && column >= 1 && column <= cols_;
}

float Property::GetFloatValue(int row, int column) const {
    if (type_ != kReal) {
        ReportError("Property", "Trying to set a float value for a non-float property");
        return 1.0f;
    }
    if (!IsInside(row, column)) {
        ReportError("Property",
                    "Trying to get a float value at position (%i, %i) (maxValues = %i, %i)", row,
                    column, rows_, cols_);
        return 1.0f;
    }
    return floatValues_[static_cast<std::size_t>(cols_ * (row - 1) + column)];
}

void Property::SetFloatValue(int row, int column, float value) {
    if (type_ != kReal) {
        ReportError("Property", "Trying to set a float value for a non-float property");
        return;
    }
    if (!IsInside(row, column)) {
        ReportError("Property",
                    "Trying to set a float value at position (%i, %i) (maxValues = %i, %i)", row,
                    column, rows_, cols_);
        return;
    }
    floatValues_[static_cast<std::size_t>(cols_ * (row - 1) + column)] = value;
}

String Property::GetStringValue() const {
    if (type_ != kText)
        ReportError("Property", "Trying to set a string value for a non-string property");
    return stringValue_;
}

plugin::MatlabValue Property::GetMatlabValue() const {
    const std::size_t rows = static_cast<std::size_t>(rows_);
    const std::size_t cols = static_cast<std::size_t>(cols_);
    if (type_ == kText) return plugin::CreateMatlabString(stringValue_.Text());
    if (type_ == kComplex) {
        std::vector<std::complex<double>> values(rows * cols);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = {complexValues_[Slot(i)].Real(), complexValues_[Slot(i)].Imag()};
        return plugin::CreateMatlabComplexMatrix(values, rows, cols);
    }
    std::vector<double> values(rows * cols);
    if (type_ == kReal) {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = floatValues_[Slot(i)];
    }
    return plugin::CreateMatlabMatrix(values, rows, cols);
}

void Property::Write(std::FILE* file) const {
    std::fprintf(file, "%i\n", kRecordVersion);
    std::fprintf(file, "%s\n", name_.Text());
    std::fprintf(file, "%i\n", type_);
    std::fprintf(file, "%i %i\n", rows_, cols_);
    const std::size_t count = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
    switch (type_) {
        case kReal:
            for (std::size_t i = 1; i <= count; ++i)
                std::fprintf(file, "%s ", RecordFloat(floatValues_[i]).c_str());
            std::fputs("\n", file);
            break;
        case kComplex:
            for (std::size_t i = 1; i <= count; ++i) {
                std::fprintf(file, "%s %s ",
                             RecordFloat(static_cast<float>(complexValues_[i].Real())).c_str(),
                             RecordFloat(static_cast<float>(complexValues_[i].Imag())).c_str());
            }
            std::fputs("\n", file);
            break;
        case kText:
            std::fprintf(file, "%i\n", stringValue_.Length());
            std::fprintf(file, "%s\n", stringValue_.Text());
            break;
        default:
            ReportWarning("Property", "Saving unknown property type");
            break;
    }
}

int Property::Read(std::FILE* file) {
    int version = 0;
    if (!ReadRecordInt(file, version)) return 0;
    // A version this reader does not know is a damaged record: what follows
    // cannot be read.
    if (version != kOldRecord && version != kRecordVersion) return 0;
    Property read;
    // The name is the whole next line, so that a name with blanks, or none,
    // reads back as written.
    if (!SkipRecordLine(file) || !ReadRecordLine(file, read.name_, kLongestName)) return 0;
    const bool whole = version == kOldRecord ? read.ReadVersion1(file) : read.ReadVersion2(file);
    if (!whole) return 0;
    Assign(read);
    return 1;
}

bool Property::ReadVersion1(std::FILE* file) {
    type_ = kReal;
    rows_ = 1;
    if (!ReadRecordInt(file, cols_) || cols_ < 0 || cols_ > kMostValues) return false;
    if (cols_ > 0) return ReadValues(file);
    type_ = kText;
    rows_ = 0;
    return ReadText(file);
}

bool Property::ReadVersion2(std::FILE* file) {
    if (!ReadRecordInt(file, type_) || !ReadRecordInt(file, rows_) || !ReadRecordInt(file, cols_)) {
        return false;
    }
    if (rows_ < 0 || cols_ < 0 ||
        static_cast<long long>(rows_) * static_cast<long long>(cols_) > kMostValues) {
        return false;
    }
    switch (type_) {
        case kReal:
        case kComplex:
            return ReadValues(file);
        case kText:
            return ReadText(file);
        default:
            ReportWarning("Property", "Reading unknown property type");
            return true;
    }
}

bool Property::ReadValues(std::FILE* file) {
    const std::size_t count = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
    if (type_ == kReal && floatValues_.Size() < count) floatValues_.Grow(count);
    if (type_ == kComplex && complexValues_.Size() < count) complexValues_.Grow(count);
    for (std::size_t i = 1; i <= count; ++i) {
        float real = 0.0f;
        float imaginary = 0.0f;
        if (!ReadRecordFloat(file, real)) return false;
        if (type_ == kReal) {
            floatValues_[i] = real;
        } else {
            if (!ReadRecordFloat(file, imaginary)) return false;
            complexValues_[i] = Complex(real, imaginary);
        }
    }
    return true;
}

bool Property::ReadText(std::FILE* file) {
    int length = 0;
    if (!ReadRecordInt(file, length) || length < 0 || length > kLongestText) return false;
    // The text stands whole on the line after its length: leading blanks,
    // inner blanks and an empty text come back as written.
    return SkipRecordLine(file) &&
           ReadRecordCharacters(file, static_cast<std::size_t>(length), stringValue_);
}

}  // namespace geomod
