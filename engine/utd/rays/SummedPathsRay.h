#pragma once
// The part shared by the rays with several interactions whose paths are
// evaluated one by one and summed: making a path of its points, and summing
// the paths' fields with the label that closes the evaluation.

#include <functional>
#include <initializer_list>

#include "MultiBounceRay.h"

namespace orvo {

class SummedPathsRay : public MultiBounceRay {
public:
    using MultiBounceRay::MultiBounceRay;

protected:
    // Makes path i of the points, valid, and sets the found flag.
    void SetPath(int i, std::initializer_list<Vector3> points);
    // Sums pathField (a field lent from source's pool, through every
    // section but the last) of every valid path, passed through the last
    // section's transparent plates, with its H field into e and h; then
    // writes the label with the numbers a, b and c.
    void SumPaths(EMSource& source, ElecField*& e, MagneticField*& h,
                  const std::function<ElecField*(const RayPath&, int)>& pathField,
                  const char* label, int a, int b, int c = 0);
};

}  // namespace orvo
