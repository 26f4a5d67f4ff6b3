#include "DifEdgeDifEdgeRayNF.h"

#include <cstdio>

#include "EMSource.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FixedPointStep.h"
#include "MagneticField.h"
#include "Plate.h"
#include "RunOutput.h"

namespace orvo {

namespace {

constexpr int kMaxPasses = 20;
// The iteration settles when neither point moves by this much (wavelengths).
constexpr double kSettled = 0.001;
// How far D1 moves off edge 1 to be the source of edge 2's cone in the
// iteration, and how far the shadow test and the second diffraction move it.
constexpr double kIterationOffset = 0.01;
constexpr double kShadowOffset = 0.02;
// Points nearer than this (wavelengths) to each other or to the path's ends
// give no path.
constexpr double kMinRayLength = 0.01;
constexpr double kFarPoint = 1e6;

}  // namespace

DifEdgeDifEdgeRayNF::DifEdgeDifEdgeRayNF(double frequency, int, int)
    : MultiBounceRay(frequency, 1) {}

int DifEdgeDifEdgeRayNF::FindPaths(const Plate& plate1, const Plate& plate2, int edge1, int edge2,
                                   const Vector3& source, const Vector3& observer, double) {
    Reset();
    plate1_ = &plate1;
    plate2_ = &plate2;
    edgeNumber1_ = edge1;
    edgeNumber2_ = edge2;
    onEdge1_ = 1;
    onEdge2_ = 1;
    const Edge* first = plate1.GetSide(edge1);
    const Edge* second = plate2.GetSide(edge2);
    if (source == observer || first == nullptr || second == nullptr || !first->IsActive() ||
        !second->IsActive()) {
        return 0;
    }
    // Edge pairs whose points cannot both lie on their edges once the
    // iteration settles (D2 within kSettled of the X that aimed D1) carry no
    // path.
    if (!NextEdgeReachable(*first, *second, observer, kIterationOffset) ||
        !NextEdgeReachable(*second, *first, source, kSettled)) {
        return 0;
    }
    edge1_.CopyWedge(*first);
    edge2_.CopyWedge(*second);
    Vector3 d1;
    Vector3 d2;
    Vector3 off;
    SettlePoints(source, observer, d1, d2, off);
    onEdge1_ = edge1_.InBox(d1) ? 1 : 0;
    onEdge2_ = edge2_.InBox(d2) ? 1 : 0;
    if (d1.Length() > kFarPoint || d2.Length() > kFarPoint || d1.Distance(source) < kMinRayLength ||
        d2.Distance(observer) < kMinRayLength || d1.Distance(d2) < kMinRayLength || onEdge1_ == 0 ||
        onEdge2_ == 0) {
        return 0;
    }
    // Edge 2's wedge as the second diffraction sees it, for the shadow test.
    edge2_.ComputeWedgeNormals(off, observer);
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    path.AddPoint(d1);
    path.AddPoint(d2);
    path.AddPoint(observer);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

void DifEdgeDifEdgeRayNF::SettlePoints(const Vector3& source, const Vector3& observer, Vector3& d1,
                                       Vector3& d2, Vector3& off) {
    // Edge 2's end shared with edge 1 would start the iteration at a corner
    // of both.
    Vector3 x = edge2_.Start();
    if (x == edge1_.Start() || x == edge1_.End()) x = edge2_.End();
    Vector3 previous(1e9, 0.0, 0.0);
    FixedPointStep<1> step({&edge2_});
    // The iteration asks for the points only; the one wedge state it needs,
    // edge 1's for moving D1 off a wedge of several faces (a single face
    // needs none), is set per pass, as it depends on X when the source lies
    // in a face plane.
    const bool wedge1 = edge1_.FaceCount() > 1;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        if (wedge1) edge1_.ComputeWedgeNormals(source, x);
        d1 = edge1_.KellerPoint(source, x);
        off = d1;
        edge1_.Displace(off, kIterationOffset);
        d2 = edge2_.KellerPoint(off, observer);
        const bool moving = d1.Distance(previous) >= kSettled || d2.Distance(x) >= kSettled;
        if (!moving || pass == kMaxPasses) break;
        previous = d1;
        std::array<Vector3, 1> estimate{x};
        step.Next(estimate, {d2});
        x = estimate[0];
    }
}

Line DifEdgeDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    Vector3 d1 = path.GetPoint(2);
    Vector3 d2 = path.GetPoint(3);
    edge1_.Displace(d1, kShadowOffset);
    edge2_.Displace(d2, kShadowOffset);
    if (s == 1) return Line(path.GetPoint(1), d1);
    if (s == 2) return Line(d1, d2);
    return Line(d2, path.GetPoint(4));
}

int DifEdgeDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    const bool first = &plate == plate1_ && HalfPlane1();
    const bool second = &plate == plate2_ && HalfPlane2();
    if (s == 1) return first ? 1 : 0;
    if (s == 2) return first || second ? 1 : 0;
    if (s == 3) return second ? 1 : 0;
    return 0;
}

void DifEdgeDifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(3);
    const Vector3 p2 = path.GetPoint(4);
    LentField<ElecField> field(source.Field(d1, 0.0));
    path.TransmitEField(*field, nullptr, 1);
    // The wedge states for exactly the points diffracted between (the
    // iteration left them for its last, nearly equal, points).
    DiffractAt(edge1_, *field, p1, d1, d2, onEdge1_);
    path.TransmitEField(*field, nullptr, 2);
    if (field->GetSourceKind() != 0) {
        DiffractAt(edge2_, *field, OffEdgeSource(edge1_, d1, p1, kShadowOffset), d2, p2, onEdge2_);
        path.TransmitEField(*field, nullptr, 3);
        const LentField<MagneticField> pathH(PathHField(source, *field, 1));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabel(*sumE);
    e = sumE.Take();
    h = sumH.Take();
}

void DifEdgeDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-DE (%i, %i, %i, %i)  ", plate1_->Number(), edgeNumber1_,
                 plate2_->Number(), edgeNumber2_);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
