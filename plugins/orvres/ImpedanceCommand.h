#pragma once
// The query impedance: the input impedance of one source across a model's
// simulations.

#include "ResultsCommand.h"

namespace orvres {

class ImpedanceCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

}  // namespace orvres
