#pragma once
// The ground models: a flat medium in the plane z = 0 over a region of the
// horizontal plane (the whole plane, a strip in x, or a ring around the z
// axis). A ground answers the ground-reflected electric field, magnetic field
// and far field of any radiator, and the field near the ground with the Norton
// surface wave. This base implements all four by the reflection-coefficient
// (image) method; the concrete grounds replace what differs.
//
// Units: points and lengths given to the field operations are in wavelengths
// of the current frequency (wave number 2 pi), angles in radians. Region
// bounds, heights and wire dimensions entered on cards are in metres and are
// converted by SetFrequency (MHz).
//
// Field results are lent from the radiator's pool; the caller hands them back.

#include <limits>

#include "Complex.h"
#include "Surface.h"
#include "Vector3.h"

namespace orvo {

// The bound of a ground region that has none. Infinite, so that a far-field
// ray at the horizon, whose reflection point lies at infinity, still meets
// the outermost ground.
constexpr double kUnboundedRegion = std::numeric_limits<double>::infinity();

class EMSource;
class ElecField;
class MagneticField;
class FieldVector;

// The Fresnel reflection coefficients of a ground, un-negated: vertical
// (in the plane of incidence) and horizontal polarisation.
struct ReflectionCoefficients {
    Complex vertical;
    Complex horizontal;
};

// The cylindrical field components of a current element over the ground by
// Norton's formulas: the radial and vertical fields of a vertical element
// (ERV, EZV) and of a horizontal one (ERH, EZH), and the azimuthal field of a
// horizontal one (EPH).
struct NortonTerms {
    Complex erv;
    Complex ezv;
    Complex erh;
    Complex ezh;
    Complex eph;
};

class Ground : public Surface {
public:
    // The plane z = 0 with its region: circular non-zero for a ring around the
    // z axis, 0 for a strip in x; bounds in metres. Unscaled, Z = 0.
    Ground(int circular, double innerBound, double outerBound);
    ~Ground() override = default;

    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;

    // The reference plane (normal z, through the origin) as a surface.
    void Transform(const RotationMatrix& rotation, const Vector3& translation) override;
    Vector3 MirrorPoint(const Vector3& point) const override;
    Vector3 MirrorDirection(const Vector3& direction) const override;

    // Extra phase (radians) of a far-field ray reflected at elevation theta
    // from the zenith; 0 for a ground in the plane z = 0.
    virtual double ReflectionPhase(double theta) const;
    // The specular point in z = 0 between a source and an observation point.
    virtual Vector3 ReflectionPoint(const Vector3& source, const Vector3& observation) const;
    // Where the ray from point, reflected towards (theta, phi), meets z = 0.
    virtual Vector3 FarFieldReflectionPoint(const Vector3& point, double theta, double phi) const;
    // 1 when word equals the class's type word exactly, else 0.
    virtual int IsType(const char* word) const = 0;
    // The normalised surface impedance 1/sqrt(eps) at a ground point
    // (wavelengths).
    virtual Complex GetImpedanceRatioAt(const Vector3& groundPoint) const;
    virtual Complex GetImpedanceRatio() const;
    // Scales the region bounds to wavelengths at frequency (MHz).
    virtual void SetFrequency(double frequency);
    // New region (bounds in metres); unscaled until the next SetFrequency.
    virtual void SetRegion(int circular, double innerBound, double outerBound);
    virtual int IsCircular() const;
    // Metres, as entered.
    virtual double GetInnerBound() const;
    double GetOuterBound() const { return outer_; }
    virtual double GetRelativePermittivity() const;
    // Siemens per metre.
    virtual double GetConductivity() const;
    // The ground's lines of the ANTENNA ENVIRONMENT or FAR FIELD GROUND
    // PARAMETERS block, into the run's output file.
    virtual void Display() const;
    // The reflected magnetic field of the radiator at point; radius is the
    // observation wire's (passed on to the radiator). The near-field
    // operations take the point by value: it may be the radiator's own centre
    // (a segment observed at itself), which mirroring the radiator moves.
    virtual MagneticField* FindHField(EMSource& radiator, Vector3 point, double radius);
    // The reflected far field of the radiator in the direction (theta, phi).
    virtual FieldVector* FindFarEField(EMSource& radiator, double theta, double phi);
    // The reflected electric field of the radiator at point.
    virtual ElecField* FindEField(EMSource& radiator, Vector3 point, double radius);
    // The field near the ground at the cylindrical point (rho, phi, z) with
    // the Norton surface wave (rho and z in wavelengths).
    virtual FieldVector* FindSurfaceWaveField(EMSource& radiator, double rho, double phi, double z);

    // 1 when the ground point (x, y) in wavelengths lies in the region.
    int IsInRegion(double x, double y) const;
    // The coefficients at incidence theta from the normal for the impedance
    // ratio z; both 1 for a perfect conductor.
    ReflectionCoefficients FresnelCoefficients(double theta, const Complex& z) const;
    // The Norton attenuation function of the numerical distance p.
    static Complex NortonAttenuation(const Complex& p);
    // Norton's field of an element over the ground with impedance ratio u:
    // x1, x2 the direct and image terms, r1, r2 the distances from the element
    // and its image, zmh, zph the heights of the point above them.
    static NortonTerms NortonFieldTerms(const Complex& u, const Complex& x1, const Complex& x2,
                                        double r1, double r2, double zmh, double zph);

protected:
    // As above, for a medium of relative permittivity epsr and conductivity
    // sigma (S/m).
    Ground(int circular, double innerBound, double outerBound, double epsr, double sigma);

    // eps = eps_r - j 59.96 lambda sigma at frequency (MHz); sets Z =
    // 1/sqrt(eps) and returns eps.
    Complex SetGroundConstants(double frequency);
    void SetImpedanceRatio(const Complex& z) { impedanceRatio_ = z; }
    // Makes the coefficients those of a perfect conductor whatever the ratio:
    // the ratio 1 + 0j of the perfect ground is also that of a vacuum medium,
    // which must not reflect.
    void MarkPerfectConductor() { perfectConductor_ = true; }
    void SetMedium(double epsr, double sigma);
    int IsScaled() const { return scaled_; }
    // The ratio that FindEField uses at the reflection point for this
    // radiator.
    virtual Complex NearFieldImpedanceRatio(EMSource& radiator, const Vector3& groundPoint) const;
    // The horizontal unit vector (x, y) from an element to a point at the
    // horizontal offset (dx, dy), rho its length (the x axis when rho is 0),
    // with the cosine and sine of its angle from the horizontal direction
    // (ax, ay) of the element's axis; both 0 below 1e-10 in magnitude.
    struct HorizontalDirection {
        double x;
        double y;
        double cosine;
        double sine;
    };
    static HorizontalDirection HorizontalDirectionOf(double dx, double dy, double rho, double ax,
                                                     double ay);
    // The print-out's fixed indent of 39 blanks.
    static const char* Indent();
    // The permittivity, conductivity and complex dielectric constant (1/Z^2)
    // lines of a finite ground's block, into the run's output file.
    void PrintMediumLines() const;

private:
    Complex impedanceRatio_;
    bool perfectConductor_ = false;
    int circular_;
    int scaled_ = 0;
    double scaledInner_ = 0.0;
    double scaledOuter_ = 0.0;
    double inner_;
    double outer_;
    double epsr_ = 0.0;
    double sigma_ = 0.0;
    // The reference plane: a point on it and its unit normal.
    Vector3 planePoint_{0.0, 0.0, 0.0};
    Vector3 normal_{0.0, 0.0, 1.0};
};

}  // namespace orvo
