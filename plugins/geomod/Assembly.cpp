/*
 * Builds, copies and rebuilds the nodes of an element tree from MATLAB structs. SetFromMatlab
 * settles the names first, since elements and sub-assemblies take theirs from them, then fills the
 * lists, recursing into nested structs through the constructor, and joins networks to segments
 * last. The Add methods store owned pointers from slot 1 and raise the matching count, which
 * bounds the loops over that list. Edit runs the m-file with the present properties and, when an
 * answer comes back, empties the node and sends the answer through SetFromMatlab again.
 */
#include "Assembly.h"

#include <memory>
#include <string>
#include <vector>

#include "AssemblyFolders.h"
#include "Colour.h"
#include "FrontEnd.h"
#include "FrontEndStructs.h"
#include "MatlabArrays.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Assembly";

// Room for a typical assembly; the lists grow on demand.
constexpr std::size_t kPropertyRoom = 5;
constexpr std::size_t kSegmentRoom = 1000;
constexpr std::size_t kPlateRoom = 3;
constexpr std::size_t kCylinderRoom = 3;
constexpr std::size_t kNetworkRoom = 3;
constexpr std::size_t kGroupNameRoom = 5;

// An empty struct array counts as lacking the field, because the callers go on to read element 0.
bool HasField(const MatlabValue& structure, const char* name) {
    return structure.GetKind() == MatlabValue::Kind::kStruct && structure.Count() > 0 &&
           structure.HasField(name);
}

// A name as a message shows it: a long one by its beginning.
std::string ShortName(const String& name) {
    // A 50-character name is shown as its first 40 characters and three dots; one of exactly 40 is
    // shown whole.
    constexpr std::size_t kShown = 40;
    const std::string text(name.Text());
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

}  // namespace

// The full name is set directly, without BuildNames, which would add the index digits and make it
// Model000.
Assembly::Assembly()
    : subAssemblies_(3),
      properties_(kPropertyRoom),
      segments_(kSegmentRoom),
      plates_(kPlateRoom),
      cylinders_(kCylinderRoom),
      networks_(kNetworkRoom),
      groupNames_(kGroupNameRoom),
      fullName_("Model"),
      parentName_("NONE"),
      name_("Model") {}

// The delegated constructor has finished before the struct is read, so an error thrown by
// SetFromMatlab still runs the destructor and frees what was added so far. The virtual call made
// here reaches Assembly's own SetFromMatlab, even for a derived class.
Assembly::Assembly(const MatlabValue& assemblyStruct, Assembly* parent, int index)
    : Assembly(parent, index) {
    SetFromMatlab(assemblyStruct);
}

// The parent's full name is copied now, so the parent must have built its names before a child is
// made. "NONE" stands for no parent, and BuildNames tests for it.
Assembly::Assembly(Assembly* parent, int index)
    : parent_(parent),
      subAssemblies_(30),
      properties_(kPropertyRoom),
      segments_(kSegmentRoom),
      plates_(kPlateRoom),
      cylinders_(kCylinderRoom),
      networks_(kNetworkRoom),
      groupNames_(kGroupNameRoom),
      parentName_(parent != nullptr ? parent->fullName_ : String("NONE")),
      index_(index) {}

