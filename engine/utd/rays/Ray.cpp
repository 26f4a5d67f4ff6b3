#include "Ray.h"

#include <cmath>
#include <cstdio>

#include "EMSource.h"
#include "ElecField.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// How far (wavelengths) a point may lie from the far-field distance and
// still be taken for the far-field observer.
constexpr double kFarFieldTolerance = 0.1;

}  // namespace

Ray::Ray(double frequency, unsigned pathCount) : paths_(pathCount), frequency_(frequency) {}

void Ray::Reset() {
    for (int i = 1; i <= pathCount_; ++i) paths_[static_cast<std::size_t>(i - 1)].Reset();
    farFieldDirection_ = Vector3();
    pathCount_ = 0;
    found_ = 0;
    farField_ = 0;
}

Line Ray::GetSection(int i, int s, int) const {
    if (i < 1 || i > pathCount_) {
        ReportError("Ray", "Ray accessing invalid path %i of %i", i, pathCount_);
        return Line(Vector3(), Vector3());
    }
    return GetPath(i)->GetSection(s);
}

RayPath* Ray::GetPath(int i) {
    return i >= 1 && i <= static_cast<int>(paths_.size()) ? &paths_[static_cast<std::size_t>(i - 1)]
                                                          : nullptr;
}

const RayPath* Ray::GetPath(int i) const { return const_cast<Ray*>(this)->GetPath(i); }

int Ray::HasValidPath() const {
    if (found_ == 0) return 0;
    for (int i = 1; i <= pathCount_; ++i) {
        if (GetPath(i)->IsValid() != 0) return 1;
    }
    return 0;
}

void Ray::SetPathValid(int i, int valid) {
    RayPath* path = GetPath(i);
    if (path != nullptr) path->SetValid(valid);
}

MagneticField* Ray::PathHField(EMSource& source, ElecField& e, int i) {
    MagneticField* h = source.GetMagneticField();
    const RayPath& path = *GetPath(i);
    h->SetFromFarEField(e, path.SectionDirection(path.SectionCount()));
    return h;
}

void Ray::TestFarField(const Vector3& point) {
    const double distance = point.Length();
    farField_ = std::fabs(distance - kFarFieldDistance) < kFarFieldTolerance ? 1 : 0;
    if (farField_ != 0) farFieldDirection_ = point.Normalized();
}

Vector3 Ray::FarFieldObserver(double theta, double phi) {
    return Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                   std::cos(theta)) *
           kFarFieldDistance;
}

void Ray::AddFarField(FieldVector& far, const ElecField& e) {
    Complex x;
    Complex y;
    Complex z;
    e.TotalComponents(x, y, z);
    far.AddComponents(x * kFarFieldDistance, y * kFarFieldDistance, z * kFarFieldDistance);
}

void Ray::PrintLabelLine(const char* format, int a, int b, int c, const ElecField& field) {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), format, a, b, c);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
