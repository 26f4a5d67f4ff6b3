#pragma once
// A perfectly conducting elliptic cylinder of finite length, closed by two flat
// end caps that may be tilted: one of the engine's UTD scatterers. All lengths
// are in wavelengths of the current frequency (one metre at 299.7925 MHz,
// where the cylinder starts), so the wave number is always 2 pi.
//
// In the cylinder frame (origin at the centre, rotated into global axes by the
// orientation) the axis is z and the cross-section the ellipse
// (x/a)^2 + (y/b)^2 = 1; a surface point of elliptical angle t and height z is
// (a cos t, b sin t, z). Angles are in radians unless a name says degrees.

#include <cstdio>
#include <memory>

#include "Complex.h"
#include "ReflectedWavefront.h"
#include "RotationMatrix.h"
#include "Vector3.h"
#include "WaveNumber.h"
#include "Wavefront.h"

class Line;

namespace orvo {

class ElecField;
class EndCap;

// The transition (the coefficients' distance parameter) of a cylinder
// reflection where an edge diffracts the ray before or after it. On the
// edge's shadow boundary it is that of the undiffracted ray over the whole
// path, the transition of the cylinder's own reflection seen where the
// boundary passes, so that the edge's diffracted field jumps there by exactly
// that field; off it, that of the field that meets the surface and of the
// observer, with which the reflection halves that field where it grazes.
struct ReflectionTransition {
    // The undiffracted incident wavefront at the reflection point (global
    // directions); null: the field's own.
    const Wavefront* incident = nullptr;
    // How much further (wavelengths) the undiffracted ray runs beyond the
    // observer.
    double onward = 0.0;
    // The undiffracted ray's share (0..1) of the distance parameter.
    double share = 0.0;
};

class Cylinder {
public:
    // One CY card with its CB continuation: location (global), length and the
    // semi-axes in metres (= wavelengths at 299.7925 MHz), the elevations of the
    // two caps in degrees (0 = perpendicular to the axis), and the caps'
    // rim-diffraction flags (0 switches a rim off).
    Cylinder(int number, const Vector3& location, double length, double radiusX, double radiusY,
             double elevation1, double elevation2, int topDiffraction, int bottomDiffraction);
    // True when the planes of the two caps of a cylinder of this length and
    // semi-axis along x (metres) with these cap elevations (degrees) meet
    // within its cross-section, its rim included: both caps tilt about the
    // frame's y axis, so they meet there when length <= radiusX |tan
    // elevation1 - tan elevation2|. False for values the cylinder card
    // refuses otherwise (length or radius not above 0, an elevation not
    // within -90 to 90 degrees).
    static bool CapsMeet(double length, double radiusX, double elevation1, double elevation2);
    // Deep copy, caps included (the rotated and reflected copies of GR and GX).
    Cylinder(const Cylinder& other);
    Cylinder& operator=(const Cylinder&) = delete;
    ~Cylinder();

    // The cap at the positive end of the axis and the one at the negative end;
    // borrowed, owned by the cylinder.
    EndCap* GetEndCap1() const { return endCap1_.get(); }
    EndCap* GetEndCap2() const { return endCap2_.get(); }

