/*
 * Keeps a simulation's settings next to its model and answers for the state of both. Work counts
 * as unsaved when either the settings or the model changed, and the save menu follows that. While
 * it lives, the object is registered as the source of the field excitation count. The window's
 * controls are optional: until they are set, the menu and pointer calls do nothing.
 */
#include "Simulation.h"

#include "ExcitationCounts.h"

namespace geomod {

namespace {

// The default frequency, MHz.
constexpr float kDefaultFrequency = 299.8f;

// The default components: only the slots named are set, the others keep
// what they hold.
void SetDefaultComponents(Simulation::Components& components) {
    // Indexing does not grow a list, so plates needs at least five slots and the other three at
    // least two before this runs.
    components.plates[0] = 3;
    for (std::size_t slot = 1; slot < 5; ++slot) components.plates[slot] = 1;
    for (std::vector<int>* list :
         {&components.cylinders, &components.endCaps, &components.combined}) {
        (*list)[0] = 1;
        (*list)[1] = 1;
    }
}

// The folder without one trailing separator, so that paths under it join
// with a single '/'; a lone separator, the root folder, stays.
std::string WithoutTrailingSeparator(std::string folder) {
    // Only one separator goes: "/geo/" becomes "/geo", while "/" has size 1 and is kept.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

}  // namespace

Simulation::Simulation(Model& model, const std::string& installRoot)
    : model_(model), installRoot_(WithoutTrailingSeparator(installRoot)) {
    Reset();
    SetFieldExcitationCounter(this, [this] { return CountFieldExcitations(); });
}

// The registered counter captures this object, so it must be withdrawn before the object is gone.
Simulation::~Simulation() { ForgetFieldExcitationCounter(this); }

// The model and its own changed flag are left untouched.
void Simulation::Reset() {
    SetDefaults(settings_);
    settingsChanged_ = 0;
    name_ = "Untitled";
    deckExtension_ = ".nec";
}

void Simulation::SetDefaults(Settings& s) {
    s.frequencies.assign(1, kDefaultFrequency);
    s.radiationPatterns.clear();
    s.nearEFields.clear();
    s.nearHFields.clear();
    s.planeWaves.clear();
    s.currentSources.clear();
    s.normalKernel = 1;
    s.printCurrents = 1;
    s.printCharges = 1;
    s.integrateOverSource = 0;
    s.interactionRange = 1.0f;
    SetDefaultComponents(s.fill);
    SetDefaultComponents(s.pattern);
    s.patternDirect = 1;
}

// Two plane waves and one current source give 3; sources placed on wire segments are not included.
int Simulation::CountFieldExcitations() const {
    return static_cast<int>(settings_.planeWaves.size() + settings_.currentSources.size());
}

void Simulation::ClearChanged() {
    settingsChanged_ = 0;
    model_.ClearChanged();
}

bool Simulation::IsWorkUnsaved() const { return settingsChanged_ != 0 || model_.IsChanged() != 0; }

void Simulation::UpdateSaveMenu() {
    if (controls_ != nullptr) controls_->SetEnabled(kFileSaveMenu, IsWorkUnsaved());
}

void Simulation::SetControlHandles(double figureHandle, const std::vector<double>& handles,
                                   const plugin::MatlabValue& tagNames) {
    // Without an install root the call changes nothing, and controls set earlier stay in use.
    if (installRoot_.empty()) return;
    // The model forgets the old controls before they go.
    std::unique_ptr<UIControl> controls =
        std::make_unique<UIControl>(handles, figureHandle, tagNames);
    model_.SetUIControl(controls.get());
    // The move hands over ownership without relocating the object, so the pointer just given to
    // the model stays valid while the former controls are destroyed.
    controls_ = std::move(controls);
    ReadGuiConfig();
    controls_->Disable(kSimulateViewOutputMenu);
}

void Simulation::HourGlass() {
    if (controls_ != nullptr) controls_->ShowWatch();
}

void Simulation::Arrow() {
    if (controls_ != nullptr) controls_->ShowArrow();
}

}  // namespace geomod
