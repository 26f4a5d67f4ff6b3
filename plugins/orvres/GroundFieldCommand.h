#pragma once
// The query surFields: the radiated fields near the ground, grouped by the
// RP card's grid.

#include "ResultsCommand.h"

namespace orvres {

class GroundFieldCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

}  // namespace orvres
