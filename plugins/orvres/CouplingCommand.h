#pragma once
// The query coupling: the maximum coupling of one segment pair across a
// model's simulations.

#include "ResultsCommand.h"

namespace orvres {

class CouplingCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

}  // namespace orvres
