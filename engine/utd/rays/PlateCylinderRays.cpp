/*
 * Finds and evaluates paths with one plate reflection and one cylinder interaction. Each search
 * removes the plate by mirroring: the source when the plate comes first, the observer when it
 * comes last. It then solves the cylinder alone with that image and gets the plate point where the
 * straight line to the image meets the plate. Start has to run first, since it resets the ray and
 * keeps the pair that the later calls read. Evaluate gives SumPaths a function that carries the
 * field of one path through its interactions in path order.
 */
#include "PlateCylinderRays.h"

#include "CarriedBackField.h"
#include "Cylinder.h"
#include "EMSource.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "ImagePlane.h"
#include "MagneticField.h"
#include "Plate.h"

namespace orvo {

namespace {

// The plate's plane: the midpoint of any point and its mirror lies on it.
ImagePlane PlatePlane(const Plate& plate) {
    // For the plane z = 1 the origin's mirror is (0, 0, 2) and the midpoint (0, 0, 1).
    const Vector3 origin;
    return ImagePlane(plate.Normal(), (origin + plate.MirrorPoint(origin)) * 0.5);
}

// The field at point of the radiator's image in plate, from the radiator's
// field at point's mirror (lent from its pool, taken over): through the
// transparent plates of section 1 of path (the incident section extended
// beyond the plate, so they act before the mirroring), then mirrored.
ElecField* ImageFieldAt(ElecField* mirrorField, const Plate& plate, const RayPath& path,
                        const Vector3& point) {
    LentField<ElecField> field(mirrorField);
    path.TransmitEField(*field, nullptr, 1);
    PlatePlane(plate).ToImage(*field, point);
    return field.Take();
}

// Path 1 gives 1 and path 2 gives 0. Search and evaluation both go through this, so a creeping
// wave is evaluated in the sense in which it was found.
int Sense(int i) { return i == 1 ? 1 : 0; }

}  // namespace

Vector3 PlateCylinderRay::Start(const Plate& plate, const Cylinder& cylinder, const Vector3& source,
                                const Vector3& observer, double radius) {
    Reset();
    // Only the addresses are kept, so both objects must live until the evaluation is over.
    // IsOwnPlate and IsOwnCylinder compare addresses, so an equal copy does not count as the ray's
    // own.
    plate_ = &plate;
    cylinder_ = &cylinder;
    SetObservationRadius(radius);
    // An exact comparison: with both points at the origin and radius 0.01 the search aims at
    // (0.01, 0, 0), while any other observer is used as it is.
    return source == observer ? observer + Vector3(radius, 0.0, 0.0) : observer;
}

// ---- RP-RC ----------------------------------------------------------------------------

RefPlateRefCylRayNF::RefPlateRefCylRayNF(double frequency) : PlateCylinderRay(frequency, 1) {}

int RefPlateRefCylRayNF::FindPaths(const Plate& plate, const Cylinder& cylinder,
                                   const Vector3& source, const Vector3& observer, double radius) {
    const Vector3 searched = Start(plate, cylinder, source, observer, radius);
    // After the plate the ray runs as if it came straight from the source's image, so the cylinder
    // reflection can be found from the image alone.
    const Vector3 image = plate.MirrorPoint(source);
    Vector3 rc, rp;
    // The order of the tests matters: the line to the plate needs rc from the first call, and the
    // blocking tests need rp from the second.
    if (cylinder.FindReflectionPoints(image, searched, rc) == 0 ||
        plate.IntersectLine(Line(image, rc), rp) == 0 || cylinder.IsOnSurface(rc) == 0 ||
        cylinder.Blocks(rp, rc, 1) != 0 || cylinder.Blocks(rp, searched, 1) != 0) {
        return 0;
    }
    TestFarField(observer);
    SetPathCount(1);
    // The path ends at the true observer, though its reflection point was found for the searched
    // one; the two differ only when source and observer coincide.
    SetPath(1, {source, rp, rc, observer});
    cylinder.CheckReflectionLaw(rp, rc, searched);
    return 1;
}

int RefPlateRefCylRayNF::UsesPlate(const Plate& plate, int s) const {
    // Rp ends section 1 and starts section 2, so the plate belongs to both.
    return IsOwnPlate(plate) && (s == 1 || s == 2) ? 1 : 0;
}

int RefPlateRefCylRayNF::UsesCylinder(const Cylinder& cylinder, int s) const {
    // Rc is the third point of the path, where section 2 ends and section 3 starts.
    return IsOwnCylinder(cylinder) && (s == 2 || s == 3) ? 1 : 0;
}

void RefPlateRefCylRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    SumPaths(
        source, e, h,
        [&](const RayPath& path, int) {
            const Vector3 rp = path.GetPoint(2);
            const Vector3 rc = path.GetPoint(3);
            // The image's field at rc with the near-field terms of the
            // whole path.
            LentField<ElecField> field(ImageFieldAt(
                CarriedBackField(source, path.GetPoint(1), GetPlate().MirrorPoint(rc),
                                 (path.GetPoint(4) - rc).Length(), ObservationRadius()),
                GetPlate(), path, rc));
            // The field was read at the mirror of rc and then mirrored, so it already stands at rc
            // and covers the whole way from the source over rp. The plate therefore needs only the
            // two ray directions here.
            GetPlate().ReflectIncidentEField(*field, path.SectionDirection(1),
                                             path.SectionDirection(2));
            path.TransmitEField(*field, nullptr, 2);
            GetCylinder().ReflectedField(*field, rp, rc, path.GetPoint(4), 1);
            // No rim diffraction carries the reflection on where its point
            // leaves the curved surface: it fades out before the rim instead
            // of stopping there, at each wire segment's own angle.
            GetCylinder().FadeAtEnd(*field, rc);
            return field.Take();
        },
        "RP-RC   (%i, %i, %i)  ", GetPlate().Number(), GetCylinder().Number());
}

