#pragma once
// A node of the edited model's element tree: wire segments, plates,
// cylinders, named
// properties and nested sub-assemblies, built from the assembly struct that
// an assembly m-file answers and rebuilt by running that m-file again. The
// Model is the root. An assembly owns everything in its lists, used from
// slot 1. Elements, sub-assemblies and the MATLAB commands that select by
// number share one running numbering: an assembly's own list first, then
// each sub-assembly's subtree in list order.

#include <cstdio>
#include <string>
#include <vector>

#include "Cylinder.h"
#include "MatlabValue.h"
#include "NetworkElement.h"
#include "PVector.h"
#include "Plate.h"
#include "Property.h"
#include "Segment.h"
#include "String.h"

namespace geomod {

class Assembly {
public:
    // The Model's base: name and full name "Model", no parent, index 0.
    Assembly();
    // An assembly named and filled from the struct; parent (not owned, may
    // be null) and index give its place in the tree.
    Assembly(const plugin::MatlabValue& assemblyStruct, Assembly* parent, int index);
    // A copy of source under parent with index: new identity, copied
    // properties, elements (undrawn, unselected, with the new group names)
    // and sub-assemblies.
    Assembly(const Assembly& source, Assembly* parent, int index);
    // An assembly read from its structure-file record, under parent.
    Assembly(std::FILE* file, Assembly* parent);
    Assembly(const Assembly&) = delete;
    Assembly& operator=(const Assembly&) = delete;
    virtual ~Assembly();

    // Fills an empty assembly from the assembly struct.
    virtual void SetFromMatlab(const plugin::MatlabValue& assemblyStruct);
    // A new copy of this assembly under parent with index.
    virtual Assembly* Clone(Assembly* parent, int index) const;
    // Every element of the subtree carrying name takes selected and moves its
    // level by levelStep.
    virtual void SelectGroup(const String& name, int selected, int levelStep);
    // Deletes the selected elements of the subtree; the number
    // deleted. anyDeleted becomes 1 when an element went.
    virtual int DeleteSelected(int& anyDeleted);

    // Appends an owned element, selected: a new element joins the selection
    // that the next command works on. Segments and plates take the group
    // names; all are drawn.
    void AddSegment(Segment* segment);
    void AddPlate(Plate* plate);
    void AddCylinder(Cylinder* cylinder);
    void AddSubAssembly(Assembly* assembly);
    // Appends an owned property.
    void AddProperty(Property* property);
    // One property per element of the struct array of named values.
    void AddProperties(const plugin::MatlabValue& value);
    // Where new elements come from: owner (named in the errors) and whether
    // each must hold its whole geometry, as an assembly struct's elements
    // must; the struct an editor answers, or one given to an Add command,
    // may leave fields at the element's defaults.
    struct ElementSource {
        std::string owner;
        bool wholeGeometry;
    };
    // From a struct field: every element of a struct array, and of each
    // struct a cell array holds, makes one element; an empty value or cell
    // none.
    // All are made before any is added. An element that is not a struct,
    // one without a field of its whole geometry when that is needed (a
    // segment's end1, end2 and radius; a plate's vertices; a cylinder's
    // location, orientation, length, xRadius and yRadius) and a plate
    // whose corners make no face (Plate::ShapeFault) end the call with an
    // error naming the owner and the element (numbered from 1 in reading
    // order); nothing is added.
    void AddSegments(const plugin::MatlabValue& value, const ElementSource& source);
    void AddPlates(const plugin::MatlabValue& value, const ElementSource& source);
    void AddCylinders(const plugin::MatlabValue& value, const ElementSource& source);
    // Each struct, read as the elements are, becomes a sub-assembly indexed
    // from 1 in reading order.
    void AddSubAssemblies(const plugin::MatlabValue& value);
    // The struct's network fields, read as the elements are: each struct a
    // transmission-line or two-port struct whose port1Seg and port2Seg are
    // running numbers of this subtree's segments (read before them). A
    // number that gives no segment ends the call naming the field.
    void AddTransmissionLine(const plugin::MatlabValue& list);
    void AddTwoPortNetwork(const plugin::MatlabValue& list);

