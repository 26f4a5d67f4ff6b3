#pragma once
// The near-field request of an NE or NH card: the electric or magnetic field
// of the solved wire currents on a rectangular or spherical grid of points,
// each the total field from the path finder (direct fields of all segments,
// ground reflection, UTD ray paths), printed as the NEAR ELECTRIC FIELDS or
// NEAR MAGNETIC FIELDS block of the run's output file.
//
// A structure without wires has no currents: its request is evaluated for
// the field source that lights it.
//
// Units: the grid in metres and degrees, frequencies in MHz. The path finder
// is borrowed from the model.

#include <functional>

#include "Vector3.h"

namespace orvo {

class EMSource;
class PathFinder;

class NearFieldRequest {
public:
    // What the card asks for.
    enum class Kind { kElectric, kMagnetic };

    // The grid of the card: coordinates 0 rectangular (x, y, z), otherwise
    // spherical (r, phi, theta); counts, starts and steps in that order.
    struct Grid {
        int coordinates = 0;
        int counts[3] = {1, 1, 1};
        double starts[3] = {0.0, 0.0, 0.0};
        double steps[3] = {0.0, 0.0, 0.0};
    };

    NearFieldRequest(PathFinder* pathFinder, Kind kind, const Grid& grid);

    // The block at frequency (MHz) of the solved currents.
    void Evaluate(double frequency);
    // The block at frequency (MHz) of a structure without wires lit by
    // source: its field at every point with the ground's reflection and
    // every ray over the plates and cylinders.
    void EvaluateUTD(EMSource& source, double frequency);

private:
    // Takes each point of the grid (metres) in its order; returns false to
    // end the request.
    using AddPoint = std::function<bool(const Vector3&)>;

    // The block of source's total field, or of the wires' currents when
    // source is null.
    void EvaluateGrid(double frequency, EMSource* source);
    // Gives the points of the grid to add; false when the request ended
    // early.
    bool AddRectangular(const AddPoint& add) const;
    bool AddSpherical(const AddPoint& add) const;
    void PrintElectricHeader() const;
    void PrintMagneticHeader() const;

    PathFinder* pathFinder_;
    Kind kind_;
    Grid grid_;
};

}  // namespace orvo
