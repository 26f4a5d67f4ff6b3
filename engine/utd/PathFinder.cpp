/*
 * Builds the field of a radiator as a sum of up to three parts: what the UTD objects scatter, what
 * arrives directly and what the ground reflects. A part is a pointer lent from a pool, null when
 * it gives nothing; AddAndRelease adds it to a sum held in a LentField, and Take passes that sum
 * to the caller. utdFlag_ steers the sums: at 0 the path tests are skipped and the radiator's own
 * field is the direct part. The structure-wide sums run the same kind of parts over the segments
 * of a StructureRadiators set. The set-up methods move, connect and rescale the geometry, so they
 * must have finished before fields are asked for.
 */
#include "PathFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Complex.h"
#include "Constants.h"
#include "CylinderFarZone.h"
#include "DirectRayNF.h"
#include "ElecField.h"
#include "Environment.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "Ground.h"
#include "MagneticField.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ObserverReach.h"
#include "PlaneWave.h"
#include "Plate.h"
#include "PlateFarZone.h"
#include "RefPlateRayNF.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "StructureRadiators.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// Ranges are in wavelengths, so the phase over a range R is 2 pi R: half a wavelength turns the
// field by pi.
constexpr double kWaveNumber = 2.0 * PI;
constexpr double kHalfPi = 0.5 * PI;
// Heights below this count as on the ground (wavelengths).
constexpr double kOnGround = 1e-20;
// Beyond this distance (wavelengths) the surface wave is left out.
constexpr double kSurfaceWaveLimit = 100000.0;
// A ground whose impedance ratio exceeds this in modulus takes the space
// wave (the far field over a flat ground) instead of the surface wave.
constexpr double kSpaceWaveRatio = 0.5;

// The rays that test the direct and the ground-reflected paths, one pair per
// thread, made at the thread's first use and reused for every radiator and
// point after it: each FindPaths starts afresh, and neither ray takes
// anything from its own frequency.
struct PathRays {
    explicit PathRays(double frequency) : direct(frequency), ground(frequency) {}
    DirectRayNF direct;
    RefPlateRayNF ground;
};

// The frequency counts only at a thread's first call, which constructs the pair; later calls get
// the same rays back whatever they pass. The next FindPaths on the thread replaces a ray's paths,
// so a caller must finish with a ray before opening another path of that kind.
PathRays& ThreadRays(double frequency) {
    thread_local PathRays rays(frequency);
    return rays;
}

// field (null: none) multiplied by share, handed back.
template <typename Field>
Field* Shared(Field* field, const Complex& share) {
    // The field is changed in place. A share of exactly 1, the value of a plain open path, skips
    // the multiplication.
    if (field != nullptr && !(share == Complex(1.0, 0.0))) field->Multiply(share);
    return field;
}

// Passes a far field through the transparent plates crossed by the single
// section of path, with a field lent from source's pool.
void TransmitFarField(EMSource& source, const RayPath& path, FieldVector& far) {
    // TransmitEField works on an ElecField, so the cartesian components travel as part 1 of a
    // borrowed one and are read back as its total. Set then replaces the contents of far, so
    // nothing is added twice.
    const LentField<ElecField> field(source.GetElecField());
    field->PartVector(1) = ComplexVector(far.Ex(), far.Ey(), far.Ez());
    path.TransmitEField(*field, nullptr, 1);
    Complex x;
    Complex y;
    Complex z;
    field->TotalComponents(x, y, z);
    far.Set(x, y, z);
}

}  // namespace

PathFinder::PathFinder(NECSegST* structure, UTDStructure* utd, Environment* environment)
    : structure_(structure), utd_(utd), environment_(environment) {}

// Defined here and not in the header, because the unique_ptr members need the complete types to
// delete them and the header only declares those classes.
PathFinder::~PathFinder() = default;

