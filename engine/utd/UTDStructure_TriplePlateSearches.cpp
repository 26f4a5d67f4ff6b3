// The ray searches over three plate interactions that begin with an edge
// diffraction, and over two reflections followed by an edge diffraction
// (the Triple Plate field components).
#include "EMSource.h"
#include "Plate.h"
#include "RaySearch.h"
#include "SearchRays.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

constexpr int kReflectionReflectionDiffractionWord = 22;
constexpr int kDiffractionReflectionReflectionWord = 25;
constexpr int kDiffractionReflectionDiffractionWord = 26;
constexpr int kDiffractionDiffractionReflectionWord = 27;
constexpr int kTripleDiffractionWord = 28;

// Calls visit (e) for every diffracting edge e of plate.
template <typename Visit>
void ForEachActiveEdge(const Plate& plate, Visit visit) {
    for (int e = 1; e <= plate.EdgeCount(); ++e) {
        if (plate.GetSide(e)->IsActive()) visit(e);
    }
}

// Diffraction at every diffracting edge of a plate a, then reflections on
// every other plate b and on every plate d (a and b among them). Where an
// edge stands upright on b and ends on it, the paths that reflect on b
// before the edge carry these on beyond that end (the reverse of the
// search of two reflections before an edge), unless that search carries
// the same path on beyond the edge's end on d.
void SearchDifEdgeRefPlateRefPlate(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    DifEdgeRefPlateRefPlateRayNF& ray = search.rays.difEdgeRefPlateRefPlate;
    RefPlateDifEdgeRefPlateRayNF& beyondEnd = search.rays.difEdgeRefPlateRefPlateBeyondEnd;
    const bool reflectionsFirst = utd.FieldComponents().IsOn(kReflectionReflectionDiffractionWord);
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& edgePlate = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            if (b == a) continue;
            const Plate& first = *utd.GetPlate(b);
            for (int d = 1; d <= utd.PlateCount(); ++d) {
                const Plate& second = *utd.GetPlate(d);
                ForEachActiveEdge(edgePlate, [&](int e) {
                    ray.FindPaths(edgePlate, e, first, second, location, search.point,
                                  search.radius);
                    search.AddOpenPaths(ray);
                    if (d == a || d == b ||
                        !RefPlateRefPlateDifEdgeRayNF::HandsOverAtUprightEnd(first, edgePlate, e) ||
                        (reflectionsFirst && RefPlateRefPlateDifEdgeRayNF::HandsOverAtUprightEnd(
                                                 second, edgePlate, e))) {
                        return;
                    }
                    beyondEnd.FindPaths(first, edgePlate, e, second, location, search.point,
                                        search.radius);
                    search.AddOpenPaths(beyondEnd);
                });
            }
        }
    }
}

// Reflections on a plate a and on another plate b, then diffraction at
// every diffracting edge of every plate d other than b (a among them: the
// edges of a corner's plates diffract the images of its two plates). Where
// an edge of a plate other than a stands upright on b and ends on it, the
// paths that reflect on b after the edge carry these on beyond that end;
// with the diffraction followed by two reflections searched too, they also
// carry that one on beyond an end on a, which then diffracts nothing either.
void SearchRefPlateRefPlateDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    RefPlateRefPlateDifEdgeRayNF& ray = search.rays.refPlateRefPlateDifEdge;
    RefPlateDifEdgeRefPlateRayNF& beyondEnd = search.rays.refPlateRefPlateDifEdgeBeyondEnd;
    beyondEnd.HandOverOnBothSides(utd.FieldComponents().IsOn(kDiffractionReflectionReflectionWord));
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& first = *utd.GetPlate(a);
        for (int b = 1; b <= utd.PlateCount(); ++b) {
            if (b == a) continue;
            const Plate& second = *utd.GetPlate(b);
            for (int d = 1; d <= utd.PlateCount(); ++d) {
                if (d == b) continue;
                const Plate& edgePlate = *utd.GetPlate(d);
                ForEachActiveEdge(edgePlate, [&](int e) {
                    ray.FindPaths(first, second, edgePlate, e, location, search.point,
                                  search.radius);
                    search.AddOpenPaths(ray);
                    if (d == a || !RefPlateRefPlateDifEdgeRayNF::HandsOverAtUprightEnd(
                                      second, edgePlate, e)) {
                        return;
                    }
                    beyondEnd.FindPaths(first, edgePlate, e, second, location, search.point,
                                        search.radius);
                    search.AddOpenPaths(beyondEnd);
                });
            }
        }
    }
}

