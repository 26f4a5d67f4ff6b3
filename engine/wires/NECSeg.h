#pragma once
// The wire segment that the engine builds: a Segment with the loads of the LD
// cards and its frequency, and a radiator (EMSource) that the path finder,
// the grounds and the ray classes ask for fields.
//
// Units: the ends stay in metres. ToWavelengths (run by the connection
// search) expresses centre and length in wavelengths at the segment's
// frequency, which is 299.7925 MHz (one metre per wavelength) until the
// frequency is set, so the radius in metres is then also the radius in
// wavelengths.
//
// Loads are shared: one Load serves every segment of its card's range and
// counts one reference per segment; the segment that drops the last
// reference deletes it.
//
// The segment's fields come from the kernel that the structure gives to every
// segment (not owned); with the kernel the segment owns a current of the
// kernel's basis, which holds unit parts during the matrix fill and the
// solved coefficients afterwards. Field objects are lent from the store.

#include <cstdio>
#include <memory>

#include "EMSource.h"
#include "PVector.h"
#include "Segment.h"

namespace orvo {

class Load;
class Propagator;

class NECSeg : public Segment, public EMSource {
public:
    // A segment from end1 to end2 (metres) of radius (metres) with tag, lending
    // its field objects from store (not owned); 299.7925 MHz, no loads, no
    // kernel, no current.
    NECSeg(FieldStore* store, const Vector3& end1, const Vector3& end2, double radius, int tag);
    // The geometry, the store, the frequency, and every load shared with one
    // reference more. Segments are copied before they get a kernel: copying
    // one that carries a current is a fatal error (the copy gets none).
    NECSeg(const NECSeg& other);
    // The radiator of source for one thread of the matrix fill, which
    // mirrors it in place for images and reflections: the geometry (in the
    // units source has), number, tag, store and frequency, with kernel
    // (borrowed; null: none) and a new current of the kernel's basis with
    // unit parts, as every current holds during the fill. No loads: the
    // fields do not depend on them, and counting references to shared loads
    // from several threads would race.
    NECSeg(const NECSeg& source, Propagator* kernel);
    NECSeg& operator=(const NECSeg&) = delete;
    // Releases every load.
    ~NECSeg() override;

    // A copy made by the copy constructor; owned by the caller.
    NECSeg* Clone() const override;

    // Centre and length in wavelengths at the segment's frequency, recomputed
    // from the ends (metres).
    void ToWavelengths();
    // The segment's frequency, MHz.
    double GetFrequency() const { return frequency_; }
    // Centre, length and radius in wavelengths at frequency (MHz), from the
    // ends and the radius in metres, and keeps the frequency.
    void SetFrequency(double frequency);

    // Gives the segment the kernel (borrowed) and a new current of its basis
    // with unit parts, replacing the old current.
    void SetPropagator(Propagator* kernel);
    // Replaces the current by a copy of source's (the solved coefficients
    // after a solve): a radiator copy of source then radiates the solved
    // fields. Without a current at source, none.
    void CopyCurrent(const NECSeg& source);
    // The kernel; null until one is given.
    Propagator* GetPropagator() const { return kernel_; }

    // Adds a lumped or distributed load (LD types 0-4) to the segment's list
    // and counts its reference.
    void AddLoad(Load* load);
    // The wire-conductivity load (LD type 5); an earlier one is released.
    void SetWireConductivity(Load* load);
    // The coating load (LD type 6); an earlier one is released.
    void SetCoating(Load* load);
    // Lets go of every load: the list, the conductivity and the coating.
    void ClearLoads();
    // The number of loads in the list (types 0-4).
    int LoadCount() const { return loadCount_; }
    // True when the segment holds a load of any kind.
    bool HasLoads() const;
    // The impedance per wavelength of segment that the list loads and the
    // wire-conductivity load put in series with the segment at its frequency
    // (ohms); 0 without them.
    Complex LoadImpedance() const;
    // The impedance per wavelength of the coating (ohms); 0 without one.
    Complex CoatingImpedance() const;

    // Each load's row of the loading block into out (list loads in order,
    // then conductivity, then coating), unless already printed.
    void DisplayLoads(std::FILE* out);
    // Resets the printed mark of every load of the segment.
    void ResetLoadsPrinted();

    // The segment's row of the SEGMENTATION DATA block into out, with the
    // connections of end 1 (I-) and end 2 (I+).
    void PrintSegmentation(std::FILE* out, int end1Connection, int end2Connection) const;