// ---- RC-RP ----------------------------------------------------------------------------

RefCylRefPlateRayNF::RefCylRefPlateRayNF(double frequency) : PlateCylinderRay(frequency, 1) {}

int RefCylRefPlateRayNF::FindPaths(const Cylinder& cylinder, const Plate& plate,
                                   const Vector3& source, const Vector3& observer, double radius) {
    const Vector3 searched = Start(plate, cylinder, source, observer, radius);
    // The plate comes last, so the observer is mirrored: the ray leaving the cylinder heads
    // straight for this image, and the plate folds it back to the observer.
    const Vector3 image = plate.MirrorPoint(searched);
    Vector3 rc, rp;
    if (cylinder.FindReflectionPoints(source, image, rc) == 0 ||
        plate.IntersectLine(Line(rc, image), rp) == 0 || cylinder.IsOnSurface(rc) == 0 ||
        cylinder.Blocks(source, rc, 1) != 0 || cylinder.Blocks(rc, rp, 1) != 0) {
        return 0;
    }
    TestFarField(observer);
    SetPathCount(1);
    SetPath(1, {source, rc, rp, observer});
    cylinder.CheckReflectionLaw(source, rc, rp);
    return 1;
}

int RefCylRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    // The order of the points is S, Rc, Rp, O, so the plate is met between sections 2 and 3 and
    // the cylinder between 1 and 2.
    return IsOwnPlate(plate) && (s == 2 || s == 3) ? 1 : 0;
}

int RefCylRefPlateRayNF::UsesCylinder(const Cylinder& cylinder, int s) const {
    return IsOwnCylinder(cylinder) && (s == 1 || s == 2) ? 1 : 0;
}

void RefCylRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    SumPaths(
        source, e, h,
        [&](const RayPath& path, int) {
            const Vector3 rc = path.GetPoint(2);
            // The reflected ray towards the observer's image has the length
            // of the path over the plate.
            const Vector3 image = GetPlate().MirrorPoint(path.GetPoint(4));
            LentField<ElecField> field(CarriedBackField(source, path.GetPoint(1), rc,
                                                        (image - rc).Length(),
                                                        ObservationRadius()));
            path.TransmitEField(*field, nullptr, 1);
            // Evaluated at the observer's image, so the spreading from rc over the plate to the
            // observer is already covered when the plate reflection follows.
            GetCylinder().ReflectedField(*field, path.GetPoint(1), rc, image, 1);
            // Done before the plate reflection, while the field still belongs to the direction of
            // section 2.
            path.TransmitEField(*field, nullptr, 2);
            GetPlate().ReflectEField(*field, path.SectionDirection(2), path.SectionDirection(3));
            // As for RP-RC.
            GetCylinder().FadeAtEnd(*field, rc);
            return field.Take();
        },
        "RC-RP   (%i, %i, %i)  ", GetCylinder().Number(), GetPlate().Number());
}

// ---- DC-RP ----------------------------------------------------------------------------

DifCylRefPlateRayNF::DifCylRefPlateRayNF(double frequency) : PlateCylinderRay(frequency, 2) {}

int DifCylRefPlateRayNF::FindPaths(const Cylinder& cylinder, const Plate& plate,
                                   const Vector3& source, const Vector3& observer, double radius) {
    const Vector3 searched = Start(plate, cylinder, source, observer, radius);
    SetPathCount(2);
    const Vector3 image = plate.MirrorPoint(searched);
    int found = 0;
    for (int i = 1; i <= 2; ++i) {
        // Both paths exist from the start, so a sense without a solution has to stay marked as not
        // valid; the other sense is still tried.
        SetPathValid(i, 0);
        Vector3 q1, q2, rp;
        // The plate is met after the launch point, so its line starts at q2, which the first call
        // has to set.
        if (cylinder.FindDiffractionPoints(source, image, q1, q2, Sense(i)) == 0 ||
            plate.IntersectLine(Line(q2, image), rp) == 0 || cylinder.IsOnSurface(q1) == 0 ||
            cylinder.IsOnSurface(q2) == 0) {
            continue;
        }
        // Unlike the two reflection rays, the path keeps the searched observer, so an offset by
        // the wire radius also enters the evaluation.
        SetPath(i, {source, q1, q2, rp, searched});
        cylinder.CheckDiffractionLaw(source, q1, q2, image);
        // Tells that at least one sense gave a path, not how many did.
        found = 1;
    }
    if (found != 0) TestFarField(searched);
    return found;
}

