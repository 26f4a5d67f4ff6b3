#include "RefPlateRefPlateDifEdgeRayNF.h"

#include <cstdio>

#include "ElecField.h"
#include "Plate.h"
#include "RunOutput.h"

namespace orvo {

RefPlateRefPlateDifEdgeRayNF::RefPlateRefPlateDifEdgeRayNF(double frequency, int slopeDiffraction,
                                                           int cornerDiffraction)
    : ReflectedEdgeRay(frequency, slopeDiffraction, cornerDiffraction,
                       "RefPlateRefPlateDifEdgeRayNF") {}

int RefPlateRefPlateDifEdgeRayNF::FindPaths(const Plate& first, const Plate& second,
                                            const Plate& edgePlate, int edgeNumber,
                                            const Vector3& source, const Vector3& observer,
                                            double radius) {
    const Plate* const reflecting[] = {&first, &second};
    return FindReflectedPath(reflecting, 2, edgePlate, edgeNumber, source, observer, radius);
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
