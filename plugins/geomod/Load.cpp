/*
 * Turns loads between objects, front-end structs, structure-file records and cards of the deck.
 * ExtractLoad builds a load from a struct and ReadLoad one from a record; GetMatlabValues, Write
 * and WriteCard go the other way. Load::Write and Load::Read handle the part common to the kinds
 * and hand the rest to the class's own WriteValues and ReadValues, whose order and number of
 * values must agree. An edit passes the load's struct to a host editor and takes the values back
 * from its answer. IsEqual and Clone work on type and values, not on the marker points.
 */
#include "Load.h"

#include "Colour.h"
#include "FrontEnd.h"
#include "FrontEndStructs.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ModelEditorCalls.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

// Written twice in each record, before the type number and again before the values.
constexpr int kRecordVersion = 1;
constexpr int kColourLoad = 7;  // black

// A 1 x 1 struct with "type" set to typeText and the value fields after it.
MatlabValue LoadStruct(const char* typeText, const std::vector<std::string>& valueFields) {
    std::vector<std::string> fields = {"type"};
    fields.insert(fields.end(), valueFields.begin(), valueFields.end());
    MatlabValue load = MatlabValue::Structs({1, 1}, fields);
    // The struct has one element, index 0. The value fields exist from here on but are left for
    // the caller to fill.
    load.Field(0, "type") = plugin::CreateMatlabString(typeText);
    return load;
}

// The kind's editor m-file called directly with the load struct; its answer
// (empty when cancelled), after the kind's warning for a cancel.
MatlabValue RunLoadEditor(const char* editor, const MatlabValue& load, const char* title,
                          const char* cancelled) {
    // One output is asked for, so the answer is element 0. An empty answer is returned after the
    // warning, and the callers test for it again before they extract fields.
    MatlabValue answer = plugin::CallHostForOutputs(editor, {load}, 1)[0];
    if (IsEmptyAnswer(answer)) ReportWarning(title, "%s", cancelled);
    return answer;
}

}  // namespace

// ---- Load ------------------------------------------------------------------

void Load::UpdateColour() {
    int colour = StateColour(IsImage(), IsSelected());
    // The plain state is the one replaced by the load's own colour; other states keep theirs, and
    // a negative result leaves the drawing's colour as it is.
    if (colour == kColourPlain) colour = kColourLoad;
    if (colour >= 0) SetColour(colour);
}

