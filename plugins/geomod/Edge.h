#pragma once
// One edge of a plate: a line from its corner to the next corner, whether it
// diffracts (active) and the MATLAB line that shows it. Metres.

#include <cstdio>

#include "Line.h"

namespace geomod {

class Edge : public Line {
public:
    // Active, no line drawn.
    Edge(const Vector3& start, const Vector3& end);
    // The end points (direction recomputed) and the active flag; no line.
    Edge(const Edge& other);
    Edge& operator=(const Edge&) = delete;

    // Draws the edge as a MATLAB line and gives its handle (0 when none was
    // drawn).
    double Display();
    // Maroon at width 3 for an active edge, light blue for an inactive one;
    // nothing without a line.
    void UpdateColour();
    // The record: a version line, then active and both end points; Read is
    // false, after the error, for a record that is not whole.
    bool Read(std::FILE* file);
    void Write(std::FILE* file) const;

    void SetActive(int flag) { active_ = flag; }
    int IsActive() const { return active_; }

private:
    int active_ = 1;
    double lineHandle_ = 0.0;
};

}  // namespace geomod