// Diffraction at an edge of a plate a, then at an edge of a plate b (not the
// same edge), then reflection on a plate d other than b.
void SearchDifEdgeDifEdgeRefPlate(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    DifEdgeDifEdgeRefPlateRayNF& ray = search.rays.difEdgeDifEdgeRefPlate;
    const Vector3 location = search.source.Location();
    for (int d = 1; d <= utd.PlateCount(); ++d) {
        for (int a = 1; a <= utd.PlateCount(); ++a) {
            const Plate& first = *utd.GetPlate(a);
            for (int b = 1; b <= utd.PlateCount(); ++b) {
                if (b == d) continue;
                const Plate& second = *utd.GetPlate(b);
                ForEachActiveEdge(first, [&](int e) {
                    ForEachActiveEdge(second, [&](int g) {
                        if (b == a && g == e) return;
                        ray.FindPaths(first, second, *utd.GetPlate(d), e, g, location, search.point,
                                      search.radius);
                        search.AddOpenPaths(ray);
                    });
                });
            }
        }
    }
}

// Diffraction at an edge of a plate a, reflection on a plate d other than
// a, then diffraction at an edge of a plate b other than d (not the first
// edge).
void SearchDifEdgeRefPlateDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    DifEdgeRefPlateDifEdgeRayNF& ray = search.rays.difEdgeRefPlateDifEdge;
    const Vector3 location = search.source.Location();
    for (int a = 1; a <= utd.PlateCount(); ++a) {
        const Plate& first = *utd.GetPlate(a);
        for (int d = 1; d <= utd.PlateCount(); ++d) {
            if (d == a) continue;
            for (int b = 1; b <= utd.PlateCount(); ++b) {
                if (b == d) continue;
                const Plate& second = *utd.GetPlate(b);
                ForEachActiveEdge(first, [&](int e) {
                    ForEachActiveEdge(second, [&](int g) {
                        if (b == a && g == e) return;
                        ray.FindPaths(first, *utd.GetPlate(d), second, e, g, location, search.point,
                                      search.radius);
                        search.AddOpenPaths(ray);
                    });
                });
            }
        }
    }
}

// Diffraction at three edges in turn, any three but one edge thrice.
void SearchDifEdgeDifEdgeDifEdge(const RaySearch& search) {
    const UTDStructure& utd = search.utd;
    DifEdgeDifEdgeDifEdgeRayNF& ray = search.rays.difEdgeDifEdgeDifEdge;
    const Vector3 location = search.source.Location();
    const int count = utd.PlateCount();
    for (int a = 1; a <= count; ++a) {
        const Plate& first = *utd.GetPlate(a);
        for (int b = 1; b <= count; ++b) {
            const Plate& second = *utd.GetPlate(b);
            for (int d = 1; d <= count; ++d) {
                const Plate& third = *utd.GetPlate(d);
                ForEachActiveEdge(first, [&](int e) {
                    ForEachActiveEdge(second, [&](int g) {
                        ForEachActiveEdge(third, [&](int h) {
                            if (a == b && b == d && e == g && g == h) return;
                            ray.FindPaths(first, second, third, e, g, h, location, search.point,
                                          search.radius);
                            search.AddOpenPaths(ray);
                        });
                    });
                });
            }
        }
    }
}

}  // namespace

void SearchTriplePlatePaths(const RaySearch& search) {
    const UTDFieldComponents& words = search.utd.FieldComponents();
    if (words.IsOn(kReflectionReflectionDiffractionWord)) SearchRefPlateRefPlateDifEdge(search);
    if (words.IsOn(kDiffractionReflectionDiffractionWord)) SearchDifEdgeRefPlateDifEdge(search);
    if (words.IsOn(kDiffractionDiffractionReflectionWord)) SearchDifEdgeDifEdgeRefPlate(search);
    if (words.IsOn(kDiffractionReflectionReflectionWord)) SearchDifEdgeRefPlateRefPlate(search);
    if (words.IsOn(kTripleDiffractionWord)) SearchDifEdgeDifEdgeDifEdge(search);
}

}  // namespace orvo
