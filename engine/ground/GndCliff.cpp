#include "GndCliff.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ColumnPrint.h"
#include "Constants.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

GndCliff::GndCliff(double sigma, double epsr, int circular, double edgeDistance, double outerBound,
                   double height)
    : Ground(circular, edgeDistance, outerBound, epsr, sigma),
      height_(height),
      cardShape_(circular) {}

double GndCliff::ReflectionPhase(double theta) const {
    return -2.0 * (2.0 * PI) * heightWl_ * std::cos(theta);
}

int GndCliff::IsType(const char* word) const { return std::strcmp(word, "cliff") == 0; }

void GndCliff::SetFrequency(double frequency) {
    Ground::SetFrequency(frequency);
    heightWl_ = height_ / (SPEED_OF_LIGHT / frequency);
    SetGroundConstants(frequency);
}

void GndCliff::Display() const {
    std::FILE* out = OutputFile();
    std::fprintf(out, "%s%6s CLIFF \n", Indent(), GetShapeName());
    PrintInColumns(out, "%sEDGE DISTANCE= %8.2f METERS \n", Indent(), GetInnerBound());
    PrintInColumns(out, "%sHEIGHT= %7.2f METERS \n", Indent(), height_);
    std::fprintf(out, "%sSECOND MEDIUM - \n", Indent());
    PrintInColumns(out, "%sRELATIVE DIELECTRIC CONST.= %6.3f \n", Indent(),
                   GetRelativePermittivity());
    std::fprintf(out, "%sCONDUCTIVITY= %10.3E MHOS \n", Indent(), GetConductivity());
}

ElecField* GndCliff::FindEField(EMSource& /*radiator*/, Vector3 /*point*/, double /*radius*/) {
    ReportError("GndCliff", "FindEField called ???");
    return nullptr;
}

void GndCliff::SetShape(int circular) {
    SetRegion(circular == kCardShape ? cardShape_ : circular, GetInnerBound(), GetOuterBound());
}

const char* GndCliff::GetShapeName() const { return IsCircular() ? "CIRCLE" : "LINEAR"; }

}  // namespace orvo