    // Global to cylinder frame; a direction (isPoint 0) is only turned.
    Vector3 ToLocal(const Vector3& v, int isPoint) const;
    // Cylinder frame to global axes.
    Vector3 ToGlobal(const Vector3& v, int isPoint) const;
    // atan2(y/b, x/a) of a local point.
    double EllipticalAngle(const Vector3& local) const;
    // The local point (a cos t, b sin t, z).
    Vector3 SurfacePoint(double t, double z) const;
    // Local outward unit normal at elliptical angle t; zero when degenerate.
    Vector3 NormalAtAngle(double t) const;
    // Local unit tangent towards increasing t; zero when degenerate.
    Vector3 TangentAtAngle(double t) const;
    // Global outward normal at a global point of the curved surface.
    Vector3 SurfaceNormal(const Vector3& global) const;
    // The two points where lines from the local point P touch the ellipse (P's
    // z is ignored): t1, t2 their elliptical angles, d1 the unit direction from
    // P to the first (which then runs on counter-clockwise), d2 that to the
    // second (clockwise). Returns d1 . d2, or -1e9 when P is not outside the
    // ellipse; callers treat -1.5 or less as no tangent points.
    double TangentPoints(const Vector3& local, Vector3& d1, Vector3& d2, double& t1,
                         double& t2) const;
    // Arc length of the ellipse from t1 to t2, signed by the order of the limits.
    double ArcLength(double t1, double t2) const;
    // The integral from t1 to t2 of dt / sqrt(a^2 sin^2 t + b^2 cos^2 t).
    double InverseArcIntegral(double t1, double t2) const;
    // 1 when the local point lies between the two cap planes (inclusive).
    int IsBetweenCaps(const Vector3& local) const;
    // The lowest and the highest global z of the body, its caps included.
    double LowestHeight() const;
    double HighestHeight() const;
    // 1 when the global point lies on the curved surface (within 0.001 in
    // (x/a)^2 + (y/b)^2) between the caps, or on a cap.
    int IsOnSurface(const Vector3& global) const;
    // 1 when the cross-section hides the global point p2 from p1. Only the
    // point form (isPoint 1) exists.
    int Blocks(const Vector3& p1, const Vector3& p2, int isPoint) const;
    // 1 when the global section passes through the body or crosses a cap.
    int BlocksLine(const Line& section) const;

    // MA and MC cards: orientation = r x orientation, centre = r centre + t.
    void Transform(const RotationMatrix& rotation, const Vector3& translation);
    // GR copies: number += tagIncrement, orientation = r x orientation,
    // centre = r centre.
    void Rotate(const RotationMatrix& rotation, int tagIncrement);
    // GX copies: mirrors along (1, 0, 0), (0, 1, 0) or (0, 0, 1); any other
    // axis is a fatal error.
    void ReflectAlongAxis(const Vector3& axis, int tagIncrement);
    // GS card: every length times factor.
    void Scale(double factor);
    // Rescales every length by new over old frequency (MHz).
    void SetFrequency(double megahertz);

    // The "UTD CYLINDER GEOMETRY" block of the card.
    void PrintGeometry(std::FILE* out) const;
    // The "HAS BEEN MOVED" block of the MA and MC cards.
    void PrintMoved(std::FILE* out) const;
    // This cylinder's lines of the CYLINDER DATA print-out (read back by the
    // results plug-in), lengths in metres at any frequency.
    void Print(std::FILE* out) const;
    // The "CG:" record of the Basic Scattering Code deck.
    void WriteBSC(std::FILE* bsc) const;

