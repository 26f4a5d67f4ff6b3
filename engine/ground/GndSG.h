#pragma once
// The Sommerfeld ground: the field reflected by a lossy ground from a wire
// segment close to it. It is the field of the segment's image times minus the
// image factor (eps - 1)/(eps + 1), plus a correction interpolated in the
// three Sommerfeld grids of the frequency and integrated along the segment,
// with a thin-wire correction near the image. Only the Sommerfeld/Norton
// ground (GndSN) makes and asks one.
//
// Units: positions, lengths and radii in wavelengths (wave number 2 pi);
// angles in radians; conductivity in S/m.

#include <memory>

#include "Array2DComplex.h"
#include "ArrayComplex.h"
#include "Ground.h"
#include "RombergIntegrate.h"
#include "SommerfeldGrid.h"

namespace orvo {

// The four interpolated grid components: radial and vertical field of a
// vertical element, radial and azimuthal field of a horizontal one.
struct SommerfeldComponents {
    Complex erv;
    Complex ezv;
    Complex erh;
    Complex eph;
};

class GndSG : public Ground, public Integrand {
public:
    // sigma in S/m (a negative value is turned into a conductivity at the
    // first frequency, see SetFrequency); region bounds in metres. Unusable
    // for fields until the first SetFrequency.
    GndSG(double sigma, double epsr, int circular, double innerBound, double outerBound);

    int IsType(const char* word) const override;
    // The ground constants and the grids at frequency (MHz); the grids are
    // regenerated only when the frequency changed.
    void SetFrequency(double frequency) override;
    // The reflected field of a wire segment at point, one part per part of its
    // current; radius is the observation wire's. Lent from the radiator's
    // pool.
    ElecField* FindEField(EMSource& radiator, Vector3 point, double radius) override;

    // The correction field integrated from ta to tb along the source segment
    // (wavelengths from its centre) into the parts of field.
    void Integrate(ElecField& field, double ta, double tb, double floor);
    // Integrand: the correction field of the current's parts at position t of
    // the source segment, 3 values per part (x, y, z).
    void evaluate(double t, ArrayComplex& values) override;
    // ERV, EZV, ERH and EPH at distance r from the image and elevation theta,
    // by cubics through the 4 x 4 grid points around it.
    SommerfeldComponents Interpolate(double r, double theta);

    // The grids of the current frequency.
    const SommerfeldGrid& Grid() const { return *grid_; }
    // (eps - 1)/(eps + 1) of the current frequency.
    const Complex& ImageFactor() const { return imageFactor_; }

private:
    // The cell of 4 x 4 grid points that the last interpolation used: the
    // grid, the cell's indices, the reuse bounds and the cubic coefficients.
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

    // Steps 2 to 5 of the interpolation: the grid and cell of (r, theta) and
    // the cubic coefficients of the cell.
    void SelectCell(double r, double theta);
    void ComputeCoefficients();
    // The thin-wire correction for observation points close to the image's
    // axis; w runs from the image's centre to the point.
    void ApplyThinWireCorrection(ElecField& field, const Vector3& w, double radius) const;
    // The point moved off by the radius, perpendicular to the image's axis and
    // to w.
    Vector3 DisplacedPoint(const Vector3& point, const Vector3& w, double radius) const;

    std::unique_ptr<SommerfeldGrid> grid_;
    // The cubic coefficients of the cell: row r = angle point r of the cell,
    // column k = component k.
    Array2DComplex a_{4, 4};
    Array2DComplex b_{4, 4};
    Array2DComplex c_{4, 4};
    Array2DComplex d_{4, 4};
    Cell cell_;
    Complex imageFactor_;
    // The frequency (MHz) the grids were generated for; 0 before the first.
    double gridFrequency_ = 0.0;

    // Valid for the duration of one FindEField; read by evaluate.
    EMSource* radiator_ = nullptr;
    Vector3 axis_;
    Vector3 centre_;
    // The horizontal length of the axis and its horizontal unit direction.
    double sh_ = 0.0;
    double ex_ = 1.0;
    double ey_ = 0.0;
    Vector3 observation_;
    // Scratch for the current's part values (no allocation per evaluation).
    ArrayComplex partValues_{3};
};

}  // namespace orvo
