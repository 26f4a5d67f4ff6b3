#pragma once
// A single diffraction at a plate edge: radiator, diffraction point on the
// edge's Keller cone, observer; with the slope-diffraction term and the
// diffraction from the edge's two corners when asked. The edge search keeps
// one per thread and offers it every active edge of every plate. Debug
// labels "DE   ED" (edge-diffracted field) and "DE   CD" (corner-diffracted
// field). Lengths in wavelengths; edge numbers 1-based.
//
// The wedge state the diffraction point sets is kept in the ray's own copy
// of the edge: the container's edges are only read, so threads may search
// at once. A path that leaves across the edge's own plate near its plane
// passes that plate's far rim by GrazingPassage.

#include "Edge.h"
#include "GrazingPassage.h"
#include "Ray.h"

namespace orvo {

class DifEdgeRayNF : public Ray {
public:
    // frequency in MHz; slope and corner diffraction switches 0 or 1.
    DifEdgeRayNF(double frequency, int slopeDiffraction, int cornerDiffraction);
    ~DifEdgeRayNF() override { plate_ = nullptr; }

    // The diffraction at edge edgeNumber of plate (borrowed) of the ray from
    // source to observer for an observing wire of radius there. 1 when the
    // diffraction point lies on the edge segment, or beyond it with corner
    // diffraction on (the path then runs through the nearer end and carries
    // the corner fields alone), away from both ends of the ray. The path ends
    // at the observer, the far-field observer included, as the direct and the
    // reflected paths do: so the diffracted field's boundaries are theirs.
    int FindPaths(const Plate& plate, int edgeNumber, const Vector3& source,
                  const Vector3& observer, double radius);

    // With displaced set, the diffraction point moved 1e-4 off the edge, so
    // that the wedge's own plates do not block the path.
    Line GetSection(int i, int s, int displaced) const override;
    // 1 for this ray's plate, and on the path's last section for the plate
    // it passes by GrazingPassage.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    // The edge- and corner-diffracted fields, from the incident fields of
    // EdgeIncidence.
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;

    // Whether the paths pass the plate's far rim by GrazingPassage (on by
    // default).
    void PassFarRims(bool pass) { grazing_.SetOn(pass); }
    // The ground's plate (borrowed; null: none). An edge standing upright on
    // it with an end inside it is continued there by its image, whose paths
    // (over the ground before and after the edge) carry the edge's field on
    // beyond that end: that end diffracts nothing.
    void StandOn(const Plate* ground) { ground_ = ground; }

    // The debug lines: plate number, edge number, 0 and the fields.
    void PrintLabel(const ElecField& edgeField, const ElecField& cornerField) const;

private:
    const Plate* plate_ = nullptr;
    int edgeNumber_ = 0;
    int cornerDiffraction_;
    int slopeDiffraction_;
    int onEdge_ = 1;
    // The share of the edge's diffraction this path carries near a wire's
    // end on the rim or the face (Plate::RimDiffractionWeight).
    double weight_ = 1.0;
    // The working copy of the edge with this path's wedge state.
    Edge edge_{Vector3(0.0, 0.0, 0.0), Vector3(1.0, 0.0, 0.0)};
    // What passes the plate's far rim (GrazingPassage).
    EdgeGrazing grazing_;
    // StandOn, and the end (1 start, 2 end; 0 none) of the last path's edge
    // that stands on it.
    const Plate* ground_ = nullptr;
    int groundEnd_ = 0;
};

}  // namespace orvo
