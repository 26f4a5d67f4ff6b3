#pragma once
// The power budget of a simulation.

#include "ResultRecord.h"

namespace orvres {

class PowerBudgetData : public ResultRecord {
public:
    // frequency: the simulation's (MHz) when the record is created.
    explicit PowerBudgetData(float frequency) : frequency_(frequency) {}

    // Reads the block after its heading; a line that does not convert keeps
    // its value. 1.
    int Extract(File& file);

    // Watts, and the efficiency in percent.
    float GetInputPower() const { return inputPower_; }
    float GetRadiatedPower() const { return radiatedPower_; }
    float GetStructureLoss() const { return structureLoss_; }
    float GetNetworkLoss() const { return networkLoss_; }
    float GetEfficiency() const { return efficiency_; }
    float GetFrequency() const { return frequency_; }

private:
    float inputPower_ = 0.0f;
    float radiatedPower_ = 0.0f;
    float structureLoss_ = 0.0f;
    float networkLoss_ = 0.0f;
    float efficiency_ = 0.0f;
    float frequency_;
};

}  // namespace orvres