// The objects, wires and grounds take the new frequency first, since the reach check and the far
// zone below measure the geometry as it stands at that frequency. Without UTD objects neither is
// needed and the method ends early.
void PathFinder::SetFrequency(double frequency) {
    frequency_ = frequency;
    utd_->SetFrequency(frequency);
    structure_->SetFrequency(frequency);
    environment_->SetFrequency(frequency);
    if (utdFlag_ == 0) return;
    const double reach = std::max(utd_->Reach(), WireReach());
    // Written as a negated comparison so that a NaN from utd_->Reach(), which std::max returns as
    // its first argument, is reported too; a plain "reach > kLargestReach" would be false for it.
    if (!(reach <= kLargestReach)) {
        ReportError("PathFinder",
                    "At %g MHz the structure reaches %.4g wavelengths from the origin: with "
                    "plates or cylinders it must lie within %g",
                    frequency, reach, kLargestReach);
    }
    PlaceFarZone();
}

// The box starts inside out, low at the largest double and high at its negative, so the first
// point taken in sets both corners. With no segment to take in, the box reaches ExtendBox still
// inverted.
void PathFinder::PlaceFarZone() {
    const double huge = std::numeric_limits<double>::max();
    Vector3 low(huge, huge, huge);
    Vector3 high(-huge, -huge, -huge);
    for (int i = 1; i <= structure_->SegmentCount(); ++i) {
        const NECSeg& segment = *structure_->GetSegment(i);
        for (const Vector3& end : {segment.GetEnd1(), segment.GetEnd2()}) {
            low = Vector3(std::min(low.x, end.x), std::min(low.y, end.y), std::min(low.z, end.z));
            high =
                Vector3(std::max(high.x, end.x), std::max(high.y, end.y), std::max(high.z, end.z));
        }
    }
    utd_->ExtendBox(low, high);
    // A box that is still inverted holds nothing, and no far zone is placed. Equality must pass: a
    // single wire along z at x = 0 gives low.x = high.x = 0 and is a valid box.
    if (low.x <= high.x) utd_->PlaceFarZone(low, high);
}

// Looking at the ends is enough, because no point of a straight segment lies farther from the
// origin than the farther of its two ends. Gives 0 without segments.
double PathFinder::WireReach() const {
    double reach = 0.0;
    for (int i = 1; i <= structure_->SegmentCount(); ++i) {
        const NECSeg& segment = *structure_->GetSegment(i);
        reach = std::max({reach, segment.GetEnd1().Length(), segment.GetEnd2().Length()});
    }
    return reach;
}

void PathFinder::Scale(double factor) {
    utd_->Scale(factor);
    structure_->Scale(factor);
}

void PathFinder::SetComponents(int direct, int ground) {
    directFlag_ = direct;
    groundFlag_ = ground;
}

// Null is an ordinary answer here, meaning a blocked or switched-off path. The contribution goes
// back to its pool once added, so the caller must not touch it afterwards; sum stays on loan to
// whoever holds it.
template <typename Field>
void PathFinder::AddAndRelease(Field& sum, Field* contribution) {
    if (contribution == nullptr) return;
    sum.Add(*contribution);
    contribution->Release();
}

// The structure-wide sums call this before anything else, because they borrow the field they add
// into from Placed(1), which needs a first segment.
bool PathFinder::HasSegments(const char* operation) const {
    if (structure_->SegmentCount() > 0) return true;
    ReportError("PathFinder", "%s needs a structure with at least one wire segment", operation);
    return false;
}

// The ray handed out belongs to the calling thread and is valid until the next call on that
// thread. It also carries the state its EField, HField and Share draw on, so callers use it at
// once and do not store it.
const DirectRayNF* PathFinder::OpenDirectPath(EMSource& source, const Vector3& point,
                                              double radius) const {
    if (directFlag_ == 0) return nullptr;
    DirectRayNF& ray = ThreadRays(frequency_).direct;
    const Vector3 location = source.Location();
    ray.FindPaths(location, point, radius);
    // The ray keeps the share that passes the objects (DirectRayNF::Share).
    Complex share(1.0, 0.0);
    // The comparison comes first so that a point at the source's own location, whose path has no
    // length, never reaches the shadow test and counts as open.
    if (location != point && utd_->IsShadowed(ray, &share) != 0) return nullptr;
    return &ray;
}

