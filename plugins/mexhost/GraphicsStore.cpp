/*
 * Plays MATLAB's graphics functions on a map from handle to object. Answer chooses a branch by
 * function name: those that make or pick objects gather handles and share the ending that returns
 * them as a column, while the others fill their own output and return. Make, SetPairs and Find do
 * the work on the map, and Find ends the call for a handle that is not there. Property values are
 * stored as copies that the store owns, so they outlive the call that set them.
 */
#include "GraphicsStore.h"

#include <algorithm>
#include <cctype>

#include "HostArray.h"
#include "MexSession.h"

namespace mexhost {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TextOf(const mxArray* array) {
    // Null or an array of another class reads as an empty text, so callers need no check of their
    // own.
    return array != nullptr && array->classId == mxCHAR_CLASS ? array->characters : std::string();
}

// The handles of a double argument.
std::vector<double> HandlesOf(const mxArray* array) {
    // Null or a non-double array gives no handles.
    if (array == nullptr || array->classId != mxDOUBLE_CLASS) return {};
    return array->real;
}

// A column of handles, as line and patch answer.
mxArray* HandleAnswer(const std::vector<double>& handles) {
    mxArray* answer = mxCreateDoubleMatrix(handles.size(), 1, mxREAL);
    for (std::size_t i = 0; i < handles.size(); ++i) mxGetPr(answer)[i] = handles[i];
    return answer;
}

// line (X, Y, ...) with matrices of several rows makes one line per column.
std::size_t LinesAsked(int nrhs, mxArray* prhs[]) {
    // Without two arguments, or with a first one that is not double, the call counts as one line.
    if (nrhs < 2 || prhs[0]->classId != mxDOUBLE_CLASS) return 1;
    const std::size_t rows = mxGetM(prhs[0]);
    const std::size_t columns = mxGetN(prhs[0]);
    // A 2 x 3 matrix gives three lines, while a 1 x 5 or 5 x 1 vector gives one.
    return rows > 1 && columns > 1 ? columns : 1;
}

}  // namespace

// True means the call was answered here, even when no output was asked for. Errors leave as
// exceptions, not as false.
bool GraphicsStore::Answer(const std::string& name, int nlhs, mxArray* plhs[], int nrhs,
                           mxArray* prhs[]) {
    // The root is made on demand, which also brings it back after Clear has emptied the map.
    if (objects_.count(0.0) == 0) objects_[0.0].type = "root";
    std::vector<double> answer;
    if (name == "line" || name == "patch") {
        const std::size_t count = name == "line" ? LinesAsked(nrhs, prhs) : 1;
        // Passing nrhs as the first pair leaves no pairs to read, so the arguments of line and
        // patch are not stored as properties.
        for (std::size_t i = 0; i < count; ++i) answer.push_back(Make(name, nrhs, prhs, nrhs));
    } else if (name == "uimenu" || name == "uicontextmenu") {
        // The first argument is the parent, so the pairs start at 1.
        answer.push_back(Make(name, nrhs, prhs, 1));
    } else if (name == "figure") {
        answer.push_back(nrhs > 0 ? HandlesOf(prhs[0]).at(0) : Make(name, 0, prhs, 0));
        // With a handle given, figure answers that same handle, and this lookup ends the call if
        // no such object lives.
        Find(answer.front());
    } else if (name == "axes") {
        answer.push_back(Make(name, nrhs, prhs, 0));
        const mxArray* parent = PropertyOf(answer.front(), "parent");
        if (parent != nullptr) {
            // The shared pointer frees the array through mxDestroyArray, and Adopt tells the
            // session that the array has an owner now.
            std::shared_ptr<mxArray> current(HandleAnswer(answer), mxDestroyArray);
            MexSession::Instance().Adopt(current.get());
            Find(HandlesOf(parent).at(0)).properties["currentaxes"] = current;
        }
    } else if (name == "set" && nrhs == 2 && nlhs > 0) {
        Find(HandlesOf(prhs[0]).at(0));
        const mwSize none[2] = {0, 1};
        plhs[0] = mxCreateCellArray(2, none);
        return true;
    } else if (name == "set") {
        if (nrhs < 1) throw CallEnded("set: not enough input arguments");
        // Handles are served in order, so those before a dead one keep their new values when the
        // call ends there.
        for (double handle : HandlesOf(prhs[0])) SetPairs(handle, nrhs, prhs, 1);
        return true;
    } else if (name == "setappdata" || name == "getappdata") {
        if (nrhs < 2) throw CallEnded(name + ": not enough input arguments");
        Object& object = Find(HandlesOf(prhs[0]).at(0));
        // The prefix keeps application data apart from graphics properties in the same map. The
        // key keeps its case, unlike property names.
        const std::string key = "appdata:" + TextOf(prhs[1]);
        if (name == "setappdata") {
            if (nrhs < 3) throw CallEnded("setappdata: not enough input arguments");
            std::shared_ptr<mxArray> value(CopyArray(prhs[2]), mxDestroyArray);
            MexSession::Instance().Adopt(value.get());
            object.properties[key] = value;
        } else if (nlhs > 0) {
            const auto found = object.properties.find(key);
            // A key never set is answered with the 0 x 0 matrix. The stored array is copied
            // because the output goes to the caller.
            plhs[0] = found != object.properties.end() ? CopyArray(found->second.get())
                                                       : mxCreateDoubleMatrix(0, 0, mxREAL);
        }
        return true;
    } else if (name == "get") {
        if (nrhs < 2) throw CallEnded("get: not enough input arguments");
        const double handle = HandlesOf(prhs[0]).at(0);
        // Called for its check alone: PropertyOf answers null for a dead handle as well as for an
        // unset property.
        Find(handle);
        const std::string property = TextOf(prhs[1]);
        const mxArray* value = PropertyOf(handle, property);
        // The type is a member of the object and not in the property map, so it is answered apart.
        if (nlhs > 0 && Lower(property) == "type") {
            plhs[0] = mxCreateString(TypeOf(handle).c_str());
        } else if (nlhs > 0) {
            // A property that was never set reads as an empty text.
            plhs[0] = value != nullptr ? CopyArray(value) : mxCreateString("");
        }
        return true;
    } else if (name == "gca") {
        if (!Exists(axes_)) axes_ = Make("axes", 0, prhs, 0);
        answer.push_back(axes_);
    } else if (name == "ishghandle") {
        // Dead handles are answered with 0 here and do not end the call.
        const std::vector<double> handles = nrhs > 0 ? HandlesOf(prhs[0]) : std::vector<double>();
        if (nlhs > 0) {
            plhs[0] = mxCreateLogicalMatrix(1, handles.size());
            for (std::size_t i = 0; i < handles.size(); ++i)
                mxGetLogicals(plhs[0])[i] = Exists(handles[i]) ? 1 : 0;
        }
        return true;
    } else if (name == "delete") {
        for (double handle : nrhs > 0 ? HandlesOf(prhs[0]) : std::vector<double>()) {
            // Each handle is checked just before it is erased, so a handle listed twice fails at
            // its second turn, with the earlier ones already gone.
            if (handle == 0.0 || !Exists(handle))
                throw CallEnded("delete: invalid or deleted object");
            objects_.erase(handle);
        }
        return true;
    } else {
        return false;
    }
    if (nlhs > 0) plhs[0] = HandleAnswer(answer);
    return true;
}

