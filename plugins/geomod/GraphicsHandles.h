#pragma once
// The MATLAB graphics handles of one element's drawing, 1-based, which own
// it: the drawing goes with them. Only valid handles are kept: 0 is what a
// failed drawing call answers, and it names MATLAB's root object, which
// must never be deleted or recoloured. The user may take a drawing away
// (close its figure, delete its axes): every call on old handles first
// asks which still exist.

#include <array>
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
// One MATLAB patch call of triangular faces, the only faces that the gnuplot
// toolkit fills in 3-D: the vertices, each face three 0-based indices into
// them, filled with the palette colour of colourIndex; without edges the
// faces' own edges are not drawn. Its answer, the patch's handle.
using Triangle = std::array<std::size_t, 3>;
plugin::MatlabValue DrawTriangles(const std::vector<Vector3>& vertices,
                                  const std::vector<Triangle>& faces, int colourIndex, bool edges);

class GraphicsHandles {
public:
    GraphicsHandles() : handles_(3) {}
    // Deletes the drawing; a host call that fails here leaves it, the error
    // going no further than this destructor.
    ~GraphicsHandles();
    GraphicsHandles(const GraphicsHandles&) = delete;
    GraphicsHandles& operator=(const GraphicsHandles&) = delete;

    // Appends a handle; 0 is not kept. True when it was kept.
    bool Add(double handle);
    // Appends every value of a drawing call's answer.
    void AddAll(const plugin::MatlabValue& answer);
    // True when one handle differs from handle by no more than tolerance
    // (0: equals it exactly).
    bool Owns(double handle, double tolerance) const;
    // MATLAB delete of the handles that still name graphics objects (one
    // 1 x n row); the count becomes 0. The handles of a drawing whose axes or
    // figure are gone are forgotten, and so are all while the drawings are
    // left (LeaveDrawings).
    void Delete();
    // Forgets the handles without deleting their graphics.
    void Forget() { count_ = 0; }
    // The first count handles that still name graphics objects, in order
    // (one host call; none without handles).
    std::vector<double> Existing(int count) const;
    // MATLAB set (row of the first count handles that exist, property,
    // [r g b]) with the palette colour of colourIndex; nothing when none
    // exists.
    void SetColour(const char* property, int count, int colourIndex) const;
    // MATLAB set of one property on each of the first count handles that
    // exist, one handle at a time; without a count on every handle.
    void SetProperty(const std::string& name, const std::string& value, int count) const;
    void SetProperty(const std::string& name, double value, int count) const;
    void SetProperty(const std::string& name, const std::string& value) const {
        SetProperty(name, value, count_);
    }

    int Count() const { return count_; }
    double operator[](int i) const { return handles_[static_cast<std::size_t>(i)]; }

    // While leave holds, Delete only forgets: as the host unloads the
    // plug-in it may be closing its figures itself and must not be called.
    static void LeaveDrawings(bool leave);

private:
    ArrayDouble handles_;
    int count_ = 0;
};

}  // namespace geomod