// The test of utdFlag_ must precede that of groundFlag_, since the ground switch has no effect
// without UTD objects. With them, a missing ground gives a share of 0, which spares the callers a
// request to the environment for a field that does not exist.
Complex PathFinder::GroundPathShare(EMSource& source, const Vector3& point, double radius) const {
    const Complex open(1.0, 0.0);
    const Complex blocked(0.0, 0.0);
    if (utdFlag_ == 0) return open;
    if (groundFlag_ == 0 || environment_->GetPrimaryGround() == nullptr) return blocked;
    const Plate* plate = utd_->GetGroundPlate();
    // Without the ground's plate there is no reflection point to test by.
    if (plate == nullptr) return open;
    RefPlateRayNF& ray = ThreadRays(frequency_).ground;
    ray.FindPaths(*plate, source.Location(), point, radius);
    // A path without a reflection point on the plate counts as shadowed.
    Complex share = open;
    // The share is used only when the path is not shadowed; whatever IsShadowed left in it for a
    // blocked path is dropped in favour of 0.
    return utd_->IsShadowed(ray, &share) == 0 ? share : blocked;
}

// The branch without UTD objects serves StructureEField, which asks for the direct part in either
// case. EField calls this only with objects, since otherwise its sum already starts from
// ThinWireField.
ElecField* PathFinder::DirectEField(EMSource& source, const Vector3& point, double radius) const {
    if (utdFlag_ == 0) return source.ThinWireField(point, radius);
    const DirectRayNF* ray = OpenDirectPath(source, point, radius);
    return ray != nullptr ? ray->EField(source) : nullptr;
}

MagneticField* PathFinder::DirectHField(EMSource& source, const Vector3& point,
                                        double radius) const {
    if (utdFlag_ == 0) return source.HField(point, radius);
    const DirectRayNF* ray = OpenDirectPath(source, point, radius);
    return ray != nullptr ? ray->HField(source) : nullptr;
}

// The ray to the far-field observer only decides whether the path is open and what it crosses; the
// field itself comes from the source's own FarField. It is then passed through the transparent
// plates and multiplied by the ray's share.
FieldVector* PathFinder::DirectFarField(EMSource& source, double theta, double phi) const {
    const DirectRayNF* ray = OpenDirectPath(source, utd_->FarFieldObserver(theta, phi), 0.0);
    if (ray == nullptr) return nullptr;
    LentField<FieldVector> far(source.FarField(theta, phi));
    const RayPath& path = *ray->GetPath(1);
    if (path.CrossesPlates()) TransmitFarField(source, path, *far);
    if (ray->Share().re != 1.0 || ray->Share().im != 0.0) far->Multiply(ray->Share());
    return far.Take();
}

// Makes the same path test as DirectFarField but lets the ray compute an electric field at the
// distant observer, which the far zone then converts for the direction. StructureFarField adds
// this form, while FarField for a single source adds the other.
FieldVector* PathFinder::DirectObserverFarField(EMSource& source, double theta, double phi) const {
    if (utdFlag_ == 0) return source.FarField(theta, phi);
    const DirectRayNF* ray = OpenDirectPath(source, utd_->FarFieldObserver(theta, phi), 0.0);
    if (ray == nullptr) return nullptr;
    LentField<FieldVector> far(source.GetFieldVector());
    const LentField<ElecField> e(ray->EField(source));
    utd_->GetFarZone().AddFarField(*far, *e, FarZone::Direction(theta, phi));
    return far.Take();
}

ElecField* PathFinder::GroundEField(EMSource& source, const Vector3& point, double radius) const {
    const Complex share = GroundPathShare(source, point, radius);
    // A share of 0 returns null before the environment is asked, so no reflected field is computed
    // or borrowed for a blocked path.
    return share == Complex() ? nullptr
                              : Shared(environment_->FindEField(source, point, radius), share);
}

MagneticField* PathFinder::GroundHField(EMSource& source, const Vector3& point,
                                        double radius) const {
    const Complex share = GroundPathShare(source, point, radius);
    return share == Complex() ? nullptr
                              : Shared(environment_->FindHField(source, point, radius), share);
}

