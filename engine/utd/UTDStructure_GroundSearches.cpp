// The ground's images of the plate-edge paths. Over a ground, image theory
// puts beside every plate its mirror image and beside the radiator its
// own: an edge then diffracts the fields of the radiator and of its image
// towards the observer, and so does the edge's image, four paths in all,
// which the ground's plate gives as the diffraction alone, after a ground
// reflection, before one, and between two. The plate searches find the
// first three; these searches add the last, and, for the paths that end
// with a second plate interaction, the twin that reaches the observer by the
// ground. Over a perfect ground the double diffractions are taken from the
// plates with their images in free space instead (UTDStructure::
// GroundImage): a pair of edges then also diffracts by way of the ground
// between them. Without them an edge's image is missing wherever it is seen
// directly, and towards the horizon (where a path and its twin meet the
// observer together and cancel, or add, as the ground's reflection
// coefficient says) a path whose twin is missing stands alone.
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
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
// every diffracting edge of every other plate b, then reflection on the
// ground.
void SearchRefPlateDifEdgeGround(const RaySearch& search, const Plate& ground) {
    const UTDStructure& utd = search.utd;
    RefPlateDifEdgeRefPlateRayNF& ray = search.rays.refPlateDifEdgeRefPlate;
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& reflecting = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            if (b == a || b == utd.GroundPlateIndex()) continue;
            const Plate& edgePlate = *utd.GetPlate(b);
            for (int e = 1; e <= edgePlate.EdgeCount(); ++e) {
                if (!edgePlate.GetSide(e)->IsActive()) continue;
                ray.FindPaths(reflecting, edgePlate, e, ground, location, search.point,
                              search.radius);
                search.AddOpenPaths(ray);
            }
        }
    }
}

// Diffraction at every diffracting edge, then at every other one, then
// reflection on the ground; the pairs that cannot reach the observer's
// image in the ground are left out (ObserverReach).
void SearchDifEdgeDifEdgeGround(const RaySearch& search, const Plate& ground) {
    const UTDStructure& utd = search.utd;
    DifEdgeDifEdgeRefPlateRayNF& ray = search.rays.difEdgeDifEdgeRefPlate;
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& first = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            if (b == utd.GroundPlateIndex()) continue;
            const Plate& second = *utd.GetPlate(b);
            for (int e = 1; e <= first.EdgeCount(); ++e) {
                if (!first.GetSide(e)->IsActive()) continue;
                for (int g = 1; g <= second.EdgeCount(); ++g) {
                    if ((b == a && g == e) || !second.GetSide(g)->IsActive()) continue;
                    if (search.reach != nullptr &&
                        !search.reach->ForGroundImage().MayReach(a, e, b, g)) {
                        continue;
                    }
                    ray.FindPaths(first, second, ground, e, g, location, search.point,
                                  search.radius);
                    search.AddOpenPaths(ray);
                }
            }
        }
    }
}

// The double diffractions over a perfect ground: those of the plates with
// their images in free space (UTDStructure::GroundImage), towards the
// observer and towards its mirror image, whose field is the image radiator's
// at the observer, mirrored and, the ground being a perfect conductor,
// negated. Each of the four pairs of an edge and the other's image, each
// edge lit by the radiator or by its image, is then seen as image theory
// sees it, whichever sections of the path the ground reflects.
void SearchDoubleDiffractionWithImage(const RaySearch& search, const Plate& ground) {
    const UTDStructure& image = *search.utd.GroundImage();
    SearchDoubleDiffraction(RaySearch{image, search.source, search.point, search.radius, search.e,
                                      search.h, search.rays, nullptr});
    LentField<ElecField> e(search.source.GetElecField());
    LentField<MagneticField> h(search.source.GetMagneticField());
    const Vector3 mirror = ground.MirrorPoint(search.point);
    SearchDoubleDiffraction(
        RaySearch{image, search.source, mirror, search.radius, *e, *h, search.rays, nullptr});
    MirrorToImage(*e, ground, search.point);
    MirrorToImage(*h, ground, search.point);
    e->Multiply(Complex(-1.0, 0.0));
    h->Multiply(Complex(-1.0, 0.0));
    search.e.Add(*e);
    search.h.Add(*h);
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
    if (words.IsOn(kReflectionDiffractionWord)) SearchRefPlateDifEdgeGround(search, *ground);
    if (words.IsOn(kDoubleDiffractionWord) && !words.IsOn(kDiffractionDiffractionReflectionWord) &&
        !DiffractsTwiceWithGroundImage(search.utd)) {
        SearchDifEdgeDifEdgeGround(search, *ground);
    }
}

}  // namespace orvo