    // Runs the assembly's m-file with the model frequency (MHz), the
    // properties and editFlag, and rebuilds the assembly from a non-empty
    // answer (1); 0 when the answer was empty. The networks outside that
    // join its wires are the caller's to detach (Model::EditAssembly).
    int Edit(double modelFreq, int editFlag);
    // Deletes the elements, properties, group names and sub-assemblies; names,
    // index, parent and the mirror flag stay.
    void Clear();

    // Queries over the subtree.
    int CountSegments() const;
    // The excitations on the segments of the subtree.
    int CountSegmentSources() const;
    int CountSelectedSegments() const;
    int CountPlates() const;
    int CountCylinders() const;
    int CountSelectedPlates() const;
    int CountSelectedCylinders() const;
    bool IsAllSelected() const;
    // IsAllSelected with every network of the subtree selected as well.
    bool IsAllSelectedWithNetworks() const;
    // Some segment, plate or cylinder selected, or some network or port.
    bool IsAnySelected() const;
    // Some segment, plate or cylinder selected.
    bool IsAnyElementSelected() const;
    bool IsEmpty() const;
    int IsImage() const;
    // The first segment, else plate, else cylinder, of the own lists, else of the
    // sub-assemblies in order; null when none.
    Primitive* FirstElement();
    int GetMaxGroupLevel() const;
    // Element n of the running numbering; n is reduced by each list passed.
    // Null when the subtree is exhausted or n is below 1.
    Segment* GetSegmentByIndex(int& n);
    Plate* GetPlateByIndex(int& n);
    Cylinder* GetCylinderByIndex(int& n);
    Assembly* GetAssemblyByIndex(int& n);
    // Own element n; outside 1..count an error, and element 1.
    Plate* GetPlate(int n);
    Cylinder* GetCylinder(int n);
    // The first element of the subtree that owns the graphics handle.
    Segment* FindSegmentByHandle(double handle);
    Plate* FindPlateByHandle(double handle);
    Cylinder* FindCylinderByHandle(double handle);
    // The first property called name; null when none is.
    Property* FindProperty(const char* name);
    // The assembly of the subtree whose full name is fullName.
    Assembly* FindAssembly(const String& fullName);
    // Widens the box by every element of the subtree.
    void GrowExtents(double& xMax, double& yMax, double& zMax, double& xMin, double& yMin,
                     double& zMin) const;
    // Actions over the subtree.
    void SetSelected(int flag);
    void ResetGroupLevels();
    void SetImage(int flag);
    void SetColour(int colourIndex);
    void UpdateColour();
    void Display();
    // Each segment's end markers, and its coupling colour.
    void DisplaySegmentEnds();
    void DisplayCoupling();
    // Each segment selected exactly when it carries the error code.
    void DisplayError(int code);
    // An assembly of the subtree without a location property is named in a
    // warning, unless warn is false: a further copy of one already named
    // would only repeat it.
    void Translate(const Vector3& offset, bool warn = true);
    void Rotate(const RotationMatrix& rotation, bool warn = true);
    // Mirrors the subtree in the plane normal to axis (1, 0, 0), (0, 1, 0)
    // or (0, 0, 1). A mirrored frame has no rotation angles: "orientation"
    // keeps a rotation, its local y axis turned round, and the assembly
    // notes that it is the mirror image, in that local y, of what its
    // m-file places (IsMirrored), which each rebuild restores.
    void Reflect(const Vector3& axis);
    // True when the subtree is the mirror image, in the plane y = 0 of the
    // frame that "location" and "orientation" give, of what the assembly's
    // m-file places with those properties.
    bool IsMirrored() const { return mirrored_; }
    // The geometry cards of every element of the subtree.
    void WriteGeometry(ORVOFile& deck);
    // The assembly record of the structure file: names, properties, group
    // names, the elements, the networks (each after its type) and each
    // sub-assembly after its kind word; the ports of the networks read are
    // attached again after the sub-assemblies. A mirrored assembly's record
    // (version 2) holds the mirror after the names. Read fills an emptied assembly and
    // reports a record it cannot read (false).
    void Write(std::FILE* file) const;
    bool Read(std::FILE* file);
    // False when the assembly was made from a record that Read could not
    // read whole.
    bool IsComplete() const { return complete_; }

