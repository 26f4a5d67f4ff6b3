// The first diffraction forms its field at D2's image in the reflecting
// plate, so that spreading and phase cover the unfolded path; the
// reflection mirrors it, wavefront included, to D2 and weights it by the
// plate's coefficients (EdgePathSteps.h); edge 2 then diffracts it as the
// field of a ray from D1's image.
#include "DifEdgeRefPlateDifEdgeRayNF.h"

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
// Consecutive points nearer than this (wavelengths) give no path; nor does a
// diffraction point farther than kFarPoint from the origin.
constexpr double kMinSpacing = 0.01;
constexpr double kFarPoint = 1e6;
constexpr double kShadowOffset = 1e-4;

bool HalfPlane(const Edge& edge) { return edge.InteriorAngle() == 0.0; }

}  // namespace

DifEdgeRefPlateDifEdgeRayNF::DifEdgeRefPlateDifEdgeRayNF(double frequency)
    : MultiBounceRay(frequency, 1) {}

int DifEdgeRefPlateDifEdgeRayNF::FindPaths(const Plate& plateA, const Plate& plateB,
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
    const Edge* second = plateC.GetSide(edge2);
    if (source == observer || first == nullptr || second == nullptr || !first->IsActive() ||
        !second->IsActive()) {
        return 0;
    }
    // Edge pairs whose points cannot both lie on their edges (D2 aimed from
    // D1's image, D1 from D2's image once the iteration settles) carry no
    // path.
    const Line firstImage(plateB.MirrorPoint(first->Start()), plateB.MirrorPoint(first->End()));
    const Line secondImage(plateB.MirrorPoint(second->Start()), plateB.MirrorPoint(second->End()));
    if (!NextEdgeReachable(firstImage, *second, observer, 0.0) ||
        !NextEdgeReachable(secondImage, *first, source, kSettled)) {
        return 0;
    }
    edge1_.CopyWedge(*first);
    edge2_.CopyWedge(*second);
    Vector3 x = edge2_.Start();
    Vector3 previous(1e9, 0.0, 0.0);
    Vector3 d1;
    Vector3 d2;
    Vector3 image1;
    FixedPointStep<1> step({&edge2_});
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        d1 = edge1_.DiffractionPoint(source, plateB.MirrorPoint(x));
        image1 = plateB.MirrorPoint(d1);
        d2 = edge2_.DiffractionPoint(image1, observer);
        const bool moving = d1.Distance(previous) >= kSettled || d2.Distance(x) >= kSettled;
        if (!moving || pass == kMaxPasses) break;
        previous = d1;
        std::array<Vector3, 1> estimate{x};
        step.Next(estimate, {d2});
        x = estimate[0];
    }
    Vector3 reflection;
    if (!edge1_.InBox(d1) || !edge2_.InBox(d2) || d1.Length() > kFarPoint ||
        d2.Length() > kFarPoint || plateB.IntersectLine(Line(image1, d2), reflection) == 0 ||
        !ConsecutivelyApart({source, d1, reflection, d2, observer}, kMinSpacing)) {
        return 0;
    }
    RayPath& path = *GetPath(1);
    for (const Vector3& p : {source, d1, reflection, d2, observer}) path.AddPoint(p);
    SetPathCount(1);
    SetFound(1);
    return 1;
}

Line DifEdgeRefPlateDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s == 3) return Ray::GetSection(i, s, displaced);
    const RayPath& path = *GetPath(1);
    if (s == 4) {
        Vector3 d2 = path.GetPoint(4);
        edge2_.Displace(d2, kShadowOffset);
        return Line(d2, path.GetPoint(5));
    }
    Vector3 d1 = path.GetPoint(2);
    edge1_.Displace(d1, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d1) : Line(d1, path.GetPoint(3));
}

int DifEdgeRefPlateDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    const bool a = &plate == plateA_ && HalfPlane(edge1_);
    const bool b = &plate == plateB_;
    const bool c = &plate == plateC_ && HalfPlane(edge2_);
    switch (s) {
        case 1:
            return a ? 1 : 0;
        case 2:
            return a || b ? 1 : 0;
        case 3:
            return c || b ? 1 : 0;
        case 4:
            return c ? 1 : 0;
        default:
            return 0;
    }
}

void DifEdgeRefPlateDifEdgeRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    const RayPath& path = *GetPath(1);
    const Vector3 p1 = path.GetPoint(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 reflection = path.GetPoint(3);
    const Vector3 d2 = path.GetPoint(4);
    const Vector3 p2 = path.GetPoint(5);
    const Vector3 image2 = plateB_->MirrorPoint(d2);
    LentField<ElecField> field(source.Field(d1, 0.0));
    path.TransmitEField(*field, nullptr, 1);
    DiffractAt(edge1_, *field, p1, d1, image2, 1);
    path.TransmitEField(*field, nullptr, 2);
    ReflectFormedImage(*plateB_, *field, image2, d1, reflection, d2);
    path.TransmitEField(*field, nullptr, 3);
    if (field->GetSourceKind() != 0) {
        DiffractAt(edge2_, *field, plateB_->MirrorPoint(d1), d2, p2, 1);
        path.TransmitEField(*field, nullptr, 4);
        const LentField<MagneticField> pathH(PathHField(source, *field, 1));
        sumE->Add(*field);
        sumH->Add(*pathH);
    }
    PrintLabel(*sumE);
    e = sumE.Take();
    h = sumH.Take();
}

void DifEdgeRefPlateDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-RP-DE (%i, %i, %i, %i, %i)  ", plateA_->Number(), edgeNumber1_,
                 plateC_->Number(), plateB_->Number(), edgeNumber2_);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
