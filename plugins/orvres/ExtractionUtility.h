#pragma once
// The results plug-in's command object: it owns the results store and the
// query handlers, recognises the command of each call and runs it. It lives
// as long as the host keeps the plug-in loaded.

#include <optional>
#include <vector>

#include "CouplingCommand.h"
#include "GroundFieldCommand.h"
#include "ImpedanceCommand.h"
#include "NearFieldCommand.h"
#include "PowerCommand.h"
#include "RadiationPatternCommand.h"
#include "SegmentValueCommand.h"
#include "StructureCommand.h"
#include "SummaryCommand.h"

namespace orvres {

class ExtractionUtility {
public:
    ExtractionUtility();
    ExtractionUtility(const ExtractionUtility&) = delete;
    ExtractionUtility& operator=(const ExtractionUtility&) = delete;

    // Runs one call: the arguments with the command text first. The answer,
    // or none (Exit, and the usage text of a call without arguments). A
    // fault of the call's arguments ends it (HostCallError).
    std::optional<MatlabValue> Run(const std::vector<MatlabValue>& arguments);

private:
    MatlabValue Extract(const std::vector<MatlabValue>& arguments);
    MatlabValue Delete(const std::vector<MatlabValue>& arguments);
    // Calls the host's pause briefly; the store stays.
    void Exit();

    ResultsDatabase database_;
    StructureCommand structure_;
    SummaryCommand summary_;
    ChargesCommand charges_;
    CurrentsCommand currents_;
    RadiationPatternCommand radiationPattern_;
    GroundFieldCommand groundField_;
    NearFieldCommand nearField_;
    PowerCommand power_;
    CouplingCommand coupling_;
    ImpedanceCommand impedance_;
};

}  // namespace orvres
