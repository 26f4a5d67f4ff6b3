#pragma once
// The queries of per-segment values across a model's simulations:
// currents (CurrentsCommand) and charges (ChargesCommand).

#include "ResultsCommand.h"

namespace orvres {

class SegmentValueCommand : public ResultsCommand {
protected:
    using ResultsCommand::ResultsCommand;

    // What tells the two queries apart.
    struct Query {
        std::string usage;
        std::string modelUsage;
        std::string fieldName;
        std::string nothingFound;
        Gathered<SegmentValueData> (*gather)(const Model& model, const std::vector<int>* simNos);
    };

    // A 1 x 1 struct with "freq" (n x 1) and the values as an m x n complex
    // array, m the first record's segment count.
    MatlabValue Answer(const std::vector<MatlabValue>& arguments, const Query& query) const;
};

class CurrentsCommand : public SegmentValueCommand {
public:
    using SegmentValueCommand::SegmentValueCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

class ChargesCommand : public SegmentValueCommand {
public:
    using SegmentValueCommand::SegmentValueCommand;

    // The call's arguments, the command text first.
    MatlabValue Execute(const std::vector<MatlabValue>& arguments) const;
};

}  // namespace orvres
