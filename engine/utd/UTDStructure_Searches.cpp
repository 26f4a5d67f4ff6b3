// The UTD container's field sums: the dispatcher that runs the search
// groups (RaySearch.h) in their order, and the shadow test that switches off
// blocked paths and records the transparent plates a path crosses.
//
// A search uses the calling thread's ray objects and only reads the plates,
// the cylinders and the radiator, so threads may search at once.
#include <algorithm>

#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "GroundProximity.h"
#include "KnifeEdgePassage.h"
#include "MagneticField.h"
#include "ObserverReach.h"
#include "Plate.h"
#include "Ray.h"
#include "RaySearch.h"
#include "RimPassage.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// How far (wavelengths) above the ground, and above the highest plate
// parallel to it, a far-field observer at the horizon is raised at least,
// and the least elevation (radians) it is raised to over those plates'
// edges: ten times the angle within which an edge's coefficient takes an
// observer as lying on a face (Edge.cpp), so that a path diffracted at
// such an edge from below sees the observer above the plate, as the paths
// diffracted from above do, and the two cancel with their twins by the
// ground.
constexpr double kAboveFlatPlates = 1e-3;
constexpr double kAboveFlatPlatesAngle = 1e-5;

// A section end this share of the section's length from a plate's rim lies
// on it: far above the rounding of the points that the paths construct on a
// rim (a fold's reflection point, about 1e-15 of the coordinates), far below
// any distance at which a path passes a plate.
constexpr double kOnRim = 1e-9;

// True when section starts or ends on the rim of plate. Such a section
// touches the plate there only: it runs along the shadow boundary that the
// rim casts, where the ray paths through the rim (the fold's reflections,
// the edge's diffraction) hand over to each other, so the plate does not
// block it. Left to the crossing test, the rounding of that point would
// decide, and switch a path on or off from one frequency to the next.
bool TouchesRim(const Plate& plate, const Line& section) {
    const double tolerance = kOnRim * section.Length();
    return plate.IsOnRim(section.Start(), tolerance) || plate.IsOnRim(section.End(), tolerance);
}

// Plates lying on the ground (UTDStructure::LiesOnGround). Over a perfect
// ground such a plate is the ground itself: it blocks nothing, and a path
// that reflects or diffracts on it is left to the ground's own paths, which
// carry the same field there. Over a finite ground it is metal set into the
// ground: it reflects where it lies, and covers the ground's reflection
// points within it.

// True when section s of ray ends or starts on a plate lying on the ground
// that the ray meets there.
bool EndsOnPlateOnGround(const UTDStructure& utd, const Ray& ray, const Line& section, int s) {
    for (int k = 1; k <= utd.PlateCount(); ++k) {
        const Plate& plate = *utd.GetPlate(k);
        if (!utd.LiesOnGround(plate) || ray.UsesPlate(plate, s) == 0) continue;
        if (utd.OnPlateOnGround(plate, section.Start()) ||
            utd.OnPlateOnGround(plate, section.End())) {
            return true;
        }
    }
    return false;
}

// True when plate k blocks section s of ray (before transparency), over a
// finite ground with plates lying on it: the ground's plate does not block a
// section that meets such a plate (the section ends on the ground's plane
// there, which would count as crossing it), and such a plate covers the
// ground's reflection points within it (a section reflected by the ground
// ends or starts on the plate there, which a crossing test finds or misses
// by a rounding).
bool CrossesBesideGround(const UTDStructure& utd, const Ray& ray, const Plate& plate, int k,
                         const Line& section, int s) {
    if (k == utd.GroundPlateIndex()) {
        return !utd.MeetsPlateOnGround(ray, s) && plate.Intersects(section) != 0;
    }
    if (utd.LiesOnGround(plate) && ray.UsesPlate(*utd.GetGroundPlate(), s) != 0) {
        return utd.OnPlateOnGround(plate, section.Start()) ||
               utd.OnPlateOnGround(plate, section.End());
    }
    return plate.Intersects(section) != 0;
}

