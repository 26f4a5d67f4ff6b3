#include "RefPlateDifEdgeRefPlateRayNF.h"

#include <cstdio>

#include "ElecField.h"
#include "Plate.h"
#include "RunOutput.h"

namespace orvo {

RefPlateDifEdgeRefPlateRayNF::RefPlateDifEdgeRefPlateRayNF(double frequency, int slopeDiffraction,
                                                           int cornerDiffraction)
    : ReflectedEdgeRay(frequency, slopeDiffraction, cornerDiffraction,
                       "RefPlateDifEdgeRefPlateRayNF") {}

int RefPlateDifEdgeRefPlateRayNF::FindPaths(const Plate& first, const Plate& edgePlate,
                                            int edgeNumber, const Plate& last,
                                            const Vector3& source, const Vector3& observer,
                                            double radius) {
    last_ = &last;
    const Plate* const reflecting[] = {&first};
    return FindReflectedPath(reflecting, 1, edgePlate, edgeNumber, source, observer, radius, &last);
}

void RefPlateDifEdgeRefPlateRayNF::PrintLabel(const ElecField& edgeField,
                                              const ElecField& cornerField) const {
    if (Verbose() == 0) return;
    const int first = ReflectingAt(1).Number();
    if (onEdge_ != 0) {
        std::fprintf(OutputFile(), "RPDERP ED (%i, %i, %i, %i)  ", first, edgePlate_->Number(),
                     edgeNumber_, last_->Number());
        edgeField.PrintPartsMagnitudePhase();
    }
    if (cornerDiffraction_ != 0) {
        std::fprintf(OutputFile(), "RPDERP CD (%i, %i, %i, %i)  ", first, edgePlate_->Number(),
                     edgeNumber_, last_->Number());
        cornerField.PrintPartsMagnitudePhase();
    }
}

}  // namespace orvo
