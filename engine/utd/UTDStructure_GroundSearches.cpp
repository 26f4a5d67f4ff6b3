// The ground's images of the plate-edge paths. Over a ground, image theory
// puts beside every plate its mirror image and beside the radiator its
// own: an edge then diffracts the fields of the radiator and of its image
// towards the observer, and so does the edge's image, four paths in all,
// which the ground's plate gives as the diffraction alone, after a ground
// reflection, before one, and between two. The plate searches find the
// first three; these searches add the last, and, for the paths that end
// with a second plate interaction, the twin that reaches the observer by the
// ground. Where the plates stand clear of the ground the double
// diffractions are taken from the plates with their images instead
// (UTDStructure::GroundImage), in free space over a perfect ground, with
// the ground's plane passing each ray that crosses it as the ground
// reflects it over a finite one: a pair of edges then also diffracts by
// way of the ground between them. A plate lying level just above a perfect
// ground takes the
// ground's part in the last reflection where it blocks the ground's
// (SearchLevelPlatePaths). Without them an edge's image is missing wherever
// it is seen directly, and towards the horizon (where a path and its twin
// meet the observer together and cancel, or add, as the ground's reflection
// coefficient says) a path whose twin is missing stands alone.
#include <algorithm>

#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "GroundProximity.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "ObserverReach.h"
#include "Plate.h"
#include "RaySearch.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr int kReflectionDiffractionWord = 8;
constexpr int kDiffractionReflectionWord = 9;
constexpr int kDoubleDiffractionWord = UTDFieldComponents::kDoubleDiffraction;
constexpr int kDiffractionDiffractionReflectionWord = 27;

// Reflection on every plate a (the ground's among them), diffraction at
// every diffracting edge of every other plate b, then reflection on last:
// the ground's plate, or a plate lying level just above it. An edge
// standing on the ground has no corner at its foot, where its image
// continues it (EdgeReflectionRay::HandOverAtUprightEnds).
void SearchRefPlateDifEdgeGround(const RaySearch& search, const Plate& last) {
    const UTDStructure& utd = search.utd;
    RefPlateDifEdgeRefPlateRayNF& ray = search.rays.refPlateDifEdgeRefPlate;
    ray.HandOverAtUprightEnds(&last == utd.GetGroundPlate());
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& reflecting = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            const Plate& edgePlate = *utd.GetPlate(b);
            if (b == a || b == utd.GroundPlateIndex() || &edgePlate == &last) continue;
            for (int e = 1; e <= edgePlate.EdgeCount(); ++e) {
                if (!edgePlate.GetSide(e)->IsActive()) continue;
                ray.FindPaths(reflecting, edgePlate, e, last, location, search.point,
                              search.radius);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// The height (wavelengths) over the ground of a plate lying parallel to it,
// its corners level within a millionth of its longest side; -1 for any
// other plate.
double LevelHeight(const Plate& plate, const Plate& ground) {
    double lowest = ground.DistanceToPlane(plate.GetSide(1)->Start());
    double highest = lowest;
    double longest = 0.0;
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        const double z = ground.DistanceToPlane(plate.GetSide(e)->Start());
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        longest = std::max(longest, plate.GetSide(e)->Length());
    }
    return highest - lowest <= 1e-6 * longest ? lowest : -1.0;
}

// Diffraction at every diffracting edge, then at every other one, then
// reflection on last (as for SearchRefPlateDifEdgeGround); over the
// ground's plate the pairs that cannot reach the observer's image in the
// ground are left out (ObserverReach).
void SearchDifEdgeDifEdgeGround(const RaySearch& search, const Plate& last) {
    const UTDStructure& utd = search.utd;
    DifEdgeDifEdgeRefPlateRayNF& ray = search.rays.difEdgeDifEdgeRefPlate;
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& first = *utd.GetPlate(a);
        if (&first == &last) continue;
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            const Plate& second = *utd.GetPlate(b);
            if (b == utd.GroundPlateIndex() || &second == &last) continue;
            for (int e = 1; e <= first.EdgeCount(); ++e) {
                if (!first.GetSide(e)->IsActive()) continue;
                for (int g = 1; g <= second.EdgeCount(); ++g) {
                    if ((b == a && g == e) || !second.GetSide(g)->IsActive()) continue;
                    if (search.reach != nullptr &&
                        !search.reach->ForGroundImage().MayReach(a, e, b, g)) {
                        continue;
                    }
                    ray.FindPaths(first, second, last, e, g, location, search.point,
                                  search.radius);
                    search.AddOpenPaths(ray);
                }
            }
        }
    }
}