    const String& GetName() const { return name_; }
    const String& GetFullName() const { return fullName_; }
    int GetIndex() const { return index_; }
    int GetSymmetry() const { return symmetry_; }
    void SetSymmetry(int symmetry) { symmetry_ = symmetry; }
    int GetSegmentCount() const { return segmentCount_; }
    int GetPlateCount() const { return plateCount_; }
    int GetCylinderCount() const { return cylinderCount_; }
    int GetSubAssemblyCount() const { return subAssemblyCount_; }
    Assembly* GetSubAssembly(int i) { return subAssemblies_[i]; }
    const Assembly* GetSubAssembly(int i) const { return subAssemblies_[i]; }
    Assembly* GetParent() const { return parent_; }
    int GetGroupNameCount() const { return groupNameCount_; }
    const String* GetGroupName(int i) const { return groupNames_[i]; }
    int GetPropertyCount() const { return propertyCount_; }

    // Every element check of the subtree (a failing element is coloured
    // yellow, 138); 1 when all pass. tolerance in metres.
    virtual int CheckReflection(SymmetrySectors& sectors, const Vector3& axis, double tolerance);
    // The subtree's elements in tree order (own list, then each sub-
    // assembly's), appended to borrowed lists.
    void CollectAllSegments(std::vector<Segment*>& segments);
    void CollectAllPlates(std::vector<Plate*>& plates);
    void CollectAllCylinders(std::vector<Cylinder*>& cylinders);
    // Appends the wholly selected sub-assemblies and the other selected
    // elements of the subtree; 1 when everything in it is selected.
    int CollectSelection(std::vector<Assembly*>& assemblies, std::vector<Segment*>& segments,
                         std::vector<Plate*>& plates, std::vector<Cylinder*>& cylinders);
    // Deletes the top-level sub-assemblies that hold no element.
    void DeleteEmptySubAssemblies();
    void ClearTags();

