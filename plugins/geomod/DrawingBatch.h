#pragma once
// One command's drawing, put together. Octave goes through every child of
// the axes whenever a line's or patch's data is set or a child deleted, the
// more so while the axes' limits are automatic; an element drawn several
// times in one command (moved, then the whole model redrawn) made an edit
// grow with the square of the model. While a batch is open, the wires,
// plates and cylinders asked to draw themselves are drawn once, at its end,
// in the order of their last request (as drawing each at once would have
// left them), all their old drawings deleted first; from its first drawing
// call on, the automatic limits of the axes drawn in are held at manual, and
// turn automatic again at the end, computed once from the whole drawing.
// The batch also names the axes that every drawing call of the command
// draws in: the editor figure's, or else the current axes.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace geomod {

class Primitive;

class DrawingBatch {
public:
    // Opens the batch unless one is open already (an inner one does
    // nothing). editorAxes answers the editor figure's axes, 0 when there
    // is none; it is asked at the batch's first drawing call.
    explicit DrawingBatch(std::function<double()> editorAxes);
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
    // Before a MATLAB call that draws a line or patch: the axes to draw in,
    // given to the call as its Parent (their automatic limits held at
    // manual); 0 outside a batch, where the call draws in the current axes.
    static double BeforeDrawing();
    // Before the MATLAB delete of handle, which exists (and others of its
    // axes): within a batch, the automatic limits of its axes are held at
    // manual.
    static void BeforeDeleting(double handle);

private:
    // The automatic limits held at manual on one axes, to be made automatic
    // again.
    struct HeldLimits {
        double axes;
        std::vector<std::string> modes;
    };

    void DrawDeferred();
    // Holds the automatic limits of the axes at manual.
    void HoldLimits(double axes);
    void ReleaseLimits();
    void ReleaseLimitsQuietly();

    // The open batch, null when none is open.
    static DrawingBatch* open_;
    std::function<double()> editorAxes_;
    bool outermost_ = false;
    bool finished_ = false;
    bool drawing_ = false;
    // The axes drawn in, 0 before the first drawing call; whether the axes
    // of a deletion were held.
    double drawingAxes_ = 0.0;
    bool deletionHeld_ = false;
    std::vector<HeldLimits> held_;
    // The put-off elements in drawing order (null where one left) and each
    // one's place.
    std::vector<Primitive*> deferred_;
    std::unordered_map<const Primitive*, std::size_t> places_;
};

}  // namespace geomod