void Load::Display() {
    DeleteGraphics();
    ForgetHandles();
    AddHandles(DrawLine({end1_, end2_}));
    // Handles are counted from 1, so the last one is GetHandleCount() itself.
    for (int i = 1; i <= GetHandleCount(); ++i)
        plugin::SetHandleProperty(GetHandle(i), "LineWidth", 3.0);
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

void Load::Write(std::FILE* file) const {
    Primitive::Write(file);
    std::fprintf(file, "%i \n", kRecordVersion);
    std::fprintf(file, "%i ", type_);
    // End 1 then end 2, each as x, y, z; Read takes indices 0 to 2 and 3 to 5 back in the same
    // order.
    const float ends[6] = {SinglePrecision(end1_.x), SinglePrecision(end1_.y),
                           SinglePrecision(end1_.z), SinglePrecision(end2_.x),
                           SinglePrecision(end2_.y), SinglePrecision(end2_.z)};
    WriteRecordFloats(file, ends, 6);
    std::fprintf(file, "%i \n", kRecordVersion);
    // The record holds no count of the values: three follow for the RLC kinds and the sheath, two
    // for an impedance. The reading class must therefore be the one that wrote them.
    WriteValues(file);
}

void Load::Read(std::FILE* file) {
    Primitive::Read(file);
    int version = 0;
    int type = 0;
    float ends[6] = {};
    // The chain goes on from the result of the base part and stops at the first item that fails,
    // so later items are not read from a wrong position. The type read here only moves the file
    // on; type_ stays as the constructor set it.
    complete_ = complete_ != 0 && ReadRecordInt(file, version) && ReadRecordInt(file, type) &&
                        ReadRecordFloats(file, ends, 6) && ReadRecordInt(file, version) &&
                        ReadValues(file)
                    ? 1
                    : 0;
    // The marker points are set only once the values have been read too, so a broken record leaves
    // them unchanged.
    if (complete_ == 0) return;
    end1_.Set(ends[0], ends[1], ends[2]);
    end2_.Set(ends[3], ends[4], ends[5]);
}

// ---- RLC kinds -------------------------------------------------------------

int RLCLoad::IsEqual(const Load& other) const {
    // The type test must come before the cast: equal numbers are what show that other is an
    // RLCLoad. The values are then compared exactly, without a tolerance.
    if (other.GetType() != GetType()) return 0;
    const auto& rlc = static_cast<const RLCLoad&>(other);
    return rlc.resistance_ == resistance_ && rlc.inductance_ == inductance_ &&
                   rlc.capacitance_ == capacitance_
               ? 1
               : 0;
}

// The kind's typeText has to be one of the names listed in ExtractLoad, or the struct could not be
// turned back into a load.
MatlabValue RLCLoad::MatlabValues(const char* typeText) const {
    MatlabValue load = LoadStruct(typeText, {"resistance", "inductance", "capacitance"});
    load.Field(0, "resistance") = plugin::CreateMatlabScalar(resistance_);
    load.Field(0, "inductance") = plugin::CreateMatlabScalar(inductance_);
    load.Field(0, "capacitance") = plugin::CreateMatlabScalar(capacitance_);
    return load;
}

int RLCLoad::Edit(const char* editor) {
    const MatlabValue answer =
        RunLoadEditor(editor, GetMatlabValues(), "RLC Load", "Editing of load CANCELLED");
    // A cancelled edit returns 0 before any member is touched.
    if (IsEmptyAnswer(answer)) return 0;
    // Every field is read before the load changes: a refused one leaves it.
    const char* use = "RLC load";
    const float resistance = plugin::ExtractFloat(answer, "resistance", use);
    const float inductance = plugin::ExtractFloat(answer, "inductance", use);
    // The last extraction can go straight into its member: if it is refused, the assignment does
    // not take place, and the other two members have not been written yet.
    capacitance_ = plugin::ExtractFloat(answer, "capacitance", use);
    resistance_ = resistance;
    inductance_ = inductance;
    return 1;
}

// The record holds capacitance before inductance.
void RLCLoad::WriteValues(std::FILE* file) const {
    const float values[3] = {resistance_, capacitance_, inductance_};
    WriteRecordFloats(file, values, 3);
}

bool RLCLoad::ReadValues(std::FILE* file) {
    float values[3] = {};
    if (!ReadRecordFloats(file, values, 3)) return false;
    // The same order as in WriteValues: a record of 50, 1e-12, 2e-9 means R = 50, C = 1e-12 and L
    // = 2e-9. Changing the order on one side alone would swap capacitance and inductance on
    // reload.
    resistance_ = values[0];
    capacitance_ = values[1];
    inductance_ = values[2];
    return true;
}

// The constructor supplies the type number, so the copy has the type that IsEqual and ReadLoad go
// by.
Load* SeriesRLC::Clone() const { return new SeriesRLC(Resistance(), Inductance(), Capacitance()); }

void SeriesRLC::WriteCard(int tag, int cellSegments, ORVOFile& deck) const {
    // The deck takes R, L, C, unlike the record's R, C, L. The four RLC kinds differ here only in
    // the deck method they call.
    deck.WriteSeriesRLC(tag, cellSegments, Resistance(), Inductance(), Capacitance());
}

Load* SeriesRLCPerMeter::Clone() const {
    return new SeriesRLCPerMeter(Resistance(), Inductance(), Capacitance());
}

void SeriesRLCPerMeter::WriteCard(int tag, int cellSegments, ORVOFile& deck) const {
    deck.WriteSeriesRLCPerMeter(tag, cellSegments, Resistance(), Inductance(), Capacitance());
}

Load* ParallelRLC::Clone() const {
    return new ParallelRLC(Resistance(), Inductance(), Capacitance());
}

void ParallelRLC::WriteCard(int tag, int cellSegments, ORVOFile& deck) const {
    deck.WriteParallelRLC(tag, cellSegments, Resistance(), Inductance(), Capacitance());
}

Load* ParallelRLCPerMeter::Clone() const {
    return new ParallelRLCPerMeter(Resistance(), Inductance(), Capacitance());
}

void ParallelRLCPerMeter::WriteCard(int tag, int cellSegments, ORVOFile& deck) const {
    deck.WriteParallelRLCPerMeter(tag, cellSegments, Resistance(), Inductance(), Capacitance());
}

// ---- Impedance -------------------------------------------------------------

Impedance::Impedance(const Complex& impedance)
    : Load(kImpedance), impedance_(SinglePrecision(impedance)) {}

int Impedance::EditCallback() {
    const MatlabValue answer = RunLoadEditor("orvimpedance", GetMatlabValues(), "Impedance",
                                             "Editing of Impedance CANCELLED");
    if (IsEmptyAnswer(answer)) return 0;
    // Narrowed as in the constructor, and ReadValues builds from floats, so impedance_ holds
    // single precision values whichever way it was set. The exact comparison in IsEqual and the
    // rewritten record rely on that.
    impedance_ = SinglePrecision(plugin::ExtractComplex(answer, "impedance", "Impedance load"));
    return 1;
}

Load* Impedance::Clone() const { return new Impedance(impedance_); }

// The && keeps the cast from being reached for a load of another type.
int Impedance::IsEqual(const Load& other) const {
    return other.GetType() == GetType() &&
                   static_cast<const Impedance&>(other).impedance_ == impedance_
               ? 1
               : 0;
}

MatlabValue Impedance::GetMatlabValues() const {
    MatlabValue load = LoadStruct("Impedance", {"impedance"});
    load.Field(0, "impedance") = plugin::CreateMatlabComplex(impedance_);
    return load;
}

void Impedance::WriteCard(int tag, int cellSegments, ORVOFile& deck) const {
    deck.WriteImpedance(tag, cellSegments, impedance_);
}

void Impedance::WriteValues(std::FILE* file) const {
    // Real part first, then the imaginary part, as ReadValues expects.
    const float values[2] = {SinglePrecision(impedance_.Real()),
                             SinglePrecision(impedance_.Imag())};
    WriteRecordFloats(file, values, 2);
}

bool Impedance::ReadValues(std::FILE* file) {
    float values[2] = {};
    if (!ReadRecordFloats(file, values, 2)) return false;
    // Reached only when both numbers converted, so a half-read pair does not replace the old
    // impedance.
    impedance_ = Complex(values[0], values[1]);
    return true;
}

// ---- DielectricSheath ------------------------------------------------------

int DielectricSheath::EditCallback() {
    const MatlabValue answer = RunLoadEditor("orvdielectric", GetMatlabValues(), "DielectricSheath",
                                             "Editing of DielectricSheath CANCELLED");
    if (IsEmptyAnswer(answer)) return 0;
    // Every field is read before the load changes: a refused one leaves it.
    const char* use = "DielectricSheath load";
    const float conductivity = plugin::ExtractFloat(answer, "conductivity", use);
    const float permittivity = plugin::ExtractFloat(answer, "relativePermittivity", use);
    // Thickness is extracted last and may be assigned at once, for a refusal here still finds all
    // three members at their old values.
    thickness_ = plugin::ExtractFloat(answer, "thickness", use);
    conductivity_ = conductivity;
    relativePermittivity_ = permittivity;
    return 1;
}

Load* DielectricSheath::Clone() const {
    return new DielectricSheath(conductivity_, relativePermittivity_, thickness_);
}

int DielectricSheath::IsEqual(const Load& other) const {
    // Guards the cast below, which holds only for a load with the sheath's type number.
    if (other.GetType() != GetType()) return 0;
    const auto& sheath = static_cast<const DielectricSheath&>(other);
    return sheath.conductivity_ == conductivity_ &&
                   sheath.relativePermittivity_ == relativePermittivity_ &&
                   sheath.thickness_ == thickness_
               ? 1
               : 0;
}

MatlabValue DielectricSheath::GetMatlabValues() const {
    MatlabValue load =
        LoadStruct("DielectricSheath", {"conductivity", "relativePermittivity", "thickness"});
    load.Field(0, "conductivity") = plugin::CreateMatlabScalar(conductivity_);
    load.Field(0, "relativePermittivity") = plugin::CreateMatlabScalar(relativePermittivity_);
    load.Field(0, "thickness") = plugin::CreateMatlabScalar(thickness_);
    return load;
}

void DielectricSheath::WriteCard(int tag, int cellSegments, ORVOFile& deck) const {
    deck.WriteDielectricSheath(tag, cellSegments, conductivity_, relativePermittivity_, thickness_);
}

void DielectricSheath::WriteValues(std::FILE* file) const {
    // Conductivity, relative permittivity, thickness: the order of the constructor, of the card
    // and of ReadValues.
    const float values[3] = {conductivity_, relativePermittivity_, thickness_};
    WriteRecordFloats(file, values, 3);
}

bool DielectricSheath::ReadValues(std::FILE* file) {
    float values[3] = {};
    if (!ReadRecordFloats(file, values, 3)) return false;
    conductivity_ = values[0];
    relativePermittivity_ = values[1];
    thickness_ = values[2];
    return true;
}

// ---- Making loads ----------------------------------------------------------

Load* ReadLoad(int type, std::FILE* file) {
    Load* load = nullptr;
    switch (type) {
        case Load::kSeriesRLC:
            // The zeros are placeholders that Read overwrites. What counts is the class, as it
            // decides which ReadValues takes the numbers that follow.
            load = new SeriesRLC(0, 0, 0);
            break;
        case Load::kSeriesRLCPerMeter:
            load = new SeriesRLCPerMeter(0, 0, 0);
            break;
        case Load::kParallelRLC:
            load = new ParallelRLC(0, 0, 0);
            break;
        case Load::kParallelRLCPerMeter:
            load = new ParallelRLCPerMeter(0, 0, 0);
            break;
        case Load::kImpedance:
            load = new Impedance(Complex());
            break;
        case Load::kDielectricSheath:
            load = new DielectricSheath(0, 0, 0);
            break;
        // kLoad and kRLCLoad also end here: they number the abstract bases, of which no object can
        // be made. Nothing has been allocated yet, so there is nothing to delete.
        default:
            ReportError("Segment", "Error loading Load from file : type = %i", type);
            return nullptr;
    }
    load->Read(file);
    if (load->IsComplete() != 0) return load;
    // The caller gets null and could not free the partly read load, so it is deleted here.
    delete load;
    ReportError("Segment", "Error loading Load from file : type = %i", type);
    return nullptr;
}

Load* ExtractLoad(const MatlabValue& loadStruct) {
    const std::vector<const char*> kinds = {"SeriesRLC",         "ParallelRLC",
                                            "SeriesRLCPerMeter", "ParallelRLCPerMeter",
                                            "Impedance",         "DielectricSheath"};
    // Runs parallel to kinds, entry for entry, and not in the order of the enum: "ParallelRLC" is
    // index 1 and gives kParallelRLC, which is 4. A new kind needs its entry at the same place in
    // both lists.
    const Load::Type types[] = {Load::kSeriesRLC,         Load::kParallelRLC,
                                Load::kSeriesRLCPerMeter, Load::kParallelRLCPerMeter,
                                Load::kImpedance,         Load::kDielectricSheath};
    const std::size_t kind = KindOf(loadStruct, "load", kinds);
    const Load::Type type = types[kind];
    // The fields of every kind: the load editor's answer keeps those of the
    // kind it started from.
    plugin::WarnOfUnknownFields(loadStruct,
                                {"type", "resistance", "inductance", "capacitance", "impedance",
                                 "conductivity", "relativePermittivity", "thickness"},
                                "Load");
    // Names the kind in what the extractors report, for example "SeriesRLC load".
    const std::string use = std::string(kinds[kind]) + " load";
    if (type == Load::kImpedance)
        return new Impedance(plugin::ExtractComplex(loadStruct, "impedance", use));
    if (type == Load::kDielectricSheath) {
        const float conductivity = plugin::ExtractFloat(loadStruct, "conductivity", use);
        const float permittivity = plugin::ExtractFloat(loadStruct, "relativePermittivity", use);
        return new DielectricSheath(conductivity, permittivity,
                                    plugin::ExtractFloat(loadStruct, "thickness", use));
    }
    // The four RLC kinds share these fields, so they are extracted once, before the class is
    // chosen.
    const float resistance = plugin::ExtractFloat(loadStruct, "resistance", use);
    const float inductance = plugin::ExtractFloat(loadStruct, "inductance", use);
    const float capacitance = plugin::ExtractFloat(loadStruct, "capacitance", use);
    if (type == Load::kSeriesRLC) return new SeriesRLC(resistance, inductance, capacitance);
    if (type == Load::kSeriesRLCPerMeter)
        return new SeriesRLCPerMeter(resistance, inductance, capacitance);
    if (type == Load::kParallelRLC) return new ParallelRLC(resistance, inductance, capacitance);
    // Only kParallelRLCPerMeter is left by now. A kind added to the tables above without a branch
    // of its own would also arrive here and become this class.
    return new ParallelRLCPerMeter(resistance, inductance, capacitance);
}

}  // namespace geomod
