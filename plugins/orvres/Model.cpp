/*
 * Builds one model from a print-out and answers the queries' requests for its records. Extract
 * walks the lines by heading: comments and structure describe the model, and a simulation heading
 * hands the file to a SimulationData until that stops. The Gather methods then collect records
 * with the frequency of their simulation, either one per simulation or through pattern numbers
 * that run on across simulations. Simulations and patterns are numbered from 1.
 */
#include "Model.h"

#include <cstring>

#include "Column.h"
#include "ReportError.h"

namespace orvres {

namespace {

// The text after the last '\' of name, else after the last '/', else name.
String BaseName(const String& name) {
    // A '\' wins wherever it stands, and '/' is tried only when there is none: "a/b\c.out" gives
    // "c.out", and "runs/c.out" loses the 5 characters up to and including its separator.
    const char* text = name.Text();
    const char* separator = std::strrchr(text, '\\');
    if (separator == nullptr) separator = std::strrchr(text, '/');
    String base(name);
    if (separator != nullptr) base.RemoveLeading(static_cast<int>(separator - text + 1));
    return base;
}

// Any of these headings may be the first of a simulation, since a print-out need not hold every
// block. A heading missing from this list is passed over by Model::Extract.
bool StartsSimulation(HeadingId heading) {
    switch (heading) {
        case kFrequency:
        case kLoading:
        case kNetworks:
        case kEnvironment:
        case kMatrixTiming:
        case kInputParameters:
        case kExcitation:
        case kCurrents:
        case kPowerBudget:
        case kRadiationPatterns:
        case kNormalizedGain:
        case kNearElectric:
        case kNearMagnetic:
        case kIsolation:
            return true;
        default:
            return false;
    }
}

}  // namespace

Model::Model(const String& name, const SectionHeaderTable* headers, const CardTable* cards,
             CardDeck* deck)
    : headers_(headers), cards_(cards), deck_(deck), fileName_(BaseName(name)), simulations_(3) {}

// Returns 1 when something marks the end of this model while the file may go on, and 0 when the
// lines run out.
int Model::Extract(File& file) {
    extracted_ = 1;
    String line;
    while (NextLine(file, line)) {
        const HeadingId heading = headers_->GetHeadingId(line);
        switch (heading) {
            case kBanner:
                // The column positions are shared through Column::Active(), and
                // InputParameterData::Extract cuts its lines by them, so the banner has to be met
                // before such a block.
                Column::Active().Calibrate(line);
                break;
            case kComments:
                // A model has one comments block, so a second one marks the next model. The
                // segmentation and structure headings below work the same way.
                if (comments_.IsExtracted() != 0) return 1;
                comments_.SetFileName(fileName_);
                comments_.Extract(file);
                break;
            case kSegmentation:
                if (structure_.IsExtracted() != 0) return 1;
                structure_.ExtractSegmentation(file);
                break;
            case kStructureHeading:
                // Before the segmentation is read this heading belongs to the current model and
                // needs no action; afterwards it ends the model.
                if (structure_.IsExtracted() != 0) return 1;
                break;
            case kPlates:
                structure_.ExtractPlates(file);
                break;
            case kCylinders:
                structure_.ExtractCylinders(file);
                break;
            case kSymmetry:
                structure_.ExtractSymmetry(file);
                break;
            case kDataCard: {
                // The card goes into the deck before its kind is looked at, so the deck also
                // receives the EN or NX card that ends the model.
                deck_->AddCard(line);
                const CardId card = cards_->GetCardId(line);
                if (card == kEN || card == kNX) {
                    file.RewindLine();
                    return 1;
                }
                break;
            }
            default:
                if (!StartsSimulation(heading)) break;
                // A simulation is accepted only once both comments and segmentation are in.
                // Otherwise its heading gets a warning and the walk goes on with the next line.
                if (comments_.IsExtracted() != 0 && structure_.IsExtracted() != 0) {
                    // The simulation reads its own heading to tell which block it starts with, so
                    // the line is given back first.
                    file.RewindLine();
                    ExtractSimulation(file);
                } else {
                    ReportWarning("Model", "No model data defined for the simulation");
                }
                break;
        }
    }
    return 0;
}

// Any one of the three is enough, so a model cut short after its comments still counts as holding
// data.
bool Model::HoldsData() const {
    return comments_.IsExtracted() != 0 || structure_.IsExtracted() != 0 || simulationCount_ > 0;
}

SimulationData* Model::AddSimulation() {
    SimulationData* simulation = new SimulationData(headers_, cards_, deck_);
    // The count is raised first, which makes the first simulation number 1. The simulation is in
    // the list before it is read, so what it gathers stays even if its block is incomplete.
    simulations_[++simulationCount_] = simulation;
    return simulation;
}

void Model::ExtractSimulation(File& file) {
    SimulationData* simulation = AddSimulation();
    simulation->Extract(file);
    // A coupling request's frequency block of another frequency starts the
    // next simulation, already read.
    while (simulation->GetCarriedFrequency() != 0.0f) {
        // Zero means that nothing was carried over. The value is taken before simulation is
        // pointed at the new object, which would no longer have it.
        const float frequency = simulation->GetCarriedFrequency();
        simulation = AddSimulation();
        simulation->StartAt(frequency);
        simulation->Extract(file);
    }
    // A simulation without a frequency block of its own continues at the frequency of the one
    // before: after a first simulation at 14.2 MHz, a second that reads 0 becomes 14.2. The first
    // simulation has no predecessor and keeps 0.
    if (simulation->GetFrequency() == 0.0f && simulationCount_ > 1) {
        simulation->SetFrequency(simulations_[simulationCount_ - 1]->GetFrequency());
    }
}

const SimulationData* Model::GetSimulation(int n) const {
    return n >= 1 && n <= simulationCount_ ? simulations_[n] : nullptr;
}

const RadiationPatternData* Model::GetRadiationPattern(int simNo, int patNo,
                                                       float& frequency) const {
    const SimulationData* simulation = GetSimulation(simNo);
    if (simulation == nullptr) return nullptr;
    // The frequency is set once the simulation is found, whether or not the pattern exists; for an
    // unknown simulation it is left as the caller had it.
    frequency = simulation->GetFrequency();
    return simulation->GetRadiationPattern(patNo);
}

// Shared by the five queries that take one record per simulation; get names the SimulationData
// getter to call. A null list means all simulations. A given list keeps its order and its repeats,
// while unknown numbers and simulations without the record are skipped, so the result may be
// shorter than the list.
template <typename Record>
Gathered<Record> Model::GatherSingle(const std::vector<int>* simNos,
                                     const Record* (SimulationData::*get)() const) const {
    std::vector<int> all;
    if (simNos == nullptr) {
        for (int n = 1; n <= simulationCount_; ++n) all.push_back(n);
        // Pointing simNos at the local list lets one loop serve both cases; the list lives until
        // the function returns.
        simNos = &all;
    }
    Gathered<Record> gathered;
    for (const int n : *simNos) {
        const SimulationData* simulation = GetSimulation(n);
        if (simulation == nullptr) continue;
        const Record* record = (simulation->*get)();
        if (record != nullptr) gathered.Add(record, simulation->GetFrequency());
    }
    return gathered;
}

Gathered<CurrentData> Model::GatherCurrents(const std::vector<int>* simNos) const {
    return GatherSingle(simNos, &SimulationData::GetCurrents);
}

Gathered<ChargeData> Model::GatherCharges(const std::vector<int>* simNos) const {
    return GatherSingle(simNos, &SimulationData::GetCharges);
}

Gathered<InputParameterData> Model::GatherInputParameters(const std::vector<int>* simNos) const {
    return GatherSingle(simNos, &SimulationData::GetInputParameters);
}

Gathered<PowerBudgetData> Model::GatherPowerBudgets(const std::vector<int>* simNos) const {
    return GatherSingle(simNos, &SimulationData::GetPowerBudget);
}

Gathered<IsolationData> Model::GatherIsolation(const std::vector<int>* simNos) const {
    return GatherSingle(simNos, &SimulationData::GetIsolation);
}

namespace {

// The kinds not named here fall to the ground fields, so a new PatternKind needs its own case.
int CountOf(const SimulationData& simulation, PatternKind kind) {
    switch (kind) {
        case PatternKind::kRadiation:
            return simulation.GetRadiationPatternCount();
        case PatternKind::kNearElectric:
            return simulation.GetNearElectricCount();
        case PatternKind::kNearMagnetic:
            return simulation.GetNearMagneticCount();
        default:
            return simulation.GetGroundFieldCount();
    }
}

// Block n of the simulation, of the record type that the kind holds.
template <typename Record>
const Record* BlockOf(const SimulationData& simulation, PatternKind kind, int n);

// The record type alone settles which getter applies here, so the kind is ignored.
template <>
const RadiationPatternData* BlockOf(const SimulationData& simulation, PatternKind, int n) {
    return simulation.GetRadiationPattern(n);
}

// Electric and magnetic blocks share one record type, so this is the one specialisation that has
// to look at the kind.
template <>
const NearFieldData* BlockOf(const SimulationData& simulation, PatternKind kind, int n) {
    return kind == PatternKind::kNearElectric ? simulation.GetNearElectric(n)
                                              : simulation.GetNearMagnetic(n);
}

template <>
const GroundFieldData* BlockOf(const SimulationData& simulation, PatternKind, int n) {
    return simulation.GetGroundField(n);
}

}  // namespace

// Turns a pattern number that runs across the model into a simulation and a number within it. With
// 2, 0 and 3 patterns in three simulations, pattern 4 passes the first two with before at 2, then
// falls within 3 to 5: simulation 3, local number 2. Numbers below 1 or past the total return
// false and leave both outputs alone.
bool Model::FindPattern(int patNo, int& simNo, int& localNo, PatternKind kind) const {
    int before = 0;
    for (int n = 1; n <= simulationCount_; ++n) {
        const int count = CountOf(*simulations_[n], kind);
        if (patNo > before && patNo <= before + count) {
            simNo = n;
            localNo = patNo - before;
            return true;
        }
        before += count;
    }
    return false;
}

// Without a list, blocks come in simulation order and then in print order. With one, they follow
// the list, a repeated number is gathered again, and a number that FindPattern does not place is
// skipped.
template <typename Record>
Gathered<Record> Model::GatherBlocks(const std::vector<int>* patNos, PatternKind kind) const {
    Gathered<Record> gathered;
    if (patNos == nullptr) {
        for (int n = 1; n <= simulationCount_; ++n) {
            const SimulationData& simulation = *simulations_[n];
            for (int i = 1; i <= CountOf(simulation, kind); ++i) {
                gathered.Add(BlockOf<Record>(simulation, kind, i), simulation.GetFrequency());
            }
        }
        return gathered;
    }
    for (const int patNo : *patNos) {
        int simNo = 0;
        int localNo = 0;
        if (!FindPattern(patNo, simNo, localNo, kind)) continue;
        const SimulationData& simulation = *simulations_[simNo];
        // The frequency is stored beside each block, because GroupRecords later reads both by the
        // same index.
        gathered.Add(BlockOf<Record>(simulation, kind, localNo), simulation.GetFrequency());
    }
    return gathered;
}

Gathered<RadiationPatternData> Model::GatherRadiationPatterns(
    const std::vector<int>* patNos) const {
    return GatherBlocks<RadiationPatternData>(patNos, PatternKind::kRadiation);
}

Gathered<NearFieldData> Model::GatherNearFields(const std::vector<int>* patNos,
                                                bool electric) const {
    return GatherBlocks<NearFieldData>(
        patNos, electric ? PatternKind::kNearElectric : PatternKind::kNearMagnetic);
}

Gathered<GroundFieldData> Model::GatherGroundFields(const std::vector<int>* patNos) const {
    return GatherBlocks<GroundFieldData>(patNos, PatternKind::kGround);
}

Gathered<RadiationPatternData> Model::GatherPatternsByFreq(
    const std::vector<float>& frequencies) const {
    ArrayFloat listed(frequencies.size());
    // The array is filled from index 1, so the input's entry 0 goes to listed[1].
    for (std::size_t i = 0; i < frequencies.size(); ++i) listed[i + 1] = frequencies[i];
    Gathered<RadiationPatternData> gathered;
    // The walk is over simulations and not over the requested frequencies. The answer therefore
    // keeps simulation order, and a frequency listed twice does not repeat its patterns.
    for (int n = 1; n <= simulationCount_; ++n) {
        const SimulationData& simulation = *simulations_[n];
        if (!listed.Contains(simulation.GetFrequency())) continue;
        for (int i = 1; i <= simulation.GetRadiationPatternCount(); ++i) {
            gathered.Add(simulation.GetRadiationPattern(i), simulation.GetFrequency());
        }
    }
    return gathered;
}

}  // namespace orvres
