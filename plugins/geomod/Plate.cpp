/*
 * Keeps a plate as a closed ring of edges plus a stack of dielectric layers, and handles its
 * construction, copying, movement, deck output and structure-file record. Both lists are used from
 * index 1, with vertexCount_ and layerCount_ bounding the loops over them. The rotating,
 * translating and reflecting methods change the edges first and then derive normal_ from them
 * again, whereas Read takes the normal from the record. Write and Read depend on the same field
 * order, with the common Primitive block first.
 */
#include "Plate.h"

#include <memory>

#include "ORVOFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// count parts made by make and read from their records, each handed to
// add; false at the first record that is not whole (which the part
// reported), however many the count promised.
template <typename Make, typename Add>
bool ReadParts(std::FILE* file, int count, Make make, Add add) {
    // A count of 0 or less reads nothing and succeeds.
    for (int i = 1; i <= count; ++i) {
        auto part = make();
        if (!part->Read(file)) return false;
        // Ownership passes to the list only after a whole read; a part that fails is still held by
        // the unique_ptr and freed on return.
        add(part.release());
    }
    return true;
}

}  // namespace

Plate::Plate(int vertexCount, int transparent, PVector<Edge>& edges)
    : edges_(static_cast<std::size_t>(vertexCount) + 1),
      vertexCount_(vertexCount),
      layers_(3),
      transparent_(transparent) {
    for (int i = 1; i <= vertexCount_; ++i) {
        edges_[i] = edges[i];
        edges[i] = nullptr;
    }
    ComputeNormal();
}

Plate::Plate(const plugin::MatlabValue& plateStruct) : edges_(3), layers_(3) {
    SetFromMatlab(plateStruct);
}

Plate::Plate(std::FILE* file) : edges_(3), layers_(3) { Read(file); }

// The base is default-constructed because Primitive's copy constructor is deleted, so the flags,
// tag, group names and handles are not carried over.
Plate::Plate(const Plate& other)
    : Primitive(),
      edges_(static_cast<std::size_t>(other.vertexCount_) + 1),
      vertexCount_(other.vertexCount_),
      layers_(3),
      layerCount_(other.layerCount_),
      transparent_(other.transparent_) {
    for (int i = 1; i <= vertexCount_; ++i) edges_[i] = new Edge(*other.edges_[i]);
    for (int i = 1; i <= layerCount_; ++i) layers_[i] = new DielectricLayer(*other.layers_[i]);
    ComputeNormal();
}

Plate::~Plate() = default;

void Plate::SetColour(int colourIndex) {
    // Before the first drawing there is no patch to colour.
    if (GetHandleCount() == 0) return;
    Handles().SetColour("FaceColor", patchHandleCount_, colourIndex);
}

void Plate::TransformEdges(const RotationMatrix& rotation, const Vector3& offset) {
    for (int i = 1; i <= vertexCount_; ++i) edges_[i]->Transform(rotation, offset);
    ComputeNormal();
}

void Plate::ReflectAlongAxis(const Vector3& axis) {
    for (int i = 1; i <= vertexCount_; ++i) edges_[i]->Reflect(axis);
    ComputeNormal();
}

void Plate::Rotate(const RotationMatrix& rotation) { TransformEdges(rotation, Vector3()); }

void Plate::Translate(const Vector3& offset) { TransformEdges(RotationMatrix(), offset); }

void Plate::WriteGeometry(ORVOFile& deck) {
    if (IsImage() != 0) return;
    deck.WritePlate(edges_, vertexCount_, layers_, layerCount_, transparent_);
}

void Plate::AddLayer(DielectricLayer* layer) { layers_[++layerCount_] = layer; }

void Plate::Clear() {
    edges_.DeleteAll();
    layers_.DeleteAll();
    vertexCount_ = 0;
    layerCount_ = 0;
}

void Plate::ComputeNormal() {
    Vector3 sum;
    for (int i = 1; i <= vertexCount_; ++i) {
        const Edge* next = edges_[i == vertexCount_ ? 1 : i + 1];
        // Edge i is paired with the next one, and the last with edge 1. A unit square run
        // counter-clockwise in the xy plane gives (0, 0, 1) four times, so the sum (0, 0, 4)
        // normalises to (0, 0, 1).
        sum += edges_[i]->Direction().Cross(next->Direction());
    }
    sum.Normalize();
    normal_ = sum;
}

void Plate::GrowExtents(double& xMax, double& yMax, double& zMax, double& xMin, double& yMin,
                        double& zMin) const {
    for (int i = 1; i <= vertexCount_; ++i) {
        const Vector3& corner = edges_[i]->Start();
        // The tests are independent, not else-if, because with a box that starts inverted one
        // corner must be able to set both the maximum and the minimum.
        if (corner.x > xMax) xMax = corner.x;
        if (corner.y > yMax) yMax = corner.y;
        if (corner.z > zMax) zMax = corner.z;
        if (corner.x < xMin) xMin = corner.x;
        if (corner.y < yMin) yMin = corner.y;
        if (corner.z < zMin) zMin = corner.z;
    }
}

void Plate::Scale(double factor) {
    // Scaling both directions of a cross product multiplies it by factor squared, so for any
    // factor but 0 the normal's direction holds without ComputeNormal.
    for (int i = 1; i <= vertexCount_; ++i) edges_[i]->Scale(factor);
}

void Plate::Write(std::FILE* file) const {
    Primitive::Write(file);
    // The plate's own version line, which ReadVersion consumes after the common block.
    std::fprintf(file, "%i \n", 1);
    std::fprintf(file, "%.9g %.9g %.9g %i \n", normal_.x, normal_.y, normal_.z, transparent_);
    std::fprintf(file, "%i\n", vertexCount_);
    for (int i = 1; i <= vertexCount_; ++i) edges_[i]->Write(file);
    std::fprintf(file, "%i\n", layerCount_);
    for (int i = 1; i <= layerCount_; ++i) layers_[i]->Write(file);
}

void Plate::Read(std::FILE* file) {
    Primitive::Read(file);
    Clear();
    const auto broken = [this] {
        complete_ = 0;
        ReportError("Plate", "Could not read the plate record");
    };
    int vertexCount = 0;
    int layerCount = 0;
    // The checks short-circuit, so once the common block has failed nothing further is taken from
    // the file.
    if (complete_ == 0 || !ReadVersion(file) ||
        std::fscanf(file, "%lf %lf %lf %i", &normal_.x, &normal_.y, &normal_.z, &transparent_) !=
            4 ||
        std::fscanf(file, "%i", &vertexCount) != 1) {
        broken();
        return;
    }
    // vertexCount_ rises with each stored edge instead of being set from the record, so after a
    // broken edge it still matches the edges held.
    if (!ReadParts(
            file, vertexCount, [] { return std::make_unique<Edge>(Vector3(), Vector3()); },
            [this](Edge* edge) { edges_[++vertexCount_] = edge; })) {
        complete_ = 0;
        return;
    }
    if (std::fscanf(file, "%i", &layerCount) != 1) {
        broken();
        return;
    }
    if (!ReadParts(
            file, layerCount, [] { return std::make_unique<DielectricLayer>(0.0, 0.0, 1.0, 1.0); },
            [this](DielectricLayer* layer) { AddLayer(layer); })) {
        complete_ = 0;
    }
}

}  // namespace geomod
