/*
 * Gives wire sources their colour, marker, value editing, record and deck card. The base class
 * does the shared work and asks the concrete kind for its name, value field and editor, so one
 * code path serves voltages and currents alike. Sources come into being through two factories, one
 * fed from a record and one from a front-end struct, and both choose the class by EX type. Values
 * are rounded to single precision on their way in, whether from a constructor or from the editor's
 * answer.
 */
#include "SegmentExcitation.h"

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

constexpr int kRecordVersion = 1;
constexpr int kColourSource = 99;       // orange
constexpr int kColourSourceImage = 26;  // dark khaki

}  // namespace

SegmentExcitation::SegmentExcitation(int type, const Complex& value)
    : value_(SinglePrecision(value)), type_(type) {}

SegmentExcitation::~SegmentExcitation() = default;

// Only the plain and image colours are replaced, so the selection colours pass through as
// StateColour gives them. A negative result leaves the current colour alone.
void SegmentExcitation::UpdateColour() {
    int colour = StateColour(IsImage(), IsSelected());
    if (colour == kColourPlain) colour = kColourSource;
    if (colour == kColourImage) colour = kColourSourceImage;
    if (colour >= 0) SetColour(colour);
}

void SegmentExcitation::Display() {
    // The old drawing and its handles must go first, because the loop below styles every handle
    // the source holds.
    DeleteGraphics();
    ForgetHandles();
    AddHandles(DrawLine({end1_, end2_}));
    for (int i = 1; i <= GetHandleCount(); ++i) {
        plugin::SetHandleProperty(GetHandle(i), "LineWidth", 7.0);
        plugin::SetHandleProperty(GetHandle(i), "Marker", ".");
    }
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

int SegmentExcitation::EditCallback() {
    const MatlabValue answer = plugin::CallHostForOutputs(Editor(), {GetMatlabValues()}, 1)[0];
    if (IsEmptyAnswer(answer)) {
        ReportWarning(Name(), "Editing of %s CANCELLED", Name());
        return 0;
    }
    // Only the value field of this kind is taken, so an edit cannot turn the source into another
    // type.
    SetValueFromMatlab(answer);
    return 1;
}

MatlabValue SegmentExcitation::GetMatlabValues() const {
    MatlabValue source = MatlabValue::Structs({1, 1}, {"type", ValueField()});
    source.Field(0, "type") = plugin::CreateMatlabString(Name());
    source.Field(0, ValueField()) = plugin::CreateMatlabComplex(value_);
    return source;
}

void SegmentExcitation::SetValueFromMatlab(const MatlabValue& sourceStruct) {
    value_ = SinglePrecision(
        plugin::ExtractComplex(sourceStruct, ValueField(), std::string(Name()) + " source"));
}

void SegmentExcitation::Write(std::FILE* file) const {
    Primitive::Write(file);
    std::fprintf(file, "%i \n", kRecordVersion);
    // The type stands here as well as in the segment's list, where it precedes the record and
    // picks the class to create; Read expects both.
    std::fprintf(file, "%i ", type_);
    const float ends[6] = {SinglePrecision(end1_.x), SinglePrecision(end1_.y),
                           SinglePrecision(end1_.z), SinglePrecision(end2_.x),
                           SinglePrecision(end2_.y), SinglePrecision(end2_.z)};
    WriteRecordFloats(file, ends, 6);
    const float value[2] = {SinglePrecision(value_.Real()), SinglePrecision(value_.Imag())};
    WriteRecordFloats(file, value, 2);
}

void SegmentExcitation::Read(std::FILE* file) {
    Primitive::Read(file);
    int version = 0;
    int type = 0;
    float ends[6] = {};
    float value[2] = {};
    // The chain stops at the first failed read, and a failure already noted by the base record
    // skips the rest. The order must match Write: version, type, six end coordinates, then the
    // real and imaginary parts.
    complete_ = complete_ != 0 && ReadRecordInt(file, version) && ReadRecordInt(file, type) &&
                        ReadRecordFloats(file, ends, 6) && ReadRecordFloats(file, value, 2)
                    ? 1
                    : 0;
    // Members are assigned only after the whole record was read, so a broken one leaves type, ends
    // and value as they were.
    if (complete_ == 0) return;
    type_ = type;
    end1_.Set(ends[0], ends[1], ends[2]);
    end2_.Set(ends[3], ends[4], ends[5]);
    value_ = Complex(value[0], value[1]);
}

void AFVS::WriteCard(int tag, ORVOFile& deck) const { deck.WriteAFVS(tag, Value()); }

void CSDVS::WriteCard(int tag, ORVOFile& deck) const { deck.WriteCSDVS(tag, Value()); }

void CurrentSource::WriteCard(int tag, ORVOFile& deck) const {
    deck.WriteCurrentSource(tag, Value());
}

namespace {

// A new source of EX type with value; null for another type.
SegmentExcitation* MakeSource(int type, const Complex& value) {
    switch (type) {
        case SegmentExcitation::kAFVS:
            return new AFVS(value);
        case SegmentExcitation::kCSDVS:
            return new CSDVS(value);
        case SegmentExcitation::kCurrentSource:
            return new CurrentSource(value);
        default:
            return nullptr;
    }
}

}  // namespace

SegmentExcitation* ReadSegmentExcitation(int type, std::FILE* file) {
    SegmentExcitation* source = MakeSource(type, Complex());
    // An unknown type consumes nothing from the file and goes straight to the error; a source with
    // an incomplete record is deleted first.
    if (source != nullptr) {
        source->Read(file);
        if (source->IsComplete() != 0) return source;
        delete source;
    }
    ReportError("Segment", "Error loading Source from file : type = %i", type);
    return nullptr;
}

SegmentExcitation* ExtractSegmentExcitation(const MatlabValue& sourceStruct) {
    const std::vector<const char*> kinds = {"AFVS", "CSDVS", "CurrentSource"};
    // Runs parallel to kinds and must keep its order: "CSDVS" has index 1, which gives types[1] =
    // 5 and the field "voltage".
    const int types[] = {SegmentExcitation::kAFVS, SegmentExcitation::kCSDVS,
                         SegmentExcitation::kCurrentSource};
    const std::size_t kind = KindOf(sourceStruct, "source", kinds);
    // Both value fields: the source editor's answer keeps the one of the
    // type it started from.
    plugin::WarnOfUnknownFields(sourceStruct, {"type", "voltage", "current"}, "SegmentExcitation");
    const int exType = types[kind];
    const char* field = exType == SegmentExcitation::kCurrentSource ? "current" : "voltage";
    // The value is extracted before MakeSource allocates, so a call ended by a bad field leaves no
    // source behind.
    return MakeSource(
        exType, plugin::ExtractComplex(sourceStruct, field, std::string(kinds[kind]) + " source"));
}

}  // namespace geomod