FieldVector* PathFinder::GroundFarField(EMSource& source, double theta, double phi) const {
    // Without UTD objects every ground path is open: no observer to place.
    const Complex share = utdFlag_ == 0
                              ? Complex(1.0, 0.0)
                              : GroundPathShare(source, utd_->FarFieldObserver(theta, phi), 0.0);
    return share == Complex() ? nullptr
                              : Shared(environment_->FindFarEField(source, theta, phi), share);
}

// groundFlag_ is left out on purpose of the sums above: without UTD objects the switch is ignored,
// so a ground that is present contributes whatever its value.
bool PathFinder::RadiatorFieldOnly() const {
    return utdFlag_ == 0 && environment_->GetPrimaryGround() == nullptr;
}

ElecField* PathFinder::EField(EMSource& source, const Vector3& point, double radius) {
    // Once per matrix element: without UTD objects the radiator's own field
    // is the sum to add to.
    LentField<ElecField> field(utdFlag_ != 0 ? utd_->EField(source, point, radius)
                                             : source.ThinWireField(point, radius));
    // Skipped without UTD objects because the sum then began as the radiator's own field; adding
    // the direct part again would count it twice.
    if (utdFlag_ != 0) AddAndRelease(*field, DirectEField(source, point, radius));
    AddAndRelease(*field, GroundEField(source, point, radius));
    return field.Take();
}

MagneticField* PathFinder::HField(EMSource& source, const Vector3& point, double radius) {
    LentField<MagneticField> field(utdFlag_ != 0 ? utd_->HField(source, point, radius)
                                                 : source.HField(point, radius));
    if (utdFlag_ != 0) AddAndRelease(*field, DirectHField(source, point, radius));
    AddAndRelease(*field, GroundHField(source, point, radius));
    return field.Take();
}

// A source that is not a plane wave takes the container's ray sum. For a plane wave the plates and
// the cylinders each give a cartesian vector for the direction, and the two are added into a field
// from the source's pool.
FieldVector* PathFinder::UTDFarField(EMSource& source, double theta, double phi) const {
    const PlaneWave* wave = dynamic_cast<const PlaneWave*>(&source);
    if (wave == nullptr) return utd_->FarField(source, theta, phi);
    const Vector3 direction = FarZone::Direction(theta, phi);
    LentField<FieldVector> field(source.GetFieldVector());
    for (const ComplexVector& part : {PlatesFarField(*wave, direction),
                                      CylinderFarZone(*utd_, *wave).ScatteredField(direction)}) {
        field->AddComponents(part.x, part.y, part.z);
    }
    return field.Take();
}

// The prepared far zone is used only while it still matches the wave and the objects. Otherwise a
// temporary one is made and not stored, since threads may be reading plateFarZone_ at the same
// time; a pattern of 360 directions without preparation would thus make it 360 times.
ComplexVector PathFinder::PlatesFarField(const PlaneWave& wave, const Vector3& direction) const {
    if (plateFarZone_ != nullptr && plateFarZone_->IsFor(*utd_, wave)) {
        return plateFarZone_->ScatteredField(direction);
    }
    return PlateFarZone(*utd_, wave).ScatteredField(direction);
}

void PathFinder::PrepareFarField(const EMSource& source) {
    const PlaneWave* wave = dynamic_cast<const PlaneWave*>(&source);
    if (utdFlag_ == 0 || wave == nullptr) return;
    // A far zone that still matches is kept, so preparing again before another pattern of the same
    // wave costs only the check.
    if (plateFarZone_ == nullptr || !plateFarZone_->IsFor(*utd_, *wave)) {
        plateFarZone_ = std::make_unique<PlateFarZone>(*utd_, *wave);
    }
}

