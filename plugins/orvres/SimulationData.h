#pragma once
// One frequency step of a model: the records read for it from the
// print-out. It reads its blocks until the print-out passes on to the next
// simulation or model (see Extract).

#include <memory>

#include "CardDeck.h"
#include "ExcitationData.h"
#include "GroundFieldData.h"
#include "InputParameterData.h"
#include "IsolationData.h"
#include "LoadData.h"
#include "NearFieldData.h"
#include "NetworkData.h"
#include "NormalizedGainData.h"
#include "PVector.h"
#include "PowerBudgetData.h"
#include "RadiationPatternData.h"
#include "SectionHeaderTable.h"
#include "SegmentValueData.h"
#include "TextBlockData.h"

namespace orvres {

class SimulationData : public ResultRecord {
public:
    // The store's tables and deck, not owned.
    SimulationData(const SectionHeaderTable* headers, const CardTable* cards, CardDeck* deck);

    // Reads blocks until the end of the file (0) or an ending line (1): the
    // line is held back for the model, except after a coupling request's
    // frequency block of another frequency, which is read and handed on as
    // the carried frequency. A simulation ends at an EN or NX echo, at a
    // second frequency block (the one after a CP echo excepted), at a second
    // excitation block, and at an echo of a card that changes the model (EK,
    // FR, GN, KH, LD, NT, TL, EX) once it has started.
    int Extract(File& file);
    // A simulation that starts inside a frequency block already read: its
    // frequency is known and it has started.
    void StartAt(float frequency);
    // The frequency of the block that ended the simulation when it read it
    // (see Extract); 0 otherwise.
    float GetCarriedFrequency() const { return carriedFrequency_; }

    // MHz; 0 until known.
    float GetFrequency() const { return frequency_; }
    void SetFrequency(float frequency) { frequency_ = frequency; }

    // The single records, null when absent.
    const CurrentData* GetCurrents() const { return currents_.get(); }
    const ChargeData* GetCharges() const { return charges_.get(); }
    const InputParameterData* GetInputParameters() const { return inputs_.get(); }
    const PowerBudgetData* GetPowerBudget() const { return power_.get(); }
    const IsolationData* GetIsolation() const { return isolation_.get(); }
    const NetworkData* GetNetworks() const { return networks_.get(); }
    const LoadData* GetLoads() const { return loads_.get(); }
    const EnvironmentData* GetEnvironment() const { return environment_.get(); }
    const FarFieldGroundData* GetFarFieldGround() const { return farFieldGround_.get(); }
    const ExcitationData* GetExcitation() const { return excitation_.get(); }

    // The lists; n is 1-based and gives null outside 1 to the count.
    int GetRadiationPatternCount() const { return patternCount_; }
    int GetNormalizedGainCount() const { return normalizedGainCount_; }
    int GetNearElectricCount() const { return nearElectricCount_; }
    int GetNearMagneticCount() const { return nearMagneticCount_; }
    int GetGroundFieldCount() const { return groundFieldCount_; }
    const RadiationPatternData* GetRadiationPattern(int n) const;
    const NormalizedGainData* GetNormalizedGain(int n) const;
    const NearFieldData* GetNearElectric(int n) const;
    const NearFieldData* GetNearMagnetic(int n) const;
    const GroundFieldData* GetGroundField(int n) const;

private:
    // The frequency block; 1 when it ends the simulation.
    int ExtractFrequency(File& file);
    // The echoed card line; 1 when it ends the simulation.
    int EndsAtCard(File& file, const String& line);
    // The block of heading; 1 when it ends the simulation.
    int ExtractBlock(File& file, HeadingId heading);
    void ExtractInputParameters(File& file);
    int ExtractExcitation(File& file);
    void ExtractAverageGain(File& file);
    void ExtractIsolation(File& file);
    void ExtractNearField(File& file, CardId card, PVector<NearFieldData>& list, int& count);

    float frequency_ = 0.0f;
    const SectionHeaderTable* headers_;
    const CardTable* cards_;
    CardDeck* deck_;
    std::unique_ptr<CurrentData> currents_;
    std::unique_ptr<ChargeData> charges_;
    std::unique_ptr<InputParameterData> inputs_;
    std::unique_ptr<PowerBudgetData> power_;
    std::unique_ptr<IsolationData> isolation_;
    std::unique_ptr<NetworkData> networks_;
    std::unique_ptr<LoadData> loads_;
    std::unique_ptr<EnvironmentData> environment_;
    std::unique_ptr<FarFieldGroundData> farFieldGround_;
    std::unique_ptr<ExcitationData> excitation_;
    PVector<NearFieldData> nearElectric_;
    PVector<NearFieldData> nearMagnetic_;
    PVector<RadiationPatternData> patterns_;
    PVector<NormalizedGainData> normalizedGains_;
    PVector<GroundFieldData> groundFields_;
    int patternCount_ = 0;
    int normalizedGainCount_ = 0;
    int nearElectricCount_ = 0;
    int nearMagneticCount_ = 0;
    int groundFieldCount_ = 0;
    int started_ = 0;
    int skipFrequency_ = 0;
    float carriedFrequency_ = 0.0f;
};

}  // namespace orvres
