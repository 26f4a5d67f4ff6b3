/*
 * Keeps the sources of a structure in three lists and passes each request on to them, first to the
 * AFVS list, then to CSDVS, then to the field sources where they take part. A count beside each
 * list, not the list's capacity, bounds the loops and lookups, so list and count have to change
 * together. Power, impedance and antenna input requests go to the segment sources alone. The
 * pattern normalisation is answered by one source, and there the field sources come first.
 */
#include "Excitation.h"

#include "ArrayComplex.h"
#include "IlluminatingSource.h"
#include "ReportError.h"
#include "SegmentSource.h"

namespace orvo {

namespace {

constexpr std::size_t kSegmentSourceCapacity = 10;
constexpr std::size_t kFieldSourceCapacity = 5;

// Source i of a list of count, 1-based; outside is a fatal error (null then).
template <typename T>
T* Entry(const PVector<T>& list, int count, int i) {
    // The test is against the number of sources added, not the reserved slots: with two sources in
    // a list of capacity 10, i = 3 is refused.
    if (i < 1 || i > count) {
        ReportError("Excitation", "Source %i requested, the list holds %i", i, count);
        return nullptr;
    }
    return list[i];
}

// Calls op on sources 1..count of a list.
template <typename T, typename Op>
void ForEach(const PVector<T>& list, int count, Op op) {
    // Starts at slot 1, matching the numbering of the Add methods; a count of 0 makes no call.
    for (int i = 1; i <= count; ++i) op(*list[i]);
}

}  // namespace

Excitation::Excitation()
    : afvs_(kSegmentSourceCapacity),
      csdvs_(kSegmentSourceCapacity),
      fieldSources_(kFieldSourceCapacity),
      afvsCount_(0),
      csdvsCount_(0),
      fieldSourceCount_(0) {}

// Defined here because the header only forward-declares the source classes, and deleting them
// needs their full definitions.
Excitation::~Excitation() = default;

// The count is raised before it is used as the index, so the first source lands in slot 1. The
// release hands the pointer to the list, which then has to delete it.
void Excitation::AddAFVS(std::unique_ptr<AFVS> source) { afvs_[++afvsCount_] = source.release(); }

void Excitation::AddCSDVS(std::unique_ptr<CSDVS> source) {
    csdvs_[++csdvsCount_] = source.release();
}

void Excitation::AddFieldSource(std::unique_ptr<IlluminatingSource> source) {
    fieldSources_[++fieldSourceCount_] = source.release();
}

void Excitation::Clear() {
    afvs_.DeleteAll();
    csdvs_.DeleteAll();
    fieldSources_.DeleteAll();
    // The counts must fall to 0 with the lists: otherwise Entry and ForEach would still reach
    // deleted sources, and the next source added would not get number 1.
    afvsCount_ = 0;
    csdvsCount_ = 0;
    fieldSourceCount_ = 0;
}

AFVS* Excitation::GetAFVS(int i) const { return Entry(afvs_, afvsCount_, i); }

CSDVS* Excitation::GetCSDVS(int i) const { return Entry(csdvs_, csdvsCount_, i); }

IlluminatingSource* Excitation::GetFieldSource(int i) const {
    return Entry(fieldSources_, fieldSourceCount_, i);
}

void Excitation::SetFrequency(double frequency) {
    // Taking the base class Source lets one lambda serve the three lists of different types.
    const auto set = [frequency](Source& source) { source.SetFrequency(frequency); };
    ForEach(afvs_, afvsCount_, set);
    ForEach(csdvs_, csdvsCount_, set);
    ForEach(fieldSources_, fieldSourceCount_, set);
}

void Excitation::FillExcitationVector(ArrayComplex& rhs) {
    const auto fill = [&rhs](Source& source) { source.FillExcitationVector(rhs); };
    ForEach(afvs_, afvsCount_, fill);
    ForEach(csdvs_, csdvsCount_, fill);
    ForEach(fieldSources_, fieldSourceCount_, fill);
}

double Excitation::TotalInputPower() const {
    double total = 0.0;
    const auto add = [&total](const SegmentSource& source) { total += source.InputPower(); };
    ForEach(afvs_, afvsCount_, add);
    ForEach(csdvs_, csdvsCount_, add);
    return total;
}

const Source* Excitation::NormalizingSource() const {
    // With one field source and two AFVS, the field source answers, whatever the order in which
    // they were added.
    if (fieldSourceCount_ > 0) return fieldSources_[1];
    if (afvsCount_ > 0) return afvs_[1];
    if (csdvsCount_ > 0) return csdvs_[1];
    return nullptr;
}

void Excitation::GetGainNormalization(int directive, double wavelength, double inputPower,
                                      double powerLoss, double& patternFactor,
                                      double& powerFactor) const {
    const Source* source = NormalizingSource();
    if (source == nullptr) {
        ReportError("Excitation", "NO SOURCES ON THIS STRUCTURE");
        // Both outputs are set on this path too, so the caller doesn't read unset values if
        // ReportError returns.
        patternFactor = 0.0;
        powerFactor = 0.0;
        return;
    }
    source->GetPower(directive, wavelength, inputPower, powerLoss, patternFactor, powerFactor);
}

void Excitation::PrintAntennaInputParameters(std::FILE* out) const {
    // Tested before the headings, so that no empty table is printed.
    if (GetSegmentSourceCount() == 0) return;
    std::fputs(
        "\n\n\n                                         - - - ANTENNA INPUT PARAMETERS - - -\n",
        out);
    std::fputs(
        "\n  TAG   SEG.    VOLTAGE (VOLTS)         CURRENT (AMPS)         IMPEDANCE (OHMS)        "
        "ADMITTANCE (MHOS)      POWER\n  NO.   NO.    REAL        IMAG.       REAL        IMAG.  "
        "     REAL        IMAG.       REAL        IMAG.     (WATTS)\n",
        out);
    const auto print = [out](const Source& source) { source.Print(out); };
    ForEach(afvs_, afvsCount_, print);
    ForEach(csdvs_, csdvsCount_, print);
    std::fputs("\n\n", out);
}

void Excitation::PrintExcitation(std::FILE* out) const {
    if (fieldSourceCount_ == 0) return;
    std::fputs("\n\n\n                                       - - - EXCITATION - - -\n\n", out);
    ForEach(fieldSources_, fieldSourceCount_, [out](const Source& source) { source.Print(out); });
    std::fputs("\n\n", out);
}

void Excitation::PrintInputImpedance(std::FILE* out) const {
    const auto print = [out](const SegmentSource& source) { source.PrintImpedanceTable(out); };
    ForEach(afvs_, afvsCount_, print);
    ForEach(csdvs_, csdvsCount_, print);
}

std::vector<InputImpedanceTable*> Excitation::ImpedanceTables() const {
    std::vector<InputImpedanceTable*> tables;
    const auto collect = [&tables](const SegmentSource& source) {
        // A null table is pushed as well, which keeps positions tied to sources: with two AFVS and
        // one CSDVS, index 2 belongs to the first CSDVS.
        tables.push_back(source.ImpedanceTable());
    };
    ForEach(afvs_, afvsCount_, collect);
    ForEach(csdvs_, csdvsCount_, collect);
    return tables;
}

}  // namespace orvo
