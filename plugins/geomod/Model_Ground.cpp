// The commands of the model's ground: edit or set it, remove it, and switch
// its drawing.
#include <algorithm>
#include <cmath>

#include "Model.h"

namespace geomod {

using plugin::MatlabValue;

void Model::SizeGround() {
    // Widened from an empty box: a model without elements leaves 0.
    double xMax = 0.0, yMax = 0.0, zMax = 0.0, xMin = 0.0, yMin = 0.0, zMin = 0.0;
    GrowExtents(xMax, yMax, zMax, xMin, yMin, zMin);
    ground_->SetDisplaySize(std::max(std::fabs(xMax), std::fabs(xMin)),
                            std::max(std::fabs(yMax), std::fabs(yMin)));
}

void Model::AddGround() {
    SizeGround();
    ground_->EditCallback();
    SaveState();
}

void Model::AddGround(const MatlabValue& groundStruct) {
    ground_->SetFromMatlab(groundStruct);
    ground_->Display();
}

void Model::RemoveGround() {
    ground_->SetDefaults();
    SaveState();
}

void Model::DisplayGround() {
    ToggleDisplay(ToggleGround, &DisplayToggles::showGround, kViewGroundMenu);
    SizeGround();
    ground_->Display();
}

}  // namespace geomod
