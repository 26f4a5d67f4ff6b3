// The second diffraction forms its field at the observer's image in the
// reflecting plate, so that spreading and phase cover the unfolded path; the
// reflection then mirrors it to the observer and weights it by the plate's
// coefficients (EdgePathSteps.h).
#include "DifEdgeDifEdgeRefPlateRayNF.h"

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
// The iteration settles when no point moves by this much (wavelengths).
constexpr double kSettled = 0.001;
// How far D1 moves off edge 1 as the source of edge 2's cone, in the
// iteration, the second diffraction and the shadow test.
constexpr double kOffset = 0.001;
// Consecutive points nearer than this (wavelengths) give no path; nor does a
// diffraction point farther than kFarPoint from the origin.
constexpr double kMinSpacing = 0.01;
constexpr double kFarPoint = 1e6;

bool HalfPlane(const Edge& edge) { return edge.InteriorAngle() == 0.0; }

}  // namespace

DifEdgeDifEdgeRefPlateRayNF::DifEdgeDifEdgeRefPlateRayNF(double frequency)
    : MultiBounceRay(frequency, 1) {}

int DifEdgeDifEdgeRefPlateRayNF::FindPaths(const Plate& plateA, const Plate& plateB,
                                           const Plate& plateC, int edge1, int edge2,
                                           const Vector3& source, const Vector3& observer,
                                           double radius) {
    Reset();
    plateA_ = &plateA;
    plateB_ = &plateB;
    plateC_ = &plateC;
    edgeNumber1_ = edge1;
    edgeNumber2_ = edge2;
    SetObservationRadius(radius);
    const Edge* first = plateA.GetSide(edge1);
    const Edge* second = plateB.GetSide(edge2);
    const Vector3 image = plateC.MirrorPoint(observer);
    if (source == observer || first == nullptr || second == nullptr || !first->IsActive() ||
        !second->IsActive() || !NextEdgeReachable(*first, *second, image, kOffset) ||
        !NextEdgeReachable(*second, *first, source, kSettled)) {
        return 0;
    }
    edge1_.CopyWedge(*first);
    edge2_.CopyWedge(*second);
    // Edge 2's end shared with edge 1 would start the iteration at a corner
    // of both.
    Vector3 x = edge2_.Start();
    if (x == edge1_.Start() || x == edge1_.End()) x = edge2_.End();
    Vector3 previous(1e9, 0.0, 0.0);
    Vector3 d1;
    Vector3 d2;
    FixedPointStep<1> step({&edge2_});
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        d1 = edge1_.DiffractionPoint(source, x);
        Vector3 off = d1;
        edge1_.Displace(off, kOffset);
        d2 = edge2_.DiffractionPoint(off, image);
        const bool moving = d1.Distance(previous) >= kSettled || d2.Distance(x) >= kSettled;
        if (!moving || pass == kMaxPasses) break;
        previous = d1;
        std::array<Vector3, 1> estimate{x};
        step.Next(estimate, {d2});
        x = estimate[0];
    }
    Vector3 reflection;
    if (!edge1_.InBox(d1) || !edge2_.InBox(d2) || d1.Length() > kFarPoint ||
        d2.Length() > kFarPoint || plateC.IntersectLine(Line(d2, image), reflection) == 0 ||
        !ConsecutivelyApart({source, d1, d2, reflection, observer}, kMinSpacing)) {
        return 0;
    }
    RayPath& path = *GetPath(1);
    for (const Vector3& p : {source, d1, d2, reflection, observer}) path.AddPoint(p);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

Line DifEdgeDifEdgeRefPlateRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s > 3) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    Vector3 d1 = path.GetPoint(2);
    Vector3 d2 = path.GetPoint(3);
    edge1_.Displace(d1, kOffset);
    edge2_.Displace(d2, kOffset);
    if (s == 1) return Line(path.GetPoint(1), d1);
    if (s == 2) return Line(d1, d2);
    return Line(d2, path.GetPoint(4));
}

int DifEdgeDifEdgeRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    const bool a = &plate == plateA_ && HalfPlane(edge1_);
    const bool b = &plate == plateB_ && HalfPlane(edge2_);
    const bool c = &plate == plateC_;
    switch (s) {
        case 1:
            return a ? 1 : 0;
        case 2:
            return a || b ? 1 : 0;
        case 3:
            return b || c ? 1 : 0;
        case 4:
            return c ? 1 : 0;
        default:
            return 0;
    }
}

void DifEdgeDifEdgeRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(3);
    const Vector3 reflection = path.GetPoint(4);
    const Vector3 p2 = path.GetPoint(5);
    const Vector3 image = plateC_->MirrorPoint(p2);
    LentField<ElecField> field(source.Field(d1, 0.0));
    path.TransmitEField(*field, nullptr, 1);
    DiffractAt(edge1_, *field, p1, d1, d2, 1);
    path.TransmitEField(*field, nullptr, 2);
    if (field->GetSourceKind() != 0) {
        DiffractAt(edge2_, *field, OffEdgeSource(edge1_, d1, p1, kOffset), d2, image, 1);
        path.TransmitEField(*field, nullptr, 3);
        ReflectFormedImage(*plateC_, *field, image, d2, reflection, p2);
        path.TransmitEField(*field, nullptr, 4);
        const LentField<MagneticField> pathH(PathHField(source, *field, 1));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabel(*sumE);
    e = sumE.Take();
    h = sumH.Take();
}

void DifEdgeDifEdgeRefPlateRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-DE-RP (%i, %i, %i, %i, %i)  ", plateA_->Number(), edgeNumber1_,
                 plateB_->Number(), edgeNumber2_, plateC_->Number());
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
