#pragma once
// A flat polygon of the model (a UTD scatterer of the engine): its edges,
// corner i to corner i + 1 and the last back to corner 1, which of them
// diffract, the transparent flag and the dielectric layers that cover it.
// Drawn as one MATLAB patch with each edge as a thick line. Metres.

#include <cstdio>
#include <string>

#include "DielectricLayer.h"
#include "Edge.h"
#include "MatlabValue.h"
#include "PVector.h"
#include "Primitive.h"

namespace geomod {

class Plate : public Primitive {
public:
    // The fewest corners that span a plate.
    static constexpr int kFewestCorners = 3;

    // Takes over edges 1 to vertexCount of the list (their slots are nulled);
    // no layers.
    Plate(int vertexCount, int transparent, PVector<Edge>& edges);
    // From the plate struct (fields vertices, activeEdges, transparent,
    // layer).
    explicit Plate(const plugin::MatlabValue& plateStruct);
    // From its structure-file record.
    explicit Plate(std::FILE* file);
    // New edges and layers with the same values; no drawing.
    Plate(const Plate& other);
    ~Plate() override;

    // "FaceColor" of the patch only; the edge lines keep their colours.
    void SetColour(int colourIndex) override;
    void ReflectAlongAxis(const Vector3& axis) override;
    void Rotate(const RotationMatrix& rotation) override;
    void Translate(const Vector3& offset) override;
    // The plate editor (orvplate) on the plate's struct; 1 when changed.
    int EditCallback() override;
    // PL, a DL per layer and a CR per corner; nothing for an image.
    void WriteGeometry(ORVOFile& deck) override;
    void Display() override;
    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

    // Reads the fields present; a missing one is warned about and that part
    // of the plate stays.
    void SetFromMatlab(const plugin::MatlabValue& plateStruct);
    void ExtractVertices(const plugin::MatlabValue& value);
    void ExtractActiveEdges(const plugin::MatlabValue& value);
    void ExtractTransparent(const plugin::MatlabValue& value);
    void ExtractLayers(const plugin::MatlabValue& value);
    // Appends an owned layer.
    void AddLayer(DielectricLayer* layer);
    // Deletes the edges and layers.
    void Clear();
    // The unit normal: the normalised sum of the cross products of each
    // edge's direction with the next edge's.
    void ComputeNormal();
    // Widens the box by every corner.
    void GrowExtents(double& xMax, double& yMax, double& zMax, double& xMin, double& yMin,
                     double& zMin) const;
    // Scales every corner; the normal is kept.
    void Scale(double factor);
    // The plate's struct as the plate editor takes it.
    plugin::MatlabValue GetMatlabValues() const;

    // Why the corners make no face, as the end of a sentence that names the
    // plate ("has fewer than 3 corners: ..."); empty when they make one.
    std::string ShapeFault() const;
    // True when two edges cross or touch anywhere but at the corner that
    // adjacent edges share (within a millionth of the largest corner's
    // distance from the origin), with first < second the first such pair;
    // edges 1-based. False for fewer than 3 corners.
    bool CrossingEdges(int& first, int& second) const;

    int GetVertexCount() const { return vertexCount_; }
    int GetLayerCount() const { return layerCount_; }
    int IsTransparent() const { return transparent_; }
    const Vector3& GetNormal() const { return normal_; }
    // Edge i and layer i, 1-based.
    Edge* GetEdge(int i) { return edges_[i]; }
    const Edge* GetEdge(int i) const { return edges_[i]; }
    const DielectricLayer* GetLayer(int i) const { return layers_[i]; }

    // The reflection check in the plane normal to axis (one component 1):
    // SymmetrySectors' verdict, 0 when the mirror image is admissible.
    // tolerance in metres.
    int CheckReflection(SymmetrySectors& sectors, const Vector3& axis, double tolerance) const;

private:
    // Moves every edge by rotation and offset, then the normal.
    void TransformEdges(const RotationMatrix& rotation, const Vector3& offset);

    PVector<Edge> edges_;
    Vector3 normal_;
    int vertexCount_ = 0;
    PVector<DielectricLayer> layers_;
    int layerCount_ = 0;
    int transparent_ = 0;
    // The patch's own handles, ahead of the edge lines among the handles.
    int patchHandleCount_ = 0;
};

}  // namespace geomod
