// The settings exchanged with MATLAB as a struct (the settings editor
// orvsim and the SetSimulation command), and the simulate controls.
#include <array>
#include <cmath>
#include <limits>

#include "FrontEnd.h"
#include "MatlabArrays.h"
#include "RecordFile.h"
#include "ReportError.h"
#include "Simulation.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Simulation";

// A MATLAB number as an int: truncated toward zero, held within the range
// of int (NaN gives 0).
int AsInt(double value) {
    const double whole = std::trunc(value);
    if (std::isnan(whole)) return 0;
    if (whole >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (whole <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// The one value of a single-value field; false, after the warning, for any
// other count.
bool SingleValue(const MatlabValue& value, const char* context, const char* what, double& single) {
    const std::vector<double> values = plugin::ExtractArray(value);
    if (values.size() != 1) {
        ReportWarning(context, "Invalid number of Matlab fields for %s", what);
        return false;
    }
    single = values[0];
    return true;
}

// Field name of element 1 of a struct; null when the value is no struct
// with that field.
const MatlabValue* FieldOf(const MatlabValue& structure, const char* name) {
    if (structure.GetKind() != MatlabValue::Kind::kStruct || structure.Count() == 0 ||
        !structure.HasField(name)) {
        return nullptr;
    }
    return &structure.Field(0, name);
}

// The cells of a request list; false, after the warning, for a value that
// is no cell array.
bool IsCellList(const MatlabValue& value, const char* setter) {
    if (value.GetKind() == MatlabValue::Kind::kCell) return true;
    ReportWarning(kContext, "%s method NOT passed a cell array", setter);
    return false;
}

MatlabValue IntColumn(const std::vector<int>& values) {
    return MatlabValue::Column(std::vector<double>(values.begin(), values.end()));
}

// The "UTDFill" or "UTDPattern" struct of the settings editor.
MatlabValue ComponentsStruct(const Simulation::Components& components, const MatlabValue& direct) {
    MatlabValue structure =
        MatlabValue::Structs({1, 1}, {"direct", "plates", "cylinders", "endcap", "combined"});
    structure.Field(0, "direct") = direct;
    structure.Field(0, "plates") = IntColumn(components.plates);
    structure.Field(0, "cylinders") = IntColumn(components.cylinders);
    structure.Field(0, "endcap") = IntColumn(components.endCaps);
    structure.Field(0, "combined") = IntColumn(components.combined);
    return structure;
}

// A 1 x n cell array of each element's MATLAB row.
template <typename T>
MatlabValue CellsOf(const std::vector<T>& elements) {
    MatlabValue cells = MatlabValue::Cells({1, elements.size()});
    for (std::size_t i = 0; i < elements.size(); ++i) cells.Cell(i) = elements[i].GetMatlabValues();
    return cells;
}

// Reads the four component lists that the struct holds.
void ReadComponentFields(const MatlabValue& structure, Simulation::Components& components) {
    plugin::WarnOfUnknownFields(structure, {"direct", "plates", "cylinders", "endcap", "combined"},
                                kContext);
    const std::pair<const char*, std::vector<int>*> lists[] = {{"plates", &components.plates},
                                                               {"cylinders", &components.cylinders},
                                                               {"endcap", &components.endCaps},
                                                               {"combined", &components.combined}};
    for (const auto& list : lists) {
        if (const MatlabValue* value = FieldOf(structure, list.first))
            Simulation::ReadUTDComponents(*value, *list.second);
    }
}

}  // namespace

void Simulation::SetFromMatlab(const MatlabValue& settingsStruct, Settings& settings) const {
    plugin::WarnOfUnknownFields(settingsStruct,
                                {"kernel", "printCurrents", "printCharges", "integrateOverSource",
                                 "interactionRange", "freq", "UTDFill", "UTDPattern", "radpat",
                                 "nearEField", "nearHField", "planeWave", "currentSource"},
                                kContext);
    using Setter = void (*)(const MatlabValue&, Settings&);
    const std::pair<const char*, Setter> leading[] = {{"kernel", SetKernel},
                                                      {"printCurrents", SetPrintCurrents},
                                                      {"printCharges", SetPrintCharges},
                                                      {"integrateOverSource", IntegrateOverSource},
                                                      {"interactionRange", SetInteractionRange}};
    for (const auto& field : leading) {
        if (const MatlabValue* value = FieldOf(settingsStruct, field.first))
            field.second(*value, settings);
    }
    if (const MatlabValue* value = FieldOf(settingsStruct, "freq"))
        SetFrequencies(*value, settings);
    const std::pair<const char*, Setter> trailing[] = {
        {"UTDFill", SetUTDFill},
        {"UTDPattern", SetUTDPattern},
        {"radpat", SetRadiationPatterns},
        {"nearEField", [](const MatlabValue& v, Settings& s) { SetNearFields(v, 0, s); }},
        {"nearHField", [](const MatlabValue& v, Settings& s) { SetNearFields(v, 1, s); }},
        {"planeWave", ExtractPlaneWave},
        {"currentSource", ExtractCurrentSource}};
    for (const auto& field : trailing) {
        if (const MatlabValue* value = FieldOf(settingsStruct, field.first))
            field.second(*value, settings);
    }
}

void Simulation::SetKernel(const MatlabValue& value, Settings& settings) {
    double kernel = 0.0;
    if (!SingleValue(value, "SetKernel", "kernel", kernel)) return;
    // -1 selects the standard kernel, anything else the extended one.
    settings.normalKernel = std::fabs(kernel + 1.0) < 0.0001 ? 1 : 0;
}

void Simulation::SetPrintCurrents(const MatlabValue& value, Settings& settings) {
    double flag = 0.0;
    if (SingleValue(value, "SetPrintCurrents", "print currents", flag))
        settings.printCurrents = AsInt(flag);
}

void Simulation::SetPrintCharges(const MatlabValue& value, Settings& settings) {
    double flag = 0.0;
    if (SingleValue(value, "SetPrintCharges", "print charges", flag))
        settings.printCharges = AsInt(flag);
}

void Simulation::IntegrateOverSource(const MatlabValue& value, Settings& settings) {
    double flag = 0.0;
    if (SingleValue(value, "IntegrateOverSource", "integrate over source", flag))
        settings.integrateOverSource = AsInt(flag);
}

void Simulation::SetInteractionRange(const MatlabValue& value, Settings& settings) {
    double range = 0.0;
    if (SingleValue(value, "SetInteractionRange", "interaction range", range))
        settings.interactionRange = SinglePrecision(range);
}

void Simulation::SetFrequencies(const MatlabValue& value, Settings& settings) const {
    const std::vector<double> values = plugin::ExtractFiniteArray(value, "The frequencies");
    settings.frequencies.clear();
    if (values.empty()) {
        settings.frequencies.push_back(SinglePrecision(model_.GetFrequency()));
        return;
    }
    for (double frequency : values) settings.frequencies.push_back(SinglePrecision(frequency));
}

void Simulation::SetUTDFill(const MatlabValue& value, Settings& settings) {
    ReadComponentFields(value, settings.fill);
}

void Simulation::SetUTDPattern(const MatlabValue& value, Settings& settings) {
    if (const MatlabValue* direct = FieldOf(value, "direct")) {
        const std::vector<double> values = plugin::ExtractArray(*direct);
        if (values.size() != 1) {
            ReportWarning(kContext, "Got unexpected number of UTD component entries (%i)",
                          static_cast<int>(values.size()));
        }
        // Without a value the flag stays.
        if (!values.empty()) settings.patternDirect = AsInt(values[0]);
    }
    ReadComponentFields(value, settings.pattern);
}

void Simulation::ReadUTDComponents(const MatlabValue& value, std::vector<int>& components) {
    const std::vector<double> values = plugin::ExtractArray(value);
    if (values.size() != components.size()) {
        ReportWarning(kContext, "Got unexpected number of UTD component entries (%i)",
                      static_cast<int>(values.size()));
    }
    // Only the expected slots are ever used: further values are dropped.
    for (std::size_t i = 0; i < values.size() && i < components.size(); ++i)
        components[i] = AsInt(values[i]);
}

void Simulation::SetRadiationPatterns(const MatlabValue& value, Settings& settings) {
    if (!IsCellList(value, "SetRadiationPatterns")) return;
    for (std::size_t i = 0; i < value.Count(); ++i) {
        const std::vector<double> values = plugin::ExtractArray(value.Cell(i));
        if (values.size() != 13) {
            ReportWarning(kContext,
                          "SetRadiationPatterns, invalid number of elements in array %i, "
                          "patternNo = %i",
                          static_cast<int>(values.size()), static_cast<int>(i));
            continue;
        }
        std::array<int, 7> integers{};
        std::array<float, 6> reals{};
        for (std::size_t k = 0; k < 7; ++k) integers[k] = AsInt(values[k]);
        for (std::size_t k = 0; k < 6; ++k) reals[k] = SinglePrecision(values[7 + k]);
        settings.radiationPatterns.emplace_back(integers, reals);
    }
}

void Simulation::SetNearFields(const MatlabValue& value, int kind, Settings& settings) {
    if (!IsCellList(value, "SetNearFields")) return;
    // The first value's codes of rectangular and spherical points.
    const double rectangular = kind == 0 ? 1.0 : 3.0;
    const double spherical = kind == 0 ? 2.0 : 4.0;
    for (std::size_t i = 0; i < value.Count(); ++i) {
        const std::vector<double> values = plugin::ExtractArray(value.Cell(i));
        if (values.size() != 10) {
            ReportWarning(kContext,
                          "SetNearFields, invalid number of elements in array %i, patternNo = %i",
                          static_cast<int>(values.size()), static_cast<int>(i));
            continue;
        }
        int coordinates = 0;
        if (std::fabs(values[0] - spherical) < 1e-6) {
            coordinates = 1;
        } else if (std::fabs(values[0] - rectangular) >= 1e-6) {
            ReportWarning(kContext, "SetNearFields, invalid number in doublePtr[0] <%f>",
                          values[0]);
            coordinates = values[0] == 0.0 ? 0 : 1;
        }
        const std::array<int, 3> counts{AsInt(values[1]), AsInt(values[2]), AsInt(values[3])};
        std::array<float, 6> reals{};
        for (std::size_t k = 0; k < 6; ++k) reals[k] = SinglePrecision(values[4 + k]);
        (kind == 0 ? settings.nearEFields : settings.nearHFields)
            .emplace_back(kind, coordinates, counts, reals);
    }
}

void Simulation::ExtractPlaneWave(const MatlabValue& value, Settings& settings) {
    if (!IsCellList(value, "ExtractPlaneWave")) return;
    for (std::size_t i = 0; i < value.Count(); ++i) {
        const std::vector<double> v = plugin::ExtractArray(value.Cell(i));
        if (v.empty()) continue;
        // EX types 1, 2 and 3 are the polarisation codes 2 (linear), 1 and 0.
        const bool known = v[0] == 1.0 || v[0] == 2.0 || v[0] == 3.0;
        if (!known || v.size() != 9) {
            ReportWarning(kContext, "Invalid number of array entries for plane wave %i",
                          static_cast<int>(v.size()));
            continue;
        }
        const int polarisation = 3 - static_cast<int>(v[0]);
        // A linear wave has no axial ratio: its ninth value is not used.
        const float axialRatio = polarisation == 2 ? 0.0f : SinglePrecision(v[8]);
        settings.planeWaves.emplace_back(
            polarisation, AsInt(v[1]), AsInt(v[2]), SinglePrecision(v[3]), SinglePrecision(v[4]),
            SinglePrecision(v[5]), SinglePrecision(v[6]), SinglePrecision(v[7]), axialRatio);
    }
}

void Simulation::ExtractCurrentSource(const MatlabValue& value, Settings& settings) {
    if (!IsCellList(value, "ExtractCurrentSource")) return;
    for (std::size_t i = 0; i < value.Count(); ++i) {
        const std::vector<double> v = plugin::ExtractArray(value.Cell(i));
        if (v.empty()) continue;
        if (v.size() != 6) {
            ReportWarning(kContext, "Invalid number of array entries for current source %i",
                          static_cast<int>(v.size()));
            continue;
        }
        const Vector3 position(SinglePrecision(v[0]), SinglePrecision(v[1]), SinglePrecision(v[2]));
        settings.currentSources.emplace_back(position, SinglePrecision(v[3]), SinglePrecision(v[4]),
                                             SinglePrecision(v[5]));
    }
}

MatlabValue Simulation::GetMatlabValues() const {
    const Settings& s = settings_;
    MatlabValue structure = MatlabValue::Structs(
        {1, 1}, {"kernel", "printCurrents", "printCharges", "integrateOverSource",
                 "interactionRange", "freq", "UTDFill", "UTDPattern", "radpat", "nearEField",
                 "nearHField", "currentSource", "planeWave"});
    structure.Field(0, "kernel") = MatlabValue::Scalar(s.normalKernel == 1 ? -1.0 : 0.0);
    structure.Field(0, "printCurrents") = MatlabValue::Scalar(s.printCurrents);
    structure.Field(0, "printCharges") = MatlabValue::Scalar(s.printCharges);
    structure.Field(0, "integrateOverSource") = MatlabValue::Scalar(s.integrateOverSource);
    structure.Field(0, "interactionRange") = MatlabValue::Scalar(s.interactionRange);
    structure.Field(0, "freq") =
        MatlabValue::Column(std::vector<double>(s.frequencies.begin(), s.frequencies.end()));
    structure.Field(0, "UTDFill") = ComponentsStruct(s.fill, MatlabValue());
    structure.Field(0, "UTDPattern") =
        ComponentsStruct(s.pattern, MatlabValue::Scalar(s.patternDirect));
    structure.Field(0, "radpat") = CellsOf(s.radiationPatterns);
    structure.Field(0, "nearEField") = CellsOf(s.nearEFields);
    structure.Field(0, "nearHField") = CellsOf(s.nearHFields);
    structure.Field(0, "currentSource") = CellsOf(s.currentSources);
    structure.Field(0, "planeWave") = CellsOf(s.planeWaves);
    return structure;
}

void Simulation::EditSimulation() {
    const MatlabValue answer = RunEditor("orvsim", GetMatlabValues());
    if (!IsEmptyAnswer(answer)) {
        // The answer replaces the lists and the frequencies; it is taken
        // over only once all of it was applied.
        Settings edited = settings_;
        edited.frequencies.assign(1, 0.0f);
        edited.radiationPatterns.clear();
        edited.nearEFields.clear();
        edited.nearHFields.clear();
        edited.planeWaves.clear();
        edited.currentSources.clear();
        SetFromMatlab(answer, edited);
        settings_ = std::move(edited);
        MarkChanged();
    }
    UpdateSimulateControls();
    UpdateSaveMenu();
}

void Simulation::SetSimulation(const MatlabValue& settingsStruct) {
    Settings changed = settings_;
    SetFromMatlab(settingsStruct, changed);
    settings_ = std::move(changed);
    MarkChanged();
    UpdateSimulateControls();
    UpdateSaveMenu();
}

void Simulation::UpdateSimulateControls() {
    UIControl* controls = model_.GetUIControl();
    if (controls == nullptr) return;
    const bool simulate = model_.CountSegmentSources() >= 1 ||
                          (CountFieldExcitations() >= 1 && model_.CountSegments() >= 1);
    controls->SetEnabled(kSimulateButton, simulate);
    controls->SetEnabled(kSimulateSimulateMenu, simulate);
}

}  // namespace geomod
