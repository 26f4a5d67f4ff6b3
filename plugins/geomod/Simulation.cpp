#include "Simulation.h"

namespace geomod {

Simulation::Simulation(Model& model, const std::string& installRoot)
    : model_(model), installRoot_(installRoot) {}

void Simulation::SetControlHandles(double figureHandle, const std::vector<double>& handles,
                                   const plugin::MatlabValue& tagNames) {
    // The model forgets the old controls before they go.
    std::unique_ptr<UIControl> controls =
        std::make_unique<UIControl>(handles, figureHandle, tagNames);
    model_.SetUIControl(controls.get());
    controls_ = std::move(controls);
    controls_->Disable(kSimulateViewOutputMenu);
}

void Simulation::HourGlass() {
    if (controls_ != nullptr) controls_->ShowWatch();
}

void Simulation::Arrow() {
    if (controls_ != nullptr) controls_->ShowArrow();
}

}  // namespace geomod
