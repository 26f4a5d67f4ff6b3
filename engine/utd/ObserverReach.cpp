#include "ObserverReach.h"

#include "Edge.h"
#include "MultiEdgeRay.h"
#include "Plate.h"
#include "UTDStructure.h"

namespace orvo {

ObserverReach::ObserverReach(const UTDStructure& utd, const Vector3& observer)
    : ObserverReach(utd, observer, utd.GetFarZone()) {}

ObserverReach::ObserverReach(const UTDStructure& utd, const Vector3& observer, const FarZone& zone)
    : utd_(utd), observer_(observer), farZone_(zone) {
    if (utd.ClosedGaps() != nullptr) {
        closedGaps_ = std::make_unique<ObserverReach>(*utd.ClosedGaps(), observer);
    }
    if (utd.ImageCorners() != nullptr) {
        imageCorners_ = std::make_unique<ObserverReach>(*utd.ImageCorners(), observer);
    }
}

ObserverReach& ObserverReach::ForGroundImage() {
    if (groundImage_ == nullptr) {
        groundImage_ =
            std::make_unique<ObserverReach>(utd_, utd_.GetGroundPlate()->MirrorPoint(observer_));
    }
    return *groundImage_;
}

ObserverReach* ObserverReach::ForImageStructure(bool mirrored) {
    const UTDStructure* images = utd_.GroundImage();
    if (images == nullptr) return nullptr;
    std::unique_ptr<ObserverReach>& reach = imageStructure_[mirrored ? 1 : 0];
    if (reach == nullptr) {
        // The images are searched by the rays of utd_.
        reach = std::make_unique<ObserverReach>(
            *images, mirrored ? utd_.GetGroundPlate()->MirrorPoint(observer_) : observer_,
            farZone_);
    }
    return reach.get();
}

bool ObserverReach::MayReach(int a, int e, int b, int g) {
    if (firstSlot_.empty()) FindPairs();
    const std::size_t slots = static_cast<std::size_t>(firstSlot_.back());
    const std::size_t first = static_cast<std::size_t>(firstSlot_[a - 1] + e - 1);
    const std::size_t second = static_cast<std::size_t>(firstSlot_[b - 1] + g - 1);
    return reach_[first * slots + second] != 0;
}

void ObserverReach::FindPairs() {
    const int plates = utd_.PlateCount();
    firstSlot_.assign(static_cast<std::size_t>(plates) + 1, 0);
    for (int p = 1; p <= plates; ++p) {
        firstSlot_[static_cast<std::size_t>(p)] =
            firstSlot_[static_cast<std::size_t>(p - 1)] + utd_.GetPlate(p)->EdgeCount();
    }
    const std::size_t slots = static_cast<std::size_t>(firstSlot_.back());
    reach_.assign(slots * slots, 1);
    for (int a = 1; a <= plates; ++a) {
        const Plate& plateA = *utd_.GetPlate(a);
        for (int e = 1; e <= plateA.EdgeCount(); ++e) {
            const std::size_t row =
                static_cast<std::size_t>(firstSlot_[static_cast<std::size_t>(a - 1)] + e - 1);
            for (int b = 1; b <= plates; ++b) {
                const Plate& plateB = *utd_.GetPlate(b);
                for (int g = 1; g <= plateB.EdgeCount(); ++g) {
                    const std::size_t column = static_cast<std::size_t>(
                        firstSlot_[static_cast<std::size_t>(b - 1)] + g - 1);
                    reach_[row * slots + column] =
                        SecondEdgeReachable(*plateA.GetSide(e), *plateB.GetSide(g)) ? 1 : 0;
                }
            }
        }
    }
}

bool ObserverReach::SecondEdgeReachable(const Edge& first, const Edge& second) const {
    // Each point counts as far beyond its edge's ends as its fade reaches
    // (FadeReach; its margin keeps the Keller point's roundings far below
    // the rest for observers 10^4 wavelengths away).
    const CornerMeeting corners = MeetingAtCorners(first, second);
    const EndReach reach1 = FadeReach(corners.first, MultiEdgeRay::kMinSpacing);
    const EndReach reach2 = FadeReach(corners.second, MultiEdgeRay::kMinSpacing);
    const Vector3& d = first.Direction();
    const Vector3 p0 = first.Start() - d * reach1.start;
    const Vector3 p1 = first.End() + d * reach1.end;
    // A double diffraction aims its last point at the far zone's target for
    // a far-field observer, one followed by a ground reflection at the
    // observer's image itself: either may be asked.
    for (const Vector3& target : {observer_, farZone_.KellerTarget(observer_, second)}) {
        double low = 0.0;
        double high = 0.0;
        if (!KellerSpan(p0, p1, kOffEdge, second, target, low, high)) return true;
        if (high >= -reach2.start && low <= second.Length() + reach2.end) return true;
    }
    return false;
}

}  // namespace orvo
