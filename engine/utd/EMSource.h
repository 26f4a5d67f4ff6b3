#pragma once
// The radiator interface: anything whose field can be evaluated at a point or
// in a far-field direction. Every wire segment is one (NECSeg derives from it
// as its second base), and so is every field source. The path finder, the ray
// classes and the grounds see radiators only through this interface.
//
// Units: while a solution runs, points, lengths and radii are in wavelengths
// of the current frequency; angles are in radians.

#include "Complex.h"
#include <memory>

#include "FieldStore.h"
#include "ReportError.h"
#include "ThreadFieldContext.h"
#include "Vector3.h"

namespace orvo {

class Current;
class Surface;

class EMSource {
public:
    // store: the model's pool that lends this radiator's field objects;
    // borrowed, never deleted here.
    explicit EMSource(FieldStore* store) : store_(store) {}
    virtual ~EMSource() = default;

    // The field at a point; radius is that of the observing wire (0 when the
    // point is not on a wire). Lent from the pool.
    virtual ElecField* Field(const Vector3& point, double radius) = 0;
    // The far-zone field at a point projected on the plane of e1 and e2; the
    // last argument is not read by the wire kernels. Lent from the pool.
    virtual ElecField* FieldAlong(const Vector3& point, const Vector3& e1, const Vector3& e2,
                                  double extra) = 0;
    // The field at a point as seen by a thin wire of the given radius there;
    // the form used for every near-field evaluation. Lent from the pool.
    virtual ElecField* ThinWireField(const Vector3& point, double radius) = 0;
    // The magnetic field at a point. Lent from the pool.
    virtual MagneticField* HField(const Vector3& point, double radius) = 0;
    // The far field in the direction (theta, phi), radians. Lent from the pool.
    virtual FieldVector* FarField(double theta, double phi) = 0;

    // Where ray paths start: a segment's centre, a source's reference point.
    virtual Vector3 Location() const = 0;
    // The radiator's unit axis (a segment: from end 1 to end 2).
    virtual Vector3 UnitVector() const = 0;
    // A segment's length; 0 for the plane wave and the measured source.
    virtual double Length() const = 0;

    // Replaces the radiator by its mirror image in the plane through
    // pointOnSurface with the unit normal; only the wire segment supports it.
    virtual void Image(const Vector3& /*normal*/, const Vector3& /*pointOnSurface*/) {
        ReportError("EMSource", "Method Image (normal, pointOnSurface) not implemented");
    }
    // Mirrors position and axis in the surface; a second call restores them.
    virtual void ReflectIn(const Surface& surface) = 0;
    // A copy of the radiator for one thread of a field request, which the
    // ray searches mirror in place of the radiator itself; owned by the
    // caller. Null where the radiator has none (it then stays on one
    // thread).
    virtual std::unique_ptr<EMSource> ThreadCopy() const { return nullptr; }
    // Puts this radiator, a ThreadCopy, back where the radiator it was made
    // of is: undoes every mirroring exactly, where a second mirroring in a
    // tilted or curved surface restores it only to rounding, so that no
    // field of the copy depends on the fields it gave before. An original,
    // and a radiator without a thread copy, have nothing to put back.
    virtual void RestoreCopy() {}
    // The wire current of a segment (not owned by the caller); null for the
    // field sources.
    virtual Current* GetCurrent() = 0;
    // The element term at the cylindrical point (rho, phi, z) used by the
    // Norton surface-wave field; stored into result and returned.
    virtual Complex EvaluateG(Complex& result, double rho, double phi, double z) = 0;

    // Objects lent from this radiator's pool (owned by the pool); on a thread
    // of a parallel evaluation, from that thread's own pool.
    virtual ElecField* GetElecField() { return LendingPool()->GetElecField(); }
    virtual MagneticField* GetMagneticField() { return LendingPool()->GetMagneticField(); }
    virtual FieldVector* GetFieldVector() { return LendingPool()->GetFieldVector(); }

protected:
    // The model's pool this radiator was made with; borrowed.
    FieldStore* Store() const { return store_; }
    // The pool that lends on the calling thread.
    FieldStore* LendingPool() const { return ThreadFieldContext::Pool(store_); }

private:
    FieldStore* store_;
};

}  // namespace orvo
