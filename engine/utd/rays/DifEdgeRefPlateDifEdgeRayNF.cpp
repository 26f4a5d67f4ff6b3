// The first diffraction forms its field at D2's image in the reflecting
// plate, so that spreading and phase cover the unfolded path; the
// reflection mirrors it, wavefront included, to D2 and weights it by the
// plate's coefficients (EdgePathSteps.h); edge 2 then diffracts it as the
// field of a ray from D1's image. A corner path takes the same steps with
// its corner's diffraction in place of that edge's.
#include "DifEdgeRefPlateDifEdgeRayNF.h"

#include <cstdio>

#include "EMSource.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "Plate.h"
#include "RunOutput.h"
#include "ShadowBoundaryWaves.h"

namespace orvo {

namespace {

// Only the displaced sections of GetSection use this step (wavelengths); the field is worked out
// at the points as stored in the path.
constexpr double kShadowOffset = 1e-4;

}  // namespace

DifEdgeRefPlateDifEdgeRayNF::DifEdgeRefPlateDifEdgeRayNF(double frequency, int cornerDiffraction)
    : EdgePairRay(frequency, kPathCount), cornerDiffraction_(cornerDiffraction) {}

int DifEdgeRefPlateDifEdgeRayNF::FindPaths(const Plate& plateA, const Plate& plateB,
                                           const Plate& plateC, int edge1, int edge2,
                                           const Vector3& source, const Vector3& observer,
                                           double radius) {
    plateA_ = &plateA;
    plateB_ = &plateB;
    plateC_ = &plateC;
    SetObservationRadius(radius);
    // Shares taken by TakePathShare for the previous pair would otherwise weigh this pair's paths.
    passages_.fill(Complex(1.0, 0.0));
    const bool corners = cornerDiffraction_ != 0;
    // Edge pairs whose points cannot both lie on their edges (D2 aimed from
    // D1's image, D1 from D2's image once the iteration settles) carry no
    // edge path; the corner paths are found without iteration. D2's cone
    // aims at target (the far zone's for a far-field observer).
    Vector3 target;
    bool pairReachable = false;
    // Besides its answer, this leaves two results for the code below: target, which depends on
    // edge 2, and pairReachable. With corners on it accepts a pair whose edge path is impossible,
    // so the answer alone does not say whether FindEdgePath is worth running.
    const auto reachable = [&](const Edge& first, const Edge& second) {
        const Line firstImage(plateB.MirrorPoint(first.Start()), plateB.MirrorPoint(first.End()));
        const Line secondImage(plateB.MirrorPoint(second.Start()),
                               plateB.MirrorPoint(second.End()));
        target = GetFarZone().KellerTarget(observer, second);
        pairReachable = NextEdgeReachable(firstImage, second, target, 0.0) &&
                        NextEdgeReachable(secondImage, first, source, kSettled);
        return pairReachable || corners;
    };
    if (!TakeEdges(plateA, edge1, plateC, edge2, source, observer, reachable)) return 0;
    const bool edgePath = pairReachable && FindEdgePath(source, observer, target);
    if (!corners) return edgePath ? 1 : 0;
    // Path 1 keeps its slot though it carries nothing: the corner paths are numbered from 2, and
    // path i reads entry i - 1 of both kCornerEnds and passages_. CarriesPath then skips the
    // invalid one.
    if (!edgePath) GetPath(1)->SetValid(0);
    bool found = edgePath;
    for (int i = 2; i <= kPathCount; ++i) {
        // The call stands left of the || so that it runs for every i. The other way round, the
        // first path found would stop the later slots from being filled or marked invalid.
        found = FindCornerPath(i, source, observer, target) || found;
    }
    SetPathCount(kPathCount);
    if (!found) return 0;
    SetFound(1);
    return 1;
}

// Finds path 1 by unfolding the reflection: D1 aims at the image of the estimate of D2, and D2 is
// aimed at from D1's image, so both steps are plain Keller points on straight rays. image1 lives
// outside the pass because the reflection point below needs its value from the last one.
bool DifEdgeRefPlateDifEdgeRayNF::FindEdgePath(const Vector3& source, const Vector3& observer,
                                               const Vector3& target) {
    const Plate& plateB = *plateB_;
    Vector3 image1;
    const auto pass = [&](const Vector3& x, Vector3& d1, Vector3& d2) {
        d1 = edge1_.DiffractionPoint(source, plateB.MirrorPoint(x));
        image1 = plateB.MirrorPoint(d1);
        d2 = edge2_.DiffractionPoint(image1, target);
    };
    Vector3 d1;
    Vector3 d2;
    SettlePoints(edge2_.Start(), pass, d1, d2);
    Vector3 reflection;
    // The reflection point is where the straight line from D1's image to D2 crosses plate B. With
    // D1 at height 1 and D2 at height 3 above B, 4 apart along it, the line climbs from -1 to 3
    // and crosses B a quarter of the way, 1 along from D1.
    if (!OnEdges(d1, d2) || plateB.IntersectLine(Line(image1, d2), reflection) == 0 ||
        !ConsecutivelyApart({source, d1, reflection, d2, observer}, kMinSpacing)) {
        return false;
    }
    // With corner fields the edge's field is whole up to the end, where the
    // corner's takes half of it back; without, it halves there (EndShare).
    KeepPath({source, d1, reflection, d2, observer},
             cornerDiffraction_ != 0 ? 1.0 : EndShares(d1, d2));
    return true;
}

// An end number of 0 in kCornerEnds stands for the edge's Keller point, another for that corner.
// At least one must be a corner: a Keller point is aimed at the other edge's corner in plate B, so
// it follows in one step without iteration. With both 0 each point would depend on the other, as
// in FindEdgePath.
bool DifEdgeRefPlateDifEdgeRayNF::FindCornerPath(int i, const Vector3& source,
                                                 const Vector3& observer, const Vector3& target) {
    const CornerEnds ends = kCornerEnds[static_cast<std::size_t>(i - 1)];
    const Vector3 q1 = edge1_.GetEndPoint(ends.first);
    const Vector3 q2 = edge2_.GetEndPoint(ends.second);
    const Vector3 d1 = ends.first != 0 ? q1 : edge1_.KellerPoint(source, plateB_->MirrorPoint(q2));
    const Vector3 d2 = ends.second != 0 ? q2 : edge2_.KellerPoint(plateB_->MirrorPoint(q1), target);
    RayPath& path = *GetPath(i);
    Vector3 reflection;
    if (!OnEdges(d1, d2) ||
        plateB_->IntersectLine(Line(plateB_->MirrorPoint(d1), d2), reflection) == 0 ||
        !ConsecutivelyApart({source, d1, reflection, d2, observer}, kMinSpacing)) {
        path.SetValid(0);
        return false;
    }
    // The same five points in the same order as the edge path, so GetSection and the field steps
    // can use fixed point numbers for either kind.
    for (const Vector3& p : {source, d1, reflection, d2, observer}) path.AddPoint(p);
    return true;
}

Line DifEdgeRefPlateDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    if (displaced == 0 || s == 3 || i < 1 || i > PathCount()) {
        return Ray::GetSection(i, s, displaced);
    }
    const RayPath& path = *GetPath(i);
    if (s == 4) {
        Vector3 d2 = path.GetPoint(4);
        edge2_.Displace(d2, kShadowOffset);
        return Line(d2, path.GetPoint(5));
    }
    Vector3 d1 = path.GetPoint(2);
    edge1_.Displace(d1, kShadowOffset);
    return s == 1 ? Line(path.GetPoint(1), d1) : Line(d1, path.GetPoint(3));
}