int DifCylRefPlateRayNF::UsesPlate(const Plate& plate, int s) const {
    // Section 2 gives 1 for any plate, while sections 3 and 4, which meet at Rp, do so only for
    // the ray's own.
    return s == 2 || (IsOwnPlate(plate) && (s == 3 || s == 4)) ? 1 : 0;
}

int DifCylRefPlateRayNF::UsesCylinder(const Cylinder& cylinder, int s) const {
    // The cylinder is touched at Q1 and Q2, the ends of sections 1 to 3; section 4 leaves from the
    // plate.
    return IsOwnCylinder(cylinder) && s <= 3 ? 1 : 0;
}

void DifCylRefPlateRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    SumPaths(
        source, e, h,
        [&](const RayPath& path, int i) {
            LentField<ElecField> field(source.Field(path.GetPoint(2), 0.0));
            path.TransmitEField(*field, nullptr, 1);
            // Takes the field from Q1 along the arc and on to the observer's image in one step.
            // That is why transparent plates are applied for sections 1 and 3 but not for the arc,
            // section 2.
            GetCylinder().DiffractedField(*field, path.GetPoint(1), path.GetPoint(2),
                                          path.GetPoint(3),
                                          GetPlate().MirrorPoint(path.GetPoint(5)), Sense(i), 1);
            path.TransmitEField(*field, nullptr, 3);
            GetPlate().ReflectEField(*field, path.SectionDirection(3), path.SectionDirection(4));
            return field.Take();
        },
        "DC-RP   (%i, %i, %i)  ", GetCylinder().Number(), GetPlate().Number());
}

// ---- RP-DC ----------------------------------------------------------------------------

RefPlateDifCylRayNF::RefPlateDifCylRayNF(double frequency) : PlateCylinderRay(frequency, 2) {}

int RefPlateDifCylRayNF::FindPaths(const Plate& plate, const Cylinder& cylinder,
                                   const Vector3& source, const Vector3& observer, double radius) {
    const Vector3 searched = Start(plate, cylinder, source, observer, radius);
    SetPathCount(2);
    const Vector3 image = plate.MirrorPoint(source);
    int found = 0;
    for (int i = 1; i <= 2; ++i) {
        SetPathValid(i, 0);
        Vector3 q1, q2, rp;
        // Here the plate comes before the attachment point, so the line to it runs from the
        // source's image to q1, and q2 plays no part in finding rp.
        if (cylinder.FindDiffractionPoints(image, searched, q1, q2, Sense(i)) == 0 ||
            plate.IntersectLine(Line(image, q1), rp) == 0 || cylinder.IsOnSurface(q1) == 0 ||
            cylinder.IsOnSurface(q2) == 0) {
            continue;
        }
        SetPath(i, {source, rp, q1, q2, searched});
        cylinder.CheckDiffractionLaw(image, q1, q2, searched);
        found = 1;
    }
    if (found != 0) TestFarField(searched);
    return found;
}

int RefPlateDifCylRayNF::UsesPlate(const Plate& plate, int s) const {
    // With the plate first, the arc is section 3 and Rp joins sections 1 and 2.
    return s == 3 || (IsOwnPlate(plate) && (s == 1 || s == 2)) ? 1 : 0;
}

int RefPlateDifCylRayNF::UsesCylinder(const Cylinder& cylinder, int s) const {
    // Section 1 runs from the source to the plate and is the only one that does not touch the
    // cylinder.
    return IsOwnCylinder(cylinder) && s >= 2 ? 1 : 0;
}

void RefPlateDifCylRayNF::Evaluate(EMSource& source, ElecField*& e, MagneticField*& h) {
    SumPaths(
        source, e, h,
        [&](const RayPath& path, int i) {
            const Vector3 q1 = path.GetPoint(3);
            // The radiator is read at the mirror of q1, which is as far from the source as q1 is
            // from the source's image.
            LentField<ElecField> field(ImageFieldAt(
                source.Field(GetPlate().MirrorPoint(q1), 0.0), GetPlate(), path, q1));
            GetPlate().ReflectIncidentEField(*field, path.SectionDirection(1),
                                             path.SectionDirection(2));
            path.TransmitEField(*field, nullptr, 2);
            // The incident ray is given as coming from the source's image, not from Rp, so its
            // length is that of the unfolded path: with 2 from S to Rp and 3 from Rp to Q1, the
            // distance is 5.
            GetCylinder().DiffractedField(*field, GetPlate().MirrorPoint(path.GetPoint(1)), q1,
                                          path.GetPoint(4), path.GetPoint(5), Sense(i), 1);
            return field.Take();
        },
        "RP-DC   (%i, %i, %i)  ", GetPlate().Number(), GetCylinder().Number());
}

}  // namespace orvo
