/*
 * Carries data and calls both ways between the plug-in and its host. FromMex copies a host array
 * into a MatlabValue, and ToMex builds a new host array that its caller owns; both work through
 * structs and cells by calling themselves for each element. RunMexCall puts the handler between
 * the two. CallHost, CallHostForOutputs and ExistingGraphics go the other way: they build argument
 * arrays, call a host function and destroy the arrays afterwards.
 */
#include "MexBridge.h"

#include <algorithm>
#include <exception>
#include <string>

#include "HostCalls.h"
#include "ReportError.h"

namespace plugin {

namespace {

// The dimensions belong to the host's array, so they are copied by the pointer range from the
// first to one past the last.
std::vector<std::size_t> DimensionsOf(const mxArray* array) {
    const mwSize count = mxGetNumberOfDimensions(array);
    const mwSize* dimensions = mxGetDimensions(array);
    return std::vector<std::size_t>(dimensions, dimensions + count);
}

// The copy converts element by element, because the host's mex.h chooses mwSize and it need not be
// the same type as std::size_t.
std::vector<mwSize> HostDimensions(const MatlabValue& value) {
    const std::vector<std::size_t>& dimensions = value.Dimensions();
    return std::vector<mwSize>(dimensions.begin(), dimensions.end());
}

// The characters of a char array as mxGetString copies them, column by
// column; the buffer comes from the host's allocator, as MATLAB's examples
// have it, and is given back at once.
std::string CharactersOf(const mxArray* array) {
    // The added 1 leaves room for the closing null that mxGetString writes. mxGetN takes in the
    // dimensions after the second, so M times N is the number of characters.
    const std::size_t length = mxGetM(array) * mxGetN(array) + 1;
    char* buffer = static_cast<char*>(mxCalloc(length, 1));
    mxGetString(array, buffer, static_cast<mwSize>(length));
    // The text is copied out before mxFree, and it ends at the first null in the buffer, so it can
    // be shorter than the array.
    const std::string characters(buffer);
    mxFree(buffer);
    return characters;
}

// The rows of a char array from its characters column by column.
std::vector<std::string> CharRowsOf(const mxArray* array) {
    const std::size_t rows = mxGetM(array);
    const std::size_t columns = mxGetN(array);
    const std::string characters = CharactersOf(array);
    // The rows start out blank, so positions that the character text does not reach stay spaces.
    std::vector<std::string> split(rows, std::string(columns, ' '));
    // The second bound keeps the divisions below from running when there are no rows. For the rows
    // "abc" and "def" the text is "adbecf": i = 3 is 'e', which goes to row 3 % 2 = 1, column 3 /
    // 2 = 1.
    for (std::size_t i = 0; i < characters.size() && i < rows * columns; ++i) {
        split[i % rows][i / rows] = characters[i];
    }
    return split;
}

MatlabValue DoublesOf(const mxArray* array) {
    const std::vector<std::size_t> dimensions = DimensionsOf(array);
    // A sparse array keeps only its dimensions and the sparse flag. Its value buffer holds just
    // the stored entries, so reading M times N doubles from it would run past the end.
    if (mxIsSparse(array)) return MatlabValue::Doubles(dimensions, {}, {}, true);
    // For a 2 x 3 x 4 array mxGetN gives 12, so the count is 24 and covers all the dimensions.
    const std::size_t count = mxGetM(array) * mxGetN(array);
    const double* real = mxGetPr(array);
    std::vector<double> imaginary;
    // For a real array the imaginary vector stays empty; mxGetPi is asked only when there is an
    // imaginary part.
    if (mxIsComplex(array)) {
        const double* parts = mxGetPi(array);
        imaginary.assign(parts, parts + count);
    }
    return MatlabValue::Doubles(dimensions, std::vector<double>(real, real + count),
                                std::move(imaginary), false);
}

// Both sides hold their values column-major, so the parts are copied straight across. The
// complexity given at creation decides whether there is an imaginary buffer to copy into.
mxArray* DoubleArray(const MatlabValue& value) {
    const std::vector<mwSize> dimensions = HostDimensions(value);
    mxArray* array = mxCreateNumericArray(static_cast<mwSize>(dimensions.size()), dimensions.data(),
                                          mxDOUBLE_CLASS, value.IsComplex() ? mxCOMPLEX : mxREAL);
    std::copy(value.RealPart().begin(), value.RealPart().end(), mxGetPr(array));
    if (value.IsComplex()) {
        std::copy(value.ImaginaryPart().begin(), value.ImaginaryPart().end(), mxGetPi(array));
    }
    return array;
}

// One row becomes a plain string. Other row counts, none included, go through the char matrix,
// which pads shorter rows to the longest.
mxArray* CharArray(const MatlabValue& value) {
    const std::vector<std::string>& rows = value.CharacterRows();
    if (rows.size() == 1) return mxCreateString(rows[0].c_str());
    std::vector<const char*> texts;
    for (const std::string& row : rows) texts.push_back(row.c_str());
    return mxCreateCharMatrixFromStrings(static_cast<mwSize>(texts.size()), texts.data());
}

// Builds the array with empty fields first, then fills it element by element through ToMex, so
// nested structs and cells are converted on the way.
mxArray* StructArray(const MatlabValue& value) {
    const std::vector<mwSize> dimensions = HostDimensions(value);
    std::vector<const char*> names;
    for (const std::string& name : value.FieldNames()) names.push_back(name.c_str());
    mxArray* array = mxCreateStructArray(static_cast<mwSize>(dimensions.size()), dimensions.data(),
                                         static_cast<int>(names.size()), names.data());
    for (std::size_t element = 0; element < value.Count(); ++element) {
        for (const std::string& name : value.FieldNames()) {
            // The struct takes over the array that ToMex made. It must not be destroyed here;
            // destroying the outer struct frees it.
            mxSetField(array, static_cast<mwIndex>(element), name.c_str(),
                       ToMex(value.Field(element, name)));
        }
    }
    return array;
}

// As with struct fields, each converted cell belongs to the cell array from the moment it is set.
mxArray* CellArray(const MatlabValue& value) {
    const std::vector<mwSize> dimensions = HostDimensions(value);
    mxArray* array = mxCreateCellArray(static_cast<mwSize>(dimensions.size()), dimensions.data());
    for (std::size_t i = 0; i < value.Count(); ++i) {
        mxSetCell(array, static_cast<mwIndex>(i), ToMex(value.Cell(i)));
    }
    return array;
}

// Reads the field names once and uses them for every element, since the elements of a struct array
// share one set of fields.
MatlabValue StructOf(const mxArray* array) {
    std::vector<std::string> names;
    for (int field = 0; field < mxGetNumberOfFields(array); ++field)
        names.push_back(mxGetFieldNameByNumber(array, field));
    MatlabValue value = MatlabValue::Structs(DimensionsOf(array), names);
    for (std::size_t element = 0; element < value.Count(); ++element) {
        for (const std::string& name : names) {
            // mxGetField lends the array, which stays the struct's own, so it is copied and not
            // destroyed. A field never set comes back null, and FromMex turns that into the empty
            // matrix.
            value.Field(element, name) =
                FromMex(mxGetField(array, static_cast<mwIndex>(element), name.c_str()));
        }
    }
    return value;
}

MatlabValue CellOf(const mxArray* array) {
    MatlabValue value = MatlabValue::Cells(DimensionsOf(array));
    for (std::size_t i = 0; i < value.Count(); ++i)
        value.Cell(i) = FromMex(mxGetCell(array, static_cast<mwIndex>(i)));
    return value;
}

}  // namespace

// The result belongs to the caller, who must destroy it, hand it to a struct or cell, or return it
// to the host as an output.
mxArray* ToMex(const MatlabValue& value) {
    switch (value.GetKind()) {
        case MatlabValue::Kind::kChar:
            return CharArray(value);
        case MatlabValue::Kind::kStruct:
            return StructArray(value);
        case MatlabValue::Kind::kCell:
            return CellArray(value);
        default:
            return DoubleArray(value);
    }
}

// The value is a deep copy and holds no pointer into the host's array, so that array may be
// destroyed right after.
MatlabValue FromMex(const mxArray* array) {
    // A struct field or cell never set is the empty matrix.
    if (array == nullptr) return MatlabValue();
    if (mxIsStruct(array)) return StructOf(array);
    if (mxIsCell(array)) return CellOf(array);
    if (mxIsChar(array)) {
        MatlabValue text = MatlabValue::CharRows(CharRowsOf(array));
        // One row is kept as a text; several rows, or none, stay a char matrix.
        return text.Rows() == 1 ? MatlabValue::Text(text.CharacterRows()[0]) : text;
    }
    if (mxIsDouble(array)) return DoublesOf(array);
    // What is left, such as logicals, singles and integers, keeps its dimensions and flags but not
    // its values, so a handler can refuse it by what it is.
    return MatlabValue::Other(DimensionsOf(array), mxIsNumeric(array), mxIsComplex(array),
                              mxIsSparse(array));
}

void RunMexCall(const CallHandler& handler, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    // The message outlives this function: the host may read it after the
    // call has unwound.
    static std::string message;
    // Converting the arguments and the answer happens inside the try as well, so a standard
    // exception from either becomes the call's error too.
    try {
        std::vector<MatlabValue> arguments;
        for (int i = 0; i < nrhs; ++i) arguments.push_back(FromMex(prhs[i]));
        const std::optional<MatlabValue> answer = handler(arguments);
        // With no answer the output slot is left as the host set it.
        if (answer) plhs[0] = ToMex(*answer);
        return;
    } catch (const std::exception& error) {
        message = error.what();
    }
    // Called after the catch block has ended, because mexErrMsgTxt does not return: by now the
    // exception and the local values have been destroyed.
    mexErrMsgTxt(message.c_str());
}

void CallHost(const char* name, const std::vector<MatlabValue>& arguments) {
    std::vector<mxArray*> hostArguments;
    for (const MatlabValue& argument : arguments) hostArguments.push_back(ToMex(argument));
    mexCallMATLAB(0, nullptr, static_cast<int>(hostArguments.size()), hostArguments.data(), name);
    // The host only borrows the arguments of a call, so they are still this function's to destroy.
    for (mxArray* argument : hostArguments) mxDestroyArray(argument);
}

std::vector<MatlabValue> CallHostForOutputs(const char* name,
                                            const std::vector<MatlabValue>& arguments,
                                            int outputCount) {
    std::vector<mxArray*> hostArguments;
    for (const MatlabValue& argument : arguments) hostArguments.push_back(ToMex(argument));
    // The slots start out null, so one that the host leaves unfilled is read as the empty matrix.
    std::vector<mxArray*> hostOutputs(static_cast<std::size_t>(outputCount), nullptr);
    mexCallMATLAB(outputCount, hostOutputs.data(), static_cast<int>(hostArguments.size()),
                  hostArguments.data(), name);
    for (mxArray* argument : hostArguments) mxDestroyArray(argument);
    std::vector<MatlabValue> outputs;
    for (mxArray* output : hostOutputs) {
        outputs.push_back(FromMex(output));
        // Outputs belong to the caller of mexCallMATLAB. Each is destroyed as soon as its copy is
        // taken.
        mxDestroyArray(output);
    }
    return outputs;
}

// Asks about all handles in one host call; the result has one entry per handle, in the same order.
std::vector<bool> ExistingGraphics(const std::vector<double>& handles) {
    mxArray* row = ToMex(MatlabValue::Doubles({1, handles.size()}, handles, {}, false));
    mxArray* answer = nullptr;
    mexCallMATLAB(1, &answer, 1, &row, "ishghandle");
    mxDestroyArray(row);
    // MATLAB answers logicals; a host that answers numbers is read as MATLAB
    // reads them in a condition.
    std::vector<bool> exist(handles.size(), false);
    // An answer of another length cannot be matched to the handles, so all of them then count as
    // not existing.
    if (mxGetNumberOfElements(answer) == handles.size()) {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            exist[i] = mxIsLogical(answer)  ? mxGetLogicals(answer)[i] != 0
                       : mxIsDouble(answer) ? mxGetPr(answer)[i] != 0.0
                                            : false;
        }
    }
    mxDestroyArray(answer);
    return exist;
}

}  // namespace plugin

// The text goes through "%s" so that a percent sign in it is printed and not taken as a format.
void HostPrint(const char* text) { mexPrintf("%s", text); }