    // Reflection. S and O are the source and the observer.
    //
    // 1 with the global specular point R on the curved surface between global S
    // and O; 0 when there is none (S inside, O near the local +z axis or on a
    // shadow boundary of S, O shadowed, or no root of the ray equation).
    int FindReflectionPoints(const Vector3& source, const Vector3& observer,
                             Vector3& reflectionPoint) const;
    // The local specular point between local S and O; false when no root of
    // the ray equation lies near the unit circle.
    bool ReflectionPoint(const Vector3& source, const Vector3& observer, Vector3& point) const;
    // The angle in [0, 2 pi) at the tangent point of angle t between the
    // continued tangent direction d and the local observer; pi on the shadow
    // boundary, below pi in the lit region.
    double ShadowAngle(const Vector3& observer, const Vector3& tangent, double t) const;
    // 1 when the incident and reflected rays at global R make equal angles
    // with the normal (within 0.01 in their cosines); else a warning and 0.
    int CheckReflectionLaw(const Vector3& source, const Vector3& reflectionPoint,
                           const Vector3& observer) const;
    // The radius of curvature of the surface curve through the point of angle
    // t that makes the angle delta with the axis.
    double GeodesicRadius(double t, double delta) const;
    // The UTD distance parameter of the reflected ray; observerIsPoint 0 is the
    // far form.
    static double DistanceParameter(double rho1, double rho2, double rhoR, double s,
                                    int observerIsPoint);
    // The UTD reflection coefficients of a convex perfect conductor for the
    // radius of curvature rho in the plane of incidence, the cosine of the
    // angle of incidence and the distance parameter L; +1 (hard) and -1 (soft)
    // in the optical limit.
    void ReflectionCoefficients(double rho, double cosTheta, double L, Complex& hard,
                                Complex& soft) const;
    // The same for the wave number k (radians per wavelength): the end caps'
    // rims take them for the curved face beside them.
    static void ConvexReflectionCoefficients(double k, double rho, double cosTheta, double L,
                                             Complex& hard, Complex& soft);
    // Turns the incident field at the global specular point R (with its
    // incident wavefront) into the reflected field at the global observer O,
    // with the reflected wavefront; clears it when no reflection exists. The
    // field is borrowed. Only the point observer (observerIsPoint 1) exists.
    // transition sets the wave whose transition the coefficients take where
    // an edge diffraction on the path changes the field's own.
    void ReflectedField(ElecField& field, const Vector3& source, const Vector3& reflectionPoint,
                        const Vector3& observer, int observerIsPoint,
                        const ReflectionTransition& transition = {}) const;
    // The near-normal form: the field on entry is the image radiator's field at
    // O; only the reflection coefficients are applied, along the incident
    // parallel direction, with no spreading and no phase.
    void NormalIncidenceReflectedField(ElecField& field, const Vector3& source,
                                       const Vector3& reflectionPoint, const Vector3& observer,
                                       int observerIsPoint) const;
    // The Fock-type reflection functions of a convex soft and hard surface.
    static Complex SoftFock(double xi);
    static Complex HardFock(double xi);

    // Creeping waves. A ray from S attaches tangentially at Q1, follows the
    // helical geodesic around the axis and leaves tangentially at Q2 towards
    // O; counterClockwise 1 is the sense of increasing elliptical angle.
    //
    // 1 with the global attachment and launch points of the creeping path in
    // the given sense between global S and O; 0 when there is none (either
    // point inside the cross-section, O near the local +z axis, or O lit on
    // that side). On a shadow boundary Q1 = Q2 is the grazing point.
    int FindDiffractionPoints(const Vector3& source, const Vector3& observer, Vector3& attachment,
                              Vector3& launch, int counterClockwise) const;
    // The global points of the geodesic from local S to local O that attaches
    // at angle ta and leaves at tb; 1 when both lie on the surface and O is
    // not at the launch point.
    int GeodesicPoints(const Vector3& source, const Vector3& observer, double ta, double tb,
                       int counterClockwise, Vector3& attachment, Vector3& launch) const;
    // The global point of angle t where the straight line from local S to
    // local O touches the surface; 1 when it lies on the surface.
    int GrazingPoint(const Vector3& source, const Vector3& observer, double t,
                     Vector3& point) const;
    // 1 when the incident and launched rays are tangent to the surface and
    // make equal angles with the axis; else a warning and 0.
    int CheckDiffractionLaw(const Vector3& source, const Vector3& attachment, const Vector3& launch,
                            const Vector3& observer) const;
    // The Fock parameter of the helix at angle delta to the axis from
    // elliptical angle ta to tb; 0 for an interval below 1e-6.
    double FockParameter(double delta, double ta, double tb) const;
    // The Fock parameter of the creeping wave from the global attachment to
    // the global launch point towards the global observer in the given
    // sense: 0 on the shadow boundary, growing into the shadow.
    double CreepingFockParameter(const Vector3& attachment, const Vector3& launch,
                                 const Vector3& observer, int counterClockwise) const;
    // The UTD creeping-wave coefficients for the geodesic radii rho1, rho2 at
    // the ends, the helix length arc and the distance parameter L.
    void DiffractionCoefficients(double rho1, double rho2, double arc, double L, double delta,
                                 double ta, double tb, Complex& hard, Complex& soft) const;
    // Turns the incident field at Q1 (with its wavefront) into the creeping
    // wave's field at O with its new wavefront, or clears it. Coinciding Q1
    // and Q2 take the grazing form. The field is borrowed; only the point
    // observer (observerIsPoint 1) exists.
    void DiffractedField(ElecField& field, const Vector3& source, const Vector3& attachment,
                         const Vector3& launch, const Vector3& observer, int counterClockwise,
                         int observerIsPoint) const;

