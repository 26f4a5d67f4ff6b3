#pragma once
// The near-field queries nearEField and nearHField: the points of the near
// electric or magnetic field blocks, grouped by their grid.

#include "ResultsCommand.h"

namespace orvres {

class NearFieldCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // The call's arguments, the command text first; electric for
    // nearEField.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments, bool electric) const;
};

}  // namespace orvres
