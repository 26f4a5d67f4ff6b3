#include "RefPlateRefPlateDifEdgeRayNF.h"

#include <cmath>
#include <cstdio>

#include "Constants.h"
#include "Edge.h"
#include "EdgePathSteps.h"
#include "ElecField.h"
#include "Plate.h"
#include "RayPath.h"
#include "RunOutput.h"

namespace orvo {

namespace {

// Plates whose normals are this near (cosine) to a right angle meet at a
// right angle (Edge::kImageCornerTolerance of pi/2), where the two
// mirrorings commute.
const double kRightAngleCosine = std::sin(0.5 * PI * Edge::kImageCornerTolerance);

}  // namespace

RefPlateRefPlateDifEdgeRayNF::RefPlateRefPlateDifEdgeRayNF(double frequency, int slopeDiffraction,
                                                           int cornerDiffraction)
    : ReflectedEdgeRay(frequency, slopeDiffraction, cornerDiffraction,
                       "RefPlateRefPlateDifEdgeRayNF") {
    HandOverAtUprightEnds(true);
}

int RefPlateRefPlateDifEdgeRayNF::FindPaths(const Plate& first, const Plate& second,
                                            const Plate& edgePlate, int edgeNumber,
                                            const Vector3& source, const Vector3& observer,
                                            double radius) {
    const Plate* const reflecting[] = {&first, &second};
    swappedCorner_ = {false, false};
    const int found =
        FindReflectedPath(reflecting, 2, edgePlate, edgeNumber, source, observer, radius);
    if (found != 0 && PathCount() == 3 &&
        std::fabs(first.Normal().Dot(second.Normal())) <= kRightAngleCosine) {
        TraceCornerInOrder(1);
        TraceCornerInOrder(2);
    }
    return found;
}

void RefPlateRefPlateDifEdgeRayNF::TraceCornerInOrder(int corner) {
    RayPath& path = *GetPath(corner + 1);
    const Plate& first = ReflectingAt(1);
    const Plate& second = ReflectingAt(2);
    if (first.Contains(path.GetPoint(2)) != 0 && second.Contains(path.GetPoint(3)) != 0) return;
    const Vector3 source = path.GetPoint(1);
    const Vector3 q = path.GetPoint(4);
    const Vector3 observer = path.GetPoint(5);
    // In the other order the radiator is mirrored in second, then in first.
    const Vector3 secondImage = second.MirrorPoint(source);
    const Vector3 onFirst = PlaneCrossing(first, q, first.MirrorPoint(secondImage));
    const Vector3 onSecond = PlaneCrossing(second, onFirst, secondImage);
    if (first.Contains(onFirst) == 0 || second.Contains(onSecond) == 0) return;
    path.Reset();
    for (const Vector3& p : {source, onSecond, onFirst, q, observer}) path.AddPoint(p);
    swappedCorner_[static_cast<std::size_t>(corner - 1)] = true;
}

Line RefPlateRefPlateDifEdgeRayNF::GetSection(int i, int s, int displaced) const {
    const Line section = ReflectedEdgeRay::GetSection(i, s, displaced);
    if (i < 2 || i > 3 || !swappedCorner_[static_cast<std::size_t>(i - 2)] || (s != 1 && s != 3)) {
        return section;
    }
    const Vector3 along = section.End() - section.Start();
    const Vector3 shortBy = along * (kOffPlane / along.Length());
    return s == 1 ? Line(section.Start(), section.End() - shortBy)
                  : Line(section.Start() + shortBy, section.End());
}

bool RefPlateRefPlateDifEdgeRayNF::HandsOverAtUprightEnd(const Plate& second,
                                                         const Plate& edgePlate, int edgeNumber) {
    const Edge* edge = edgePlate.GetSide(edgeNumber);
    if (edge == nullptr || !StandsUpright(*edge, second)) return false;
    for (const Vector3& end : {edge->Start(), edge->End()}) {
        if (second.IsCorner(end) != 0 || second.IsOnEdge(end) != 0 || second.Contains(end) != 0) {
            return true;
        }
    }
    return false;
}

void RefPlateRefPlateDifEdgeRayNF::PrintLabel(const ElecField& edgeField,
                                              const ElecField& cornerField) const {
    if (Verbose() == 0) return;
    const int first = ReflectingAt(1).Number();
    const int second = ReflectingAt(2).Number();
    if (onEdge_ != 0) {
        std::fprintf(OutputFile(), "RPRPDE ED (%i, %i, %i, %i)  ", first, second,
                     edgePlate_->Number(), edgeNumber_);
        edgeField.PrintPartsMagnitudePhase();
    }
    if (cornerDiffraction_ != 0) {
        std::fprintf(OutputFile(), "RPRPDE CD (%i, %i, %i, %i)  ", first, second,
                     edgePlate_->Number(), edgeNumber_);
        cornerField.PrintPartsMagnitudePhase();
    }
}

}  // namespace orvo
