#pragma once
// The query structure: the wire segments, plates and cylinders of a model.

#include "ResultsCommand.h"

namespace orvres {

class StructureCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

}  // namespace orvres