// True when plate k blocks section s of ray, plates lying on the ground
// taken as above.
bool CrossesWithGroundCovered(const UTDStructure& utd, const Ray& ray, const Plate& plate, int k,
                              const Line& section, int s) {
    if (utd.GetGroundPlate()->HasLayers() != 0) {
        return CrossesBesideGround(utd, ray, plate, k, section, s);
    }
    return !utd.LiesOnGround(plate) && plate.Intersects(section) != 0;
}

// True when the path of ray reflects at point (where section `before` ends
// and section `after` starts) on the ground's plate, or on a plate parallel
// to it away from its rim (where it would diffract). Such a plate's twin
// comes back past an edge as the ground's does, and as the plate is raised
// off the ground the two must pass the edge alike for the field to run on.
bool ReflectsOnGround(const UTDStructure& utd, const Ray& ray, const Vector3& point, double length,
                      int before, int after) {
    const Plate* ground = utd.GetGroundPlate();
    if (ray.UsesPlate(*ground, before) != 0 && ray.UsesPlate(*ground, after) != 0) return true;
    const double tolerance = kOnRim * length;
    for (int k = 1; k <= utd.PlateCount(); ++k) {
        const Plate& plate = *utd.GetPlate(k);
        if (ray.UsesPlate(plate, before) != 0 && ray.UsesPlate(plate, after) != 0 &&
            UTDStructure::ParallelToGround(plate, *ground) && !plate.IsOnRim(point, tolerance)) {
            return true;
        }
    }
    return false;
}

// True when section s of path ray leaves a reflection on the ground
// (ReflectsOnGround at its start).
bool LeavesGround(const UTDStructure& utd, const Ray& ray, const Line& section, int s) {
    return utd.GetGroundPlate() != nullptr && s > 1 &&
           ReflectsOnGround(utd, ray, section.Start(), section.Length(), s - 1, s);
}

// True when section s of path ray arrives at a reflection on the ground
// (ReflectsOnGround at its end): the reverse of LeavesGround.
bool ArrivesAtGround(const UTDStructure& utd, const Ray& ray, const RayPath& path,
                     const Line& section, int s) {
    return utd.GetGroundPlate() != nullptr && s < path.SectionCount() &&
           ReflectsOnGround(utd, ray, section.End(), section.Length(), s, s + 1);
}

// The path's length from its point `from` to its point `to` (1-based).
double LengthBetween(const RayPath& path, int from, int to) {
    double length = 0.0;
    for (int m = from; m < to; ++m) length += path.GetPoint(m).Distance(path.GetPoint(m + 1));
    return length;
}

// CylinderOutlineShare for section own (number s) of path, with the lengths
// of the path before and after it that the ray's knife edge takes.
bool PassesOutline(const Ray& ray, const RayPath& path, int s, const Cylinder& cylinder,
                   const Line& own, Complex& passage) {
    double before = LengthBetween(path, 1, s);
    double after = LengthBetween(path, s + 1, path.PointCount());
    ray.KnifeEdgeLengths(path, s, before, after);
    return CylinderOutlineShare(cylinder, own.Start(), own.End(), before, after, passage);
}

// True when path meets plate on a section before s (way -1) or after it
// (way +1); met receives the point of that meeting nearest to section s
// (the start of the last such section before it, the end of the first
// after it), left the other end of that section, travelled the path's
// length between met and section s.
bool MetOnWay(const Ray& ray, const RayPath& path, const Plate& plate, int s, int way, Vector3& met,
              Vector3& left, double& travelled) {
    for (int j = s + way; j >= 1 && j <= path.SectionCount(); j += way) {
        if (ray.UsesPlate(plate, j) == 0) continue;
        const int meeting = way < 0 ? j : j + 1;
        met = path.GetPoint(meeting);
        left = path.GetPoint(way < 0 ? j + 1 : j);
        travelled = way < 0 ? LengthBetween(path, j, s) : LengthBetween(path, s + 1, meeting);
        return true;
    }
    return false;
}

