#pragma once
// n successive specular reflections on an ordered list of plates: radiator,
// reflection points R1..Rn, observer. The path is found with successive
// mirror images and traced back from the observer; the field is that of the
// n-th image, weighted at each bounce by that plate's reflection
// coefficients. The multiple-reflection search keeps one per thread and
// order and offers it every sequence of plates without two equal neighbours.
// Debug label "MULTIRP". Lengths in wavelengths; plates and sections
// 1-based. The plates and the radiator are only read.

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
    // section n + 1, plates s - 1 and s between.
    int UsesPlate(const Plate& plate, int s) const override;
    int UsesCylinder(const Cylinder&, int) const override { return 0; }
    void Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) override;
    MagneticField* PathHField(EMSource& source, ElecField& e, int i) override;

    // The debug line: the order and the field.
    void PrintLabel(const ElecField& field) const;

private:
    // Plate k, 1-based.
    const Plate& PlateAt(int k) const { return *plates_[static_cast<std::size_t>(k - 1)]; }
    // True when no corner of plate k - 1 lies strictly on the side of plate
    // k's plane where image k lies (that plate could not be seen from it).
    bool PlateFacesImage(int k) const;
    // The point whose field from the radiator, mirrored in plates 1..n, is
    // the n-th image's field at the observer.
    Vector3 UnfoldedObserver() const;
    // The incident and reflected unit directions at bounce k.
    Vector3 Incident(int k) const;
    Vector3 Reflected(int k) const;

    int order_;
    std::vector<const Plate*> plates_;
    std::vector<Vector3> images_;       // images_[k - 1]: image k
    std::vector<Vector3> reflections_;  // reflections_[k - 1]: R_k
};

}  // namespace orvo