Assembly::Assembly(const Assembly& source, Assembly* parent, int index)
    : parent_(parent),
      subAssemblies_(30),
      properties_(kPropertyRoom),
      segments_(kSegmentRoom),
      plates_(kPlateRoom),
      cylinders_(kCylinderRoom),
      networks_(kNetworkRoom),
      groupNames_(kGroupNameRoom),
      parentName_(parent != nullptr ? parent->fullName_ : String("NONE")),
      name_(source.name_),
      index_(index),
      mirrored_(source.mirrored_) {
    // Must come before the elements and sub-assemblies are copied: they take the new names, not
    // those of source.
    BuildNames();
    for (int i = 1; i <= source.propertyCount_; ++i)
        AddProperty(new Property(*source.properties_[i]));
    for (int i = 1; i <= source.segmentCount_; ++i) {
        // The copy goes straight into the list instead of through AddSegment, which would select
        // and draw it.
        Segment* segment = new Segment(*source.segments_[i]);
        AddGroupNames(*segment);
        segments_[++segmentCount_] = segment;
    }
    for (int i = 1; i <= source.plateCount_; ++i) {
        Plate* plate = new Plate(*source.plates_[i]);
        AddGroupNames(*plate);
        plates_[++plateCount_] = plate;
    }
    for (int i = 1; i <= source.cylinderCount_; ++i) {
        Cylinder* cylinder = new Cylinder(*source.cylinders_[i]);
        AddGroupNames(*cylinder);
        cylinders_[++cylinderCount_] = cylinder;
    }
    // Each child is cloned with this node as parent and its slot as index, so its names are built
    // anew under this full name.
    for (int i = 1; i <= source.subAssemblyCount_; ++i)
        AddSubAssembly(source.subAssemblies_[i]->Clone(this, i));
    // Last, because ports attach to copied segments, which may lie in the sub-assemblies cloned
    // above.
    CopyNetworks(source);
}

Assembly::Assembly(std::FILE* file, Assembly* parent)
    : parent_(parent),
      subAssemblies_(3),
      properties_(kPropertyRoom),
      segments_(kSegmentRoom),
      plates_(kPlateRoom),
      cylinders_(kCylinderRoom),
      networks_(kNetworkRoom),
      groupNames_(kGroupNameRoom) {
    // A constructor returns nothing, so the result of Read is kept for IsComplete.
    complete_ = Read(file);
}

Assembly::~Assembly() = default;

Assembly* Assembly::Clone(Assembly* parent, int index) const {
    return new Assembly(*this, parent, index);
}

// With parent name Model, name dish_a and index 2 the full name is Model_dish_a002. The group
// names are then Model_dish_a002, Model_dish and Model: each underscore ends one, also an
// underscore within the assembly's own name.
void Assembly::BuildNames() {
    String fullName;
    if (parentName_ != "NONE") {
        fullName += parentName_;
        fullName += "_";
    }
    fullName += name_;
    fullName.Append("%03i", index_);
    // Every group name is a beginning of the full name: the full name alone
    // decides whether the structure file can read the names back.
    const std::size_t recordLength = RecordWord(fullName).size();
    // Checked before any member changes, so a refused name leaves the old full name and group
    // names standing.
    if (recordLength > kLongestRecordWord) {
        throw HostCallError("The full name of assembly <" + ShortName(name_) + "> would take " +
                            std::to_string(recordLength) +
                            " characters in the structure file, more than the " +
                            std::to_string(kLongestRecordWord) +
                            " it reads back: give it a shorter name or nest it less deeply");
    }
    fullName_ = fullName;
    groupNames_.DeleteAll();
    groupNameCount_ = 0;
    groupNames_[++groupNameCount_] = new String(fullName_);
    const std::string full(fullName_.Text());
    // Runs from the last character to the first, so longer, inner names come before shorter, outer
    // ones. The test lowers i after comparing it, which lets the unsigned index reach 0 without
    // wrapping in the body.
    for (std::size_t i = full.size(); i-- > 0;) {
        if (full[i] == '_') groupNames_[++groupNameCount_] = new String(full.substr(0, i).c_str());
    }
}

// Gives the names held at this moment; a later BuildNames does not revisit elements already in the
// lists.
void Assembly::AddGroupNames(Primitive& element) const {
    for (int i = 1; i <= groupNameCount_; ++i) element.AddGroupName(*groupNames_[i]);
}

