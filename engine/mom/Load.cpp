#include "Load.h"

namespace orvo {

namespace {

// The row formats of the loading block; the blank runs place each value under
// its column (RESISTANCE, INDUCTANCE, CAPACITANCE, IMPEDANCE REAL and
// IMAGINARY, CONDUCTIVITY), and the results reader parses them back.
constexpr const char* kRLCRow =
    "  %5d%5d%5d   %13.3E%13.3E%13.3E                                           %s\n\n";
constexpr const char* kFixedImpedanceRow =
    "  %5d%5d%5d                                           %13.3E%13.3E                FIXED "
    "IMPEDANCE\n\n";
constexpr const char* kConductivityRow =
    "  %5d%5d%5d                                                                     %13.3E   "
    "WIRE\n\n";
constexpr const char* kCoatingRow =
    "  %5d%5d%5d       SIGMA=%8.4f, EPSILONR=%8.4f, RADIUS=%8.4f                              WIRE "
    "DIELECTRIC COATING\n";

}  // namespace

Load::Load(int tag, int firstSegment, int lastSegment)
    : referenceCount_(0),
      printed_(0),
      tag_(tag),
      firstSegment_(firstSegment),
      lastSegment_(lastSegment) {}

void Load::Release(Load*& load) {
    if (load == nullptr) return;
    if (--load->referenceCount_ <= 0) delete load;
    load = nullptr;
}

void Load::Display(std::FILE* out) {
    if (printed_ != 0) return;
    PrintRow(out);
    printed_ = 1;
}

RLCLoadBase::RLCLoadBase(int tag, int firstSegment, int lastSegment, float resistance,
                         float capacitance, float inductance)
    : Load(tag, firstSegment, lastSegment),
      resistance_(resistance),
      capacitance_(capacitance),
      inductance_(inductance) {}

void RLCLoadBase::PrintRLCRow(std::FILE* out, const char* kind) const {
    std::fprintf(out, kRLCRow, GetTag(), GetFirstSegment(), GetLastSegment(), resistance_,
                 inductance_, capacitance_, kind);
}

SeriesLoad::SeriesLoad(int tag, int firstSegment, int lastSegment, float resistance,
                       float capacitance, float inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void SeriesLoad::PrintRow(std::FILE* out) const { PrintRLCRow(out, "SERIES"); }

ParallelLoad::ParallelLoad(int tag, int firstSegment, int lastSegment, float resistance,
                           float capacitance, float inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void ParallelLoad::PrintRow(std::FILE* out) const { PrintRLCRow(out, "PARALLEL"); }

SeriesPerMeterLoad::SeriesPerMeterLoad(int tag, int firstSegment, int lastSegment, float resistance,
                                       float capacitance, float inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void SeriesPerMeterLoad::PrintRow(std::FILE* out) const { PrintRLCRow(out, "SERIES (PER METER)"); }

ParallelPerMeterLoad::ParallelPerMeterLoad(int tag, int firstSegment, int lastSegment,
                                           float resistance, float capacitance, float inductance)
    : RLCLoadBase(tag, firstSegment, lastSegment, resistance, capacitance, inductance) {}

void ParallelPerMeterLoad::PrintRow(std::FILE* out) const {
    PrintRLCRow(out, "PARALLEL (PER METER)");
}

FixedImpedanceLoad::FixedImpedanceLoad(int tag, int firstSegment, int lastSegment, float resistance,
                                       float reactance)
    : Load(tag, firstSegment, lastSegment), resistance_(resistance), reactance_(reactance) {}

void FixedImpedanceLoad::PrintRow(std::FILE* out) const {
    std::fprintf(out, kFixedImpedanceRow, GetTag(), GetFirstSegment(), GetLastSegment(),
                 resistance_, reactance_);
}

WireConductivityLoad::WireConductivityLoad(int tag, int firstSegment, int lastSegment,
                                           float conductivity)
    : Load(tag, firstSegment, lastSegment), conductivity_(conductivity) {}

void WireConductivityLoad::PrintRow(std::FILE* out) const {
    std::fprintf(out, kConductivityRow, GetTag(), GetFirstSegment(), GetLastSegment(),
                 conductivity_);
}

CoatedWireLoad::CoatedWireLoad(int tag, int firstSegment, int lastSegment, float conductivity,
                               float permittivity, float coatingRadius)
    : Load(tag, firstSegment, lastSegment),
      coatingRadius_(coatingRadius),
      permittivity_(permittivity),
      conductivity_(conductivity) {}

void CoatedWireLoad::PrintRow(std::FILE* out) const {
    std::fprintf(out, kCoatingRow, GetTag(), GetFirstSegment(), GetLastSegment(), conductivity_,
                 permittivity_, coatingRadius_);
}

}  // namespace orvo