// True when a path that ran along a plate's face to the ground and comes
// back past the edge it left is carried on past that edge by other means
// than FaceReturnPassage: without double diffraction the edge paths pass
// their plates' far rims by GrazingPassage on their way out (the rim on the
// ground among them, which then stands in for the edge); with it, over a
// ground whose image structure gives the double diffractions, by the double
// diffraction at the edge and at its image (which the ground's image search
// adds). A plate standing on the ground is one plate with its image there,
// whose double diffraction across its face passes the far rim whole: its
// face waves keep the knife edge, both faces together.
bool FaceWavesReturnElsewhere(const UTDStructure& utd) {
    return !utd.FieldComponents().IsOn(UTDFieldComponents::kDoubleDiffraction) ||
           (DiffractsTwiceWithGroundImage(utd) && !utd.StandsInGroundImage());
}

// The share of section own that passes plate, for a path that met plate at
// met and ran on to left: along the plate's face and back past the edge
// (FaceReturnPassage, unless faceWavesElsewhere), else back across the
// plate's plane beside the edge (RimPassage, with section as the leg).
// False: neither applies.
bool ReturnPassage(const Plate& plate, const Line& own, const Line& section, const Vector3& met,
                   const Vector3& left, double travelled, bool faceWavesElsewhere,
                   Complex& passage) {
    return (!faceWavesElsewhere &&
            FaceReturnPassage(plate, own.Start(), own.End(), met, left, travelled, passage)) ||
           RimPassage(plate, section.Start(), section.End(), met, travelled, passage);
}

// The share of section own (number s of path) that passes plate where the
// section leaves a reflection on the ground (returning) after the path met
// the plate, or arrives at one (arriving) before the path meets it:
// ReturnPassage, an arriving section taken the other way, from the ground,
// so that a path and its reverse take the same share (the knife edge is
// symmetric in the distances either side of where the leg passes the
// edge). A section doing both takes both shares. False: neither applies.
bool GroundReturnPassage(const Ray& ray, const RayPath& path, const Plate& plate, int s,
                         const Line& own, const Line& section, bool returning, bool arriving,
                         bool faceWavesElsewhere, Complex& passage) {
    bool passes = false;
    passage = Complex(1.0, 0.0);
    Vector3 met;
    Vector3 left;
    double travelled = 0.0;
    Complex one;
    if (returning && MetOnWay(ray, path, plate, s, -1, met, left, travelled) &&
        ReturnPassage(plate, own, section, met, left, travelled, faceWavesElsewhere, one)) {
        passage = passage * one;
        passes = true;
    }
    if (arriving && MetOnWay(ray, path, plate, s, 1, met, left, travelled) &&
        ReturnPassage(plate, Line(own.End(), own.Start()), Line(section.End(), section.Start()),
                      met, left, travelled, faceWavesElsewhere, one)) {
        passage = passage * one;
        passes = true;
    }
    return passes;
}

// True when section s of ray passes through a corner of plate: its line
// meets a fold of the plate whose faces lie on either side of it
// (Plate::PassesThroughFold), or it starts or ends where the ray reflects on
// another plate, on a rim the two share, and turns through plate there
// (Plate::BlocksFromRim). The rays beside it are blocked on either side, so
// TouchesRim and Plate::MeetsAtRim do not let it pass.
bool PassesCorner(const UTDStructure& utd, const Ray& ray, const Plate& plate, const Line& section,
                  int s) {
    const double tolerance = kOnRim * section.Length();
    if (plate.PassesThroughFold(section.Start(), section.End(), tolerance)) return true;
    // A turn through plate starts on its rim, in its plane.
    if (!(plate.DistanceToPlane(section.Start()) <= tolerance) &&
        !(plate.DistanceToPlane(section.End()) <= tolerance)) {
        return false;
    }
    for (int k = 1; k <= utd.PlateCount(); ++k) {
        const Plate& reflecting = *utd.GetPlate(k);
        if (&reflecting == &plate || ray.UsesPlate(reflecting, s) == 0) continue;
        if (plate.BlocksFromRim(reflecting, section.Start(), section.End(), tolerance) ||
            plate.BlocksFromRim(reflecting, section.End(), section.Start(), tolerance)) {
            return true;
        }
    }
    return false;
}

