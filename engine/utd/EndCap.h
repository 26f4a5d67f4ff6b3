#pragma once
// The flat elliptic plate that closes one end of an elliptic cylinder; it may
// be tilted about the cylinder's local y axis. All lengths are in wavelengths
// of the current frequency (one metre at 299.7925 MHz, where the cap starts).
//
// Three frames meet here: global axes; the cylinder frame (origin at the
// cylinder's centre, axis along z), reached with ToLocal; and the cap-plane
// frame (origin at the cap's centre on the axis, cap face in z = 0), reached
// from the cylinder frame with CylinderToCap. In the cap-plane frame the cap is
// the ellipse with semi-axes a / sin(th) along x and b along y.

#include "RimCaustics.h"
#include "RotationMatrix.h"
#include "Surface.h"
#include "Vector3.h"
#include "WaveNumber.h"

class ArrayDouble;
class Complex;
class Line;
class FixedPolynomial;

namespace orvo {

// Observation angles (radians) this close to a rim's incident shadow
// boundary take the side of it that the direct ray's line takes
// (EndCap::RimDiffractedField).
constexpr double kSameBoundary = 1e-3;

// Points this close to a cap plane (in the cylinder's length unit) lie on it:
// the plane's normal and offset carry rounding of the cap's tilt.
constexpr double kOnCapPlane = 1e-9;

class ElecField;
class MagneticField;

// The distance from the axis to the ellipse (x/a)^2 + (y/b)^2 = 1 along the
// ray from the axis through (x, y).
double EllipseRadiusAlong(double a, double b, double x, double y);

// The outward unit normal (b cos t, a sin t, 0) and the unit tangent
// (-a sin t, b cos t, 0) of the ellipse at elliptical angle t; zero when
// degenerate.
Vector3 EllipseNormal(double a, double b, double t);
Vector3 EllipseTangent(double a, double b, double t);
// The ellipse's radius of curvature at elliptical angle t:
// (a^2 sin^2 t + b^2 cos^2 t)^(3/2) / (a b).
double EllipseCurvatureRadius(double a, double b, double t);

// Sets coefficients[0..degree] (that of power k at k) up to the highest one
// that is not exactly zero, all divided by the largest magnitude: the root
// finder needs a non-zero leading coefficient (a circular cross-section
// makes the top ones vanish) and values below its overflow bound.
void SetNonZeroCoefficients(FixedPolynomial& polynomial, const Complex* coefficients, int degree);

// The index 0, 1 or 2 of a reflection axis (1, 0, 0), (0, 1, 0) or (0, 0, 1),
// each coordinate within 1e-6; -1 for any other vector.
int ReflectionAxisIndex(const Vector3& axis);

// The frame of a cylinder with the given centre (global) and orientation:
// global to cylinder frame (a point is shifted by the centre, then turned by
// the transposed orientation; a direction, isPoint 0, is only turned) and back.
Vector3 CylinderFrameToLocal(const RotationMatrix& orientation, const Vector3& centre,
                             const Vector3& v, int isPoint);
Vector3 CylinderFrameToGlobal(const RotationMatrix& orientation, const Vector3& centre,
                              const Vector3& v, int isPoint);

class EndCap : public Surface {
public:
    // endNumber 1 (positive end of the axis) or 2; centre is the cylinder's
    // centre (global); normal the outward unit normal of the face in the
    // cylinder frame; zc the axial position of the cap's centre; a and b the
    // cylinder's semi-axes; tilt th in radians (pi/2 for a cap perpendicular to
    // the axis). Identity orientation, rim diffraction on.
    EndCap(int endNumber, const Vector3& centre, const Vector3& normal, double zc, double a,
           double b, double tilt);
    EndCap(const EndCap&) = default;
    EndCap& operator=(const EndCap&) = default;

    // Global to cylinder frame: a point is shifted by the centre, then turned
    // by the transposed orientation; a direction (isPoint 0) is only turned.
    Vector3 ToLocal(const Vector3& v, int isPoint) const;
    // Cylinder frame to global axes, the inverse of ToLocal.
    Vector3 ToGlobal(const Vector3& v, int isPoint) const;
    // Cylinder frame to cap-plane frame and back (points).
    Vector3 CylinderToCap(const Vector3& v) const;
    Vector3 CapToCylinder(const Vector3& v) const;

    // The global rim point of rim angle alpha (degrees).
    Vector3 RimPoint(double alphaDegrees) const;
    // The rim point of angle alpha (radians) in the cylinder frame, and the
    // rim's tangent there (not normalised: its length is the rim's length
    // per radian).
    Vector3 LocalRimPoint(double alpha) const;
    Vector3 LocalRimTangent(double alpha) const;