FieldVector* PathFinder::FarField(EMSource& source, double theta, double phi) {
    LentField<FieldVector> field(utdFlag_ != 0 ? UTDFarField(source, theta, phi)
                                               : source.FarField(theta, phi));
    // As in EField, the direct part is added only with UTD objects, because source.FarField
    // already is that part without them.
    if (utdFlag_ != 0) AddAndRelease(*field, DirectFarField(source, theta, phi));
    AddAndRelease(*field, GroundFarField(source, theta, phi));
    return field.Take();
}

// Segment numbers start at 1, so a result of 0 or less from FindSegmentAt means that no wire
// contains the point.
double PathFinder::HostRadius(const Vector3& point) const {
    const int host = structure_->FindSegmentAt(point);
    return host > 0 ? structure_->GetSegment(host)->GetRadius() : 0.0;
}

// The fold over the comma operator runs the contributions from left to right and finishes one
// radiator before the next. With two segments and three contributions the order is 1a 1b 1c 2a 2b
// 2c, which also fixes the order of the floating-point additions.
template <typename Field, typename... Contributions>
Field* PathFinder::SumOverSegments(StructureRadiators& radiators, Field* sum,
                                   Contributions... contributions) {
    LentField<Field> held(sum);
    for (int i = 1; i <= radiators.Count(); ++i) {
        NECSeg& radiator = radiators.Placed(i);
        (AddAndRelease(*held, contributions(radiator)), ...);
    }
    return held.Take();
}

ElecField* PathFinder::StructureEField(const Vector3& point, StructureRadiators& radiators) {
    if (!HasSegments("StructureEField")) return nullptr;
    const double radius = HostRadius(point);
    // Made once for the point and passed by address to the object search of each segment. The
    // lambdas may capture it by reference because SumOverSegments has run them all before it
    // returns.
    ObserverReach reach(*utd_, point);
    return SumOverSegments(
        radiators, radiators.Placed(1).GetElecField(),
        [&](NECSeg& segment) { return DirectEField(segment, point, radius); },
        [&](NECSeg& segment) { return GroundEField(segment, point, radius); },
        [&](NECSeg& segment) {
            return utdFlag_ != 0 ? utd_->EField(segment, point, radius, &reach) : nullptr;
        });
}

// Makes a new set of radiators at each call. A loop over many points does better to make one set
// and use the other overload.
ElecField* PathFinder::StructureEField(const Vector3& point) {
    StructureRadiators radiators(*structure_, structure_->GetPropagator());
    return StructureEField(point, radiators);
}

MagneticField* PathFinder::StructureHField(const Vector3& point, StructureRadiators& radiators) {
    if (!HasSegments("StructureHField")) return nullptr;
    const double radius = HostRadius(point);
    ObserverReach reach(*utd_, point);
    return SumOverSegments(
        radiators, radiators.Placed(1).GetMagneticField(),
        [&](NECSeg& segment) { return DirectHField(segment, point, radius); },
        [&](NECSeg& segment) { return GroundHField(segment, point, radius); },
        [&](NECSeg& segment) {
            return utdFlag_ != 0 ? utd_->HField(segment, point, radius, &reach) : nullptr;
        });
}

MagneticField* PathFinder::StructureHField(const Vector3& point) {
    StructureRadiators radiators(*structure_, structure_->GetPropagator());
    return StructureHField(point, radiators);
}

FieldVector* PathFinder::StructureFarField(double theta, double phi,
                                           StructureRadiators& radiators) {
    if (!HasSegments("StructureFarField")) return nullptr;
    // The direction is represented by its far-field observer, so the segments can share one search
    // result here just as they do at a near point.
    ObserverReach reach(*utd_, utd_->FarFieldObserver(theta, phi));
    return SumOverSegments(
        radiators, radiators.Placed(1).GetFieldVector(),
        [&](NECSeg& segment) { return DirectObserverFarField(segment, theta, phi); },
        [&](NECSeg& segment) { return GroundFarField(segment, theta, phi); },
        [&](NECSeg& segment) {
            return utdFlag_ != 0 ? utd_->FarField(segment, theta, phi, &reach) : nullptr;
        });
}

FieldVector* PathFinder::StructureFarField(double theta, double phi) {
    StructureRadiators radiators(*structure_, structure_->GetPropagator());
    return StructureFarField(theta, phi, radiators);
}

