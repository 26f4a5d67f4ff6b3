// The geometry cards of the elements in the NEC deck. An image is made by
// the deck's GX or GR card and writes nothing of its own.
#include "Cylinder.h"
#include "ORVOFile.h"
#include "Plate.h"
#include "Segment.h"

namespace geomod {

void Primitive::WriteGeometry(ORVOFile&) const {
    NotImplemented("Primitive Warning", "WriteGemetry method not implemented");
}

void Segment::WriteGeometry(ORVOFile& deck) const {
    if (IsImage() != 0 || Length() <= 0.0) return;
    deck.WriteWire(GetTag(), end1_, end2_, radius_);
}

void Plate::WriteGeometry(ORVOFile& deck) const {
    if (IsImage() != 0) return;
    deck.WritePlate(edges_, vertexCount_, layers_, layerCount_, transparent_);
}

void Cylinder::WriteGeometry(ORVOFile& deck) const {
    if (IsImage() != 0) return;
    deck.WriteCylinder(bottom_, top_, xRadius_, yRadius_, topElevation_, bottomElevation_,
                       topActive_, bottomActive_, location_, orientation_);
}

}  // namespace geomod