// The section of a path that plate is tested against: the one the ray
// displaced off the edges it diffracts at (Ray::GetSection) where an end of
// the path's own section lies on the plate, within the distance the ends
// were moved, so that the plate sharing such an edge, or the ground an edge
// lies on, does not block the ray that leaves it; the path's own section
// otherwise. Displaced, a section that passes the rim of another plate
// would pass it by the displacement off its own edge: the shadow boundary
// that rim casts would move by that displacement over the distance between
// the two, while the diffraction coefficients take the boundary from the
// path's own points, and the two would disagree in a window beside it.
// How far the ends of the displaced section lie from those of the own one.
double Displacement(const Line& own, const Line& displaced) {
    return std::max(own.Start().Distance(displaced.Start()), own.End().Distance(displaced.End()));
}

// moved: how far the displaced section's ends lie from the own one's
// (Displacement).
const Line& SectionFor(const Plate& plate, const Line& own, const Line& displaced, double moved) {
    if (!(moved > 0.0)) return own;
    return plate.Touches(own.Start(), moved) || plate.Touches(own.End(), moved) ? displaced : own;
}

// How far (wavelengths) a plate must stay from section own, whose ends the
// displaced section's lie within moved of, for no test of SectionIsBlocked
// to find it: beyond the displacement, the rim's tolerance of either section
// (PassesCorner) and the plane's tolerance of a crossing (twice kOnPlane
// for a tilted plate's corner box, PlanarSurface::Contains). A plate that
// stays clear of own by that much (PlanarSurface::StaysClear) neither
// blocks the sections nor meets them on its rim, and the exact tests are
// spared; the plates lying on the ground have tests of their own, and are
// all tested.
double ClearReach(const Line& own, double moved) {
    return moved + kOnRim * (own.Length() + 2.0 * moved) + 2.0 * PlanarSurface::kOnPlane;
}