FieldVector* PathFinder::FarFieldWithGround(double rho, double phi, double z,
                                            StructureRadiators& radiators) {
    // Returns quietly, before StructureFarField could report the missing segments as a fatal
    // error.
    if (structure_->SegmentCount() == 0) return nullptr;
    const double range = std::sqrt(rho * rho + z * z);
    if (range == 0.0) {
        ReportError("PathFinder",
                    "The radiated field near the ground is not defined at the origin "
                    "(RHO and Z both 0)");
        return nullptr;
    }
    // A height below kOnGround, zero and negative ones included, is taken as the horizon, which
    // avoids dividing by z. For rho = 3 and z = 4 the range is 5 and theta is atan(0.75), about
    // 0.6435.
    const double theta = z >= kOnGround ? std::atan(rho / z) : kHalfPi;
    LentField<FieldVector> field(radiators.Placed(1).GetFieldVector());
    const Ground* ground = environment_->GetPrimaryGround();
    Complex factor;
    // The space wave is a far field: transverse, its radial part left at 0.
    double radialRange = 0.0;
    if (ground == nullptr || Abs(ground->GetImpedanceRatio()) > kSpaceWaveRatio) {
        AddAndRelease(*field, StructureFarField(theta, phi, radiators));
        // Far fields leave out the distance, so phase and 1/R are both applied here. At R = 2.5
        // the phase is -5 pi and the factor comes to -0.4.
        factor = Exp(Complex(0.0, -kWaveNumber * range)) / range;
    } else {
        // Beyond the limit the field is left zero, in cartesian form.
        if (range > kSurfaceWaveLimit) return field.Take();
        for (int i = 1; i <= radiators.Count(); ++i) {
            AddAndRelease(*field,
                          environment_->FindSurfaceWaveField(radiators.Placed(i), rho, phi, z));
        }
        // Only the phase is applied on this branch, with no division by the range.
        factor = Exp(Complex(0.0, -kWaveNumber * range));
        radialRange = range;
    }
    field->Multiply(factor);
    // The sum is cartesian until here. The angles must be those the field was formed for, and a
    // radialRange of 0 marks the space wave, which has no radial part.
    field->ToSpherical(theta, phi, radialRange);
    return field.Take();
}

FieldVector* PathFinder::FarFieldWithGround(double rho, double phi, double z) {
    StructureRadiators radiators(*structure_, structure_->GetPropagator());
    return FarFieldWithGround(rho, phi, z, radiators);
}

// The order matters: old marks are cleared before the wires are connected, and the plates are
// joined before the segment ends are tested against the objects.
void PathFinder::ConnectToUTD(int groundContact) {
    // An end marked by an earlier call (on a ground or a plate that may be
    // gone now) is found afresh below; the connection search keeps such marks.
    if (SegmentConnections* earlier = structure_->GetConnections()) {
        // The first call finds no connections and skips this. Only ends marked as their own image
        // are set back to 0; other connections are left to Connect.
        for (int i = 1; i <= earlier->SegmentCount(); ++i) {
            if (earlier->End1Type(i) == SegmentConnections::kOwnImage) earlier->SetEnd1(i, 0);
            if (earlier->End2Type(i) == SegmentConnections::kOwnImage) earlier->SetEnd2(i, 0);
        }
    }
    // The ground plate comes and goes with the ground (GN cards).
    structure_->Connect(groundContact, utd_->GetGroundPlate() != nullptr);
    // In metres, as the first set-up finds the objects: the tolerances of
    // the joins and of the ends on the objects are lengths in the objects'
    // unit, and a set-up after a run at another frequency would otherwise
    // join otherwise than the first, and than the copies of the model that
    // a sweep sets up afresh.
    const double current = utd_->GetFrequency();
    // Frequencies are in MHz, so at this one a wavelength is one metre: a plate 3 m wide measures
    // 3 here, but 6 at twice the frequency.
    utd_->SetFrequency(SPEED_OF_LIGHT);
    utd_->ConnectPlates();
    MarkEndsOnObjects();
    // Goes to the objects alone, not through PathFinder::SetFrequency, because only they were
    // switched to metres. It is reached even when MarkEndsOnObjects returns early.
    utd_->SetFrequency(current);
}