void Assembly::SetFromMatlab(const MatlabValue& assemblyStruct) {
    if (HasField(assemblyStruct, "name")) {
        name_ = plugin::ExtractString(assemblyStruct, "name").c_str();
        BuildNames();
    } else {
        ReportWarning(kContext, "No field called 'name' in matlab structure");
    }
    // A value that is no struct, or an empty one, has already drawn the warning about the name and
    // adds nothing.
    if (assemblyStruct.GetKind() != MatlabValue::Kind::kStruct || assemblyStruct.Count() == 0)
        return;
    plugin::WarnOfUnknownFields(assemblyStruct,
                                {"name", "properties", "segments", "plates", "cylinders",
                                 "assemblies", "translines", "twoport"},
                                kContext);
    if (HasField(assemblyStruct, "properties"))
        AddProperties(assemblyStruct.Field(0, "properties"));
    // The true demands every geometry field, so an incomplete element in an assembly struct is an
    // error, not one left at defaults.
    const ElementSource source{std::string("Assembly ") + name_.Text(), true};
    if (HasField(assemblyStruct, "segments"))
        AddSegments(assemblyStruct.Field(0, "segments"), source);
    if (HasField(assemblyStruct, "plates")) AddPlates(assemblyStruct.Field(0, "plates"), source);
    if (HasField(assemblyStruct, "cylinders"))
        AddCylinders(assemblyStruct.Field(0, "cylinders"), source);
    if (HasField(assemblyStruct, "assemblies"))
        AddSubAssemblies(assemblyStruct.Field(0, "assemblies"));
    // The port numbers count the segments read above, sub-assemblies too.
    if (HasField(assemblyStruct, "translines"))
        AddTransmissionLine(assemblyStruct.Field(0, "translines"));
    if (HasField(assemblyStruct, "twoport")) AddTwoPortNetwork(assemblyStruct.Field(0, "twoport"));
}

void Assembly::AddSegment(Segment* segment) {
    AddGroupNames(*segment);
    segment->SetSelected(1);
    segments_[++segmentCount_] = segment;
    segment->Display();
}

void Assembly::AddPlate(Plate* plate) {
    AddGroupNames(*plate);
    plate->SetSelected(1);
    plates_[++plateCount_] = plate;
    plate->Display();
}

void Assembly::AddCylinder(Cylinder* cylinder) {
    cylinder->SetSelected(1);
    cylinders_[++cylinderCount_] = cylinder;
    cylinder->Display();
}

void Assembly::AddProperty(Property* property) { properties_[++propertyCount_] = property; }

void Assembly::AddProperties(const MatlabValue& value) {
    for (std::size_t k = 0; k < value.Count(); ++k) AddProperty(new Property(value, k));
}

Property* Assembly::FindProperty(const char* name) {
    for (int i = 1; i <= propertyCount_; ++i) {
        if (properties_[i]->GetName() == name) return properties_[i];
    }
    return nullptr;
}

void Assembly::AddSubAssembly(Assembly* assembly) {
    subAssemblies_[++subAssemblyCount_] = assembly;
}

namespace {

// What an element of each kind needs to hold its whole geometry.
const std::vector<std::string> kSegmentGeometry = {"end1", "end2", "radius"};
const std::vector<std::string> kPlateGeometry = {"vertices"};
const std::vector<std::string> kCylinderGeometry = {"location", "orientation", "length", "xRadius",
                                                    "yRadius"};

// Why a new element cannot join the model; empty when it can.
std::string Unfit(const Segment&) { return {}; }
// One name for the three kinds lets MakeElements pick the check by element type; only a plate can
// be refused here.
std::string Unfit(const Cylinder&) { return {}; }
std::string Unfit(const Plate& plate) { return plate.ShapeFault(); }

// The elements of a struct field, all made before any is added: a struct
// that a reader cannot take ends the call with the assembly as it was.
template <typename Element>
std::vector<std::unique_ptr<Element>> MakeElements(const MatlabValue& value, const char* kind,
                                                   const std::vector<std::string>& geometry,
                                                   const Assembly::ElementSource& source) {
    // The elements belong to this vector until the caller releases them, so a throw part way frees
    // those already made.
    std::vector<std::unique_ptr<Element>> elements;
    for (const MatlabValue& element : StructList(value, kind, source.owner)) {
        // The element being read is not in the vector yet, so its number is the size plus one:
        // with two made, the third is named "segment 3".
        const std::string name =
            source.owner + ": " + kind + " " + std::to_string(elements.size() + 1);
        // The fields are checked before the element is made, so a missing one is reported by name.
        for (const std::string& field : geometry) {
            if (source.wholeGeometry && !element.HasField(field))
                throw HostCallError(name + " has no field " + field);
        }
        elements.emplace_back(new Element(element));
        const std::string unfit = Unfit(*elements.back());
        if (!unfit.empty()) throw HostCallError(name + " " + unfit);
    }
    return elements;
}

}  // namespace