    // The global unit tangent of the rim at rim angle alpha (degrees), in the
    // direction of increasing angle.
    Vector3 RimTangent(double alphaDegrees) const;
    // The cross-section ellipse's unit normal and tangent and its radius of
    // curvature at angle alpha (radians), in the cylinder frame.
    Vector3 RimNormalAtAngle(double alpha) const { return EllipseNormal(a_, b_, alpha); }
    Vector3 RimTangentAtAngle(double alpha) const { return EllipseTangent(a_, b_, alpha); }
    double RimCurvatureRadius(double alpha) const { return EllipseCurvatureRadius(a_, b_, alpha); }

    // The field reflected by the flat perfectly conducting face: times -1.
    // The field is borrowed.
    static void ReflectEField(ElecField& field);
    static void ReflectHField(MagneticField& field);

    // The rim points (at most 4) where a ray from the global source S
    // diffracts towards the global observer O by the law of edge diffraction;
    // their angles in degrees go to angles[1..count], the other slots of 1..4
    // hold -1000. With farMode 1 the observer lies at infinity in the
    // direction O / |O|; so does one farther than 999 wavelengths from S, in
    // the direction from S. Returns the count.
    int FindRimDiffractionPoints(const Vector3& source, const Vector3& observer, int farMode,
                                 ArrayDouble& angles) const;

    // The paths from the global source S that diffract at a rim point, cross
    // the cap face and diffract at a second rim point towards the global
    // observer O: the first and second rim angles (degrees) go to
    // first[1..count] and second[1..count] (8 slots each). Returns the count.
    int FindDoubleDiffractionPaths(const Vector3& source, const Vector3& observer,
                                   ArrayDouble& first, ArrayDouble& second) const;
    // The rim angle (radians) where the ray from S diffracted at rim angle
    // alpha (radians) across the face meets the rim again.
    double DoubleDiffractionAngle(const Vector3& source, double alpha) const;
    // The same for a source already in the cap-plane frame, without the
    // check in space and without warnings (the rim integral takes angles
    // where no ray diffracts).
    double SecondRimAngle(const Vector3& capSource, double alpha) const;
    // The law-of-diffraction residual at the second rim point beta towards O.
    double DoubleDiffractionResidual(const Vector3& observer, double alpha, double beta) const;

    // Replaces the incident field at the rim point of angle alpha (degrees),
    // coming from the global source point, by the rim-diffracted field at the
    // global observer with its new wavefront, or clears it. grazing 1 is the
    // form for a ray that arrives along a face of the rim. The field is
    // borrowed; only the point observer (observerIsPoint 1) exists. kept:
    // the ray's share beside a rim integral that stands for it (RimZone),
    // away from the terms' boundaries and on them (the terms near their own
    // shadow or reflection boundary stay whole as far as the integral leaves
    // them out, so that the ray makes the jump of the geometrical field that
    // ends there).
    // lineBlocked: whether the cylinder blocks the straight line from the
    // source to the observer's own point (1) or not (0), as the direct ray
    // finds it, -1 when not known: within kSameBoundary of the incident
    // shadow boundary the coefficient takes the side of it that verdict
    // names, so that its jump falls where the direct ray ends (a far
    // observer's rim field takes the far direction, the direct ray the line
    // to the observer's point, up to a ten-thousandth of a radian apart).
    void RimDiffractedField(ElecField& field, const Vector3& source, const Vector3& observer,
                            double alphaDegrees, int observerIsPoint, int grazing,
                            const RimTerms& kept = {}, int lineBlocked = -1) const;
    // One sample of the integral of the rim's equivalent currents: replaces
    // the incident field at the rim point of angle alpha (radians) by the
    // field at the observer of the currents on `length` wavelengths of rim
    // there (length carries the quadrature weight), whether or not the law of
    // diffraction holds; cleared where the rim is not lit or the observer
    // not in sight. The incident field may be a radiator's complete (near)
    // field: its part along the incident ray is left out. The currents
    // radiate as current elements do, near the rim as well. The field is
    // borrowed. kept: how much of the coefficient's terms the integral
    // takes, away from their own boundaries and on them (the rest left to the
    // rays of the zone, RimDiffractedField).
    void RimCurrentField(ElecField& field, const Vector3& source, const Vector3& observer,
                         double alpha, int grazing, double length,
                         const RimTerms& kept = {}) const;
    // How fully the rim point of angle alpha (radians) is lit from the
    // source and sees the observer (both in the cylinder frame): 0 from
    // inside the wedge, else the fade of rays that graze the curved face
    // (CurvedFaceFade).
    double RimPathLight(const Vector3& localSource, const Vector3& localObserver,
                        double alpha) const;
    // The angle (radians, from the cap face) at which the ray from the rim
    // point of angle alpha (radians) leaves towards the observer, the
    // source lighting the rim point (both global); -1 when the path is not
    // open.
    double RimObservationAngle(const Vector3& source, const Vector3& observer, double alpha) const;
    // The radius of curvature of the rim at angle alpha (radians): of the
    // ellipse with semi-axes a / sin(th) and b in the cap's plane.
    double RimRadius(double alpha) const;

