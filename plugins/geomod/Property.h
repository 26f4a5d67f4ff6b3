#pragma once
// One named parameter of an assembly: a real matrix, a complex matrix or a
// text, as the assembly m-files give it in the "properties" of their struct.
// The assembly that holds it owns it. Matrix values are held row by row:
// element (r, c), both 1-based, is array element cols x (r - 1) + c. Reals
// and both parts of complex values are single precision, as the editor's
// values are.

#include <cstddef>
#include <cstdio>

#include "ArrayComplex.h"
#include "ArrayFloat.h"
#include "MatlabValue.h"
#include "String.h"

namespace geomod {

class Property {
public:
    // The kinds of value.
    enum Type { kNoValue = 0, kReal = 1, kComplex = 2, kText = 3 };

    // From element index (0-based) of a struct array with the fields name
    // and value.
    Property(const plugin::MatlabValue& array, std::size_t index);
    // From its structure-file record; IsComplete tells whether it was whole.
    explicit Property(std::FILE* file);
    Property(const Property& other);
    Property& operator=(const Property&) = delete;

    // The fields name and value of element index of a struct array.
    void SetFromMatlab(const plugin::MatlabValue& array, std::size_t index);
    // The name from a MATLAB text.
    void SetName(const plugin::MatlabValue& value);
    // Type, size and values from a char, complex or real double array; any
    // other class changes nothing.
    void SetValue(const plugin::MatlabValue& value);

    // Element (row, column), 1-based, of a real property; 1 after an error.
    float GetFloatValue(int row, int column) const;
    // Stores element (row, column) of a real property; a position outside
    // the matrix or another type is an error and nothing is stored.
    void SetFloatValue(int row, int column, float value);
    // The text of a text property (an error first for another type).
    String GetStringValue() const;
    // The value for MATLAB: a char row, a complex or a real double matrix
    // (0 x 0 without a value).
    plugin::MatlabValue GetMatlabValue() const;

    // The structure-file record. Read gives 1 when the whole record was
    // read, else 0 and the property is as before.
    int Read(std::FILE* file);
    void Write(std::FILE* file) const;
    // 1 when the record read by the file constructor was whole.
    int IsComplete() const { return complete_; }

    const String& GetName() const { return name_; }
    int GetType() const { return type_; }
    int GetRows() const { return rows_; }
    int GetCols() const { return cols_; }

private:
    Property();
    // Reads the records of version 1 and 2 after their version line.
    bool ReadVersion1(std::FILE* file);
    bool ReadVersion2(std::FILE* file);
    // A text: its length, then that many characters on the next line.
    bool ReadText(std::FILE* file);
    // rows x cols values, real or complex by the type, row by row.
    bool ReadValues(std::FILE* file);
    // True when (row, column) lies in the matrix.
    bool IsInside(int row, int column) const;
    // name, type, size and the values of other.
    void Assign(const Property& other);

    String name_;
    String stringValue_;
    ArrayFloat floatValues_;
    ArrayComplex complexValues_;
    int type_ = kNoValue;
    int rows_ = 0;
    int cols_ = 0;
    int complete_ = 1;
};

}  // namespace geomod
