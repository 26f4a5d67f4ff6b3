#include "RefPlateDifEdgeRayNF.h"

#include "Plate.h"

namespace orvo {

RefPlateDifEdgeRayNF::RefPlateDifEdgeRayNF(double frequency, int slopeDiffraction,
                                           int cornerDiffraction)
    : ReflectedEdgeRay(frequency, slopeDiffraction, cornerDiffraction, "RefPlateDifEdgeRayNF") {}

int RefPlateDifEdgeRayNF::FindPaths(const Plate& reflectingPlate, const Plate& edgePlate,
                                    int edgeNumber, const Vector3& source, const Vector3& observer,
                                    double radius) {
    const Plate* const reflecting[] = {&reflectingPlate};
    return FindReflectedPath(reflecting, 1, edgePlate, edgeNumber, source, observer, radius);
}

void RefPlateDifEdgeRayNF::PrintLabel(const ElecField& edgeField,
                                      const ElecField& cornerField) const {
    PrintLabelLines("RPDE ED (%i, %i, %i)  ", "RPDE CD (%i, %i, %i)  ", ReflectingAt(1).Number(),
                    edgePlate_->Number(), edgeNumber_, edgeField, cornerField);
}

}  // namespace orvo