void Assembly::AddSegments(const MatlabValue& value, const ElementSource& source) {
    // MakeElements finishes before the first pass of the loop; release then hands each element to
    // the assembly's list.
    for (auto& segment : MakeElements<Segment>(value, "segment", kSegmentGeometry, source))
        AddSegment(segment.release());
}

void Assembly::AddPlates(const MatlabValue& value, const ElementSource& source) {
    for (auto& plate : MakeElements<Plate>(value, "plate", kPlateGeometry, source))
        AddPlate(plate.release());
}

void Assembly::AddCylinders(const MatlabValue& value, const ElementSource& source) {
    for (auto& cylinder : MakeElements<Cylinder>(value, "cylinder", kCylinderGeometry, source))
        AddCylinder(cylinder.release());
}

// Each constructor call reads its own struct, nested assemblies included, and the recursion ends
// at structs without an "assemblies" field.
void Assembly::AddSubAssemblies(const MatlabValue& value) {
    int index = 0;
    for (const MatlabValue& assembly :
         StructList(value, "assembly", std::string("Assembly ") + name_.Text()))
        AddSubAssembly(new Assembly(assembly, this, ++index));
}

void Assembly::Clear() {
    // Networks go first, while the segments their ports refer to still exist, both here and in the
    // sub-assemblies.
    networks_.DeleteAll();
    networkCount_ = 0;
    subAssemblies_.DeleteAll();
    properties_.DeleteAll();
    segments_.DeleteAll();
    plates_.DeleteAll();
    cylinders_.DeleteAll();
    groupNames_.DeleteAll();
    // The counts must fall with the lists, or the loops from 1 to a count would reach deleted
    // elements.
    propertyCount_ = subAssemblyCount_ = segmentCount_ = plateCount_ = cylinderCount_ = 0;
    groupNameCount_ = 0;
    symmetry_ = 0;
}

MatlabValue Assembly::PropertiesStruct() const {
    std::vector<std::string> names;
    for (int i = 1; i <= propertyCount_; ++i) names.push_back(properties_[i]->GetName().Text());
    MatlabValue properties = MatlabValue::Structs({1, 1}, names);
    // Properties are numbered from 1 and the names vector from 0, so property 1 fills the field
    // named by names[0].
    for (int i = 1; i <= propertyCount_; ++i)
        properties.Field(0, names[static_cast<std::size_t>(i - 1)]) =
            properties_[i]->GetMatlabValue();
    return properties;
}

int Assembly::Edit(double modelFreq, int editFlag) {
    if (!IsAssemblyFile(name_.Text())) {
        ReportWarning(kContext, "Could not find assembly <%s>", name_.Text());
        return 0;
    }
    SetColour(kColourEditing);
    // The properties are gathered for the m-file before Clear deletes them; an empty answer leaves
    // the assembly's contents alone and returns 0.
    const MatlabValue answer =
        RunAssemblyFile(name_.Text(), modelFreq, PropertiesStruct(), editFlag);
    int rebuilt = 0;
    if (!IsEmptyAnswer(answer)) {
        // Read before Clear takes the elements away, and put back on the new ones below.
        const int wasImage = IsImage();
        Clear();
        SetFromMatlab(answer);
        // The mirror flag outlives Clear. Mirroring waits for SetFromMatlab because it needs the
        // new elements and the "location" and "orientation" of the answer.
        if (mirrored_) MirrorRebuilt();
        if (wasImage != 0) SetImage(1);
        rebuilt = 1;
    }
    // Reached with or without a rebuild, so the editing colour set above gives way in both cases.
    UpdateColour();
    return rebuilt;
}

}  // namespace geomod
