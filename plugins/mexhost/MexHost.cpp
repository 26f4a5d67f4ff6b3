/*
 * Loads a MEX plug-in with dlopen and runs its mexFunction between BeginCall and EndCall of the
 * process-wide MexSession, so that an error ends up in a CallResult instead of reaching the test.
 * Ownership ties the steps together: the arguments stay with the vector passed in, filled output
 * slots go over to the result, and EndCall frees what is left unowned. The remaining functions
 * build arguments and read answers through the mx calls.
 */
#include "MexHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace mexhost {

// RTLD_NOW resolves the plug-in's functions at once, so a missing one fails here and not in the
// middle of a call. RTLD_LOCAL keeps its mexFunction apart from that of other plug-ins.
Plugin::Plugin(const std::string& path) : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) throw std::runtime_error(std::string("cannot load ") + dlerror());
    entry_ = reinterpret_cast<void (*)(int, mxArray**, int, const mxArray**)>(
        dlsym(library_, "mexFunction"));
    if (entry_ == nullptr) {
        // The destructor does not run when the constructor throws, so the library is closed here.
        dlclose(library_);
        throw std::runtime_error(path + " has no mexFunction");
    }
}

Plugin::~Plugin() {
    // Must come before dlclose: the registered functions are code inside the library.
    MexSession::Instance().RunAtExit();
    dlclose(library_);
}

CallResult Plugin::Call(int nlhs, std::vector<ArrayPtr> arguments) {
    MexSession& session = MexSession::Instance();
    session.BeginCall();
    // MATLAB gives a plug-in at least one output slot.
    std::vector<mxArray*> outputs(static_cast<std::size_t>(std::max(nlhs, 1)), nullptr);
    std::vector<const mxArray*> inputs;
    for (const ArrayPtr& argument : arguments) inputs.push_back(argument.get());
    CallResult result;
    try {
        // The plug-in sees the real nlhs: with 0 it still gets one slot, which it may fill.
        entry_(nlhs, outputs.data(), static_cast<int>(inputs.size()), inputs.data());
    } catch (const CallEnded& error) {
        result.error = error.what();
    } catch (...) {
        result.escaped = true;
    }
    for (mxArray* output : outputs) {
        // Adopted before EndCall, which would otherwise destroy an array that the result holds.
        if (output != nullptr) session.Adopt(output);
        result.outputs.emplace_back(output);
    }
    result.printed = session.EndCall();
    return result;
}

ArrayPtr Text(const std::string& text) { return ArrayPtr(mxCreateString(text.c_str())); }

ArrayPtr Number(double value) { return Matrix(1, 1, {value}); }

ArrayPtr Matrix(std::size_t rows, std::size_t columns, const std::vector<double>& values) {
    ArrayPtr array(mxCreateDoubleMatrix(rows, columns, mxREAL));
    // values must hold at least rows * columns numbers; Matrix(2, 2, {1, 2, 3, 4}) has 1 and 2 in
    // its first column.
    std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rows * columns),
              mxGetPr(array.get()));
    return array;
}

ArrayPtr ComplexNumber(double real, double imaginary) {
    ArrayPtr array(mxCreateDoubleMatrix(1, 1, mxCOMPLEX));
    mxGetPr(array.get())[0] = real;
    mxGetPi(array.get())[0] = imaginary;
    return array;
}

ArrayPtr NumericOfClass(mxClassID classId, std::size_t rows, std::size_t columns) {
    const mwSize dimensions[2] = {rows, columns};
    return ArrayPtr(mxCreateNumericArray(2, dimensions, classId, mxREAL));
}

std::vector<std::size_t> DimensionsOf(const mxArray* array) {
    const mwSize* dimensions = mxGetDimensions(array);
    return std::vector<std::size_t>(dimensions, dimensions + mxGetNumberOfDimensions(array));
}

std::vector<double> RealValues(const mxArray* array) {
    const double* values = mxGetPr(array);
    return values == nullptr ? std::vector<double>()
                             : std::vector<double>(values, values + mxGetNumberOfElements(array));
}

std::vector<double> ImaginaryValues(const mxArray* array) {
    const double* values = mxGetPi(array);
    return values == nullptr ? std::vector<double>()
                             : std::vector<double>(values, values + mxGetNumberOfElements(array));
}

std::vector<std::string> CharRows(const mxArray* array) {
    const std::size_t rows = mxGetM(array);
    const std::size_t columns = mxGetN(array);
    std::vector<char> buffer(rows * columns + 1);
    mxGetString(array, buffer.data(), buffer.size());
    std::vector<std::string> split(rows, std::string(columns, ' '));
    // The characters come column by column: the rows "abc" and "def" arrive as "adbecf", where i =
    // 3 is 'e' and goes to row 3 % 2 = 1, column 3 / 2 = 1.
    for (std::size_t i = 0; i < rows * columns; ++i) split[i % rows][i / rows] = buffer[i];
    return split;
}

const mxArray* FieldOf(const mxArray* array, const std::string& name, std::size_t element) {
    // Passing null through lets lookups of nested structs be chained.
    return array == nullptr ? nullptr : mxGetField(array, element, name.c_str());
}

std::vector<std::string> FieldNamesOf(const mxArray* array) {
    std::vector<std::string> names;
    for (int i = 0; i < mxGetNumberOfFields(array); ++i)
        names.push_back(mxGetFieldNameByNumber(array, i));
    return names;
}

}  // namespace mexhost
