#include "SommerfeldInterpolation.h"

#include <cmath>
#include <cstdlib>

#include "SommerfeldGrid.h"

namespace orvo {

namespace {

constexpr double kSixth = 1.0 / 6.0;
// Far outside every grid: the index of a point further out (the far end of
// an electrically huge segment) is clamped to it before it is made an int.
constexpr double kBeyondGrid = 1000.0;

// The 1-based index of the grid point at or below offset from the first
// point, in steps of step.
int PointIndex(double offset, double step) {
    double steps = offset / step;
    if (!(std::fabs(steps) < kBeyondGrid)) steps = steps < 0.0 ? -kBeyondGrid : kBeyondGrid;
    return static_cast<int>(steps) + 1;
}

// The first index of the cell around point index i of a grid whose last
// usable cell starts at limit; bound is the lowest index for which the cell
// may be reused (the last cell is reused only from reuseStart on).
void CellIndex(int i, int limit, int reuseStart, int& cell, int& bound) {
    cell = ((i - 1) / 3) * 3 + 2;
    if (cell < 2) cell = 2;
    bound = -10000;
    if (cell > limit) {
        cell = limit;
        bound = reuseStart;
    }
}

// The cubic through f1..f4 at offsets -1, 0, 1, 2, evaluated at offset v.
Complex Cubic(const Complex& f1, const Complex& f2, const Complex& f3, const Complex& f4,
              double v) {
    const Complex q1 = f4 - f1 + 3.0 * (f2 - f3);
    const Complex q2 = 3.0 * (f1 - 2.0 * f2 + f3);
    const Complex q3 = 6.0 * f3 - 2.0 * f1 - 3.0 * f2 - f4;
    return ((q1 * v + q2) * v + q3) * v * kSixth + f2;
}

}  // namespace

SommerfeldInterpolation::SommerfeldInterpolation(const SommerfeldGrid& grid) : grid_(grid) {}

SommerfeldComponents SommerfeldInterpolation::At(double r, double theta) {
    bool reuse = false;
    if (r >= cell_.x0 && theta >= cell_.y0) {
        const int i = PointIndex(r - cell_.x0, cell_.dx);
        const int j = PointIndex(theta - cell_.y0, cell_.dy);
        reuse = i >= cell_.bi && j >= cell_.bj && std::abs(i - cell_.ci) < 2 &&
                std::abs(j - cell_.cj) < 2;
    }
    if (!reuse) {
        SelectCell(r, theta);
        ComputeCoefficients();
    }

    const double u = (r - cell_.x1) / cell_.dx;
    const double v = (theta - cell_.y1) / cell_.dy;
    Complex value[4];
    for (std::size_t k = 0; k < 4; ++k) {
        Complex f[4];
        for (std::size_t row = 0; row < 4; ++row) {
            f[row] = ((a_[row][k] * u + b_[row][k]) * u + c_[row][k]) * u + d_[row][k];
        }
        value[k] = Cubic(f[0], f[1], f[2], f[3], v);
    }
    return SommerfeldComponents{value[0], value[1], value[2], value[3]};
}

void SommerfeldInterpolation::SelectCell(double r, double theta) {
    const SommerfeldGrid& grid = grid_;
    int g = 1;
    if (r > grid.firstDistance[2]) g = theta > grid.firstAngle[3] ? 3 : 2;
    if (g != cell_.grid) {
        const std::size_t n = static_cast<std::size_t>(g);
        cell_.grid = g;
        cell_.dx = grid.distanceStep[n];
        cell_.dy = grid.angleStep[n];
        cell_.x0 = grid.firstDistance[n];
        cell_.y0 = grid.firstAngle[n];
        cell_.li = grid.distanceCount[n] - 2;
        cell_.lj = grid.angleCount[n] - 2;
        cell_.mi = ((cell_.li + 1) / 3) * 3 + 1;
        cell_.mj = ((cell_.lj + 1) / 3) * 3 + 1;
    }
    const int i = PointIndex(r - cell_.x0, cell_.dx);
    const int j = PointIndex(theta - cell_.y0, cell_.dy);
    CellIndex(i, cell_.li, cell_.mi, cell_.ci, cell_.bi);
    CellIndex(j, cell_.lj, cell_.mj, cell_.cj, cell_.bj);
}

void SommerfeldInterpolation::ComputeCoefficients() {
    const Array3DComplex& table = grid_.Table(cell_.grid);
    const std::size_t ci = static_cast<std::size_t>(cell_.ci);
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t row = 0; row < 4; ++row) {
            // 1-based grid indices of the cell's angle point and component.
            const std::size_t j = static_cast<std::size_t>(cell_.cj - 1) + row;
            const Complex& p1 = table(ci - 1, j, k + 1);
            const Complex& p2 = table(ci, j, k + 1);
            const Complex& p3 = table(ci + 1, j, k + 1);
            const Complex& p4 = table(ci + 2, j, k + 1);
            a_[row][k] = (p4 - p1 + 3.0 * (p2 - p3)) * kSixth;
            b_[row][k] = (p1 - 2.0 * p2 + p3) * 0.5;
            c_[row][k] = p3 - (2.0 * p1 + 3.0 * p2 + p4) * kSixth;
            d_[row][k] = p2;
        }
    }
    cell_.x1 = static_cast<double>(cell_.ci - 1) * cell_.dx + cell_.x0;
    cell_.y1 = static_cast<double>(cell_.cj - 1) * cell_.dy + cell_.y0;
}

}  // namespace orvo
