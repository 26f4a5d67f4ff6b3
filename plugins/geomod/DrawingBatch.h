#pragma once
// One command's drawing, put together. Octave goes through every child of
// the axes whenever a line's or patch's data is set or a child deleted, the
// more so while the axes' limits are automatic; an element drawn several
// times in one command (moved, then the whole model redrawn) made an edit
// grow with the square of the model. While a batch is open, the wires,
// plates and cylinders asked to draw themselves are drawn once, at its end,
// in the order of their last request (as drawing each at once would have
// left them), all their old drawings deleted first; from its first drawing
// call on, the current axes' automatic limits are held at manual, and turn
// automatic again at the end, computed once from the whole drawing.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace geomod {

class Primitive;

class DrawingBatch {
public:
    // Opens the batch unless one is open already (an inner one does
    // nothing).
    DrawingBatch();
    // At the command's end: the outermost batch draws what is put off and
    // gives the axes back their automatic limits. An error of a drawing call
    // ends the command, the limits given back.
    void Finish();
    // A batch not finished (its command ended with an error) draws and gives
    // back what it can; a failing MATLAB call ends that quietly, the
    // command's error being the one reported.
    ~DrawingBatch();
    DrawingBatch(const DrawingBatch&) = delete;
    DrawingBatch& operator=(const DrawingBatch&) = delete;

    // True when element's drawing is put off to the end of the open batch
    // (not owned: the element leaves the batch when it is destroyed).
    static bool Defer(Primitive& element);
    // Forgets element's put-off drawing.
    static void Cancel(const Primitive& element);
    // Before a MATLAB call that draws a line or patch: within a batch, the
    // current axes' automatic limits are held at manual.
    static void BeforeDrawing();
    // Before the MATLAB delete of handle, which exists (and others of its
    // axes): within a batch, the automatic limits of its axes are held at
    // manual.
    static void BeforeDeleting(double handle);

private:
    void DrawDeferred();
    // Holds the automatic limits of the axes at manual.
    void HoldLimits(double axes);
    void ReleaseLimits();
    void ReleaseLimitsQuietly();

    // The open batch, null when none is open.
    static DrawingBatch* open_;
    bool outermost_ = false;
    bool finished_ = false;
    bool drawing_ = false;
    bool held_ = false;
    double axes_ = 0.0;
    // The limit modes set to manual, to be made automatic again.
    std::vector<std::string> heldModes_;
    // The put-off elements in drawing order (null where one left) and each
    // one's place.
    std::vector<Primitive*> deferred_;
    std::unordered_map<const Primitive*, std::size_t> places_;
};

}  // namespace geomod