    // 1 when p lies on the cap face. p is global, or, when isCapRelative is 1,
    // already in the cylinder frame relative to the cap's centre (0, 0, zc).
    // The distance from the centre is compared with the cross-section's radii
    // a and b.
    int IsOnCap(const Vector3& p, int isCapRelative) const;
    // 1 when the section (global) crosses the cap face before its end; point
    // receives the crossing in the cylinder frame.
    int IntersectLine(const Line& section, Vector3& point) const;
    // IntersectLine with the crossing point discarded.
    int BlocksLine(const Line& section) const;

    // Rotates, then translates: orientation = r x orientation, centre = r
    // centre + t.
    void Transform(const RotationMatrix& rotation, const Vector3& translation) override;
    // The mirror image of a global point in the cap's plane.
    Vector3 MirrorPoint(const Vector3& point) const override;
    // The mirror of a global direction: the mirror of d minus that of the origin.
    Vector3 MirrorDirection(const Vector3& direction) const override;

    // orientation = r x orientation, centre = r centre.
    void Rotate(const RotationMatrix& rotation);
    // Mirrors the cap along a coordinate axis (1, 0, 0), (0, 1, 0) or (0, 0, 1);
    // any other vector is a fatal error.
    void ReflectAlongAxis(const Vector3& axis);
    // Multiplies the centre, zc, a and b by factor.
    void Scale(double factor);
    // Rescales the lengths by new over old frequency (MHz); the wavelength
    // stays 1 and the wave number 2 pi.
    void SetFrequency(double megahertz);