double GraphicsStore::Make(const std::string& type, int nrhs, mxArray* prhs[], int firstPair) {
    // Handles count up from 1 and are not used again after a delete, so an old handle cannot come
    // to name a newer object before Clear.
    const double handle = nextHandle_++;
    objects_[handle].type = type;
    if ((type == "uimenu" || type == "uicontextmenu") && nrhs > 0) {
        // Ends the call when the parent is not a live object.
        Find(HandlesOf(prhs[0]).at(0));
        objects_[handle].properties["parent"] =
            std::shared_ptr<mxArray>(CopyArray(prhs[0]), mxDestroyArray);
        MexSession::Instance().Adopt(objects_[handle].properties["parent"].get());
    }
    // The pairs come after the parent, so a "Parent" pair replaces the one from the first
    // argument.
    SetPairs(handle, nrhs, prhs, firstPair);
    return handle;
}

void GraphicsStore::SetPairs(double handle, int nrhs, mxArray* prhs[], int firstPair) {
    Object& object = Find(handle);
    // A last name without a value is passed over: with nrhs = 4 and firstPair = 1, arguments 1 and
    // 2 make a pair and argument 3 is left.
    for (int i = firstPair; i + 1 < nrhs; i += 2) {
        std::shared_ptr<mxArray> value(CopyArray(prhs[i + 1]), mxDestroyArray);
        MexSession::Instance().Adopt(value.get());
        // The lower-case key matches the lookup in PropertyOf. Setting a name again drops the old
        // copy.
        object.properties[Lower(TextOf(prhs[i]))] = value;
    }
}

// The reference stays good while other objects are added, as std::map does not move its entries,
// but not once this object is deleted.
GraphicsStore::Object& GraphicsStore::Find(double handle) {
    const auto found = objects_.find(handle);
    if (found == objects_.end()) throw CallEnded("Invalid or deleted object.");
    return found->second;
}

bool GraphicsStore::Exists(double handle) const { return objects_.count(handle) != 0; }

std::string GraphicsStore::TypeOf(double handle) const {
    const auto found = objects_.find(handle);
    return found == objects_.end() ? std::string() : found->second.type;
}

// The pointer is lent: it holds until the property is set again or its object goes.
const mxArray* GraphicsStore::PropertyOf(double handle, const std::string& name) const {
    const auto found = objects_.find(handle);
    if (found == objects_.end()) return nullptr;
    const auto property = found->second.properties.find(Lower(name));
    return property == found->second.properties.end() ? nullptr : property->second.get();
}

std::vector<double> GraphicsStore::Live(const std::string& type) const {
    std::vector<double> handles;
    // The map runs in ascending handle order, and handles are given out in rising order, so this
    // is also the order of making.
    for (const auto& [handle, object] : objects_) {
        if (object.type == type) handles.push_back(handle);
    }
    return handles;
}

void GraphicsStore::Clear() {
    // Dropping the objects also frees their property copies. Numbering restarts below, so handles
    // kept from before may name new objects.
    objects_.clear();
    nextHandle_ = 1.0;
    axes_ = 0.0;
}

}  // namespace mexhost