    // The network list (Assembly_Networks.cpp). AddNetwork appends an owned
    // network and draws it.
    void AddNetwork(NetworkElement* network);
    int GetNetworkCount() const { return networkCount_; }
    // Own network i, 1 to GetNetworkCount.
    NetworkElement* GetNetwork(int i) { return networks_[i]; }
    int CountNetworks() const;
    // Network n of the running numbering, as GetSegmentByIndex.
    NetworkElement* GetNetworkByIndex(int& n);
    NetworkElement* FindNetworkByHandle(double handle);
    // The first port (port 1, then port 2 of each network in running
    // order) that owns the handle; null when none does.
    NetworkPort* FindPortByHandle(double handle);
    // The running number of segment in the subtree; 0 when it is not there.
    int FindSegmentNumber(const Segment* segment);
    void CollectAllNetworks(std::vector<NetworkElement*>& networks);
    // Detaches every port of the subtree attached to segment.
    void DisconnectSegment(const Segment* segment);
    // Moves every port of the subtree to its segment's centre.
    void UpdateNetworkPorts();
    void DisplayNetworks();
    // The NT and TL cards of the subtree's networks.
    void WriteNetworks(ORVOFile& deck) const;
    // The first segment of the subtree (own list first) whose wire contains
    // point (metres); null when none does.
    Segment* FindSegmentContaining(const Vector3& point);
    // Each segment's load cards; n is the number of real segments.
    void WriteLoads(int n, ORVOFile& deck) const;

protected:
    // An empty assembly under parent (not owned, may be null) with index and
    // no name yet, for a derived assembly to fill.
    Assembly(Assembly* parent, int index);
    // Calls visit on every network of the subtree, own list first.
    template <typename Visit>
    void ForEachNetwork(Visit visit) {
        for (int i = 1; i <= networkCount_; ++i) visit(*networks_[i]);
        for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->ForEachNetwork(visit);
    }
    // Copies of source's networks, their ports attached to the copies of
    // the segments that source's ports are attached to.
    void CopyNetworks(const Assembly& source);
    // Reads the network part of the record; false at a broken record.
    bool ReadNetworks(std::FILE* file);
    // False, after an error that names the first plate whose corners make
    // no face (Plate::ShapeFault), when the record holds one: a structure
    // file whose plate edges cross opens nothing.
    bool PlatesHaveFaces() const;
    // Attaches the ports of the subtree's networks to the segments of root
    // at their positions.
    void ReconnectNetworks(Assembly& root);
    // Full name from parent name, name and index; group names from the full
    // name.
    void BuildNames();
    // Gives an element the assembly's group names, innermost first.
    void AddGroupNames(Primitive& element) const;

    // Calls visit on every element of the subtree: the own segments, plates
    // and cylinders, then each sub-assembly's subtree.
    template <typename Visit>
    void ForEachElement(Visit visit) {
        ForEachOwnElement(visit);
        for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->ForEachElement(visit);
    }
    // The same for the own elements only.
    template <typename Visit>
    void ForEachOwnElement(Visit visit) {
        for (int i = 1; i <= segmentCount_; ++i) visit(*segments_[i]);
        for (int i = 1; i <= plateCount_; ++i) visit(*plates_[i]);
        for (int i = 1; i <= cylinderCount_; ++i) visit(*cylinders_[i]);
    }

private:
    // The properties as the m-file takes them: one field per property.
    plugin::MatlabValue PropertiesStruct() const;
    // Mirrors what the m-file answered at a rebuild in the plane y = 0 of
    // the frame of its "location" and "orientation" (the properties stay),
    // so that a mirrored assembly stays the mirror image; without an
    // "orientation" the answer stands as it is and the mirror is forgotten.
    void MirrorRebuilt();
    // A network per struct of the list, made by make and attached to the
    // segments its port numbers give; what names the network in the error
    // of a port, use the struct in every error.
    void AddNetworks(const plugin::MatlabValue& list, const char* what, const char* use,
                     NetworkElement* (*make)(const plugin::MatlabValue&));
    // Segment port1Seg or port2Seg (port 1 or 2) of a network struct; a
    // number that gives none ends the call naming the field.
    Segment* PortSegment(const plugin::MatlabValue& networkStruct, int port, const char* what,
                         const char* use);

    Assembly* parent_ = nullptr;
    PVector<Assembly> subAssemblies_;
    PVector<Property> properties_;
    PVector<Segment> segments_;
    PVector<Plate> plates_;
    PVector<Cylinder> cylinders_;
    // Declared after the segments, so destroyed before the segments their
    // ports refer to.
    PVector<NetworkElement> networks_;
    PVector<String> groupNames_;
    String fullName_;
    String parentName_;
    String name_;
    int propertyCount_ = 0;
    int subAssemblyCount_ = 0;
    int segmentCount_ = 0;
    int plateCount_ = 0;
    int cylinderCount_ = 0;
    int networkCount_ = 0;
    int groupNameCount_ = 0;
    int index_ = 0;
    int symmetry_ = 0;
    // Kept from the structure file and written back; nothing else uses it.
    int reserved_ = 0;
    bool mirrored_ = false;
    bool complete_ = true;
};

}  // namespace geomod
