#include "DrawingBatch.h"

#include "HostCalls.h"
#include "MatlabArrays.h"
#include "Primitive.h"

namespace geomod {

namespace {

// The axes' limit modes that Octave keeps automatic from the children.
const char* const kLimitModes[] = {"xlimmode", "ylimmode", "zlimmode", "climmode", "alimmode"};

}  // namespace

DrawingBatch* DrawingBatch::open_ = nullptr;

DrawingBatch::DrawingBatch(std::function<double()> editorAxes) {
    if (open_ != nullptr) return;
    open_ = this;
    outermost_ = true;
    editorAxes_ = std::move(editorAxes);
}

void DrawingBatch::Finish() {
    if (!outermost_ || finished_) return;
    finished_ = true;
    try {
        DrawDeferred();
    } catch (...) {
        ReleaseLimitsQuietly();
        throw;
    }
    ReleaseLimits();
}

DrawingBatch::~DrawingBatch() {
    if (!outermost_) return;
    if (!finished_) {
        try {
            DrawDeferred();
        } catch (...) {
            // The command's own error is the one to report.
        }
        ReleaseLimitsQuietly();
    }
    open_ = nullptr;
}

bool DrawingBatch::Defer(Primitive& element) {
    if (open_ == nullptr || open_->drawing_) return false;
    Cancel(element);
    open_->places_[&element] = open_->deferred_.size();
    open_->deferred_.push_back(&element);
    return true;
}

void DrawingBatch::Cancel(const Primitive& element) {
    if (open_ == nullptr) return;
    const auto found = open_->places_.find(&element);
    if (found == open_->places_.end()) return;
    open_->deferred_[found->second] = nullptr;
    open_->places_.erase(found);
}

double DrawingBatch::BeforeDrawing() {
    if (open_ == nullptr) return 0.0;
    if (open_->drawingAxes_ == 0.0) {
        double axes = open_->editorAxes_ ? open_->editorAxes_() : 0.0;
        if (axes == 0.0) axes = plugin::ExtractDouble(plugin::CallHostForOutputs("gca", {}, 1)[0]);
        open_->drawingAxes_ = axes;
        open_->HoldLimits(axes);
    }
    return open_->drawingAxes_;
}

void DrawingBatch::BeforeDeleting(double handle) {
    if (open_ == nullptr || open_->deletionHeld_) return;
    open_->deletionHeld_ = true;
    // The axes of what is deleted: the current figure may hold none, and
    // gca would make one there.
    const plugin::MatlabValue parent = plugin::CallHostForOutputs(
        "get", {plugin::CreateMatlabScalar(handle), plugin::CreateMatlabString("parent")}, 1)[0];
    if (parent.GetKind() == plugin::MatlabValue::Kind::kDouble && parent.Count() == 1)
        open_->HoldLimits(parent.Real(0));
}

void DrawingBatch::DrawDeferred() {
    drawing_ = true;
    // Every old drawing goes before the first new one: each drawing call
    // then meets only the lines drawn before it.
    for (Primitive* element : deferred_) {
        if (element != nullptr) element->DeleteGraphics();
    }
    for (Primitive*& element : deferred_) {
        if (element == nullptr) continue;
        Primitive* next = element;
        element = nullptr;
        places_.erase(next);
        next->Display();
    }
    deferred_.clear();
}

void DrawingBatch::HoldLimits(double axes) {
    // Each axes once per batch, even when the host refuses: a failed query
    // is not asked again for every element.
    for (const HeldLimits& held : held_) {
        if (held.axes == axes) return;
    }
    held_.push_back({axes, {}});
    const plugin::MatlabValue handle = plugin::CreateMatlabScalar(axes);
    for (const char* mode : kLimitModes) {
        const plugin::MatlabValue value =
            plugin::CallHostForOutputs("get", {handle, plugin::CreateMatlabString(mode)}, 1)[0];
        if (plugin::ExtractString(value) != "auto") continue;
        plugin::CallHost("set", {handle, plugin::CreateMatlabString(mode),
                                 plugin::CreateMatlabString("manual")});
        held_.back().modes.push_back(mode);
    }
}

void DrawingBatch::ReleaseLimitsQuietly() {
    try {
        ReleaseLimits();
    } catch (...) {
        // As in the destructor: an error already ends the command.
    }
}

void DrawingBatch::ReleaseLimits() {
    // Each axes given back at most once, whatever fails after it.
    std::vector<HeldLimits> held;
    held.swap(held_);
    for (const HeldLimits& limits : held) {
        if (limits.modes.empty()) continue;
        // The command may have closed the figure with its axes.
        if (!plugin::ExistingGraphics({limits.axes}).front()) continue;
        std::vector<plugin::MatlabValue> arguments = {plugin::CreateMatlabScalar(limits.axes)};
        for (const std::string& mode : limits.modes) {
            arguments.push_back(plugin::CreateMatlabString(mode));
            arguments.push_back(plugin::CreateMatlabString("auto"));
        }
        plugin::CallHost("set", arguments);
    }
}

}  // namespace geomod
