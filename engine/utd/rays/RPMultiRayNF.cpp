// The n-th image's field at the observer is the radiator's field at the
// observer unfolded through plates n..1, mirrored back in plates 1..n
// (ImageFields.h). Each mirroring turns the field on one section into the
// field on the next, where that bounce's reflection coefficients and the
// next section's transparent plates act on it; for plane plates this is the
// ray field carried from bounce to bounce, without moving the radiator.
#include "RPMultiRayNF.h"

#include <algorithm>
#include <cmath>

#include "EMSource.h"
#include "Edge.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImageFields.h"
#include "MagneticField.h"
#include "Plate.h"
#include "PlateFold.h"

namespace orvo {

namespace {

// A ray passes through a fold when it passes the fold line within this
// share of its unfolded length: far above the rounding of the images (about
// 1e-15 of that length per mirroring), far below any distance at which its
// crossings of the two plates are separate reflections that the plates' own
// outlines decide.
constexpr double kRounding = 1e-9;
// The share by which a corner of pi/m drawn from cards of 7 digits may miss
// pi/m.
constexpr double kCardDigits = 1e-5;

// True when point, which lies in the plate's plane, lies on the plate or
// within tolerance of its outline.
bool OnPlate(const Plate& plate, const Vector3& point, double tolerance) {
    if (plate.Contains(point) != 0) return true;
    for (int i = 1; i <= plate.EdgeCount(); ++i) {
        Vector3 foot;
        if (plate.GetSide(i)->Distance(point, foot) <= tolerance) return true;
    }
    return false;
}

// True when point, a point of fold, lies on plate, one of its two plates:
// moved tolerance across the fold into a plate that ends there, so that the
// plate's other sides decide exactly where along the fold it lies, as they
// decide for the single reflection on the plate (a tolerance along the fold
// kept the pass on where that reflection had stopped, a few 1e-5 wavelength
// beyond the plate's end); within tolerance of the outline of a plate that
// spans the fold.
bool OnFoldOfPlate(const PlateFold& fold, const Plate& plate, const Vector3& point,
                   double tolerance) {
    const Vector3 into = fold.IntoPlate(plate);
    if (into.Length() == 0.0) return OnPlate(plate, point, tolerance);
    return plate.Contains(point + into * tolerance) != 0;
}

}  // namespace

RPMultiRayNF::RPMultiRayNF(double frequency, int order)
    : MultiBounceRay(frequency, 1),
      order_(order),
      plates_(static_cast<std::size_t>(order), nullptr),
      images_(static_cast<std::size_t>(order)),
      reflections_(static_cast<std::size_t>(order)),
      foldPass_(static_cast<std::size_t>(order), 0) {}

const Vector3& RPMultiRayNF::Image(int k) const {
    return k == 0 ? source_ : images_[static_cast<std::size_t>(k - 1)];
}

bool RPMultiRayNF::PlateFacesImage(int k) const {
    const Plate& previous = PlateAt(k - 1);
    const Plate& plate = PlateAt(k);
    const Vector3& normal = plate.Normal();
    const Vector3 onPlane = plate.GetSide(1)->Start();
    const double imageHeight = normal.Dot(Image(k) - onPlane);
    for (int c = 1; c <= previous.EdgeCount(); ++c) {
        if (normal.Dot(previous.GetSide(c)->Start() - onPlane) * imageHeight <= 0.0) return true;
    }
    return false;
}

int RPMultiRayNF::FindPaths(const Plate* const* plates, int n, const Vector3& source,
                            const Vector3& observer, double radius) {
    Reset();
    SetObservationRadius(radius);
    if (n != order_) return 0;
    source_ = source;
    observer_ = observer;
    Vector3 image = source;
    for (int k = 1; k <= n; ++k) {
        plates_[static_cast<std::size_t>(k - 1)] = plates[k - 1];
        image = plates[k - 1]->MirrorPoint(image);
        images_[static_cast<std::size_t>(k - 1)] = image;
    }
    for (int k = 2; k <= n; ++k) {
        if (!PlateFacesImage(k)) return 0;
    }
    if (!TraceBack(observer) || !FoldsOpenToPath()) return 0;
    RayPath& path = *GetPath(1);
    path.AddPoint(source);
    for (const Vector3& reflection : reflections_) path.AddPoint(reflection);
    path.AddPoint(observer);
    SetPathCount(1);
    // The law at a bounce on a fold holds by the construction: its point
    // lies on the ray from the image.
    for (int k = 1; k <= n; ++k) {
        if (foldPass_[static_cast<std::size_t>(k - 1)] != 0) continue;
        if (PlateAt(k).CheckReflectionLaw(path.GetPoint(k), path.GetPoint(k + 1),
                                          path.GetPoint(k + 2)) == 0) {
            path.SetValid(0);
            return 0;
        }
    }
    TestFarField(observer);
    SetFound(1);
    return 1;
}

// From the observer: R_n towards image n, then each R_k from R_{k+1}
// towards image k. A ray that passes a fold reflects there on both plates,
// and on each further plate of the sequence that holds the same point.
bool RPMultiRayNF::TraceBack(const Vector3& observer) {
    foldPasses_ = 0;
    Vector3 next = observer;
    int pass = 0;  // the fold pass at next; 0 when next is no point of a fold
    double tolerance = 0.0;
    for (int k = order_; k >= 1; --k) {
        Vector3& reflection = Reflection(k);
        foldPass_[static_cast<std::size_t>(k - 1)] = 0;
        if (pass != 0) {
            if (PlateAt(k).DistanceToPlane(next) <= tolerance &&
                OnPlate(PlateAt(k), next, tolerance)) {
                reflection = next;
                foldPass_[static_cast<std::size_t>(k - 1)] = pass;
                continue;
            }
            pass = 0;
        }
        if (k > 1) {
            Vector3 fold;
            const FoldCrossing crossing = CrossesFold(k, next, fold, tolerance);
            if (crossing == FoldCrossing::kOffPlates) return false;
            if (crossing == FoldCrossing::kFold) {
                pass = ++foldPasses_;
                reflection = fold;
                Reflection(k - 1) = fold;
                foldPass_[static_cast<std::size_t>(k - 1)] = pass;
                foldPass_[static_cast<std::size_t>(k - 2)] = pass;
                next = fold;
                --k;  // reflection k - 1 is the pass's too
                continue;
            }
        }
        if (PlateAt(k).IntersectLine(Line(next, Image(k)), reflection) == 0) return false;
        next = reflection;
    }
    return true;
}

RPMultiRayNF::FoldCrossing RPMultiRayNF::CrossesFold(int k, const Vector3& next, Vector3& fold,
                                                     double& tolerance) const {
    const PlateFold geometry(PlateAt(k - 1), PlateAt(k));
    double distance = 0.0;
    if (!geometry.IsLine() || !geometry.Nearest(next, Image(k), fold, distance)) {
        return FoldCrossing::kNoFold;
    }
    tolerance = kRounding * next.Distance(Image(k));
    // A corner within the tolerance of pi/m (between two plates that end at
    // the fold, or, on the path's side, between a plate's edge and the face
    // or the ground it stands on) splits the image opposite the
    // source into the two that the sequences beginning on either plate
    // reach; their rays pass the fold within pi |m n - 1| of the nearer of
    // the source and the observer (n pi being the corner's angle, |m n - 1|
    // at least the share of corners drawn to 7 digits). Both sequences
    // decide by the ray to the point halfway between the two images, and
    // count the pass when that ray passes within twice that.
    const int run = AlternatingRun(k);
    const double corner = geometry.CornerAngle(next);
    const bool imageCorner = geometry.SpansPi(run, corner);
    const double share =
        imageCorner ? std::max(kCardDigits, std::fabs(run * corner / PI - 1.0)) : kCardDigits;
    const double reach = std::min(fold.Distance(next), fold.Distance(Image(k)));
    const double split = 2.0 * PI * share * reach;
    if (distance > tolerance + 1.5 * split) return FoldCrossing::kNoFold;
    if (imageCorner) {
        const Vector3 halfway = (Image(k) + SwappedImage(k, run)) * 0.5;
        if (!geometry.Nearest(next, halfway, fold, distance)) return FoldCrossing::kNoFold;
        tolerance += split;
    }
    // Elsewhere a ray through the fold lies on a shadow boundary of its
    // image, which the fold's diffraction bridges: the plates' outlines
    // decide whether it reflects.
    if (distance > tolerance || !geometry.IsImageFold(next)) return FoldCrossing::kNoFold;
    return OnFoldOfPlate(geometry, PlateAt(k), fold, tolerance) &&
                   OnFoldOfPlate(geometry, PlateAt(k - 1), fold, tolerance)
               ? FoldCrossing::kFold
               : FoldCrossing::kOffPlates;
}

int RPMultiRayNF::AlternatingRun(int k) const {
    const Plate* last = &PlateAt(k);
    const Plate* before = &PlateAt(k - 1);
    int run = 2;
    while (run < k && &PlateAt(k - run) == (run % 2 == 0 ? last : before)) ++run;
    return run;
}

Vector3 RPMultiRayNF::SwappedImage(int k, int run) const {
    const Plate& last = PlateAt(k);
    const Plate& before = PlateAt(k - 1);
    Vector3 image = Image(k - run);
    for (int i = k - run + 1; i <= k; ++i) {
        image = (&PlateAt(i) == &last ? before : last).MirrorPoint(image);
    }
    return image;
}

Vector3 RPMultiRayNF::PointBefore(int first) const {
    return first == 1 ? source_ : reflections_[static_cast<std::size_t>(first - 2)];
}

Vector3 RPMultiRayNF::PointAfter(int last) const {
    return last == order_ ? observer_ : reflections_[static_cast<std::size_t>(last)];
}

bool RPMultiRayNF::FoldsOpenToPath() const {
    for (int k = 1; k < order_;) {
        const int pass = foldPass_[static_cast<std::size_t>(k - 1)];
        if (pass == 0) {
            ++k;
            continue;
        }
        int last = k;
        while (last < order_ && foldPass_[static_cast<std::size_t>(last)] == pass) ++last;
        const Vector3 before = PointBefore(k);
        const Vector3 after = PointAfter(last);
        if (!PlateFold(PlateAt(k), PlateAt(k + 1)).Holds(before, after)) return false;
        k = last + 1;
    }
    return true;
}

int RPMultiRayNF::UsesPlate(const Plate& plate, int s) const {
    if (s < 1 || s > order_ + 1) return 0;
    for (const int j : {s - 1, s}) {
        if (j < 1 || j > order_) continue;
        if (&PlateAt(j) == &plate) return 1;
        const int pass = foldPass_[static_cast<std::size_t>(j - 1)];
        if (pass == 0) continue;
        for (int i = 1; i <= order_; ++i) {
            if (foldPass_[static_cast<std::size_t>(i - 1)] == pass && &PlateAt(i) == &plate) {
                return 1;
            }
        }
    }
    return 0;
}

double RPMultiRayNF::Weight() const { return std::ldexp(1.0, -foldPasses_); }

Vector3 RPMultiRayNF::Incident(int k) const {
    return (reflections_[static_cast<std::size_t>(k - 1)] - Image(k - 1)).Normalized();
}

Vector3 RPMultiRayNF::Reflected(int k) const {
    return (reflections_[static_cast<std::size_t>(k - 1)] - Image(k)).Normalized();
}

Vector3 RPMultiRayNF::UnfoldedObserver() const {
    Vector3 point = GetPath(1)->GetPoint(order_ + 2);
    for (int k = order_; k >= 1; --k) point = PlateAt(k).MirrorPoint(point);
    return point;
}

void RPMultiRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    const RayPath& path = *GetPath(1);
    const Vector3 observer = path.GetPoint(order_ + 2);
    LentField<ElecField> field(source.ThinWireField(UnfoldedObserver(), ObservationRadius()));
    path.TransmitEField(*field, nullptr, 1);
    for (int k = 1; k <= order_; ++k) {
        MirrorToImage(*field, PlateAt(k), observer);
        PlateAt(k).ReflectIncidentEField(*field, Incident(k), Reflected(k));
        path.TransmitEField(*field, nullptr, k + 1);
    }
    if (foldPasses_ != 0) field->Multiply(Complex(Weight(), 0.0));
    h = PathHField(source, *field, 1);
    PrintLabel(*field);
    e = field.Take();
}

MagneticField* RPMultiRayNF::PathHField(EMSource& source, ElecField&, int i) {
    const RayPath& path = *GetPath(i);
    const Vector3 observer = path.GetPoint(order_ + 2);
    LentField<MagneticField> field(source.HField(UnfoldedObserver(), ObservationRadius()));
    path.TransmitHField(*field, 1);
    for (int k = 1; k <= order_; ++k) {
        MirrorToImage(*field, PlateAt(k), observer);
        PlateAt(k).ReflectHField(*field, Incident(k), Reflected(k));
        path.TransmitHField(*field, k + 1);
    }
    if (foldPasses_ != 0) field->Multiply(Complex(Weight(), 0.0));
    return field.Take();
}

void RPMultiRayNF::PrintLabel(const ElecField& field) const {
    PrintLabelLine("MULTIRP(%i              )  ", order_, 0, 0, field);
}

}  // namespace orvo
