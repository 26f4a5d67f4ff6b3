#pragma once
// The query power: the power budgets of a model's simulations.

#include "ResultsCommand.h"

namespace orvres {

class PowerCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

}  // namespace orvres
