// The mx and mex functions of the test host, on HostArray and MexSession.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "HostArray.h"
#include "MexSession.h"

using mexhost::MexSession;

namespace {

// As MATLAB: at least two dimensions, and no trailing singleton beyond them.
mxArray* NewArray(mxClassID classId, std::vector<mwSize> dimensions) {
    // A single dimension of 3 becomes 3 x 1, and the loop below turns 2 x 3 x 1 x 1 into 2 x 3.
    // mxGetM and mxGetN rely on there being two.
    if (dimensions.size() < 2) dimensions.resize(2, 1);
    while (dimensions.size() > 2 && dimensions.back() == 1) dimensions.pop_back();
    mxArray* array = new mxArray;
    array->classId = classId;
    array->dimensions = std::move(dimensions);
    // A new array has no owner yet, so the session tracks it until it is adopted or destroyed.
    return MexSession::Instance().Track(array);
}

std::vector<mwSize> Dimensions(mwSize count, const mwSize* dimensions) {
    return std::vector<mwSize>(dimensions, dimensions + count);
}

// Relies on the numeric classes standing together in mxClassID, from double to uint64.
bool IsNumericClass(mxClassID classId) {
    return classId >= mxDOUBLE_CLASS && classId <= mxUINT64_CLASS;
}

// Gives -1 for an unknown name, which callers must test before they compute a slot from it.
int FieldIndex(const mxArray* array, const char* name) {
    const auto found = std::find(array->fieldNames.begin(), array->fieldNames.end(), name);
    return found == array->fieldNames.end() ? -1
                                            : static_cast<int>(found - array->fieldNames.begin());
}

// Puts value into the owned slot, destroying what was there.
void Place(mxArray*& slot, mxArray* value) {
    // Setting the value that is already there must do nothing, or the next line would destroy the
    // array being stored.
    if (slot == value) return;
    mxDestroyArray(slot);
    slot = value;
    // From here the array is freed with its parent, so the session stops tracking it as unowned.
    if (value != nullptr) MexSession::Instance().Adopt(value);
}

}  // namespace

extern "C" {

mxArray* mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity complexity) {
    const mwSize dimensions[2] = {rows, columns};
    return mxCreateNumericArray(2, dimensions, mxDOUBLE_CLASS, complexity);
}

mxArray* mxCreateNumericArray(mwSize dimensionCount, const mwSize* dimensions, mxClassID classId,
                              mxComplexity complexity) {
    // Numeric values are held as doubles whatever the class, so the class is only a label here.
    // The count is taken from the finished array.
    mxArray* array = NewArray(classId, Dimensions(dimensionCount, dimensions));
    array->real.assign(array->Count(), 0.0);
    array->complex = complexity == mxCOMPLEX;
    if (array->complex) array->imaginary.assign(array->Count(), 0.0);
    return array;
}

mxArray* mxCreateLogicalMatrix(mwSize rows, mwSize columns) {
    mxArray* array = NewArray(mxLOGICAL_CLASS, {rows, columns});
    array->logicals.assign(array->Count(), 0);
    return array;
}

mxArray* mxCreateString(const char* text) {
    const std::string characters(text == nullptr ? "" : text);
    // An empty or null text makes a 0 x 0 array; "abc" makes a 1 x 3 one.
    mxArray* array = NewArray(mxCHAR_CLASS, {characters.empty() ? 0u : 1u, characters.size()});
    array->characters = characters;
    return array;
}

// The longest text sets the width. The array starts as all blanks, so shorter rows end in spaces.
mxArray* mxCreateCharMatrixFromStrings(mwSize rows, const char** texts) {
    std::size_t width = 0;
    for (mwSize i = 0; i < rows; ++i) width = std::max(width, std::strlen(texts[i]));
    mxArray* array = NewArray(mxCHAR_CLASS, {rows, rows == 0 ? 0 : width});
    array->characters.assign(rows * width, ' ');
    for (mwSize i = 0; i < rows; ++i) {
        for (std::size_t j = 0; texts[i][j] != '\0'; ++j)
            array->characters[i + j * rows] = texts[i][j];
    }
    return array;
}

mxArray* mxCreateStructArray(mwSize dimensionCount, const mwSize* dimensions, int fieldCount,
                             const char** fieldNames) {
    mxArray* array = NewArray(mxSTRUCT_CLASS, Dimensions(dimensionCount, dimensions));
    array->fieldNames.assign(fieldNames, fieldNames + fieldCount);
    // One slot per element and field, all null until set; a 1 x 2 struct with 3 fields has 6.
    array->children.assign(array->Count() * static_cast<std::size_t>(fieldCount), nullptr);
    return array;
}

mxArray* mxCreateCellArray(mwSize dimensionCount, const mwSize* dimensions) {
    mxArray* array = NewArray(mxCELL_CLASS, Dimensions(dimensionCount, dimensions));
    array->children.assign(array->Count(), nullptr);
    return array;
}

// Frees the whole tree, children first. An array that sits in a struct or cell must not be passed
// here by itself, since its parent keeps the pointer and would free it again.
void mxDestroyArray(mxArray* array) {
    if (array == nullptr) return;
    for (mxArray* child : array->children) mxDestroyArray(child);
    // The session must drop the pointer before the array is deleted, or it would go on tracking
    // freed memory.
    MexSession::Instance().Forget(array);
    delete array;
}

mwSize mxGetNumberOfDimensions(const mxArray* array) { return array->dimensions.size(); }