// The place in the list decides the sections: plate A counts at 1 and 2, B at 2 and 3, C at 3 and
// 4. B needs no half-plane condition, since the ray meets its face at the reflection point.
int DifEdgeRefPlateDifEdgeRayNF::UsesPlate(const Plate& plate, int s) const {
    return TouchesSection(
        {&plate == plateA_ && HalfPlane1(), &plate == plateB_, &plate == plateC_ && HalfPlane2()},
        s);
}

bool DifEdgeRefPlateDifEdgeRayNF::CarryField(EMSource& /*source*/, ElecField& field) {
    const RayPath& path = *GetPath(1);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(4);
    const Vector3 image1 = plateB_->MirrorPoint(d1);
    const Vector3 image2 = plateB_->MirrorPoint(d2);
    const Vector3 p2 = path.GetPoint(5);
    // This must come before DiffractAt, which turns the incident field at D1 into the diffracted
    // one. The steps on waves follow the ray: edge 1, mirror, edge 2.
    ShadowBoundaryWaves waves(edge1_, field, path.GetPoint(1), d1, image2);
    waves.Mirror(*plateB_);
    waves.Diffract(edge2_, image1, d2, p2);
    DiffractAt(edge1_, field, path.GetPoint(1), d1, image2, 1, waves.DistanceFactor());
    path.TransmitEField(field, nullptr, 2);
    ReflectFormedImage(*plateB_, field, image2, d1, path.GetPoint(3), d2);
    path.TransmitEField(field, nullptr, 3);
    if (field.GetSourceKind() == 0) return false;
    // Seen from D2 the reflected wave comes from D1's image, and the distance from there equals
    // the folded way from D1 over the reflection point.
    DiffractAt(edge2_, field, image1, d2, p2, 1);
    path.TransmitEField(field, nullptr, 4);
    return true;
}

