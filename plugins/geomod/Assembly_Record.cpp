// The assembly record of the structure file.
#include <memory>
#include <string>

#include "Assembly.h"
#include "ORVOFileAssembly.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// The record of version 2 holds the mirror flag after the names.
constexpr int kRecordVersion = 1;
constexpr int kMirroredRecordVersion = 2;

// Reports a record that cannot be read; false.
bool Broken() {
    ReportError("Assembly", "Could not read the assembly record");
    return false;
}

// Reads a count; false (after the report) at a broken record.
bool ReadCount(std::FILE* file, int& count) {
    if (std::fscanf(file, "%i", &count) == 1 && count >= 0) return true;
    return Broken();
}

// count elements made from their records, appended to list after its
// listCount; false at the first record that is not whole (which its element
// reported and which is dropped): nothing after it can be read, so a count
// larger than the records that follow ends there.
template <typename T>
bool ReadElements(std::FILE* file, int count, PVector<T>& list, int& listCount) {
    for (int i = 0; i < count; ++i) {
        auto element = std::make_unique<T>(file);
        if (!element->IsComplete()) return false;
        list[++listCount] = element.release();
    }
    return true;
}

}  // namespace

void Assembly::Write(std::FILE* file) const {
    // Only a mirrored assembly needs the record that holds the mirror: every
    // other is written as before, for editors that know the first alone.
    std::fprintf(file, "%i \n", mirrored_ ? kMirroredRecordVersion : kRecordVersion);
    std::fprintf(file, "%s %s %s %i %i \n", RecordWord(name_).c_str(),
                 RecordWord(fullName_).c_str(), RecordWord(parentName_).c_str(), index_, reserved_);
    if (mirrored_) std::fprintf(file, "%i \n", 1);
    std::fprintf(file, "%i\n", propertyCount_);
    for (int i = 1; i <= propertyCount_; ++i) properties_[i]->Write(file);
    std::fprintf(file, "%i\n", groupNameCount_);
    for (int i = 1; i <= groupNameCount_; ++i)
        std::fprintf(file, "%s\n", RecordWord(*groupNames_[i]).c_str());
    std::fprintf(file, "%i\n", segmentCount_);
    for (int i = 1; i <= segmentCount_; ++i) segments_[i]->Write(file);
    std::fprintf(file, "%i\n", plateCount_);
    for (int i = 1; i <= plateCount_; ++i) plates_[i]->Write(file);
    std::fprintf(file, "%i\n", cylinderCount_);
    for (int i = 1; i <= cylinderCount_; ++i) cylinders_[i]->Write(file);
    std::fprintf(file, "%i\n", networkCount_);
    for (int i = 1; i <= networkCount_; ++i) {
        std::fprintf(file, "%i\n", networks_[i]->GetType());
        networks_[i]->Write(file);
    }
    std::fprintf(file, "%i\n", subAssemblyCount_);
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        std::fprintf(file, "%s\n", RecordWord(subAssemblies_[i]->name_).c_str());
        subAssemblies_[i]->Write(file);
    }
}

bool Assembly::Read(std::FILE* file) {
    int version = 0;
    if (std::fscanf(file, "%i", &version) != 1) return Broken();
    int count = 0;
    if (!ReadRecordWord(file, name_, kLongestRecordWord) ||
        !ReadRecordWord(file, fullName_, kLongestRecordWord) ||
        !ReadRecordWord(file, parentName_, kLongestRecordWord) ||
        std::fscanf(file, "%i %i", &index_, &reserved_) != 2) {
        return Broken();
    }
    int mirrored = 0;
    if (version >= kMirroredRecordVersion && std::fscanf(file, "%i", &mirrored) != 1)
        return Broken();
    mirrored_ = mirrored != 0;
    if (!ReadCount(file, count)) return false;
    for (int i = 0; i < count; ++i) {
        auto property = std::make_unique<Property>(file);
        if (!property->IsComplete()) return Broken();
        AddProperty(property.release());
    }
    if (!ReadCount(file, count)) return false;
    groupNames_.DeleteAll();
    groupNameCount_ = 0;
    for (int i = 0; i < count; ++i) {
        String name;
        if (!ReadRecordWord(file, name, kLongestRecordWord)) return Broken();
        groupNames_[++groupNameCount_] = new String(name);
    }
    if (!ReadCount(file, count) || !ReadElements(file, count, segments_, segmentCount_) ||
        !ReadCount(file, count) || !ReadElements(file, count, plates_, plateCount_) ||
        !ReadCount(file, count) || !ReadElements(file, count, cylinders_, cylinderCount_) ||
        !ReadNetworks(file) || !ReadCount(file, count)) {
        return false;
    }
    if (!PlatesHaveFaces()) return false;
    for (int i = 0; i < count; ++i) {
        String kind;
        if (!ReadRecordWord(file, kind, kLongestRecordWord)) return Broken();
        std::unique_ptr<Assembly> sub;
        if (IsFileAssemblyName(kind.Text())) {
            sub = std::make_unique<ORVOFileAssembly>(file, this);
        } else {
            sub = std::make_unique<Assembly>(file, this);
        }
        if (!sub->IsComplete()) return false;
        AddSubAssembly(sub.release());
    }
    // A port may stand on a segment anywhere in the model, so the ports are
    // attached once the whole tree is read.
    if (parent_ == nullptr) ReconnectNetworks(*this);
    return true;
}

bool Assembly::PlatesHaveFaces() const {
    for (int i = 1; i <= plateCount_; ++i) {
        const std::string fault = plates_[i]->ShapeFault();
        if (fault.empty()) continue;
        ReportError("Assembly", "Plate %i of <%s> %s", i, name_.Text(), fault.c_str());
        return false;
    }
    return true;
}

bool Assembly::ReadNetworks(std::FILE* file) {
    int count = 0;
    if (!ReadCount(file, count)) return false;
    for (int i = 0; i < count; ++i) {
        int type = 0;
        if (std::fscanf(file, "%i", &type) != 1) type = 0;
        NetworkElement* network = nullptr;
        if (type == NetworkElement::kTwoPortNetwork) network = new TwoPortNetwork(file);
        if (type == NetworkElement::kTransmissionLine) network = new TransmissionLine(file);
        // The record after an unknown type cannot be skipped: reading stops.
        if (network == nullptr) {
            ReportError("Assembly", "Invalid network type %i", type);
            return false;
        }
        networks_[++networkCount_] = network;
        if (network->IsComplete() == 0) return false;
    }
    return true;
}

}  // namespace geomod
