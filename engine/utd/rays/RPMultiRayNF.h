#pragma once
// n successive specular reflections on an ordered list of plates: radiator,
// reflection points R1..Rn, observer. The path is found with successive
// mirror images and traced back from the observer; the field is that of the
// n-th image, weighted at each bounce by that plate's reflection
// coefficients. The multiple-reflection search keeps one per thread and
// order and offers it every sequence of plates without two equal neighbours.
// Debug label "MULTIRP". Lengths in wavelengths; plates and sections
// 1-based. The plates and the radiator are only read.
//
// A ray may pass through the line where two plates meet (the fold of a
// corner reflector): it then reflects on both at one point of that line. In
// a corner of interior angle pi/m the image m mirrorings away is reached by
// the two sequences that begin on either plate, and the ray to it passes the
// fold on one side for one sequence and on the other side for the other: on
// the fold both sequences hold the path. Each counts it half there, as it
// does wherever a ray passes the fold of a corner of pi/m, where one image's
// field hands over to the next. Through any other fold the ray lies on its
// image's shadow boundary, which the fold's diffraction bridges: the plates'
// outlines decide whether it reflects.

#include <vector>

#include "MultiBounceRay.h"

namespace orvo {

class RPMultiRayNF : public MultiBounceRay {
public:
    // frequency in MHz; order n >= 2 reflections (the room for the plates,
    // the images and the reflection points is made here, once).
    RPMultiRayNF(double frequency, int order);
    ~RPMultiRayNF() override = default;

    // The reflections on plates[0..n-1] (borrowed) in that order of the ray
    // from source to observer for an observing wire of radius there; n is
    // the order given to the constructor. 1 when the path exists and obeys
    // the reflection law at every bounce.
    int FindPaths(const Plate* const* plates, int n, const Vector3& source, const Vector3& observer,
                  double radius);

    // The plates at the ends of section s: plate 1 for section 1, plate n for
    // section n + 1, plates s - 1 and s between; at a point of a fold, every
    // plate the ray meets there.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
    MagneticField* PathHField(EMSource& source, ElecField& e, int i) override;

    // The share of the image's field the path carries: 1, or 1/2 for each
    // pass through a fold.
    double Weight() const;

    // The debug line: the order and the field.
    void PrintLabel(const ElecField& field) const;

private:
    // Plate k, 1-based.
    const Plate& PlateAt(int k) const { return *plates_[static_cast<std::size_t>(k - 1)]; }
    const Vector3& Image(int k) const;  // image k; image 0 is the source
    Vector3& Reflection(int k) { return reflections_[static_cast<std::size_t>(k - 1)]; }
    // True when no corner of plate k - 1 lies strictly on the side of plate
    // k's plane where image k lies (that plate could not be seen from it).
    bool PlateFacesImage(int k) const;
    // The reflection points from R_n back to R_1; false when the ray misses
    // a plate.
    bool TraceBack(const Vector3& observer);
    // Whether the ray from next towards image k passes the line where the
    // planes of plates k - 1 and k meet in a corner of pi/m: kNoFold when
    // not; kFold when it does on both plates, the point of the pass in fold and the distance within
    // which points count as the pass's in tolerance; kOffPlates when it
    // passes that line beside a plate (no path).
    enum class FoldCrossing { kNoFold, kFold, kOffPlates };
    FoldCrossing CrossesFold(int k, const Vector3& next, Vector3& fold, double& tolerance) const;
    // The number of reflections up to k that alternate between plates k - 1
    // and k (at least 2).
    int AlternatingRun(int k) const;
    // Image k as the run of reflections up to k makes it when it begins on
    // the other plate of the two.
    Vector3 SwappedImage(int k, int run) const;
    // True when every fold the path passes opens towards the points before
    // and after the pass: a ray in a corner, not one outside it.
    bool FoldsOpenToPath() const;
    // The points of the path before reflection first and after reflection
    // last (1-based reflection numbers).
    Vector3 PointBefore(int first) const;
    Vector3 PointAfter(int last) const;
    // The point whose field from the radiator, mirrored in plates 1..n, is
    // the n-th image's field at the observer.
    Vector3 UnfoldedObserver() const;
    // The incident and reflected unit directions at bounce k, from the
    // images, so that a bounce on a fold has them too.
    Vector3 Incident(int k) const;
    Vector3 Reflected(int k) const;

    int order_;
    std::vector<const Plate*> plates_;
    Vector3 source_;
    Vector3 observer_;
    std::vector<Vector3> images_;       // images_[k - 1]: image k
    std::vector<Vector3> reflections_;  // reflections_[k - 1]: R_k
    // foldPass_[k - 1]: 0 for a plain reflection; for a reflection on a
    // fold, the number of the pass (1, 2, ..), shared by the reflections of
    // that pass.
    std::vector<int> foldPass_;
    int foldPasses_ = 0;
};

}  // namespace orvo
