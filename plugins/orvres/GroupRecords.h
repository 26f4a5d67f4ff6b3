#pragma once
// Groups gathered items by an equality, as the summary and the pattern and
// field queries answer them: each group opens at the first item not yet
// placed and takes every later item equal to the opener. Groups keep the
// order of their first items; items keep their order within a group. The
// opener always heads its group, so an item that is not equal to itself (a
// value that is not a number) still makes a group of one, never an empty
// group.

#include <cstddef>
#include <functional>
#include <vector>

#include "ResultsCommand.h"

namespace orvres {

// The indices 0..count-1 of the items in their groups; equal (opener, later).
inline std::vector<std::vector<std::size_t>> GroupIndices(
    std::size_t count, const std::function<bool(std::size_t, std::size_t)>& equal) {
    std::vector<std::vector<std::size_t>> groups;
    std::vector<bool> placed(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (placed[i]) continue;
        placed[i] = true;
        groups.push_back({i});
        for (std::size_t j = i + 1; j < count; ++j) {
            if (placed[j] || !equal(i, j)) continue;
            placed[j] = true;
            groups.back().push_back(j);
        }
    }
    return groups;
}

// Gathered blocks grouped by their grid (IsEqual).
template <typename Record>
std::vector<Gathered<Record>> GroupRecords(const Gathered<Record>& gathered) {
    std::vector<Gathered<Record>> groups;
    const auto indices = GroupIndices(gathered.Count(), [&gathered](std::size_t i, std::size_t j) {
        return gathered.records[j]->IsEqual(*gathered.records[i]);
    });
    for (const std::vector<std::size_t>& members : indices) {
        Gathered<Record> group;
        for (const std::size_t j : members) group.Add(gathered.records[j], gathered.frequencies[j]);
        groups.push_back(group);
    }
    return groups;
}

}  // namespace orvres
