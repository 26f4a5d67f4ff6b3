/*
 * Builds and reads MATLAB-style arrays, each held as a kind, a list of dimensions and the vectors
 * that the kind uses: numbers for doubles, padded rows for text, nested values for structs and
 * cells. The static makers start from the empty double matrix and set the dimensions before sizing
 * any storage by Count, which is computed from them. Nested values are held directly, so copying
 * an array copies its whole tree.
 */
#include "MatlabValue.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <stdexcept>

namespace plugin {

namespace {

// Multiplies the dimensions from index from onwards; from must not exceed their number, and an
// empty range gives 1.
std::size_t Product(const std::vector<std::size_t>& dimensions, std::size_t from) {
    return std::accumulate(dimensions.begin() + static_cast<std::ptrdiff_t>(from), dimensions.end(),
                           std::size_t{1}, std::multiplies<std::size_t>());
}

}  // namespace

MatlabValue::MatlabValue() : dimensions_{0, 0} {}

MatlabValue MatlabValue::Scalar(double value) {
    MatlabValue scalar = Zeros({1, 1});
    scalar.real_[0] = value;
    return scalar;
}

MatlabValue MatlabValue::Zeros(const std::vector<std::size_t>& dimensions, bool complex) {
    MatlabValue array;
    array.dimensions_ = dimensions;
    array.real_.assign(array.Count(), 0.0);
    if (complex) array.imaginary_.assign(array.Count(), 0.0);
    return array;
}

MatlabValue MatlabValue::Column(const std::vector<double>& values) {
    MatlabValue column = Zeros({values.size(), 1});
    column.real_ = values;
    return column;
}

MatlabValue MatlabValue::Text(const std::string& text) {
    MatlabValue value;
    value.kind_ = Kind::kChar;
    value.numeric_ = false;
    // Empty text becomes 1 x 0 with one empty row, unlike CharRows without rows, which is 0 x 0.
    value.dimensions_ = {1, text.size()};
    value.rows_ = {text};
    return value;
}

MatlabValue MatlabValue::CharRows(const std::vector<std::string>& rows) {
    MatlabValue value;
    value.kind_ = Kind::kChar;
    value.numeric_ = false;
    std::size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    value.dimensions_ = {rows.size(), rows.empty() ? 0 : width};
    // Characters reads each row up to the full width, so shorter rows must be padded: "ab" and "c"
    // are stored as "ab" and "c ".
    for (const std::string& row : rows)
        value.rows_.push_back(row + std::string(width - row.size(), ' '));
    return value;
}

MatlabValue MatlabValue::Structs(const std::vector<std::size_t>& dimensions,
                                 const std::vector<std::string>& fieldNames) {
    MatlabValue value;
    value.kind_ = Kind::kStruct;
    value.numeric_ = false;
    value.dimensions_ = dimensions;
    value.fieldNames_ = fieldNames;
    // One slot per element and field, each default-built as the empty matrix: 2 elements with 3
    // fields take 6 slots.
    value.elements_.resize(value.Count() * fieldNames.size());
    return value;
}

MatlabValue MatlabValue::Cells(const std::vector<std::size_t>& dimensions) {
    MatlabValue value;
    value.kind_ = Kind::kCell;
    value.numeric_ = false;
    value.dimensions_ = dimensions;
    value.elements_.resize(value.Count());
    return value;
}

// No real values are stored, so Count may be positive while Real must not be called.
MatlabValue MatlabValue::Other(const std::vector<std::size_t>& dimensions, bool numeric,
                               bool complex, bool sparse) {
    MatlabValue value;
    value.kind_ = Kind::kOther;
    value.dimensions_ = dimensions;
    value.numeric_ = numeric;
    value.sparse_ = sparse;
    // The flag alone: the values of another class are never read.
    if (complex) value.imaginary_.assign(1, 0.0);
    return value;
}

// The sizes are not compared with the dimensions; for an array that is not sparse the caller
// supplies one real value per element.
MatlabValue MatlabValue::Doubles(const std::vector<std::size_t>& dimensions,
                                 std::vector<double> real, std::vector<double> imaginary,
                                 bool sparse) {
    MatlabValue value;
    value.dimensions_ = dimensions;
    value.real_ = std::move(real);
    value.imaginary_ = std::move(imaginary);
    value.sparse_ = sparse;
    return value;
}

std::size_t MatlabValue::Rows() const { return dimensions_.empty() ? 0 : dimensions_[0]; }

std::size_t MatlabValue::Columns() const {
    // A 2 x 3 x 4 array has 2 rows and 3 x 4 = 12 columns.
    return dimensions_.size() < 2 ? 1 : Product(dimensions_, 1);
}

std::size_t MatlabValue::Count() const { return Product(dimensions_, 0); }

// The rows "ab" and "cd" come out as "acbd". A value that is not text has no rows and gives an
// empty string.
std::string MatlabValue::Characters() const {
    std::string characters;
    const std::size_t width = Columns();
    for (std::size_t column = 0; column < width; ++column) {
        for (const std::string& row : rows_) characters += row[column];
    }
    return characters;
}

std::size_t MatlabValue::FieldIndex(const std::string& name) const {
    const auto found = std::find(fieldNames_.begin(), fieldNames_.end(), name);
    // Without this check an unknown name would yield the field count as index, which in Field
    // lands on the first field of the next element.
    if (found == fieldNames_.end()) throw std::out_of_range("no field " + name);
    return static_cast<std::size_t>(found - fieldNames_.begin());
}

bool MatlabValue::HasField(const std::string& name) const {
    return std::find(fieldNames_.begin(), fieldNames_.end(), name) != fieldNames_.end();
}

// With fields a and b, field b of element 1 is slot 1 x 2 + 1 = 3. An element past the end makes
// at throw std::out_of_range as well.
MatlabValue& MatlabValue::Field(std::size_t element, const std::string& name) {
    return elements_.at(element * fieldNames_.size() + FieldIndex(name));
}

const MatlabValue& MatlabValue::Field(std::size_t element, const std::string& name) const {
    return elements_.at(element * fieldNames_.size() + FieldIndex(name));
}

}  // namespace plugin
