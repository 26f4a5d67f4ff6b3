#pragma once
// The counts of a request's grid as a data card gives them, made safe to
// build an answer on: 0 and negative counts become 1, and a grid of more
// points than the engine takes on one card (10000000) is not the engine's,
// so its counts become 1.

namespace orvres {

// The most points of a grid that one card of the engine asks for.
constexpr double kMostGridPoints = 1e7;

void SanitizeGridCounts(int* counts, int countOfCounts);

}  // namespace orvres