// A plate lying level a height below kFreeEdgeHeight over a perfect ground
// takes the ground's part in the reflections after a diffraction (the
// searches that the flags choose: after a reflection and a diffraction,
// after two diffractions): the ground's reflection points under it are
// blocked by it, and as it comes down onto the ground, where it is the
// ground itself, its own reflections must carry those paths on. Its paths
// are weighted 1 - GroundProximityWeight(height): whole on the ground, none
// from kFreeEdgeHeight on, where its edges diffract freely.
void SearchLevelPlatePaths(const RaySearch& search, const Plate& ground, bool afterReflection,
                           bool afterDiffraction) {
    const UTDStructure& utd = search.utd;
    for (int c = 1; c <= utd.PlateCount(); ++c) {
        if (c == utd.GroundPlateIndex()) continue;
        const Plate& level = *utd.GetPlate(c);
        const double height = LevelHeight(level, ground);
        if (!(height > 0.0) || height >= kFreeEdgeHeight) continue;
        LentField<ElecField> e(search.source.GetElecField());
        LentField<MagneticField> h(search.source.GetMagneticField());
        const RaySearch faded{utd, search.source, search.point, search.radius,
                              *e,  *h,            search.rays,  nullptr};
        if (afterReflection) SearchRefPlateDifEdgeGround(faded, level);
        if (afterDiffraction) SearchDifEdgeDifEdgeGround(faded, level);
        const Complex weight(1.0 - GroundProximityWeight(height), 0.0);
        e->Multiply(weight);
        h->Multiply(weight);
        search.e.Add(*e);
        search.h.Add(*h);
    }
}

// The double diffractions over a ground: those of the plates with their
// images (UTDStructure::GroundImage), towards the observer and towards its
// mirror image, whose field is the image radiator's at the observer,
// mirrored and negated, as a perfect ground's image is. Each of the four
// pairs of an edge and the other's image, each edge lit by the radiator or
// by its image, is then seen as image theory sees it, whichever sections of
// the path the ground reflects; over a finite ground each section that
// crosses the ground's plane, each such reflection, has passed it weighted
// by the ground's coefficients against the perfect image's
// (MirrorPlaneCoefficients).
// A plate standing on the ground is one plate with its image there: a
// doubly diffracted field leaving across it towards the far zone passes its
// far rim by the knife edge, both faces' waves together, which cancel along
// its plane as the plate's symmetry requires (the single diffractions' face
// waves pass the edge so too, FaceWavesReturnElsewhere).
void SearchDoubleDiffractionWithImage(const RaySearch& search, const Plate& ground) {
    const UTDStructure& image = *search.utd.GroundImage();
    search.rays.PassDoubleFarRims(search.utd.StandsInGroundImage());
    ObserverReach* direct =
        search.reach != nullptr ? search.reach->ForImageStructure(false) : nullptr;
    ObserverReach* mirrored =
        search.reach != nullptr ? search.reach->ForImageStructure(true) : nullptr;
    SearchDoubleDiffraction(RaySearch{image, search.source, search.point, search.radius, search.e,
                                      search.h, search.rays, direct});
    LentField<ElecField> e(search.source.GetElecField());
    LentField<MagneticField> h(search.source.GetMagneticField());
    const Vector3 mirror = ground.MirrorPoint(search.point);
    SearchDoubleDiffraction(
        RaySearch{image, search.source, mirror, search.radius, *e, *h, search.rays, mirrored});
    MirrorToImage(*e, ground, search.point);
    MirrorToImage(*h, ground, search.point);
    e->Multiply(Complex(-1.0, 0.0));
    h->Multiply(Complex(-1.0, 0.0));
    search.e.Add(*e);
    search.h.Add(*h);
    search.rays.PassDoubleFarRims(false);
}

}  // namespace

bool DiffractsTwiceWithGroundImage(const UTDStructure& utd) {
    return utd.GroundImage() != nullptr &&
           !utd.FieldComponents().IsOn(kDiffractionDiffractionReflectionWord);
}

void SearchGroundImagePaths(const RaySearch& search) {
    const Plate* ground = search.utd.GetGroundPlate();
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (ground == nullptr) return;
    if (words.IsOn(kDoubleDiffractionWord) && DiffractsTwiceWithGroundImage(search.utd)) {
        SearchDoubleDiffractionWithImage(search, *ground);
    }
    if (!words.IsOn(kDiffractionReflectionWord)) return;
    const bool afterReflection = words.IsOn(kReflectionDiffractionWord);
    const bool afterDiffraction = words.IsOn(kDoubleDiffractionWord) &&
                                  !words.IsOn(kDiffractionDiffractionReflectionWord) &&
                                  !DiffractsTwiceWithGroundImage(search.utd);
    if (afterReflection) SearchRefPlateDifEdgeGround(search, *ground);
    if (afterDiffraction) SearchDifEdgeDifEdgeGround(search, *ground);
    if (ground->HasLayers() == 0 && (afterReflection || afterDiffraction)) {
        SearchLevelPlatePaths(search, *ground, afterReflection, afterDiffraction);
    }
}

}  // namespace orvo