// True when a plate the section does not touch blocks section s of path i
// of ray. A section that meets a plate on its rim grazes it, on the rim's
// shadow boundary as a section ending on the rim does, and the plate does
// not block it either (Plate::MeetsAtRim): a ray in the plane of an edge,
// and the rays of a wire whose end rests on the rim, which pass where the
// wire meets the plate. The crossing test would find them within a
// rounding of the rim, and the deck's float corners decide on which side.
// A transparent plate crossed does not block: it is recorded on the path
// for section s, and stays recorded even when a later section of the path
// is blocked. groundCovered: utd has plates lying on the ground.
// share, when given, is multiplied by the share of the section that
// passes the edges the path diffracted at before a ground reflection that
// the section leaves, or diffracts at after one it arrives at
// (GroundReturnPassage; RimPassage.h: across the plate's plane, or along
// its face), whose plates then do not block it.
// faceShare, when given, receives the least of itself and the share that
// passes an opaque plate crossed at a wire's end on its face near a free
// edge (Plate::FaceEndPassage), which then does not block the section
// unless that share is 0.
// rims, when given, makes the section pass plates' rims by Fresnel's knife
// edge: an opaque plate (but one lying on the ground, left to the ground's
// tests) that the section passes near is not tested, and rims is multiplied
// by the share that passes it (KnifeEdgePassage.h), blended by plainWeight
// with the plain test's verdict (Ray::PlainRimWeight); so is share, for a
// ray that passes rims so (and share given), by a cylinder's outline.
// own is the path's section s, section the one displaced off its edges
// (SectionFor says which a plate is tested against).
bool SectionIsBlocked(const UTDStructure& utd, const Ray& ray, RayPath& path, const Line& own,
                      const Line& section, int s, bool groundCovered, Complex* share,
                      double* faceShare, Complex* rims, double plainWeight) {
    if (groundCovered && utd.GetGroundPlate()->HasLayers() == 0 &&
        EndsOnPlateOnGround(utd, ray, section, s)) {
        return true;
    }
    const bool knife = rims != nullptr;
    const double before = knife ? LengthBetween(path, 1, s) : 0.0;
    const double after = knife ? LengthBetween(path, s + 1, path.PointCount()) : 0.0;
    const bool returning = share != nullptr && LeavesGround(utd, ray, own, s);
    const bool arriving = share != nullptr && ArrivesAtGround(utd, ray, path, own, s);
    const bool faceWavesElsewhere = (returning || arriving) && FaceWavesReturnElsewhere(utd);
    const double moved = Displacement(own, section);
    const double reach = ClearReach(own, moved);
    for (int k = 1; k <= utd.PlateCount(); ++k) {
        const Plate& plate = *utd.GetPlate(k);
        if (ray.UsesPlate(plate, s) != 0) continue;
        Complex passage;
        if ((returning || arriving) &&
            GroundReturnPassage(ray, path, plate, s, own, section, returning, arriving,
                                faceWavesElsewhere, passage)) {
            *share = *share * passage;
            continue;
        }
        // True when the plain test finds plate across the section.
        const auto plainlyMeets = [&]() {
            if (!groundCovered && plate.StaysClear(own.Start(), own.End(), reach)) return false;
            const Line& tested = SectionFor(plate, own, section, moved);
            const bool crosses = groundCovered
                                     ? CrossesWithGroundCovered(utd, ray, plate, k, tested, s)
                                     : plate.Intersects(tested) != 0;
            return PassesCorner(utd, ray, plate, tested, s) ||
                   (crosses && !TouchesRim(plate, tested) && !plate.MeetsAtRim(tested));
        };
        if (knife && plate.IsTransparent() == 0 && !utd.LiesOnGround(plate) &&
            PlateRimShare(plate, own.Start(), own.End(), before, after, passage)) {
            if (plainWeight > 0.0) {
                const double verdict = plainlyMeets() ? 0.0 : 1.0;
                passage = passage * Complex(1.0 - plainWeight, 0.0) +
                          Complex(verdict * plainWeight, 0.0);
            }
            *rims = *rims * passage;
            continue;
        }
        if (!plainlyMeets()) continue;
        const Line& tested = SectionFor(plate, own, section, moved);
        if (plate.IsTransparent() == 0) {
            const double passes =
                faceShare != nullptr ? plate.FaceEndPassage(tested.Start(), tested.End()) : 0.0;
            if (!(passes > 0.0)) return true;
            *faceShare = std::min(*faceShare, passes);
            continue;
        }
        path.AddTransparentPlate(plate, s);
    }
    for (int k = 1; k <= utd.CylinderCount(); ++k) {
        const Cylinder& cylinder = *utd.GetCylinder(k);
        if (ray.UsesCylinder(cylinder, s) != 0) continue;
        Complex passage;
        if (share != nullptr && ray.PassesOutlineByKnifeEdge(cylinder) &&
            PassesOutline(ray, path, s, cylinder, own, passage)) {
            *share = *share * passage;
            continue;
        }
        if (cylinder.BlocksLine(section) != 0) return true;
    }
    return false;
}

// True when an object blocks one of the sections of path i of ray; the
// sections after the first blocked one are not tested. share as for
// SectionIsBlocked, which it also receives the face ends' share in: the
// least over the sections, as a wire's face end lets one share of the
// path pass however often the path crosses it. For a ray that passes rims
// by the knife edge, share also takes the rims' shares; else, where rims
// is given, the sections from knifeSection on pass rims by the knife edge,
// their shares multiplying rims, unless they leave a ground reflection (whose
// image paths carry the field on past the rims).
bool PathIsBlocked(const UTDStructure& utd, const Ray& ray, RayPath& path, int i,
                   bool groundCovered, Complex* share, int knifeSection = 0,
                   Complex* rims = nullptr) {
    double faceShare = 1.0;
    const bool knife = share != nullptr && ray.PassesRimsByKnifeEdge();
    const double plainWeight = knife ? ray.PlainRimWeight(path) : 0.0;
    for (int s = 1; s <= path.SectionCount(); ++s) {
        const Line own = ray.GetSection(i, s, 0);
        Complex* passed =
            knife ? share
                  : (knifeSection != 0 && s >= knifeSection && !LeavesGround(utd, ray, own, s)
                         ? rims
                         : nullptr);
        if (SectionIsBlocked(utd, ray, path, own, ray.GetSection(i, s, 1), s, groundCovered, share,
                             share != nullptr ? &faceShare : nullptr, passed, plainWeight)) {
            return true;
        }
    }
    if (faceShare != 1.0) *share = *share * Complex(faceShare, 0.0);
    return false;
}

