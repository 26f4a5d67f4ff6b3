#pragma once
// The parts of the plates' faces that a plane wave lights, for the physical
// optics of the far zone: each plate where no other plate shadows it, and,
// order by order, the plates that the wave reflected by a lit part reaches.
// The incident wave is a plane wave with sharp shadows. A reflected wave
// fills the prism along its direction from the lit part that reflects it
// (ConvexRegion), but spreads past the free edges of that plate as the
// Fresnel diffraction of the beam's aperture (KnifeEdge.h): it reaches a
// plate in cells, each with the wave's strength at its centre, which takes
// a knife-edge factor per free edge of every plate it came from (two
// facing parallel edges add as a strip's, K_a + K_b - 1; others multiply,
// exact for a rectangle's aperture), and its light spills a little beyond
// the geometrical beam. Without this the beam
// of a plate a few wavelengths wide keeps its whole strength to the next
// plate: the double reflection of a dihedral of 2 x 2 wavelengths at its
// symmetric aspect is 1.6 dB weaker than the geometrical beam's, of 4 x 4
// still 1.4 dB, and with geometrical beams the dihedral returned 2 to 3.3
// dB more than a wire grid of it. Folds and lines cut by shadows bound the
// beam sharply: a fold's images are exact.
//
// The reflected wave takes the plate's layer coefficients (FaceWaves.h).
// Opaque plates cast shadows, transparent ones none, and the wave a
// transparent plate transmits is not followed. A plate that is not convex
// reflects a beam without spreading (its convex pieces bound it sharply).
// The ground's plate is left out, as the far zone leaves it.
//
// Lengths in wavelengths; fields are r E of unit incident amplitude or any
// unit, referred to the origin's phase: a wave travelling along d with the
// field F at the origin has F e^{-j k d . x} at x.

#include <vector>

#include "Complex.h"
#include "ConvexRegion.h"
#include "Phasor.h"
#include "Vector3.h"

namespace orvo {

class Plate;
class UTDStructure;

class PlateIllumination {
public:
    // A small part of a lit face and the wave's strength at its centre, over
    // the plane wave's.
    struct Cell {
        ConvexRegion::Polygon corners;
        Complex envelope;
    };

    // A lit piece cut by a grid of rectangles: the whole ones are held by
    // their envelopes alone, the ones the piece's sides cut as cells.
    struct CellGrid {
        // The centre of rectangle (0, 0) and the sides along which the
        // rectangles follow each other.
        Vector3 origin;
        Vector3 u;
        Vector3 v;
        int uCount = 0;
        int vCount = 0;
        // Rectangle (i, j) at i * vCount + j; 0 where it is not whole.
        std::vector<Complex> envelopes;
        std::vector<Cell> cut;
    };

    // One wave on a part of one plate.
    struct Patch {
        // Borrowed from the container.
        const Plate* plate = nullptr;
        // 1 for the incident wave, 2 after one reflection, and so on.
        int order = 1;
        // The direction in which the wave travels (unit) and its plane
        // wave's field at the origin.
        Vector3 propagation;
        Phasor field;
        // The lit part: convex polygons in the plate's plane, not
        // overlapping. The incident wave lights them evenly.
        std::vector<ConvexRegion::Polygon> pieces;
        // A reflected wave's lit part as cells, a grid per piece; empty for
        // the incident wave.
        std::vector<CellGrid> grids;

        // The integral over the lit part of the wave's strength (over its
        // plane wave's) times e^{j q . x}: in closed form over the pieces
        // for the incident wave, cell by cell for a reflected one.
        Complex PhaseIntegral(const Vector3& q) const;
    };

    // The patches of the plates of utd (borrowed, only read) under the wave
    // travelling along the unit vector propagation with the field incident
    // at the origin, of the orders 1 to highestOrder.
    PlateIllumination(const UTDStructure& utd, const Vector3& propagation, const Phasor& incident,
                      int highestOrder);

    // The patches, order by order.
    const std::vector<Patch>& Patches() const { return patches_; }

private:
    // A free, diffracting edge of a plate: a point on it, its unit direction
    // and the unit vector across it into the plate.
    struct KnifeLine {
        Vector3 point;
        Vector3 edge;
        Vector3 inward;
    };

    // The patches that the wave of patch from reflects onto the other plates.
    void AddReflections(std::size_t from);
    // pieces of plate target less the shadows of the opaque plates other than
    // source (-1 for the incident wave) and target, for a wave travelling
    // along direction from source's side front (unused without a source).
    std::vector<ConvexRegion::Polygon> Unshadowed(std::vector<ConvexRegion::Polygon> pieces,
                                                  const Vector3& direction, int source, int target,
                                                  const Vector3& front) const;
    // The beam that a piece of plate source reflects along direction, open
    // at the plate's free edges.
    ConvexRegion ReflectedBeam(const ConvexRegion::Polygon& piece, int source,
                               const Vector3& direction) const;
    // The reflected wave's strength at x on the plate of patch (order 2 and
    // above) over its plane wave's: the knife-edge factors of the free edges
    // of the plate it left, times the strength that plate received where the
    // ray to x left it.
    Complex Envelope(std::size_t patch, const Vector3& x) const;
    // patch's lit pieces cut into cells with their envelopes.
    void MakeCells(std::size_t patch);
    // The grid of cells of piece of patch, no wider than width.
    CellGrid Grid(std::size_t patch, const ConvexRegion::Polygon& piece, double width) const;

    // The plates of the far zone, their convex pieces and (convex plates
    // only) their free edges, index by index.
    std::vector<const Plate*> plates_;
    std::vector<std::vector<ConvexRegion::Polygon>> platePieces_;
    std::vector<std::vector<KnifeLine>> knives_;
    // Per plate and free edge: the free edge parallel to it across the
    // plate, -1 for none.
    std::vector<std::vector<int>> partners_;
    std::vector<Patch> patches_;
    // Per patch: the index of its plate, and of the patch whose wave it
    // reflects (-1 for the incident wave).
    std::vector<int> plateIndex_;
    std::vector<int> reflectedFrom_;
};

}  // namespace orvo
