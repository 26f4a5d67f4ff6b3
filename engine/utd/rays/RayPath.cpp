#include "RayPath.h"

#include "ElecField.h"
#include "MagneticField.h"
#include "Plate.h"
#include "ReportError.h"

namespace orvo {

namespace {

// A path has the radiator, the observer and at most a few interaction
// points; the crossings are rarer still.
constexpr std::size_t kPointRoom = 4;
constexpr std::size_t kCrossingRoom = 3;

}  // namespace

RayPath::RayPath() {
    points_.reserve(kPointRoom);
    crossings_.reserve(kCrossingRoom);
}

void RayPath::Reset() {
    points_.clear();
    crossings_.clear();
    valid_ = 1;
}

int RayPath::SectionCount() const { return points_.empty() ? 0 : PointCount() - 1; }

Vector3 RayPath::GetPoint(int i) const {
    if (i < 1 || i > PointCount()) {
        ReportError("Ray", "Requesting invalid point in ray path");
        return Vector3();
    }
    return points_[static_cast<std::size_t>(i - 1)];
}

void RayPath::AddPoint(const Vector3& p) { points_.push_back(p); }

Line RayPath::GetSection(int s) const { return Line(GetPoint(s), GetPoint(s + 1)); }

double RayPath::Length() const {
    double length = 0.0;
    for (std::size_t i = 1; i < points_.size(); ++i) length += points_[i].Distance(points_[i - 1]);
    return length;
}

Vector3 RayPath::SectionDirection(int s) const {
    return (GetPoint(s + 1) - GetPoint(s)).Normalized();
}

void RayPath::AddTransparentPlate(const Plate& plate, int s) {
    crossings_.push_back(Crossing{&plate, s});
}

template <typename Transmit>
void RayPath::ForEachCrossing(int s, Transmit transmit) const {
    // No direction is needed (nor, on a path without points, defined) when
    // nothing was crossed.
    if (crossings_.empty()) return;
    const Vector3 direction = SectionDirection(s);
    for (const Crossing& crossing : crossings_) {
        if (crossing.section == s) transmit(*crossing.plate, direction);
    }
}

void RayPath::TransmitEField(ElecField& e1, ElecField* e2, int s) const {
    ForEachCrossing(s, [&](const Plate& plate, const Vector3& direction) {
        plate.TransmitEField(e1, direction);
        if (e2 != nullptr) plate.TransmitEField(*e2, direction);
    });
}

void RayPath::TransmitHField(MagneticField& h, int s) const {
    ForEachCrossing(s, [&](const Plate& plate, const Vector3& direction) {
        plate.TransmitHField(h, direction);
    });
}

}  // namespace orvo
