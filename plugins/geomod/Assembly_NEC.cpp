// The flat element lists, tags and load cards of an assembly's subtree
// for the NEC deck, in tree order: an assembly's own elements, then each
// sub-assembly's subtree in list order.
#include "Assembly.h"
#include "ORVOFile.h"

namespace geomod {

void Assembly::CollectAllSegments(std::vector<Segment*>& segments) {
    for (int i = 1; i <= segmentCount_; ++i) segments.push_back(segments_[i]);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->CollectAllSegments(segments);
}

void Assembly::CollectAllPlates(std::vector<Plate*>& plates) {
    for (int i = 1; i <= plateCount_; ++i) plates.push_back(plates_[i]);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->CollectAllPlates(plates);
}

void Assembly::CollectAllCylinders(std::vector<Cylinder*>& cylinders) {
    for (int i = 1; i <= cylinderCount_; ++i) cylinders.push_back(cylinders_[i]);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->CollectAllCylinders(cylinders);
}

void Assembly::ClearTags() {
    ForEachElement([](Primitive& element) { element.SetTag(0); });
}

void Assembly::WriteLoads(int n, ORVOFile& deck) const {
    for (int i = 1; i <= segmentCount_; ++i) segments_[i]->WriteLoads(n, deck);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->WriteLoads(n, deck);
}

}  // namespace geomod
