// The assembly record of the structure file, which also makes up the undo
// files: names, properties, group names, elements, networks and the
// sub-assemblies, each sub-assembly introduced by its kind word.
#include <string>

#include "Assembly.h"
#include "Property.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr const char* kContext = "Assembly";

// A blank-free word of at most 511 characters.
bool ReadWord(std::FILE* file, String& word) {
    char text[512];
    if (std::fscanf(file, "%511s", text) != 1) return false;
    word = text;
    return true;
}

bool ReadCount(std::FILE* file, int& count) {
    return std::fscanf(file, "%i", &count) == 1 && count >= 0;
}

}  // namespace

void Assembly::Write(std::FILE* file) const {
    std::fprintf(file, "%i \n", 1);
    // The last field is reserved.
    std::fprintf(file, "%s %s %s %i %i \n", name_.Text(), fullName_.Text(), parentName_.Text(),
                 index_, 0);
    const int propertyCount = properties_.GetKind() == plugin::MatlabValue::Kind::kStruct &&
                                      properties_.HasField("name") && properties_.HasField("value")
                                  ? static_cast<int>(properties_.Count())
                                  : 0;
    std::fprintf(file, "%i\n", propertyCount);
    for (int k = 0; k < propertyCount; ++k)
        Property(properties_, static_cast<std::size_t>(k)).Write(file);
    std::fprintf(file, "%i\n", groupNameCount_);
    for (int i = 1; i <= groupNameCount_; ++i) std::fprintf(file, "%s\n", groupNames_[i]->Text());
    std::fprintf(file, "%i\n", segmentCount_);
    for (int i = 1; i <= segmentCount_; ++i) segments_[i]->Write(file);
    std::fprintf(file, "%i\n", plateCount_);
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->Write(file);
    std::fprintf(file, "%i\n", cylinderCount_);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->Write(file);
    // Networks are not kept by this editor yet.
    std::fprintf(file, "%i\n", 0);
    std::fprintf(file, "%i\n", subAssemblyCount_);
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        std::fprintf(file, "%s\n", subAssemblies_[i]->name_.Text());
        subAssemblies_[i]->Write(file);
    }
}

bool Assembly::Read(std::FILE* file) {
    int version = 0;
    int reserved = 0;
    int count = 0;
    if (std::fscanf(file, "%i", &version) != 1 || !ReadWord(file, name_) ||
        !ReadWord(file, fullName_) || !ReadWord(file, parentName_) ||
        std::fscanf(file, "%i %i", &index_, &reserved) != 2 || !ReadCount(file, count)) {
        ReportError(kContext, "Could not read the assembly record");
        return false;
    }
    std::vector<Property> properties;
    for (int k = 0; k < count; ++k) {
        properties.emplace_back(file);
        if (properties.back().IsComplete() == 0) return false;
    }
    if (count > 0) {
        properties_ =
            plugin::MatlabValue::Structs({1, static_cast<std::size_t>(count)}, {"name", "value"});
        for (int k = 0; k < count; ++k) {
            properties_.Field(k, "name") =
                plugin::MatlabValue::Text(properties[k].GetName().Text());
            properties_.Field(k, "value") = properties[k].GetMatlabValue();
        }
    }
    if (!ReadCount(file, count)) return false;
    groupNames_.DeleteAll();
    groupNameCount_ = 0;
    for (int i = 1; i <= count; ++i) {
        String name;
        if (!ReadWord(file, name)) return false;
        groupNames_[++groupNameCount_] = new String(name);
    }
    if (!ReadCount(file, count)) return false;
    for (int i = 1; i <= count; ++i) segments_[++segmentCount_] = new Segment(file);
    if (!ReadCount(file, count)) return false;
    for (int i = 1; i <= count; ++i) plates_[++plateCount_] = new Plate(file);
    if (!ReadCount(file, count)) return false;
    for (int i = 1; i <= count; ++i) cylinders_[++cylinderCount_] = new Cylinder(file);
    if (!ReadCount(file, count)) return false;
    if (count > 0) {
        int type = 0;
        if (std::fscanf(file, "%i", &type) != 1) type = 0;
        ReportError(kContext, "Invalid network type %i", type);
        return false;
    }
    if (!ReadCount(file, count)) return false;
    for (int i = 1; i <= count; ++i) {
        String kind;
        if (!ReadWord(file, kind)) return false;
        Assembly* sub = new Assembly();
        sub->parent_ = this;
        subAssemblies_[++subAssemblyCount_] = sub;
        if (!sub->Read(file)) return false;
    }
    return true;
}

}  // namespace geomod
