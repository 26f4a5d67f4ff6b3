#include "ExcitationData.h"

#include "InputParameterData.h"
#include "ReportError.h"

namespace orvres {

int ExcitationData::Extract(const InputParameterData& inputs, int rowCount) {
    extracted_ = 1;
    for (int row = 1; row <= rowCount; ++row) {
        const int type = inputs.GetSourceType(row);
        if (type != SourceData::kAppliedField && type != SourceData::kSlopeDiscontinuity) {
            ReportWarning("ExcitationData",
                          "Programming error - ExcitationData::Extract (impedance)");
        }
        AppliedSourceData* source = new AppliedSourceData(frequency_);
        source->SetFromInputParameters(inputs, row);
        Add(source);
    }
    return 1;
}

namespace {

// The source whose description starts with the word kind, or null.
SourceData* NewSource(const String& kind, float frequency) {
    if (kind == "POSITION") return new CurrentSourceData(frequency);
    if (kind == "PLANE") return new PlaneWaveData(frequency);
    return nullptr;
}

}  // namespace

// The engine prints every field source of the excitation in one block: a
// plane wave on one line, a current source on four, a measured source on
// several; an empty line ends the block.
int ExcitationData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(1);
    const int before = count_;
    bool inMeasuredSource = false;
    String line;
    while (NextLine(file, line) && !IsBlank(line)) {
        String kind;
        ScanFields(line.Text(), "%s", {&kind});
        if (kind == "MEASURED" || kind == "SIMULATED") {
            // A measured source adds nothing; its further lines are its own.
            inMeasuredSource = true;
            continue;
        }
        SourceData* source = NewSource(kind, frequency_);
        if (source != nullptr) {
            file.RewindLine();
            Add(source);
            source->extractData(file);
            inMeasuredSource = false;
        } else if (!inMeasuredSource) {
            ReportWarning("ExcitationData",
                          "Programming error - ExcitationData::Extract (FILE* necFile)");
        }
    }
    return count_ > before ? 1 : 0;
}

const SourceData* ExcitationData::GetExcitation(int n) const {
    if (n < 1 || n > count_) {
        ReportWarning("ExcitationData", "Programming error - ExcitationData::GetExcitation");
        return nullptr;
    }
    return sources_[n];
}

}  // namespace orvres
