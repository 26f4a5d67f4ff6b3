#pragma once
// The near-field request of an NE or NH card: the electric or magnetic field
// of the solved wire currents on a rectangular or spherical grid of points,
// each the total field from the path finder (direct fields of all segments,
// ground reflection, UTD ray paths), printed as the NEAR ELECTRIC FIELDS or
// NEAR MAGNETIC FIELDS block of the run's output file.
//
// Units: the grid in metres and degrees, frequencies in MHz. The path finder
// is borrowed from the model.

namespace orvo {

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

private:
    void EvaluateRectangular(double wavelength);
    void EvaluateSpherical(double wavelength);
    void PrintElectricHeader() const;
    void PrintMagneticHeader() const;
    // The row of the point (metres).
    void PrintPoint(double x, double y, double z, double wavelength);

    PathFinder* pathFinder_;
    Kind kind_;
    Grid grid_;
};

}  // namespace orvo