    // 1 for a global point of the curved surface at least a quarter
    // wavelength (along the axis) from both caps' planes, falling smoothly
    // to 0 at either: the weight of a creeping wave through the point, and
    // of a reflection there that no diffraction at the rim carries on.
    double EndFade(const Vector3& point) const;
    // The end fade of a creeping wave from the global attachment to the
    // global launch point at Fock parameter fock: EndFade's at both points,
    // over a width that narrows towards the shadow boundary (fock 0).
    double CreepingEndFade(const Vector3& attachment, const Vector3& launch, double fock) const;
    // Scales the field (borrowed) by EndFade of the global point.
    void FadeAtEnd(ElecField& field, const Vector3& point) const;

    // The square of the reflected ray tube's divergence factor,
    // rho1r rho2r / ((rho1r + s)(rho2r + s)) with s = |O - R|, for the
    // incident wavefront (global directions) at the global specular point R
    // of the ray from S to O.
    double ReflectedSpreading(const Wavefront& incident, const Vector3& source,
                              const Vector3& reflectionPoint, const Vector3& observer) const;
    // The radius of curvature, at the global point `at` on the reflected
    // ray, of the wave from a point source at the global S that the cylinder
    // reflects at the global specular point R, in the plane of the ray and
    // the global unit vector across it.
    double ReflectedRadius(const Vector3& source, const Vector3& reflectionPoint,
                           const Vector3& at, const Vector3& across) const;
    // The square of the creeping wave's spreading from Q1 to O for the
    // incident wavefront (global directions) at Q1, rho_b / ((rho_b + arc + s) s)
    // with rho_b its radius across the surface rays; at coinciding Q1 and Q2
    // (the shadow boundary) the incident wave's own spreading over s.
    double CreepingSpreading(const Wavefront& incident, const Vector3& source,
                             const Vector3& attachment, const Vector3& launch,
                             const Vector3& observer, int counterClockwise) const;

    int Number() const { return number_; }
    const Vector3& Centre() const { return centre_; }
    const RotationMatrix& Orientation() const { return orientation_; }
    double RadiusX() const { return a_; }
    double RadiusY() const { return b_; }
    // Axial positions of end 1 (+ half the length) and end 2 (- half).
    double End1() const { return z1_; }
    double End2() const { return z2_; }
    // Wavelength 1, wave number 2 pi and the current frequency in MHz.
    const orvo::WaveNumber& Wave() const { return wave_; }

private:
    // The lowest (side -1) or highest (side +1) global z of the body, and
    // of the rim of cap.
    double ExtremeHeight(double side) const;
    double RimHeight(const EndCap& cap, double side) const;
    struct ReflectionGeometry;
    // The shared part of the reflected-field operators: the local geometry at
    // R, the reflected wavefront and the two coefficients. The field is
    // turned into the cylinder frame; false (field cleared) when there is no
    // reflection.
    bool PrepareReflection(ElecField& field, const Vector3& source, const Vector3& reflectionPoint,
                           const Vector3& observer, const ReflectionTransition& transition,
                           ReflectionGeometry& geometry) const;

