#include "RefPlateRefPlateDifEdgeRayNF.h"

#include <cstdio>

#include "Edge.h"
#include "ElecField.h"
#include "Plate.h"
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
    return FindReflectedPath(reflecting, 2, edgePlate, edgeNumber, source, observer, radius);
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