const mwSize* mxGetDimensions(const mxArray* array) { return array->dimensions.data(); }

std::size_t mxGetM(const mxArray* array) { return array->dimensions[0]; }

// Multiplies all dimensions after the first, so a 2 x 3 x 4 array has 12 columns.
std::size_t mxGetN(const mxArray* array) {
    std::size_t columns = 1;
    for (std::size_t i = 1; i < array->dimensions.size(); ++i) columns *= array->dimensions[i];
    return columns;
}

std::size_t mxGetNumberOfElements(const mxArray* array) { return array->Count(); }

bool mxIsNumeric(const mxArray* array) { return IsNumericClass(array->classId); }

bool mxIsComplex(const mxArray* array) { return array->complex; }

bool mxIsSparse(const mxArray* array) { return array->sparse; }

bool mxIsDouble(const mxArray* array) { return array->classId == mxDOUBLE_CLASS; }

bool mxIsChar(const mxArray* array) { return array->classId == mxCHAR_CLASS; }

bool mxIsStruct(const mxArray* array) { return array->classId == mxSTRUCT_CLASS; }

bool mxIsCell(const mxArray* array) { return array->classId == mxCELL_CLASS; }

bool mxIsLogical(const mxArray* array) { return array->classId == mxLOGICAL_CLASS; }

// Null when there are no numeric values: an empty array, or one of a class that stores its data
// elsewhere. The interface hands out a writable pointer even for a const array, hence the cast.
double* mxGetPr(const mxArray* array) {
    return array->real.empty() ? nullptr : const_cast<double*>(array->real.data());
}

// Null for a real array, as its imaginary part is never filled.
double* mxGetPi(const mxArray* array) {
    return array->imaginary.empty() ? nullptr : const_cast<double*>(array->imaginary.data());
}

mxLogical* mxGetLogicals(const mxArray* array) {
    return array->logicals.empty() ? nullptr : const_cast<mxLogical*>(array->logicals.data());
}

// As MATLAB: the characters column by column, cut to fit the buffer; 1 when
// the array is not a char array or was cut.
int mxGetString(const mxArray* array, char* buffer, mwSize length) {
    // With no room at all, not even the closing null can be written.
    if (length == 0) return 1;
    if (array->classId != mxCHAR_CLASS) {
        buffer[0] = '\0';
        return 1;
    }
    // One byte is kept for the closing null: "hello" in a buffer of 4 is copied as "hel", and the
    // result is 1.
    const std::size_t copied = std::min<std::size_t>(array->characters.size(), length - 1);
    std::memcpy(buffer, array->characters.data(), copied);
    buffer[copied] = '\0';
    return copied < array->characters.size() ? 1 : 0;
}

void mxSetField(mxArray* array, mwIndex element, const char* name, mxArray* value) {
    const int field = FieldIndex(array, name);
    // An unknown field or an element past the end leaves the array unchanged, and the value is not
    // adopted.
    if (field < 0 || element >= array->Count()) return;
    // The fields of one element lie side by side: with 3 fields, field 1 of element 2 is slot 2 *
    // 3 + 1 = 7. mxGetField uses the same formula.
    Place(array->children[element * array->fieldNames.size() + static_cast<std::size_t>(field)],
          value);
}

// The pointer is lent and stays the struct's own. Null can mean a field never set as well as an
// unknown name or an element out of range.
mxArray* mxGetField(const mxArray* array, mwIndex element, const char* name) {
    const int field = FieldIndex(array, name);
    if (field < 0 || element >= array->Count()) return nullptr;
    return array->children[element * array->fieldNames.size() + static_cast<std::size_t>(field)];
}

int mxGetNumberOfFields(const mxArray* array) { return static_cast<int>(array->fieldNames.size()); }

// The text belongs to the array and lasts only as long as it does.
const char* mxGetFieldNameByNumber(const mxArray* array, int field) {
    if (field < 0 || static_cast<std::size_t>(field) >= array->fieldNames.size()) return nullptr;
    return array->fieldNames[static_cast<std::size_t>(field)].c_str();
}

void mxSetCell(mxArray* array, mwIndex index, mxArray* value) {
    // An index past the end is ignored. A value that was in the cell before is destroyed by Place.
    if (index < array->children.size()) Place(array->children[index], value);
}

mxArray* mxGetCell(const mxArray* array, mwIndex index) {
    return index < array->children.size() ? array->children[index] : nullptr;
}

// The memory comes from the session, so it must go back through mxFree and not through free or
// delete.
void* mxCalloc(std::size_t count, std::size_t size) {
    return MexSession::Instance().Allocate(count * size);
}

void mxFree(void* memory) { MexSession::Instance().Free(memory); }

int mexPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The arguments are read twice, first to measure and then to write. A va_list is used up by
    // one reading, so the measuring pass works on a copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length means a format error; the text then stays empty, and the negative number
    // is returned.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The size counts the closing null, for which std::string keeps a place after its last
    // character.
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    MexSession::Instance().Print(text);
    return length;
}

// Throwing is how this host makes the function not return: the exception unwinds the plug-in's
// frames up to whoever catches CallEnded.
void mexErrMsgTxt(const char* message) { throw mexhost::CallEnded(message); }

// Passes the call to the session, which finds the function by its name.
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name) {
    return MexSession::Instance().CallFunction(nlhs, plhs, nrhs, prhs, name);
}

// Hands the function to the session and reports success with 0.
int mexAtExit(void (*function)(void)) {
    MexSession::Instance().AddAtExit(function);
    return 0;
}

}  // extern "C"
