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

DrawingBatch::DrawingBatch() {
    if (open_ != nullptr) return;
    open_ = this;
    outermost_ = true;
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

void DrawingBatch::BeforeDrawing() {
    if (open_ == nullptr || open_->held_) return;
    open_->HoldLimits(plugin::ExtractDouble(plugin::CallHostForOutputs("gca", {}, 1)[0]));
}

void DrawingBatch::BeforeDeleting(double handle) {
    if (open_ == nullptr || open_->held_) return;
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
    // Held once per batch, even when the host refuses: a failed query is
    // not asked again for every element.
    held_ = true;
    axes_ = axes;
    const plugin::MatlabValue handle = plugin::CreateMatlabScalar(axes_);
    for (const char* mode : kLimitModes) {
        const plugin::MatlabValue value =
            plugin::CallHostForOutputs("get", {handle, plugin::CreateMatlabString(mode)}, 1)[0];
        if (plugin::ExtractString(value) != "auto") continue;
        plugin::CallHost("set", {handle, plugin::CreateMatlabString(mode),
                                 plugin::CreateMatlabString("manual")});
        heldModes_.push_back(mode);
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
    if (heldModes_.empty()) return;
    // The command may have closed the figure with its axes.
    if (!plugin::ExistingGraphics({axes_}).front()) return;
    std::vector<plugin::MatlabValue> arguments = {plugin::CreateMatlabScalar(axes_)};
    for (const std::string& mode : heldModes_) {
        arguments.push_back(plugin::CreateMatlabString(mode));
        arguments.push_back(plugin::CreateMatlabString("auto"));
    }
    plugin::CallHost("set", arguments);
}

}  // namespace geomod
