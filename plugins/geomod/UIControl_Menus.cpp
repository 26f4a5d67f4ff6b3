// The menus the plug-in adds to the editor figure: Add primitive, and the
// assembly menus, one submenu per folder of assembly m-files.
#include <filesystem>
#include <system_error>

#include "AssemblyFolders.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ReportError.h"
#include "UIControl.h"

namespace geomod {

using plugin::CreateMatlabScalar;
using plugin::CreateMatlabString;
using plugin::MatlabValue;

namespace {

constexpr const char* kAddPrimitiveCallback = "orvoincb ('AddPrimitiveMenu')";
constexpr const char* kAddAssemblyCallback = "orvoincb ('AddAssemblyMenu')";

// MATLAB exist's answer for a folder.
constexpr double kExistFolder = 7.0;

// The real path of folder, or folder itself when it cannot be resolved.
std::string RealFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    return error ? folder : real.string();
}

}  // namespace

double UIControl::AddMenuItem(double parent, const std::string& label, const std::string& tag,
                              const std::string& callback, bool withCallback) {
    std::vector<MatlabValue> arguments = {CreateMatlabScalar(parent), CreateMatlabString("Label"),
                                          CreateMatlabString(label)};
    if (withCallback) {
        arguments.insert(arguments.end(),
                         {CreateMatlabString("Tag"), CreateMatlabString(tag),
                          CreateMatlabString("Callback"), CreateMatlabString(callback)});
    }
    return plugin::ExtractDouble(plugin::CallHostForOutputs("uimenu", arguments, 1)[0]);
}

void UIControl::BuildPrimitiveMenu() {
    struct Item {
        int index;
        int parent;
        const char* label;
        const char* tag;
    };
    static const Item items[] = {
        {kAddSegmentItem, kAddPrimitiveMenu, "Segment", "orvseg"},
        {kAddPlateItem, kAddPrimitiveMenu, "UTD Plate", "orvplate"},
        {kAddCylinderItem, kAddPrimitiveMenu, "UTD Cylinder", "orvcyl"},
        {kAddLoadItem, kAddPrimitiveMenu, "Load", "orvload"},
        {kAddSourceItem, kAddPrimitiveMenu, "Source", "orvsource"},
        {kAddNetworkItem, kAddPrimitiveMenu, "Network", nullptr},
        {68, kAddNetworkItem, "Two-port Network", "orvtpnw"},
        {69, kAddNetworkItem, "Transmission Line", "orvtline"},
    };
    for (const Item& item : items) {
        handles_[static_cast<std::size_t>(item.index)] =
            AddMenuItem(GetHandle(item.parent), item.label, item.tag != nullptr ? item.tag : "",
                        kAddPrimitiveCallback, item.tag != nullptr);
    }
}

void UIControl::BuildAssemblyMenus() {
    const std::string root = AssemblyRoot();
    if (root.empty()) {
        ReportWarning("UIControl",
                      "Environment variable VAZEDIRIZ2 not set - cannot generate Assembly menus");
        return;
    }
    std::set<std::string> visited;
    visited.insert(RealFolder(root));
    AddAssemblyFolder(GetHandle(kAddAssemblyMenu), root, visited);
}

bool UIControl::IsFolderEntry(const MatlabValue& listing, std::size_t i, const std::string& path) {
    const MatlabValue& isdir = listing.Field(i, "isdir");
    if (isdir.GetKind() == MatlabValue::Kind::kDouble && isdir.Count() > 0)
        return isdir.Real(0) != 0.0;
    // MATLAB answers a logical, whose value the bridge does not carry: ask
    // whether the path is a folder.
    const MatlabValue exists = plugin::CallHostForOutputs(
        "exist", {CreateMatlabString(path), CreateMatlabString("dir")}, 1)[0];
    return plugin::ExtractDouble(exists) == kExistFolder;
}

void UIControl::AddAssemblyFolder(double parent, const std::string& folder,
                                  std::set<std::string>& visited) {
    const MatlabValue listing =
        plugin::CallHostForOutputs("dir", {CreateMatlabString(folder)}, 1)[0];
    if (listing.GetKind() != MatlabValue::Kind::kStruct || !listing.HasField("name") ||
        !listing.HasField("isdir")) {
        ReportWarning("UIControl", "No field called 'name' or 'isdir' in directory structure");
        return;
    }
    std::vector<bool> isFolder(listing.Count());
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::string name = plugin::ExtractString(listing.Field(i, "name"));
        const std::string path = folder + "/" + name;
        isFolder[i] = IsFolderEntry(listing, i, path);
        if (!isFolder[i] || name == "." || name == ".." || name == "protected") continue;
        // A link back into the tree would list its folders again, without end.
        if (!visited.insert(RealFolder(path)).second) continue;
        // Appended, so that MATLAB's own functions keep their precedence.
        plugin::CallHost("addpath", {CreateMatlabString(path), CreateMatlabString("-end")});
        AddAssemblyFolder(AddAssemblyItem(parent, name), path, visited);
    }
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        if (!isFolder[i]) AddAssemblyItem(parent, plugin::ExtractString(listing.Field(i, "name")));
    }
}

double UIControl::AddAssemblyItem(double parent, const std::string& name) {
    const std::size_t length = name.size();
    const bool mfile = length > 2 && name[length - 2] == '.' &&
                       (name[length - 1] == 'm' || name[length - 1] == 'p');
    if (!mfile) return AddMenuItem(parent, name, "", "", false);
    const std::string assembly = name.substr(0, length - 2);
    return AddMenuItem(parent, assembly, assembly, kAddAssemblyCallback, true);
}

}  // namespace geomod