// For a ray whose corner paths pass rims on their last sections by the knife
// edge (Ray::CornerKnifeSection), where the plain test blocks its first path:
// true when that path passes once the rims on those sections are left to the
// corners' knife edges, share then receiving the path's share for the
// corners to take; false when something else blocks it, or when the path
// has crossed a transparent plate (the test again would record it twice
// for the fields the path carries through it).
bool LendsCornersItsShare(const UTDStructure& utd, const Ray& ray, RayPath& path,
                          bool groundCovered, Complex& share) {
    if (path.CrossesPlates()) return false;
    Complex passage(1.0, 0.0);
    Complex rims(1.0, 0.0);
    if (PathIsBlocked(utd, ray, path, 1, groundCovered, &passage, ray.CornerKnifeSection(),
                      &rims)) {
        return false;
    }
    share = passage;
    return true;
}

}  // namespace

void RaySearch::AddOpenPaths(Ray& ray) const {
    Complex share(1.0, 0.0);
    if (ray.HasValidPath() == 0 || utd.IsShadowed(ray, &share) != 0) return;
    ElecField* pathE = nullptr;
    MagneticField* pathH = nullptr;
    ray.Evaluate(source, pathE, pathH);
    const LentField<ElecField> heldE(pathE);
    const LentField<MagneticField> heldH(pathH);
    if (share.re != 1.0 || share.im != 0.0) {
        pathE->Multiply(share);
        pathH->Multiply(share);
    }
    e.Add(*pathE);
    h.Add(*pathH);
}

void UTDStructure::SumRayPaths(EMSource& source, ElecField*& e, MagneticField*& h,
                               const Vector3& point, double radius, ObserverReach* reach) {
    LentField<ElecField> sumE(source.GetElecField());
    LentField<MagneticField> sumH(source.GetMagneticField());
    const RaySearch search{*this, source, point, radius, *sumE, *sumH, SearchRays::ForThread(*this),
                           reach};
    SearchPlatePaths(search);
    SearchGroundImagePaths(search);
    SearchCylinderPaths(search);
    SearchPlateCylinderPaths(search);
    e = sumE.Take();
    h = sumH.Take();
}

namespace {

// e and h times share, plus twinE and twinH (taken from the twin's sums
// and released here) times twinShare.
void Blend(ElecField& e, MagneticField& h, double share, ElecField* twinE, MagneticField* twinH,
           double twinShare) {
    const LentField<ElecField> heldE(twinE);
    const LentField<MagneticField> heldH(twinH);
    e.Multiply(Complex(share, 0.0));
    h.Multiply(Complex(share, 0.0));
    twinE->Multiply(Complex(twinShare, 0.0));
    twinH->Multiply(Complex(twinShare, 0.0));
    e.Add(*twinE);
    h.Add(*twinH);
}

}  // namespace

void UTDStructure::GapBlendedFields(EMSource& source, ElecField*& e, MagneticField*& h,
                                    const Vector3& point, double radius, ObserverReach* reach) {
    SumRayPaths(source, e, h, point, radius, reach);
    if (closedGaps_ == nullptr) return;
    // The plates standing a gap above the ground, blended with themselves
    // reaching down to it (GroundProximity.h).
    ElecField* closedE = nullptr;
    MagneticField* closedH = nullptr;
    closedGaps_->SumRayPaths(source, closedE, closedH, point, radius,
                             reach != nullptr ? reach->ForClosedGaps() : nullptr);
    const double open = OpenGapShare(lowestGap_);
    Blend(*e, *h, open, closedE, closedH, 1.0 - open);
}

void UTDStructure::RayFields(EMSource& source, ElecField*& e, MagneticField*& h,
                             const Vector3& point, double radius, ObserverReach* reach) {
    GapBlendedFields(source, e, h, point, radius, reach);
    if (imageCorners_ == nullptr) return;
    // The folds a little off pi/m, blended from diffracting folds into the
    // corners of images they are within the tolerance.
    ElecField* cornersE = nullptr;
    MagneticField* cornersH = nullptr;
    imageCorners_->RayFields(source, cornersE, cornersH, point, radius,
                             reach != nullptr ? reach->ForImageCorners() : nullptr);
    Blend(*e, *h, 1.0 - imageCornerShare_, cornersE, cornersH, imageCornerShare_);
}

