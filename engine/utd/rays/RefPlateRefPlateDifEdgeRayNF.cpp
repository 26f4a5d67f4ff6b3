#include "RefPlateRefPlateDifEdgeRayNF.h"

#include <cstdio>

#include "Edge.h"
#include "ElecField.h"
#include "Plate.h"
#include "RayPath.h"
#include "RunOutput.h"

namespace orvo {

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
    if (found != 0 && PathCount() == 3 && CornersSwapAtRightAngle(first, second)) {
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
    Vector3 onSecond;
    Vector3 onFirst;
    if (!ReflectsInTurn(second, first, source, q, onSecond, onFirst)) return;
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
