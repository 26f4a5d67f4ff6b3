#pragma once
// The far field that the plates scatter under an incident plane wave, from
// the currents that the rays stand for. Ray optics has no far zone for a
// plane wave (the reflected wave does not spread, the edge wave spreads in
// one plane only), so the far zone is formed as the radiation of
//  - the physical-optics currents on the lit faces of the plates: the
//    tangential magnetic and electric fields of the incident, reflected and
//    (for a transparent plate) transmitted waves, with the plate's layer
//    coefficients (J = n x (H_i + H_r - H_t), M = -n x (E_i + E_r - E_t),
//    n the lit side's normal; a conducting plate gives J = 2 n x H_i, M = 0),
//    for the incident wave on each plate where no other plate shadows it,
//    integrated over the lit polygons in closed form (PhaseIntegral.h), and
//    for the waves reflected from plate to plate on the parts they reach
//    (PlateIllumination.h), cell by cell;
//  - equivalent edge currents along every diffracting edge whose faces are
//    conducting: the fringe-wave part of the wedge's diffraction, the part
//    the face currents leave out (FringeWave.h), put into electric and
//    magnetic line currents that reproduce the edge-diffracted cylindrical
//    wave on the Keller cone (after C. E. Ryan and L. Peters, IEEE Trans.
//    Antennas Propag. 17, 1969, and E. F. Knott and T. B. A. Senior, Proc.
//    IEEE 62, 1974):
//        I = -2j f_soft (E_i . e) / (k eta sin^2 beta'),
//        M = -2j f_hard eta (H_i . e) / (k sin^2 beta') on the cone,
//    e the edge's direction, beta' the angle between e and the incident
//    direction; they follow the incident phase along the edge and are
//    integrated over its length, so they stay finite on and off the cone
//    and carry the corners' contribution with them. A free edge's face ends
//    where its plate and the plates in its plane end: its currents are the
//    half plane's truncated there, radiated as the sheets they are (the
//    hard ones along the grazing ray, FringeWave.h), bounded where the wave
//    grazes the plate and the observer looks along it, continuous along the
//    edge's own line and radiating into the plate's plane
//    (FreeEdgeFringe.h). At a wedge of joined plates, off the cone the
//    coefficients are taken at the observation direction's angle about the
//    edge, and the magnetic current goes as 1 / (sin beta' sin beta) (A.
//    Michaeli, IEEE Trans. Antennas Propag. 32, 1984), beta the angle of
//    the direction of observation with the edge; near the edge's line the
//    field turns to the faces' sheets' value there, and behind its faces it
//    fades from their planes (WedgeFringeField);
//  - the edge waves across each convex conducting plate: the wave that a
//    free edge diffracts along the face (hard, E normal to the face; a soft
//    one vanishes there) is diffracted again at every other free edge it
//    reaches, into fringe sheets as above, integrated numerically along the
//    edge reached: the wave in the half plane's uniform closed form, its
//    second diffraction by that edge's fringe coefficients alone
//    (the truncated fringe currents of the first edge carry the physical-
//    optics part, FringeWave.h), continuous across the plate's plane. The
//    physical optics of the face knows nothing of this wave, which carries
//    much of the pattern of a plate lit with E across its edges beside the
//    nulls of the face currents.
// A concave fold's fringe wave is Keller's coefficient less the physical
// optics of every wave reflected between its faces; none where the fold's
// angle is pi / m, whose images the reflections carry whole. The ground's
// plate is left out. The FC switches of single reflection, double
// reflection and the multiple reflections' order word switch the face
// currents of the incident wave, of the once-reflected waves and of the
// waves reflected more often (as they switch the ray paths); single and
// double diffraction switch the fringe currents and the edge waves. The
// fringe and edge currents are those of the incident wave alone, on edges
// lit or shadowed alike. Layered plates have face currents only: the wedge
// coefficients of layered faces are a weighting of the conducting wedge's
// terms, with no physical-optics counterpart to take away.
//
// Lengths in wavelengths; the field is r E for an incident wave of unit
// amplitude, without e^{-jkr}/r and with its phase referred to the origin,
// as the radiators' far fields are.

#include <vector>

#include "ComplexVector.h"
#include "PlateIllumination.h"
#include "Vector3.h"

namespace orvo {

class Edge;
class Plate;
class PlaneWave;
class UTDFieldComponents;
class UTDStructure;

class PlateFarZone {
public:
    // The plates of utd under the current direction of wave; both are
    // borrowed and only read, so threads may each use their own object.
    PlateFarZone(const UTDStructure& utd, const PlaneWave& wave);

    // The scattered far field towards the unit vector direction, Cartesian.
    ComplexVector ScatteredField(const Vector3& direction) const;

    // True when this far zone was made for utd and wave as they are now:
    // the same wave, frequency, field components, plates, edges and joins.
    // Most of the work is done once per wave (the lit parts and the
    // reflected beams' cells), so a far zone is kept while this holds.
    bool IsFor(const UTDStructure& utd, const PlaneWave& wave) const;

private:
    // What IsFor compares: the wave's direction and field, the frequency,
    // the field components and every plate's, edge's and join's geometry
    // and flags, as numbers.
    static std::vector<double> Fingerprint(const UTDStructure& utd, const PlaneWave& wave);
    // The highest order of reflection whose face currents words switch on,
    // and whether order's are (1 single, 2 double reflection, 3 and above
    // the multiple reflections' order word); 0 when none are.
    static int HighestOrder(const UTDFieldComponents& words);
    static bool OrderIsOn(const UTDFieldComponents& words, int order);
    // The field of the physical-optics currents of patch's wave on its lit
    // part.
    Phasor FaceField(const PlateIllumination::Patch& patch, const Vector3& direction) const;
    // The field of the fringe currents of edge, a diffracting edge of a plate.
    ComplexVector EdgeField(const Edge& edge, const Vector3& direction) const;
    // The field of the edge waves that cross plate's face from one free edge
    // and are diffracted again at another: every ordered pair of its edges.
    ComplexVector EdgeWavesField(const Plate& plate, const Vector3& direction) const;
    // The same for the wave from the edge from, diffracted at the edge to.
    ComplexVector EdgeWaveField(const Plate& plate, const Edge& from, const Edge& to,
                                const Vector3& direction) const;

    const UTDStructure& utd_;
    // The direction in which the wave travels and its field at the origin.
    Vector3 propagation_;
    ComplexVector incident_;
    PlateIllumination illumination_;
    std::vector<double> fingerprint_;
};

}  // namespace orvo
