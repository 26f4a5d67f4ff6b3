#pragma once
// The engine's limits that the model editor holds its models to, so that
// it never builds what the engine would refuse (and never spends minutes on
// a count no structure can hold).

#include <cstdint>

namespace geomod {

// The segments of one structure.
constexpr std::int64_t kMaxSegments = 1000000;
// The sections or copies of one symmetry or copy card (or command).
constexpr std::int64_t kMaxCopies = 1000000;
// The plates and cylinders that the copies of GX and GR may give.
constexpr std::int64_t kMaxCopiedSolids = 5000;

}  // namespace geomod
