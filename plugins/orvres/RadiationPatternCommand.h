#pragma once
// The queries of radiation patterns: rpGains, rpGainsByNo, rpGainsByFreq,
// rpFields and ARPower. Patterns of the same grid are answered together,
// one struct element per grid.

#include "ResultsCommand.h"

namespace orvres {

class RadiationPatternCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // Each takes the call's arguments, the command text first.
    MatlabValue GetGains(const std::vector<MatlabValue>& arguments) const;
    MatlabValue GetGainsByNo(const std::vector<MatlabValue>& arguments) const;
    MatlabValue GetGainsByFreq(const std::vector<MatlabValue>& arguments) const;
    MatlabValue GetFields(const std::vector<MatlabValue>& arguments) const;
    MatlabValue GetAveragePower(const std::vector<MatlabValue>& arguments) const;

    // The average gains of the patterns, one per distinct frequency (from
    // its first pattern with an average gain), frequencies ascending.
    static Gathered<RadiationPatternData> SortByFrequency(Gathered<RadiationPatternData> patterns);

private:
    // The patterns of rpGains and rpFields: those numbered model-wide in a
    // third argument, else all; usage ends a call whose arguments fail.
    Gathered<RadiationPatternData> PatternsOf(const std::vector<MatlabValue>& arguments,
                                              const std::string& usage) const;
    // The patterns of rpGainsByFreq and ARPower.
    Gathered<RadiationPatternData> PatternsByFrequency(const std::vector<MatlabValue>& arguments,
                                                       const std::string& usage) const;
};

}  // namespace orvres
