#pragma once
// The test host's graphics: the objects that line, patch, uimenu,
// uicontextmenu, figure and axes make, each with a new handle, the axes that
// gca answers (made at its first call, as MATLAB makes one), and their
// properties, which set writes and get reads (the object's type as "Type";
// axes made with a Parent become its CurrentAxes), and their application
// data (setappdata, getappdata); ishghandle answers which handles name live
// objects. set (handle, name), which asks for the values a property takes,
// is answered with none. Handle 0 is the root object; deleting it, or using
// a handle that does not exist or was deleted, ends the plug-in's call as
// MATLAB does.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mex.h"

namespace mexhost {

class GraphicsStore {
public:
    // Answers a call of one of the functions above; false for any other
    // function, which the script answers.
    bool Answer(const std::string& name, int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[]);

    // True while handle names an object that was made and not deleted.
    bool Exists(double handle) const;
    // The object's type ("line", "patch", "uimenu", "uicontextmenu", "figure",
    // "axes", "root").
    std::string TypeOf(double handle) const;
    // A property of a live object (names compared without case); null when
    // it was never set.
    const mxArray* PropertyOf(double handle, const std::string& name) const;
    // The live objects of a type, oldest first.
    std::vector<double> Live(const std::string& type) const;
    // Forgets every object but the root.
    void Clear();

private:
    struct Object {
        std::string type;
        // Owned copies of the values set, by lower-case name.
        std::map<std::string, std::shared_ptr<mxArray>> properties;
    };

    // A new object with the name/value pairs of prhs from firstPair on.
    double Make(const std::string& type, int nrhs, mxArray* prhs[], int firstPair);
    void SetPairs(double handle, int nrhs, mxArray* prhs[], int firstPair);
    // The live object of handle; a dead one ends the call.
    Object& Find(double handle);

    std::map<double, Object> objects_;
    // The axes gca answered, 0 before the first.
    double axes_ = 0.0;
    double nextHandle_ = 1.0;
};

}  // namespace mexhost