// Without corner fields the share is declined and PathShare leaves passages_ out; with them each
// path keeps its own, as one path may be blocked while another passes.
bool DifEdgeRefPlateDifEdgeRayNF::TakePathShare(int i, const Complex& share) {
    if (cornerDiffraction_ == 0) return false;
    passages_[static_cast<std::size_t>(i - 1)] = share;
    return true;
}

bool DifEdgeRefPlateDifEdgeRayNF::CarriesPath(int i) const {
    return cornerDiffraction_ == 0 ? i == 1 : GetPath(i)->IsValid() != 0;
}

bool DifEdgeRefPlateDifEdgeRayNF::CarryPathField(EMSource& source, int i, ElecField& field) {
    return i == 1 ? CarryField(source, field) : CarryCornerPath(source, i, field);
}

// Path 1 brings the base class's share, a corner path 1; with corners on, the stored passage
// multiplies it, so a corner path with passage 0.5 counts half.
Complex DifEdgeRefPlateDifEdgeRayNF::PathShare(int i) const {
    const Complex own = i == 1 ? EdgePairRay::PathShare(i) : Complex(1.0, 0.0);
    return cornerDiffraction_ == 0 ? own : own * passages_[static_cast<std::size_t>(i - 1)];
}

bool DifEdgeRefPlateDifEdgeRayNF::CarryCornerPath(EMSource& source, int i, ElecField& field) {
    const CornerEnds ends = kCornerEnds[static_cast<std::size_t>(i - 1)];
    const RayPath& path = *GetPath(i);
    const Vector3 d1 = path.GetPoint(2);
    const Vector3 d2 = path.GetPoint(4);
    const Vector3 p2 = path.GetPoint(5);
    const Vector3 image1 = plateB_->MirrorPoint(d1);
    const Vector3 image2 = plateB_->MirrorPoint(d2);
    const LentField<ElecField> lend(source.GetElecField());
    if (ends.first != 0) {
        lend->CopyFrom(field);
        DiffractAtCorner(edge1_, ends.first, field, *lend, false, path.GetPoint(1), image2, image2);
    } else {
        DiffractAt(edge1_, field, path.GetPoint(1), d1, image2, 1);
    }
    path.TransmitEField(field, nullptr, 2);
    ReflectFormedImage(*plateB_, field, image2, d1, path.GetPoint(3), d2);
    path.TransmitEField(field, nullptr, 3);
    if (field.GetSourceKind() == 0) return false;
    if (ends.second != 0) {
        // The copy is renewed here because field has since been diffracted, reflected and carried
        // to D2; the one made for the first corner is out of date.
        lend->CopyFrom(field);
        // Cone target and observer are given separately because they can differ for a far-field
        // observer; at the first corner both are D2's image.
        DiffractAtCorner(edge2_, ends.second, field, *lend, true, image1,
                         GetFarZone().KellerTarget(p2, edge2_), p2);
    } else {
        DiffractAt(edge2_, field, image1, d2, p2, 1);
    }
    if (field.GetSourceKind() == 0) return false;
    path.TransmitEField(field, nullptr, 4);
    return true;
}

// Plate C is printed before plate B, so the numbers do not follow the path: A 3, edge 2, B 1, C 5,
// edge 4 gives (3, 2, 5, 1, 4).
void DifEdgeRefPlateDifEdgeRayNF::PrintLabel(const ElecField& field) const {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), "DE-RP-DE (%i, %i, %i, %i, %i)  ", plateA_->Number(), edgeNumber1_,
                 plateC_->Number(), plateB_->Number(), edgeNumber2_);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
