#pragma once
// The far field that the cylinders scatter under an incident plane wave,
// from the currents that the rays stand for, in the manner of the plates'
// (PlateFarZone.h): ray optics has no far zone for a plane wave (the wave
// reflected by the curved surface spreads in one plane only, the rim's in
// none on its Keller cone), so the far zone is formed as the radiation of
//  - the physical-optics currents J = 2 n x H_i on the lit part of the
//    curved surface. Along a generator (a line of the surface parallel to
//    the axis, cut by the two cap planes) the current is constant and its
//    phase linear, so its integral along the generator is taken in closed
//    form (a sinc); around the lit half of the cross-section, whose
//    generators' lengths vary where the caps are tilted, by Gauss-Legendre
//    rules on pieces over which the phase turns by at most one radian;
//  - the physical-optics currents of each lit cap face, a flat ellipse,
//    whose phase integral is the closed form of the disk,
//        e^{j q . c} |u x v| 2 pi J1(w) / w,  w = |(q . u, q . v)|,
//    c the centre and u, v the semi-axes, which the affine map of the unit
//    disk onto the ellipse carries over (the plane-wave integral of the
//    disk: S. Silver, "Microwave Antenna Theory and Design", 1949, ch. 6);
//  - the fringe currents along each cap's rim (FringeWave.h), the rim
//    being a curved wedge of the cap face (its o-face) and the curved
//    surface, whose exterior angle varies along a tilted cap's rim; both
//    faces carry physical-optics currents that end at the rim, and each
//    counts where it is lit. Where the wave grazes a face and the observer
//    looks along it (end-on incidence and the curved surface, broadside
//    incidence and the caps, the curved surface's shadow boundary at every
//    incidence), the faces' fringe currents are those of faces that end
//    (TruncatedWedgeFringe): the cap at the far side of the rim along the
//    grazing ray across it, the curved surface at the other cap along the
//    ray up the generators. The currents are integrated around the rim by
//    Gauss-Legendre rules. Where the incident direction comes close to the
//    rim's tangent, the Keller cone closes on the rim and the edge currents
//    (which go as 1 / sin beta' there, a divergence of their integral when
//    the wave grazes the cap, as at broadside incidence on a right
//    cylinder) stand for nothing: they are faded out smoothly below
//    sin beta' = 0.3 (about 17 degrees), weighted by x^2 (3 - 2 x), x =
//    sin^2 beta' / 0.09.
// The forward lobe and the shadow are those of the physical-optics currents
// (the lit surface's currents radiate the field that cancels the incident
// wave behind the body); the creeping waves, which the truncated currents
// leave out, are not added (for the sizes where they matter, radii below a
// wavelength, they fall by e^{-alpha} over the shadowed half beside the
// physical-optics field).
//
// Every cylinder counts alone: one bounce, no shadowing by another cylinder
// or a plate, and no fields passed between cylinders and plates; the body
// is convex, so its own shadow is that of the local test. A cap whose
// CB flag is off adds nothing, as it adds no ray. The FC words of the
// cylinder group switch the parts: the curved surface's reflection the
// curved surface's currents, the cap reflection the caps' currents, the
// rim diffraction the rims' fringe currents.
//
// Lengths in wavelengths; the field is r E for an incident wave of unit
// amplitude, without e^{-jkr}/r and with its phase referred to the origin,
// as the radiators' far fields are.

#include "ComplexVector.h"
#include "Phasor.h"
#include "Vector3.h"

namespace orvo {

class Cylinder;
class EndCap;
class PlaneWave;
class UTDStructure;

class CylinderFarZone {
public:
    // The cylinders of utd under the current direction of wave; both are
    // borrowed and only read, so threads may each use their own object.
    CylinderFarZone(const UTDStructure& utd, const PlaneWave& wave);

    // The scattered far field towards the unit vector direction, Cartesian.
    ComplexVector ScatteredField(const Vector3& direction) const;

private:
    // Which parts of a cap count: its face's currents, its rim's.
    struct Parts {
        bool face;
        bool rim;
    };
    // r E of the currents (wavelengths times volts per metre, integrated
    // with their phase) towards the unit direction.
    static Phasor Radiated(const Phasor& currents, const Vector3& direction);
    // eta H_i at the origin for the wave's field travelling along the unit
    // vector propagation: k_i x E_i.
    Phasor EtaH(const Vector3& propagation) const;
    // r E of the physical-optics currents on the lit part of cylinder's
    // curved surface.
    Phasor CurvedFaceField(const Cylinder& cylinder, const Vector3& direction) const;
    // r E of cap's parts for the wave travelling along propagation (the
    // wave's own direction, or one turned off a cap's plane that it grazes).
    Phasor CapField(const Cylinder& cylinder, const EndCap& cap, const Parts& parts,
                    const Vector3& propagation, const Vector3& direction) const;
    // The integral of eta J e^{j k (s - k_i) . r} over cap's face when it
    // is lit.
    Phasor CapFaceCurrents(const Cylinder& cylinder, const EndCap& cap, const Vector3& propagation,
                           const Vector3& direction) const;
    // r E of the fringe currents around cap's rim.
    Phasor RimField(const Cylinder& cylinder, const EndCap& cap, const Vector3& propagation,
                    const Vector3& direction) const;

    const UTDStructure& utd_;
    // The direction in which the wave travels and its field at the origin.
    Vector3 propagation_;
    Phasor incident_;
};

}  // namespace orvo