    // The results of the solution (NECSeg_Results.cpp). The current at the
    // centre in amperes: the stored centre value (normalised to the
    // wavelength) times the wavelength in metres; the charge density in
    // coulombs per metre; both 0 without a current.
    Complex CurrentAtCentre() const;
    Complex ChargeDensity() const;
    // The power lost in the segment's loads and coating, watts.
    double PowerLoss() const;
    // The segment's rows of the CURRENTS AND LOCATION and CHARGE DENSITIES
    // blocks into out (centre and length in wavelengths).
    void PrintCurrent(std::FILE* out) const;
    void PrintCharge(std::FILE* out) const;

    // Radiator operations; points, lengths and radii in wavelengths, angles
    // in radians. Each field is the field of the segment's current, lent from
    // the store. Without a kernel they are a fatal error and give a cleared
    // field.
    //
    // The kernel's far-zone field at point, described as a spherical wave
    // from the centre.
    ElecField* Field(const Vector3& point, double radius) override;
    ElecField* FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                          double extra) override;
    // The kernel's thin-wire field at point for an observing wire of radius
    // (its distance from the axis becomes sqrt(rho^2 + radius^2)); the centre
    // itself (within 1e-6 per coordinate) is the self term. Described as a
    // spherical wave from the centre.
    ElecField* ThinWireField(const Vector3& point, double radius) override;
    // The same field's tangential values along u (ElecField::
    // TangentialFromLocalFrame), for TestBasisTerm alone: the matrix fill's
    // interaction where this segment's field is the whole field.
    ElecField* TangentialThinWireField(const Vector3& point, double radius, const Vector3& u);
    MagneticField* HField(const Vector3& point, double radius) override;
    // The far field in the direction (theta, phi), without e^{-jkr}/r.
    FieldVector* FarField(double theta, double phi) override;
    // The centre.
    Vector3 Location() const override { return GetCentre(); }
    // The direction from end 1 to end 2.
    Vector3 UnitVector() const override { return GetDirection(); }
    double Length() const override { return GetLength(); }
    // Mirrors centre and direction in the plane through pointOnSurface with
    // the unit normal; the ends are not touched, so a second call restores.
    void Image(const Vector3& normal, const Vector3& pointOnSurface) override;
    // Mirrors centre and direction in the surface (a ground's plane, a plate,
    // an end cap); the ends are not touched, so a second call restores.
    void ReflectIn(const Surface& surface) override;
    // Centre and direction taken back from source, of which this segment is
    // a copy: undoes every mirroring exactly, where a second mirroring in a
    // tilted plane restores them only to rounding.
    void RestorePlacement(const NECSeg& source);
    // The segment's current (owned by the segment); null without a kernel.
    Current* GetCurrent() override { return current_.get(); }
    // The kernel's element value at the cylindrical point (rho, phi, z),
    // stored into result and returned.
    Complex EvaluateG(Complex& result, double rho, double phi, double z) override;

private:
    // The local coordinates of a point for an observing wire of the given
    // radius: rho = sqrt(distance from the axis^2 + radius^2), z along the
    // direction from the centre, and the unit radial vector (zero on the
    // axis).
    struct LocalPoint {
        double rho;
        double z;
        Vector3 radial;
    };
    LocalPoint ToLocal(const Vector3& point, double radius) const;
    // The kernel's field at point in the local frame (the self term at the
    // centre); local gets the point's local coordinates.
    ElecField* LocalThinWireField(const Vector3& point, double radius, LocalPoint& local);
    // Marks field as a spherical wave from the centre whose two radii of
    // curvature are the distance to point, and sets its point.
    void DescribeSphericalWave(ElecField& field, const Vector3& point) const;
    // True with a kernel; otherwise reports the fatal error for operation.
    bool HasKernel(const char* operation) const;
    // The kernel that evaluates on the calling thread: the segment's own, or
    // the thread's copy during a parallel fill.
    Propagator* Kernel() const { return ThreadFieldContext::Kernel(kernel_); }

    PVector<Load> loads_;
    int loadCount_;
    Load* conductivity_;
    Load* coating_;
    Propagator* kernel_;
    std::unique_ptr<Current> current_;
    double frequency_;
    // The radius in metres, kept when the segment leaves the frequency at
    // which a wavelength is a metre: the transforms of the geometry cards
    // come before.
    double radiusMetres_;
};

}  // namespace orvo
