#pragma once
// One structure of one print-out: its comments, its structure and its
// simulations (frequency steps), with the gathering of records across the
// simulations that the queries use.

#include <vector>

#include "CommentData.h"
#include "SimulationData.h"
#include "StructureData.h"

namespace orvres {

// Records gathered from a model's simulations, each with the frequency
// (MHz) of the simulation that holds it. The records belong to the store.
template <typename Record>
struct Gathered {
    std::vector<const Record*> records;
    std::vector<float> frequencies;

    std::size_t Count() const { return records.size(); }
    void Add(const Record* record, float frequency) {
        records.push_back(record);
        frequencies.push_back(frequency);
    }
};

// The kinds of block that are numbered model-wide.
enum class PatternKind { kRadiation = 0, kNearElectric = 1, kNearMagnetic = 2, kGround = 3 };

class Model : public ResultRecord {
public:
    // name: the print-out's name as given; the model keeps its base name.
    // The store's tables and deck, not owned.
    Model(const String& name, const SectionHeaderTable* headers, const CardTable* cards,
          CardDeck* deck);

    // Reads the model's blocks until the end of the file (0) or a line that
    // ends the model (1, held back when it is an EN or NX echo).
    int Extract(File& file);

    // True once the model has read its comments, its segmentation or a
    // simulation: a model of a print-out, not of a file of other text.
    bool HoldsData() const;

    const String& GetFileName() const { return fileName_; }
    const StructureData& GetStructure() const { return structure_; }
    const CommentData& GetComments() const { return comments_; }
    int GetSimulationCount() const { return simulationCount_; }
    // Simulation n (1-based); null outside.
    const SimulationData* GetSimulation(int n) const;

    // Pattern patNo of simulation simNo (both 1-based, patNo within the
    // simulation): null when simNo is outside; otherwise frequency becomes
    // the simulation's, and null when patNo is outside.
    const RadiationPatternData* GetRadiationPattern(int simNo, int patNo, float& frequency) const;

    // The single records of the simulations numbered in simNos (in that
    // order, numbers outside skipped, a number twice visited twice), or of
    // every simulation when simNos is null; simulations without the record
    // are passed over.
    Gathered<CurrentData> GatherCurrents(const std::vector<int>* simNos) const;
    Gathered<ChargeData> GatherCharges(const std::vector<int>* simNos) const;
    Gathered<InputParameterData> GatherInputParameters(const std::vector<int>* simNos) const;
    Gathered<PowerBudgetData> GatherPowerBudgets(const std::vector<int>* simNos) const;
    Gathered<IsolationData> GatherIsolation(const std::vector<int>* simNos) const;

    // The simulation and the number within it of the model-wide block patNo
    // of kind, blocks counted through the simulations in order; false when
    // there is none.
    bool FindPattern(int patNo, int& simNo, int& localNo, PatternKind kind) const;
    // The blocks numbered model-wide in patNos (numbers not found skipped),
    // or every block of the kind when patNos is null.
    Gathered<RadiationPatternData> GatherRadiationPatterns(const std::vector<int>* patNos) const;
    Gathered<NearFieldData> GatherNearFields(const std::vector<int>* patNos, bool electric) const;
    Gathered<GroundFieldData> GatherGroundFields(const std::vector<int>* patNos) const;
    // Every radiation pattern of every simulation whose frequency equals one
    // of frequencies exactly, simulations and patterns in order.
    Gathered<RadiationPatternData> GatherPatternsByFreq(
        const std::vector<float>& frequencies) const;

private:
    // Starts a simulation at the held-back heading line and reads it.
    void ExtractSimulation(File& file);
    SimulationData* AddSimulation();
    template <typename Record>
    Gathered<Record> GatherSingle(const std::vector<int>* simNos,
                                  const Record* (SimulationData::*get)() const) const;
    template <typename Record>
    Gathered<Record> GatherBlocks(const std::vector<int>* patNos, PatternKind kind) const;

    const SectionHeaderTable* headers_;
    const CardTable* cards_;
    CardDeck* deck_;
    String fileName_;
    StructureData structure_;
    CommentData comments_;
    PVector<SimulationData> simulations_;
    int simulationCount_ = 0;
};

}  // namespace orvres
