#pragma once
// Bivariate interpolation in the Sommerfeld grids of one frequency: cubics
// through the 4 x 4 grid points around a point, first along the distance,
// then along the angle. Consecutive points in the same cell (the many
// evaluations of one integration along a segment) reuse the cell's
// coefficients, so an interpolation changes with every point it answers:
// each evaluation makes its own, and the grids stay read-only for any number
// of threads.
//
// Units: distances from the image in wavelengths, angles in radians.

#include <array>

#include "Complex.h"

namespace orvo {

struct SommerfeldGrid;

// The four interpolated grid components: radial and vertical field of a
// vertical element, radial and azimuthal field of a horizontal one.
struct SommerfeldComponents {
    Complex erv;
    Complex ezv;
    Complex erh;
    Complex eph;
};

class SommerfeldInterpolation {
public:
    // grid is borrowed and must outlive the interpolation; no cell yet.
    explicit SommerfeldInterpolation(const SommerfeldGrid& grid);

    // ERV, EZV, ERH and EPH at distance r from the image and elevation theta.
    SommerfeldComponents At(double r, double theta);

private:
    // The cell of 4 x 4 grid points that the last point used: the grid, the
    // cell's indices, the reuse bounds (1-based grid indices).
    struct Cell {
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
        double dx = 1.0;
        double dy = 1.0;
        int grid = -10;
        int li = 0;
        int lj = 0;
        int mi = 0;
        int mj = 0;
        int ci = -10;
        int cj = -10;
        int bi = 0;
        int bj = 0;
    };
    // The cubic coefficients of the cell: [row][k] for angle point row + 1
    // of the cell and component k + 1.
    using Coefficients = std::array<std::array<Complex, 4>, 4>;

    // The grid and cell of (r, theta), then the cubic coefficients of the
    // cell.
    void SelectCell(double r, double theta);
    void ComputeCoefficients();

    const SommerfeldGrid& grid_;
    Cell cell_;
    Coefficients a_{};
    Coefficients b_{};
    Coefficients c_{};
    Coefficients d_{};
};

}  // namespace orvo