ElecField* UTDStructure::EField(EMSource& source, const Vector3& point, double radius,
                                ObserverReach* reach) {
    ElecField* e = nullptr;
    MagneticField* h = nullptr;
    RayFields(source, e, h, point, radius, reach);
    h->Release();
    return e;
}

MagneticField* UTDStructure::HField(EMSource& source, const Vector3& point, double radius,
                                    ObserverReach* reach) {
    ElecField* e = nullptr;
    MagneticField* h = nullptr;
    RayFields(source, e, h, point, radius, reach);
    e->Release();
    return h;
}

Vector3 UTDStructure::FarFieldObserver(double theta, double phi) const {
    const Vector3 direction = FarZone::Direction(theta, phi);
    const Plate* ground = GetGroundPlate();
    if (ground == nullptr) return farZone_.Observer(direction);
    // Heights over the ground (the plane z = 0 of the ground card, the
    // structure above it) along its normal; the far zone's centre lies in
    // that plane.
    Vector3 up = ground->Normal();
    if (up.z < 0.0) up = up * -1.0;
    const double distance = farZone_.Distance();
    const double height = direction.Dot(up) * distance;
    const double lowest = flatTop_ + std::max(kAboveFlatPlates, kAboveFlatPlatesAngle * distance);
    if (height < 0.0 || height >= lowest) return farZone_.Observer(direction);
    return farZone_.Observer((direction * distance + up * (lowest - height)).Normalized());
}

FieldVector* UTDStructure::FarField(EMSource& source, double theta, double phi,
                                    ObserverReach* reach) {
    LentField<FieldVector> far(source.GetFieldVector());
    const LentField<ElecField> e(EField(source, FarFieldObserver(theta, phi), 0.0, reach));
    farZone_.AddFarField(*far, *e, FarZone::Direction(theta, phi));
    return far.Take();
}

bool UTDStructure::LiesOnGround(const Plate& plate) const {
    return std::find(platesOnGround_.begin(), platesOnGround_.end(), &plate) !=
           platesOnGround_.end();
}

bool UTDStructure::OnPlateOnGround(const Plate& plate, const Vector3& point) const {
    return plate.Contains(point, groundContact_) != 0;
}

bool UTDStructure::MeetsPlateOnGround(const Ray& ray, int s) const {
    for (const Plate* plate : platesOnGround_) {
        if (ray.UsesPlate(*plate, s) != 0) return true;
    }
    return false;
}

int UTDStructure::IsShadowed(Ray& ray, Complex* share) const {
    const bool groundCovered = HasPlatesOnGround();
    // The first section from which on the corner paths pass rims by the
    // knife edge, where they take the first path's share (0: none).
    const int knifeSection = share != nullptr ? ray.CornerKnifeSection() : 0;
    int shadowed = 1;
    for (int i = 1; i <= ray.PathCount(); ++i) {
        RayPath& path = *ray.GetPath(i);
        if (path.IsValid() == 0) continue;
        // Unless the ray takes each path's share, only the first path's
        // counts (the others serve the shadow test of the corner fields).
        Complex passage(1.0, 0.0);
        Complex rims(1.0, 0.0);
        const bool corner = knifeSection != 0 && i > 1;
        if (PathIsBlocked(*this, ray, path, i, groundCovered, share != nullptr ? &passage : nullptr,
                          corner ? knifeSection : 0, &rims)) {
            ray.SetPathValid(i, 0);
            if (i == 1 && knifeSection != 0 &&
                !LendsCornersItsShare(*this, ray, path, groundCovered, *share)) {
                for (int j = 2; j <= ray.PathCount(); ++j) ray.SetPathValid(j, 0);
                return 1;
            }
            continue;
        }
        shadowed = 0;
        if (corner) {
            ray.TakeCornerKnifeShare(i, rims);
        } else if (share != nullptr && !ray.TakePathShare(i, passage) && i == 1) {
            *share = passage;
        }
    }
    return shadowed;
}

}  // namespace orvo