    int EndNumber() const { return endNumber_; }
    int RimDiffraction() const { return rimDiffraction_; }
    void SetRimDiffraction(int flag) { rimDiffraction_ = flag; }
    // Tilt th in radians: 90 degrees minus the card's elevation.
    double Tilt() const { return tilt_; }
    const Vector3& Normal() const { return normal_; }
    double AxialPosition() const { return zc_; }
    double RadiusX() const { return a_; }
    double RadiusY() const { return b_; }
    const Vector3& Centre() const { return centre_; }
    const RotationMatrix& Orientation() const { return orientation_; }
    // Wavelength 1, wave number 2 pi and the current frequency in MHz.
    const orvo::WaveNumber& Wave() const { return wave_; }

private:
    struct RimProblem;
    struct RimGeometry;
    struct RimWedge;
    // The wedge's frame, distances and face angles at the rim point of alpha
    // (radians) between the source and the observer (cylinder frame); false
    // when the rim point is not lit or the observer not in sight, or a
    // distance vanishes.
    bool OpenRimWedge(const Vector3& localSource, const Vector3& localObserver, double alpha,
                      RimWedge& wedge) const;
    // Mirrors the wedge's observation angle across the incident shadow
    // boundary where it lies within kSameBoundary of it on the other side
    // than lineBlocked (RimDiffractedField) names.
    static void TakeLineVerdict(RimWedge& wedge, int lineBlocked);
    // The whole wedge of the rim at alpha (radians) between the global source
    // and observer; false as OpenRimWedge.
    bool PrepareRimWedge(const Vector3& source, const Vector3& observer, double alpha,
                         RimWedge& wedge) const;
    // 1, falling smoothly to 0 as the incident or the diffracted ray comes
    // to graze the curved face.
    static double CurvedFaceFade(const RimWedge& wedge);
    // The length of the chord of the rim from the rim point of alpha
    // (radians) along the direction (cylinder frame, taken into the cap's
    // plane).
    double ChordLength(double alpha, const Vector3& direction) const;
    // The distance of the distance parameter for a ray that leaves the rim
    // point of alpha (radians) in the direction (cylinder frame) and reaches
    // a point at the distance; a ray over the cap face that passes beyond
    // the far rim takes less, and halves boundary when it grazes the face.
    double OverFace(double alpha, const RimGeometry& g, const Vector3& direction, double distance,
                    double& boundary) const;
    // The distance parameter (wavelengths) of the wave that the curved face
    // reflects at the rim point, arriving along incident (cylinder frame)
    // with principal radii rho1 (along axis) and rho2, observed onward
    // beyond the rim, at the angle of incidence of the given cosine (the
    // incident ray turned about the face's normal to it); 0 when that wave
    // has no finite positive radii.
    double ReflectedWaveDistance(const RimWedge& wedge, const Vector3& incident,
                                 const Vector3& axis, double rho1, double rho2, double onward,
                                 double cosine) const;
    // The distance parameter of the curved face's reflection boundary: the
    // geometric mean of ReflectedWaveDistance for the incident field's
    // wavefront and for a spherical wave from the observer, which agree on
    // the boundary (both measure the detour of the reflected path) and keep
    // the coefficient reciprocal; 0 when either is. Both take the angle of
    // incidence of the reflection that the boundary continues, as the
    // face's coefficients do (CurvedFaceCoefficients): each ray's own angle
    // with the face would let the observer's wave graze it, its radii
    // vanish and the parameter jump, wherever the observer crosses the
    // face's tangent plane at the rim, also far from the boundary.
    double CurvedFaceReflectionDistance(ElecField& field, const RimWedge& wedge) const;
    // The curved face's own reflection coefficients at the rim point for the
    // rays of the wedge (Cylinder::ConvexReflectionCoefficients), the same
    // for either sense of the path: +1 (hard) and -1 (soft), those of a flat
    // face, where the reflection they continue would graze the face or
    // leave it unlit.
    void CurvedFaceCoefficients(const RimWedge& wedge, Complex& hard, Complex& soft) const;
    // The wedge's diffraction coefficients applied to the field (in the
    // cylinder frame), its terms kept by `kept` (RimTerms).
    void ApplyRimCoefficients(ElecField& field, const RimWedge& wedge, int grazing,
                              const RimTerms& kept) const;
    // The wedge's edge terms (hard along phi', soft along beta', scaled)
    // and the curved face's reflection-boundary term faceTerm applied to
    // the field (cylinder frame): faceTerm takes the face's coefficients
    // across and in the face's plane of incidence on its boundary
    // (nearness 1), in the edge's frames away from it (nearness 0).
    void ApplyCurvedFaceTerms(ElecField& field, const RimWedge& wedge, const Complex& hard,
                              const Complex& soft, const Complex& faceTerm, const Complex& faceHard,
                              const Complex& faceSoft, double nearness) const;
    struct CrossingProblem;
    // The second rim angle for the first at alpha (radians), with the check
    // of the law in space and its warnings.
    double SecondAngle(const CrossingProblem& problem, double alpha) const;
    // The law-of-diffraction residual at the second rim point towards the
    // observer (cylinder frame).
    double SecondResidual(const Vector3& observer, double alpha, double beta) const;
    struct CrossingSample;
    // The first rim angle (radians) between two samples whose second rim
    // point diffracts towards the observer; false when none is found.
    bool FindDoubleDiffractionAngle(const CrossingProblem& problem, const CrossingSample& low,
                                    const CrossingSample& high, double& alpha,
                                    double& beta) const;
    // The in-plane direction of the ray across the face from rim angle alpha
    // (cap-plane frame) for the incident direction's tangential part w.
    Vector3 CrossingDirection(double alpha, double w, int warn) const;
    // SecondRimAngle, with the construction's warnings when warn is 1.
    double CrossingAngle(const Vector3& capSource, double alpha, int warn) const;
    // The rim's frame at alpha (radians) in the cylinder frame.
    RimGeometry RimFrame(double alpha) const;
    // The Keller residual of the rim point at alpha (radians) in the
    // cap-plane frame and its derivative.
    static double KellerResidual(const RimProblem& problem, double alpha, double* derivative);
    // The degree-8 polynomial in exp(j alpha) whose unit-circle roots hold the
    // rim points.
    static void BuildRimPolynomial(const RimProblem& problem, FixedPolynomial& polynomial);
    // The angles (radians) of the polynomial's roots near the unit circle.
    static int RimCandidates(const FixedPolynomial& polynomial, double* candidates);

    // The rotation of the cap-plane frame into the cylinder frame: about y by
    // th - 90 degrees.
    RotationMatrix CapRotation() const;

    orvo::WaveNumber wave_;
    Vector3 centre_;  // global
    Vector3 normal_;  // cylinder frame, unit
    double a_;
    double b_;
    double tilt_;  // radians
    double sinTilt_;  // sin(th), and the cap plane's slope 1 / tan(th)
    double cotTilt_;
    double zc_;
    // The lengths in metres, kept when the cap leaves the frequency at which
    // a wavelength is a metre: every frequency scales them afresh.
    struct MetreLengths {
        Vector3 centre;
        double zc = 0.0;
        double a = 0.0;
        double b = 0.0;
    };
    MetreLengths metres_;
    int endNumber_;
    int rimDiffraction_;
    RotationMatrix orientation_;  // cylinder frame to global axes
};

}  // namespace orvo
