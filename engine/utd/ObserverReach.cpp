#include "ObserverReach.h"

#include <algorithm>
#include <cmath>

#include "Edge.h"
#include "MultiEdgeRay.h"
#include "Plate.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// Below this sum of the two distances from the second edge's line
// (wavelengths) the Keller point is not formed: such pairs are kept.
constexpr double kOnLine = 1e-6;

// The part of v across the unit direction e.
Vector3 Across(const Vector3& v, const Vector3& e) { return v - e * v.Dot(e); }

}  // namespace

ObserverReach::ObserverReach(const UTDStructure& utd, const Vector3& observer)
    : utd_(utd), observer_(observer) {
    if (utd.ClosedGaps() != nullptr) {
        closedGaps_ = std::make_unique<ObserverReach>(*utd.ClosedGaps(), observer);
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
        reach = std::make_unique<ObserverReach>(
            *images, mirrored ? utd_.GetGroundPlate()->MirrorPoint(observer_) : observer_);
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

// With e the second edge's direction, s its start and O the observer, the
// Keller point of a ray from P lies at u = a + rho (W - a) / (rho + rho2)
// along the edge from s, where a = (P - s).e, rho is P's distance from the
// edge's line, W = (O - s).e and rho2 is O's distance. For fixed rho, u grows
// with a; for fixed a it is monotonic in rho: over a box of (a, rho) it is
// extreme at a corner of the box.
bool ObserverReach::SecondEdgeReachable(const Edge& first, const Edge& second) const {
    const Vector3& e = second.Direction();
    const Vector3& s = second.Start();
    // Each point counts as far beyond its edge's ends as its fade reaches
    // (FadeReach; its margin keeps the Keller point's roundings far below
    // the rest for observers 10^4 wavelengths away). The ends of the first
    // edge lengthened so: over the segment between them a and rho are
    // extreme at its ends, rho smallest at its nearest approach, and the
    // step off the line changes each by at most kOffEdge.
    const CornerMeeting corners = MeetingAtCorners(first, second);
    const EndReach reach1 = FadeReach(corners.first, MultiEdgeRay::kMinSpacing);
    const EndReach reach2 = FadeReach(corners.second, MultiEdgeRay::kMinSpacing);
    const Vector3& d = first.Direction();
    const Vector3 p0 = first.Start() - d * reach1.start - s;
    const Vector3 p1 = first.End() + d * reach1.end - s;
    const double aLow = std::min(p0.Dot(e), p1.Dot(e)) - kOffEdge;
    const double aHigh = std::max(p0.Dot(e), p1.Dot(e)) + kOffEdge;
    // The lengthened edge's nearest approach to the second edge's line.
    const Vector3 across0 = Across(p0, e);
    const Vector3 across1 = Across(p1, e);
    const Vector3 span = across1 - across0;
    const double spanSquared = span.Dot(span);
    const double nearest =
        spanSquared > 0.0 ? std::clamp(-across0.Dot(span) / spanSquared, 0.0, 1.0) : 0.0;
    const double rhoLow = std::max(0.0, (across0 + span * nearest).Length() - kOffEdge);
    const double rhoHigh = std::max(across0.Length(), across1.Length()) + kOffEdge;
    const Vector3 toObserver = observer_ - s;
    const double w = toObserver.Dot(e);
    const double rho2 = Across(toObserver, e).Length();
    if (rhoLow + rho2 < kOnLine) return true;
    double uLow = 0.0;
    double uHigh = 0.0;
    bool firstCorner = true;
    for (const double a : {aLow, aHigh}) {
        for (const double rho : {rhoLow, rhoHigh}) {
            const double u = a + rho * (w - a) / (rho + rho2);
            uLow = firstCorner ? u : std::min(uLow, u);
            uHigh = firstCorner ? u : std::max(uHigh, u);
            firstCorner = false;
        }
    }
    return uHigh >= -reach2.start && uLow <= second.Length() + reach2.end;
}

}  // namespace orvo
