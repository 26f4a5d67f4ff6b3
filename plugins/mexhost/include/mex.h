#pragma once
// The MEX interface of the project's test host: the types and the mx and mex
// functions that the plug-ins call, declared from what they use. Arrays keep
// the real and imaginary parts of complex values apart (mxGetPr, mxGetPi).

#include <cstddef>

#define MX_HAS_INTERLEAVED_COMPLEX 0

typedef std::size_t mwSize;
typedef std::size_t mwIndex;

typedef struct mxArray_tag mxArray;

typedef enum {
    mxUNKNOWN_CLASS,
    mxCELL_CLASS,
    mxSTRUCT_CLASS,
    mxLOGICAL_CLASS,
    mxCHAR_CLASS,
    mxVOID_CLASS,
    mxDOUBLE_CLASS,
    mxSINGLE_CLASS,
    mxINT8_CLASS,
    mxUINT8_CLASS,
    mxINT16_CLASS,
    mxUINT16_CLASS,
    mxINT32_CLASS,
    mxUINT32_CLASS,
    mxINT64_CLASS,
    mxUINT64_CLASS,
    mxFUNCTION_CLASS
} mxClassID;

typedef enum { mxREAL, mxCOMPLEX } mxComplexity;

// A logical array's element, as Octave declares it.
typedef unsigned char mxLogical;

extern "C" {

// The plug-in's entry.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// Arrays: creation, destruction and their dimensions.
mxArray* mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity complexity);
mxArray* mxCreateNumericArray(mwSize dimensionCount, const mwSize* dimensions, mxClassID classId,
                              mxComplexity complexity);
mxArray* mxCreateLogicalMatrix(mwSize rows, mwSize columns);
mxArray* mxCreateString(const char* text);
mxArray* mxCreateCharMatrixFromStrings(mwSize rows, const char** texts);
mxArray* mxCreateStructArray(mwSize dimensionCount, const mwSize* dimensions, int fieldCount,
                             const char** fieldNames);
mxArray* mxCreateCellArray(mwSize dimensionCount, const mwSize* dimensions);
void mxDestroyArray(mxArray* array);
mwSize mxGetNumberOfDimensions(const mxArray* array);
const mwSize* mxGetDimensions(const mxArray* array);
std::size_t mxGetM(const mxArray* array);
std::size_t mxGetN(const mxArray* array);
std::size_t mxGetNumberOfElements(const mxArray* array);

// Classes.
bool mxIsNumeric(const mxArray* array);
bool mxIsComplex(const mxArray* array);
bool mxIsSparse(const mxArray* array);
bool mxIsDouble(const mxArray* array);
bool mxIsChar(const mxArray* array);
bool mxIsStruct(const mxArray* array);
bool mxIsCell(const mxArray* array);
bool mxIsLogical(const mxArray* array);

// Values.
double* mxGetPr(const mxArray* array);
double* mxGetPi(const mxArray* array);
mxLogical* mxGetLogicals(const mxArray* array);
int mxGetString(const mxArray* array, char* buffer, mwSize length);
void mxSetField(mxArray* array, mwIndex element, const char* name, mxArray* value);
mxArray* mxGetField(const mxArray* array, mwIndex element, const char* name);
int mxGetNumberOfFields(const mxArray* array);
const char* mxGetFieldNameByNumber(const mxArray* array, int field);
void mxSetCell(mxArray* array, mwIndex index, mxArray* value);
mxArray* mxGetCell(const mxArray* array, mwIndex index);

// Memory that the host frees after the call unless the plug-in frees it.
void* mxCalloc(std::size_t count, std::size_t size);
void mxFree(void* memory);

// The host's console, the call's error, its functions and the unloading.
int mexPrintf(const char* format, ...);
void mexErrMsgTxt(const char* message);
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name);
int mexAtExit(void (*function)(void));
}