    // Near normal incidence (the incident ray's trace on the tangent plane
    // shorter than a cone that narrows as the cross-section's radius of
    // curvature rhoC grows) the coefficients of the plane of incidence
    // at angle psi (its trace with the axis) pass to those of the plane of
    // the cross-section (radius of curvature rhoC), turned into that frame:
    // normal incidence takes the latter, and the plane of incidence is not
    // defined there, so that without the blend they jump between a
    // direction and its neighbours.
    void BlendNearNormal(double rhoC, double sinPsi, double cosTheta, double L, double trace,
                         Complex& hard, Complex& soft) const;
    // The reflected wavefront at the local point of elliptical angle t for
    // the incident one (local principal directions x1, x2, radii rho1, rho2)
    // arriving along i and leaving along r.
    ReflectedWavefrontResult LocalReflectedWavefront(const Vector3& x1, const Vector3& x2,
                                                     double rho1, double rho2, double t,
                                                     const Vector3& i, const Vector3& r) const;
    // The length of the helix at angle delta to the axis over the run from
    // t1 to t2 in the given sense.
    double HelixLength(double t1, double t2, double delta, int counterClockwise) const;
    // The finite-arc and the shadow-boundary forms of DiffractedField.
    void CreepingField(ElecField& field, const Vector3& source, const Vector3& attachment,
                       const Vector3& launch, const Vector3& observer, int counterClockwise) const;
    void GrazingCreepingField(ElecField& field, const Vector3& source, const Vector3& point,
                              const Vector3& observer, int counterClockwise) const;
    // The signed angular run from ta to tb in the given sense.
    static double SenseInterval(double ta, double tb, int counterClockwise);
    // The arc length of the ellipse over the run from ta in the given sense.
    double SenseArcLength(double ta, double tb, int counterClockwise) const;

    // z1, z2, the centre, a and b times factor (not the caps).
    void ScaleLengths(double factor);
    // The axial bounds of the cap planes at local x.
    double LowerCapHeight(double x) const;
    double UpperCapHeight(double x) const;
    // The axial distance (wavelengths) of the global point of the surface
    // from the nearer cap's plane; negative beyond it.
    double CapDistance(const Vector3& point) const;
    // True when the (x, y) of the local point lies inside the ellipse; the
    // ellipse itself counts as outside.
    bool IsInsideCrossSection(const Vector3& local) const;
    // TangentPoints without the angles.
    double SubtendedCosine(const Vector3& local, Vector3& d1, Vector3& d2) const;
    // The caps' verdict on a section that does not cross the curved surface.
    int CapsBlockLine(const Line& section) const;
    // The crossing of the curved surface by a section that starts outside the
    // body; -1 when it does not reach the surface, else 0 or 1.
    int CurvedSurfaceBlocksLine(const Line& section) const;
    // The nearer crossing (in the cross-section) of the line through local
    // start with polar direction phi and the ellipse.
    Vector3 NearestCrossing(const Vector3& start, double phi) const;
    // Writes the tangent-point check's console line when the residual is large.
    void CheckTangent(const Vector3& local, const Vector3& touch, const Vector3& direction,
                      double t, const char* format) const;

    std::unique_ptr<EndCap> endCap1_;
    std::unique_ptr<EndCap> endCap2_;
    double z2_;
    double z1_;
    Vector3 centre_;              // global
    RotationMatrix orientation_;  // cylinder frame to global axes
    double a_;
    double b_;
    int number_;
    orvo::WaveNumber wave_;
    // The lengths in metres, kept when the cylinder leaves the frequency at
    // which a wavelength is a metre (the geometry cards move it before):
    // every frequency scales them afresh.
    struct MetreLengths {
        double z1 = 0.0;
        double z2 = 0.0;
        Vector3 centre;
        double a = 0.0;
        double b = 0.0;
    };
    MetreLengths metres_;
};

}  // namespace orvo
