#include "MouseSelection.h"

namespace geomod {

template <typename T>
bool MouseSelection::AddOnce(PVector<T>& list, int& count, T* element) {
    for (int i = 1; i <= count; ++i) {
        if (list[i] == element) return false;
    }
    list[++count] = element;
    return true;
}

void MouseSelection::Clear() {
    primitives_.ReleaseAll();
    segments_.ReleaseAll();
    plates_.ReleaseAll();
    cylinders_.ReleaseAll();
    networks_.ReleaseAll();
    ports_.ReleaseAll();
    primitiveCount_ = segmentCount_ = plateCount_ = cylinderCount_ = 0;
    networkCount_ = portCount_ = 0;
}

void MouseSelection::AddNetwork(NetworkElement* network) {
    AddOnce(networks_, networkCount_, network);
}

void MouseSelection::AddPort(NetworkPort* port) { AddOnce(ports_, portCount_, port); }

void MouseSelection::AddPrimitive(Primitive* element) {
    AddOnce(primitives_, primitiveCount_, element);
}

void MouseSelection::AddSegment(Segment* segment) {
    if (AddOnce(segments_, segmentCount_, segment)) AddPrimitive(segment);
}

void MouseSelection::AddPlate(Plate* plate) {
    if (AddOnce(plates_, plateCount_, plate)) AddPrimitive(plate);
}

void MouseSelection::AddCylinder(Cylinder* cylinder) {
    if (AddOnce(cylinders_, cylinderCount_, cylinder)) AddPrimitive(cylinder);
}

int MouseSelection::CountSelectedSegments() {
    int count = 0;
    for (int i = 1; i <= segmentCount_; ++i) count += segments_[i]->IsSelected() == 1 ? 1 : 0;
    return count;
}

Segment* MouseSelection::GetSelectedSegment(int n) {
    for (int i = 1; i <= segmentCount_; ++i) {
        if (segments_[i]->IsSelected() == 1 && --n == 0) return segments_[i];
    }
    return nullptr;
}

void MouseSelection::ReplaceLastPrimitive(Primitive* element) {
    if (primitiveCount_ < 2) {
        AddPrimitive(element);
        return;
    }
    primitives_[primitiveCount_] = element;
}

}  // namespace geomod
