#include "EdgeReflectionRay.h"

#include "EdgePathSteps.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

// The diffraction point nearer than this (wavelengths) to either end of the
// ray it lies on, or to the reflection point, gives no path.
constexpr double kMinRayLength = 0.001;

}  // namespace

EdgeReflectionRay::EdgeReflectionRay(double frequency, unsigned pathCount, int slopeDiffraction,
                                     int cornerDiffraction)
    : MultiBounceRay(frequency, pathCount),
      cornerDiffraction_(cornerDiffraction),
      slopeDiffraction_(slopeDiffraction) {}

bool EdgeReflectionRay::TakeEdge(const Plate& edgePlate, int edgeNumber,
                                 const Plate& reflectingPlate, double radius) {
    Reset();
    edgePlate_ = &edgePlate;
    reflectingPlate_ = &reflectingPlate;
    edgeNumber_ = edgeNumber;
    SetObservationRadius(radius);
    onEdge_ = 1;
    taken_ = edgePlate.GetSide(edgeNumber);
    return taken_ != nullptr && taken_->IsActive();
}

bool EdgeReflectionRay::FindDiffractionPoint(const Vector3& from, const Vector3& to,
                                             const Plate* refusedCorners, Vector3& d) {
    const Vector3 keller = taken_->KellerPoint(from, to);
    d = keller;
    if (!taken_->InBox(keller)) {
        onEdge_ = 0;
        if (cornerDiffraction_ == 0) return false;
        d = NearerEnd(*taken_, keller);
        if (refusedCorners != nullptr && refusedCorners->IsCorner(d) != 0) return false;
        taken_->DisplaceAlongEdge(d);
    }
    if (keller.Distance(from) < kMinRayLength || keller.Distance(to) < kMinRayLength) return false;
    return true;
}

void EdgeReflectionRay::CopyEdge(const Vector3& from, const Vector3& to) {
    edge_.CopyWedge(*taken_);
    edge_.ComputeWedgeNormals(from, to);
}

bool EdgeReflectionRay::FindReflectionPoint(const Vector3& d, const Vector3& image,
                                            Vector3& reflection) const {
    if (reflectingPlate_->IntersectLine(Line(d, image), reflection) == 0 ||
        d.Distance(reflection) < kMinRayLength) {
        return false;
    }
    return true;
}

int EdgeReflectionRay::UsesPlateInTurn(const Plate& plate, int s, const Plate* first,
                                       const Plate* second, const char* rayName) const {
    if (s < 1 || s > 3) {
        ReportError(rayName, "UsesPlate sectionNo = %i", s);
        return 0;
    }
    return TouchesSection({&plate == first, &plate == second}, s);
}

void EdgeReflectionRay::PrintLabelLines(const char* edgeFormat, const char* cornerFormat, int a,
                                        int b, int c, const ElecField& edgeField,
                                        const ElecField& cornerField) const {
    if (onEdge_ != 0) PrintLabelLine(edgeFormat, a, b, c, edgeField);
    if (cornerDiffraction_ != 0) PrintLabelLine(cornerFormat, a, b, c, cornerField);
}

}  // namespace orvo