void PathFinder::MarkEndsOnObjects() {
    // Cleared before the early returns, so that no entry of an earlier geometry can reach
    // WarnOfEndsOnRims.
    endsOnRims_.clear();
    SegmentConnections* connections = structure_->GetConnections();
    if (connections == nullptr) return;
    for (int i = 1; i <= structure_->SegmentCount(); ++i) {
        const NECSeg* segment = structure_->GetSegment(i);
        if (segment == nullptr) return;
        // A refused segment ends the whole search, leaving the later segments unmarked.
        if (!utd_->AdmitsSegment(i, segment->GetEnd1(), segment->GetEnd2())) return;
        // A segment connected to its own number stands for an end on a surface: if end 2 of
        // segment 7 rests on a plate, this records SetEnd2(7, 7).
        if (utd_->IsOnObject(segment->GetEnd1())) connections->SetEnd1(i, i);
        if (utd_->IsOnObject(segment->GetEnd2())) connections->SetEnd2(i, i);
        for (const Vector3& end : {segment->GetEnd1(), segment->GetEnd2()}) {
            // Asked for both ends whatever IsOnObject answered, since the call also adds the
            // contacts to the container. A plate number of 0 means the end is on no such rim.
            const UTDStructure::RimEnd onRim = utd_->AddRimContacts(end);
            if (onRim.plate != 0) {
                endsOnRims_.push_back({i, onRim.plate, onRim.spot.edge, onRim.spot.corner});
            }
        }
    }
}

// A corner takes precedence over an edge in the text. An entry with segment 4, plate 2, edge 3 and
// corner 0 reads "edge 3 of plate 2"; with corner 1 it reads "corner 1 of plate 2".
void PathFinder::WarnOfEndsOnRims() const {
    for (const SegmentOnRim& end : endsOnRims_) {
        ReportWarning("PathFinder",
                      "Segment %i ends on %s %i of plate %i, where the rays give no reliable "
                      "field for a wire's end: end the wire on the plate's face",
                      end.segment, end.corner != 0 ? "corner" : "edge",
                      end.corner != 0 ? end.corner : end.edge, end.plate);
    }
}

void PathFinder::ReturnToWrittenGeometry() {
    // The first call only takes the copies and restores nothing. It must come before any step that
    // moves the geometry, or the moved positions would be kept as the written ones and come back
    // at each later set-up.
    if (!writtenKept_) {
        structure_->KeepWrittenEnds();
        utd_->KeepWritten();
        writtenKept_ = true;
        return;
    }
    structure_->RestoreWrittenEnds();
    utd_->RestoreWritten();
    // The plates' far zone was made for the objects where they stood.
    plateFarZone_.reset();
}

void PathFinder::RestOnGround(double frequency) {
    if (utdFlag_ == 0) return;
    // A working copy of the wire ends, which the container shifts along with the bodies they are
    // joined to. The touching segments are passed as a callback, so they are worked out only if
    // the container asks for them.
    std::vector<Vector3> ends = structure_->Ends();
    if (!utd_->RestOnGround(frequency, ends, [this] { return structure_->TouchingSegments(); })) {
        return;
    }
    // The plates' far zone was made for the objects where they stood.
    plateFarZone_.reset();
    // Writes the shifted ends back to the wires. When the container reports no move, the return
    // above leaves both the wires and the prepared far zone as they were.
    structure_->MoveEnds(ends);
}

void PathFinder::WriteBSC(std::FILE* bsc) const {
    structure_->WriteBSCSources(bsc);
    utd_->WriteBSC(bsc);
}

bool PathFinder::ComponentsFromCards() const { return utd_->FieldComponents().FromCards(); }

bool PathFinder::EvaluatesConcurrently() const { return Verbose() == 0; }

void PathFinder::PrintEnvironment() const { environment_->Print(); }

}  // namespace orvo
