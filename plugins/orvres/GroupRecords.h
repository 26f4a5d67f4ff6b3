#pragma once
// Groups gathered blocks by their grid, as the pattern and field queries
// answer them: each group opens at the first block not yet placed and takes
// every later block whose grid IsEqual to the opener's. Groups keep the
// order of their first blocks; blocks keep their order within a group.

#include <cstddef>
#include <vector>

#include "ResultsCommand.h"

namespace orvres {

template <typename Record>
std::vector<Gathered<Record>> GroupRecords(const Gathered<Record>& gathered) {
    std::vector<Gathered<Record>> groups;
    std::vector<bool> placed(gathered.Count(), false);
    for (std::size_t i = 0; i < gathered.Count(); ++i) {
        if (placed[i]) continue;
        Gathered<Record> group;
        for (std::size_t j = i; j < gathered.Count(); ++j) {
            if (placed[j] || !gathered.records[j]->IsEqual(*gathered.records[i])) continue;
            placed[j] = true;
            group.Add(gathered.records[j], gathered.frequencies[j]);
        }
        groups.push_back(group);
    }
    return groups;
}

}  // namespace orvres
