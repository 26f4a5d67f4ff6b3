#include "Ray.h"

#include <cstdio>

#include "EMSource.h"
#include "ElecField.h"
#include "MagneticField.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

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
    farField_ = farZone_.IsObserver(point) ? 1 : 0;
    if (farField_ != 0) farFieldDirection_ = farZone_.DirectionOf(point);
}

void Ray::PrintLabelLine(const char* format, int a, int b, int c, const ElecField& field) {
    if (Verbose() == 0) return;
    std::fprintf(OutputFile(), format, a, b, c);
    field.PrintPartsMagnitudePhase();
}

}  // namespace orvo
