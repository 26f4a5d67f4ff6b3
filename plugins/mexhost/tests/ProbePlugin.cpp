// A plug-in of the test host's own tests: each command uses one service of
// the host the way the plug-ins do.
#include <cstring>

#include "mex.h"

namespace {

bool Is(const mxArray* command, const char* name) {
    char text[16] = {};
    return mxGetString(command, text, sizeof text) == 0 && std::strcmp(text, name) == 0;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    if (nrhs < 1) return;
    if (Is(prhs[0], "calloc")) {
        // Left for the host to free after the call, with a temporary array.
        mxCalloc(1000, 8);
        mxCreateDoubleMatrix(10, 10, mxREAL);
        plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    } else if (Is(prhs[0], "ask") && nrhs == 2) {
        mxArray* arguments[1] = {const_cast<mxArray*>(prhs[1])};
        mexCallMATLAB(1, plhs, 1, arguments, "questdlg");
    } else if (Is(prhs[0], "fail")) {
        mexPrintf("%s %d\n", "before", 1);
        mxCreateString("temporary");
        mexErrMsgTxt("stopped here");
        plhs[0] = mxCreateString("never");
    } else if (Is(prhs[0], "struct")) {
        const char* names[2] = {"name", "items"};
        const mwSize dimensions[2] = {1, 2};
        plhs[0] = mxCreateStructArray(2, dimensions, 2, names);
        const mwSize cellDimensions[2] = {1, 1};
        mxArray* items = mxCreateCellArray(2, cellDimensions);
        mxSetCell(items, 0, mxCreateString("item"));
        mxSetField(plhs[0], 1, "name", mxCreateString("second"));
        mxSetField(plhs[0], 1, "items", items);
    }
}
