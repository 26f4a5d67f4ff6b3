#pragma once
// The MATLAB graphics handles of one element's drawing, 1-based. Only valid
// handles are kept: 0 is what a failed drawing call answers, and it names
// MATLAB's root object, which must never be deleted or recoloured.

#include <cstddef>
#include <string>
#include <vector>

#include "ArrayDouble.h"
#include "MatlabValue.h"
#include "Vector3.h"

namespace geomod {

// One MATLAB line call with rows x columns of x, y and z from the points,
// point (r, c) at index r x columns + c: one line through the points, or
// one per column; its answer, the handles of the lines.
plugin::MatlabValue DrawLine(const std::vector<Vector3>& points, std::size_t columns = 1);
// One MATLAB patch call with the arguments; its answer, the patch's handle.
plugin::MatlabValue DrawPatch(const std::vector<plugin::MatlabValue>& arguments);

class GraphicsHandles {
public:
    GraphicsHandles() : handles_(3) {}
    GraphicsHandles(const GraphicsHandles&) = delete;
    GraphicsHandles& operator=(const GraphicsHandles&) = delete;

    // Appends a handle; 0 is not kept. True when it was kept.
    bool Add(double handle);
    // Appends every value of a drawing call's answer.
    void AddAll(const plugin::MatlabValue& answer);
    // True when one handle differs from handle by no more than tolerance
    // (0: equals it exactly).
    bool Owns(double handle, double tolerance) const;
    // MATLAB delete of all handles (one 1 x n row); the count becomes 0.
    void Delete();
    // Forgets the handles without deleting their graphics.
    void Forget() { count_ = 0; }
    // MATLAB set (row of the first count handles, property, [r g b]) with the
    // palette colour of colourIndex; nothing when count is 0.
    void SetColour(const char* property, int count, int colourIndex) const;
    // MATLAB set of one text property, one handle at a time.
    void SetProperty(const std::string& name, const std::string& value) const;

    int Count() const { return count_; }
    double operator[](int i) const { return handles_[static_cast<std::size_t>(i)]; }

private:
    // The first count handles as a 1 x count double row.
    plugin::MatlabValue Row(int count) const;

    ArrayDouble handles_;
    int count_ = 0;
};

}  // namespace geomod
