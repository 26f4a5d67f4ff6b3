#pragma once
// The interaction kernels of the wire model. A propagator computes, for one
// wire segment with its current, the electric field of each current part at a
// point (exactly nearby, in closed form beyond the approximation distance),
// the segment's far field, its magnetic field, and the element values that
// the grounds' surface wave uses. One kernel serves every segment of a
// structure; the field objects it returns are lent from the model's pool.
//
// Conventions: lengths and coordinates in wavelengths (k = 2 pi), time
// dependence e^{j w t} (an outgoing wave carries e^{-j k R}); parts 1
// constant, 2 sine, 3 cosine. The local operations (ThinWireField,
// ApproximateField, ExactField, HField) work at cylindrical (rho, z) about
// the segment (rho from the axis, z along the direction from the centre) and
// give, per part, the axial component first, the radial second and 0 third,
// per unit current coefficient.

#include <array>
#include <memory>

#include "Complex.h"
#include "Vector3.h"

namespace orvo {

class Current;
class ElecField;
class ElecFieldCSC;
class FieldStore;
class FieldVector;
class MagneticField;
class NECSeg;

class Propagator {
public:
    virtual ~Propagator() = default;
    Propagator(const Propagator&) = delete;
    Propagator& operator=(const Propagator&) = delete;

    // The distance (wavelengths) from which ThinWireField takes the closed
    // form (KH card; 1 by default).
    void SetApproximationDistance(double distance) { approximationDistance_ = distance; }
    double GetApproximationDistance() const { return approximationDistance_; }

    // The field of the segment's three parts per unit coefficient, local
    // components; self is 1 for the segment's own centre.
    virtual ElecField* ThinWireField(NECSeg& segment, double rho, double z, int self) = 0;
    // The far field of the segment's current in the direction (theta, phi),
    // radians, without the factor e^{-jkr}/r.
    virtual FieldVector* FarField(NECSeg& segment, double theta, double phi) = 0;
    // The far-zone field of the segment's current at a global point; radius is
    // not used.
    virtual ElecField* Field(NECSeg& segment, const Vector3& point, double radius) = 0;
    // The far-zone field at a global point, projected with the plane of e1 and
    // e2; extra is not read.
    virtual ElecField* FieldAlong(NECSeg& segment, const Vector3& point, const Vector3& e1,
                                  const Vector3& e2, double extra) = 0;
    // The azimuthal magnetic field of the three parts per unit coefficient.
    virtual MagneticField* HField(NECSeg& segment, double rho, double z) = 0;
    // The segment's element value for its own current at cylindrical
    // (rho, phi, z) of the global frame.
    virtual Complex EvaluateG(NECSeg& segment, double rho, double phi, double z) = 0;
    // The element value for current, for the segment (direct) and for its
    // mirror image in z = 0 (image).
    virtual void EvaluateGTerms(NECSeg& segment, const Current& current, double rho, double phi,
                                double z, Complex& direct, Complex& image) = 0;
    // A new current of this kernel's basis, all coefficients (1, 0); owned by
    // the caller.
    virtual std::unique_ptr<Current> CreateCurrent() const = 0;
    // A new kernel of the same kind and settings whose results are lent from
    // store (borrowed); owned by the caller. Its fields equal this kernel's
    // bit for bit: a thread of the parallel fill evaluates through its own
    // copy, since a kernel keeps the state of the evaluation in hand.
    virtual std::unique_ptr<Propagator> Clone(FieldStore* store) const = 0;
    // The kernel lines of the run's output file.
    virtual void PrintKernel() const = 0;

protected:
    // store lends every result; borrowed, never deleted here.
    explicit Propagator(FieldStore* store) : store_(store) {}

    FieldStore* Store() const { return store_; }
    // 1 while the evaluation in hand is a segment's field on its own centre.
    int SelfTerm() const { return selfTerm_; }
    void SetSelfTerm(int self) { selfTerm_ = self == 1 ? 1 : 0; }
    // A cleared field lent from the store, as the constant + sine + cosine
    // field the wire kernels fill.
    ElecFieldCSC* LendElecField() const;

private:
    double approximationDistance_ = 1.0;
    FieldStore* store_;
    int selfTerm_ = 0;
};

// The point-dipole kernel of the constant + sine + cosine basis, from which
// every concrete kernel inherits dispatch, far field, far-zone fields, element
// values and the current factory. Abstract: the magnetic field comes with the
// thin-wire kernel.
class CSCPropagatorHD : public Propagator {
public:
    // The radiation integrals of the parts (index part - 1): 2 pi times the
    // integrals of each part times e^{jksx} over the segment.
    using PartIntegrals = std::array<Complex, 3>;

    // The exact field below the approximation distance, the closed form at or
    // beyond it.
    ElecField* ThinWireField(NECSeg& segment, double rho, double z, int self) override;
    FieldVector* FarField(NECSeg& segment, double theta, double phi) override;
    ElecField* Field(NECSeg& segment, const Vector3& point, double radius) override;
    ElecField* FieldAlong(NECSeg& segment, const Vector3& point, const Vector3& e1,
                          const Vector3& e2, double extra) override;
    Complex EvaluateG(NECSeg& segment, double rho, double phi, double z) override;
    void EvaluateGTerms(NECSeg& segment, const Current& current, double rho, double phi, double z,
                        Complex& direct, Complex& image) override;
    std::unique_ptr<Current> CreateCurrent() const override;
    // "Hertzian Dipole Propagator".
    void PrintKernel() const override;

    // The field of the parts as point dipoles at the segment centre; at the
    // centre itself (distance below 1e-10) there is none: a fatal error.
    virtual ElecField* ApproximateField(NECSeg& segment, double rho, double z);
    // The same as ApproximateField here; the thin-wire kernels integrate.
    virtual ElecField* ExactField(NECSeg& segment, double rho, double z, int self);

    // The radiation integrals of current on a segment of length (wavelengths)
    // for the direction cosine x between the segment axis and the direction.
    static PartIntegrals RadiationIntegrals(double length, const Current& current, double x);

protected:
    explicit CSCPropagatorHD(FieldStore* store) : Propagator(store) {}

    // sin(pi L) and cos(pi L) of the segment length L, kept for the length
    // last asked, since the fill asks for one source segment many times.
    struct HalfPhase {
        double length = -1.0;
        double sine = 0.0;
        double cosine = 0.0;
    };
    const HalfPhase& HalfPhaseOf(double length);
    // The fatal error for an observation point at which the segment's field
    // is infinite (on its own current filament); the caller then returns a
    // cleared field.
    void ReportSingularPoint(const NECSeg& segment) const;

private:
    // The sum of the first parts of the radiation integrals of current on the
    // segment, for the unit direction d, referred to the origin.
    Complex DirectionalSum(double length, const Current& current, const Vector3& centre,
                           const Vector3& axis, const Vector3& d) const;

    HalfPhase halfPhase_;
    // The direction of the last far-field request.
    double lastTheta_ = 0.0;
    double lastPhi_ = 0.0;
    Vector3 lastDirection_{0.0, 0.0, 1.0};
};

}  // namespace orvo
