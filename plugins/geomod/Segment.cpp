#include "Segment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Colour.h"
#include "DisplayToggles.h"
#include "DrawingBatch.h"
#include "FrontEnd.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"
#include "ORVOFile.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Segment";
// Conductivities from this value up are perfect conductors.
constexpr double kPerfectConductor = 1e10;
constexpr int kColourLossy = 17;    // cornflowerblue
constexpr int kColourSourced = 29;  // darkorange

bool HasField(const MatlabValue& structure, const char* name) {
    return structure.GetKind() == MatlabValue::Kind::kStruct && structure.Count() > 0 &&
           structure.HasField(name);
}

// The values of field name when the struct has it and they number count;
// a wrong count warns with message. Empty when not read. The values of the
// geometry must be finite numbers (an error of the call otherwise).
std::vector<double> ReadValues(const MatlabValue& structure, const char* name, std::size_t count,
                               const char* message, bool geometry = false) {
    if (!HasField(structure, name)) return {};
    const MatlabValue& field = structure.Field(0, name);
    std::vector<double> values =
        geometry ? plugin::ExtractFiniteArray(field, std::string("The segment's ") + name)
                 : plugin::ExtractArray(field);
    if (values.size() == count) return values;
    ReportWarning(kContext, message, static_cast<int>(values.size()));
    return {};
}

}  // namespace

Segment::Segment(const Vector3& end1, const Vector3& end2, double radius, double conductivity)
    : end1_(end1), end2_(end2), radius_(radius), conductivity_(conductivity) {}

Segment::Segment(const MatlabValue& segmentStruct) { SetFromMatlab(segmentStruct); }

Segment::Segment(std::FILE* file) { Read(file); }

Segment::Segment(const Segment& other)
    : Primitive(),
      end1_(other.end1_),
      end2_(other.end2_),
      radius_(other.radius_),
      active_(other.active_),
      errorMask_(other.errorMask_),
      writeLoads_(other.writeLoads_),
      coupling_(other.coupling_),
      conductivity_(other.conductivity_) {
    for (int i = 1; i <= other.loadCount_; ++i) loads_[++loadCount_] = other.loads_[i]->Clone();
    for (int i = 1; i <= other.sourceCount_; ++i)
        sources_[++sourceCount_] = other.sources_[i]->Clone();
}

Segment::~Segment() = default;

void Segment::UpdateColour() {
    int colour = StateColour(IsImage(), IsSelected());
    if (colour == kColourPlain && conductivity_ < kPerfectConductor) colour = kColourLossy;
    if (colour == kColourPlain && sourceCount_ > 0) colour = kColourSourced;
    if (colour >= 0) SetColour(colour);
}

void Segment::ReflectAlongAxis(const Vector3& axis) {
    Vector3 mirror(1.0, 1.0, 1.0);
    if (axis.x != 0.0) {
        mirror.x = -1.0;
    } else if (axis.y != 0.0) {
        mirror.y = -1.0;
    } else if (axis.z != 0.0) {
        mirror.z = -1.0;
    } else {
        ReportError(kContext, "Invalid reflection vector");
        return;
    }
    for (Vector3* end : {&end1_, &end2_}) {
        end->x *= mirror.x;
        end->y *= mirror.y;
        end->z *= mirror.z;
    }
}

void Segment::Rotate(const RotationMatrix& rotation) {
    rotation.Rotate(end1_);
    rotation.Rotate(end2_);
}

void Segment::Translate(const Vector3& offset) {
    end1_ += offset;
    end2_ += offset;
}

void Segment::Scale(double factor) {
    end1_ *= factor;
    end2_ *= factor;
    radius_ *= factor;
}

int Segment::Contains(const Vector3& point, double& depth) const {
    depth = 999.0;
    const Vector3 d = point - Centre();
    const double along = d.Dot(Direction());
    const double distanceSquared = d.Dot(d);
    const double perpendicularSquared = std::fabs(distanceSquared - along * along);
    if (std::fabs(along) > 0.5001 * Length() || perpendicularSquared > 0.9 * radius_ * radius_)
        return 0;
    depth = radius_ - std::sqrt(perpendicularSquared);
    return 1;
}

void Segment::ExtendBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                           double& minZ) const {
    for (const Vector3* end : {&end1_, &end2_}) {
        if (end->x > maxX) maxX = end->x;
        if (end->y > maxY) maxY = end->y;
        if (end->z > maxZ) maxZ = end->z;
    }
    for (const Vector3* end : {&end1_, &end2_}) {
        if (end->x < minX) minX = end->x;
        if (end->y < minY) minY = end->y;
        if (end->z < minZ) minZ = end->z;
    }
}

bool Segment::ValidErrorCode(int code) {
    if (code >= 0 && code <= 30) return true;
    ReportError(kContext, "Invalid Error code %i", code);
    return false;
}

void Segment::SetErrorCode(int code) {
    if (ValidErrorCode(code)) errorMask_ |= 1 << code;
}

void Segment::ClearErrors() {
    errorMask_ = 0;
    active_ = 1;
}

int Segment::ReduceRadius(double amount, double minimum) {
    // Never thicker: a negative amount (limits that aim above the ratio
    // found) leaves the radius.
    const double reduced = radius_ - std::max(amount, 0.0);
    if (reduced >= minimum) {
        radius_ = reduced;
        return 1;
    }
    // A wire already thinner than the minimum is never made thicker.
    if (radius_ > minimum) radius_ = minimum;
    return 0;
}

void Segment::SelectByError(int code) {
    if (!ValidErrorCode(code)) {
        SetSelected(0);
        return;
    }
    const bool carries = code == 0 ? errorMask_ == 0 : (errorMask_ & (1 << code)) != 0;
    SetSelected(carries ? 1 : 0);
}

void Segment::SetFromMatlab(const MatlabValue& segmentStruct) {
    plugin::WarnOfUnknownFields(
        segmentStruct,
        {"end1", "end2", "radius", "conductivity", "coupling", "loads", "excitation"}, kContext);
    // All is read before anything is taken: a value that ends the call
    // leaves the segment as it was.
    const std::vector<double> end1 = ReadValues(
        segmentStruct, "end1", 3, "Incorrect number of points in ExtractEnd1 (%i)", true);
    const std::vector<double> end2 =
        ReadValues(segmentStruct, "end2", 3, "Incorrect number of points in ExtractEnd2(%i)", true);
    const std::vector<double> radius = ReadValues(
        segmentStruct, "radius", 1, "Incorrect number of values in ExtractRadius (%i)", true);
    const std::vector<double> conductivity = ReadValues(
        segmentStruct, "conductivity", 1, "Incorrect number of values in ExtractConductivity (%i)");
    const std::vector<double> coupling = ReadValues(
        segmentStruct, "coupling", 1, "Incorrect number of values in ExtractCoupling (%i)");
    const bool loadsGiven = HasField(segmentStruct, "loads");
    const bool sourcesGiven = HasField(segmentStruct, "excitation");
    std::vector<std::unique_ptr<Load>> loads;
    if (loadsGiven) loads = ExtractLoads(segmentStruct.Field(0, "loads"));
    std::vector<std::unique_ptr<SegmentExcitation>> sources;
    if (sourcesGiven) sources = ExtractExcitation(segmentStruct.Field(0, "excitation"));

    if (!end1.empty()) end1_.Set(end1[0], end1[1], end1[2]);
    if (!end2.empty()) end2_.Set(end2[0], end2[1], end2[2]);
    if (!radius.empty()) radius_ = radius[0];
    if (!conductivity.empty()) conductivity_ = conductivity[0];
    if (!coupling.empty()) coupling_ = static_cast<int>(coupling[0]);
    if (loadsGiven) {
        RemoveLoads();
        for (std::unique_ptr<Load>& load : loads) AddLoad(load.release());
    }
    if (sourcesGiven) {
        RemoveSources();
        for (std::unique_ptr<SegmentExcitation>& source : sources) AddSource(source.release());
    }
}

MatlabValue Segment::GetMatlabValues() const {
    MatlabValue segment = MatlabValue::Structs(
        {1, 1}, {"end1", "end2", "radius", "conductivity", "coupling", "loads", "excitation"});
    segment.Field(0, "end1") = plugin::CreateMatlabMatrix({end1_.x, end1_.y, end1_.z}, 3, 1);
    segment.Field(0, "end2") = plugin::CreateMatlabMatrix({end2_.x, end2_.y, end2_.z}, 3, 1);
    segment.Field(0, "radius") = plugin::CreateMatlabScalar(radius_);
    segment.Field(0, "conductivity") = plugin::CreateMatlabScalar(conductivity_);
    segment.Field(0, "coupling") = plugin::CreateMatlabScalar(coupling_);
    segment.Field(0, "loads") = LoadCells();
    segment.Field(0, "excitation") = SourceCells();
    return segment;
}

int Segment::EditCallback() {
    SetColour(kColourEditing);
    const MatlabValue answer = RunEditor("orvseg", GetMatlabValues());
    int changed = 0;
    if (!IsEmptyAnswer(answer)) {
        SetFromMatlab(answer);
        ClearErrors();
        Display();
        changed = 1;
    }
    UpdateColour();
    return changed;
}

void Segment::WriteGeometry(ORVOFile& deck) {
    if (IsImage() != 0 || Length() <= 0.0) return;
    deck.WriteWire(GetTag(), end1_, end2_, radius_);
}

void Segment::Display() {
    if (DrawingBatch::Defer(*this)) return;
    DeleteGraphics();
    ForgetHandles();
    AddHandles(DrawLine({end1_, end2_}));
    UpdateColour();
    DisplayLoads();
    DisplaySources();
    DisplaySegmentEnds();
    DisplayCoupling();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
    if (GetHandleCount() > 0) plugin::SetHandleProperty(GetHandle(1), "Tag", "Segment");
}

void Segment::DisplaySegmentEnds() {
    const bool shown = displayToggles != nullptr && displayToggles->showSegmentEnds != 0;
    Handles().SetProperty("Marker", shown ? "." : "none", 1);
}

void Segment::DisplayCoupling() {
    if (coupling_ != 1) {
        UpdateColour();
    } else {
        Handles().SetProperty("Color", "g", 1);
    }
}

void Segment::Write(std::FILE* file) const {
    Primitive::Write(file);
    std::fprintf(file, "%i \n", 1);
    std::fprintf(file, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g \n", end1_.x, end1_.y, end1_.z, end2_.x,
                 end2_.y, end2_.z, radius_);
    // A perfect conductor beyond 1e10 (infinity among them) is stored as
    // 1e11, which reads back as infinity.
    std::fprintf(file, "%.9g ", conductivity_ <= kPerfectConductor ? conductivity_ : 1e11);
    std::fprintf(file, "%i %i %i %i\n", coupling_, writeLoads_, active_, errorMask_);
    WriteLoadsAndSources(file);
}

void Segment::Read(std::FILE* file) {
    Primitive::Read(file);
    if (complete_ == 0 || !ReadVersion(file) ||
        std::fscanf(file, "%lf %lf %lf %lf %lf %lf %lf", &end1_.x, &end1_.y, &end1_.z, &end2_.x,
                    &end2_.y, &end2_.z, &radius_) != 7 ||
        std::fscanf(file, "%lf %i %i %i %i", &conductivity_, &coupling_, &writeLoads_, &active_,
                    &errorMask_) != 5) {
        complete_ = 0;
        ReportError(kContext, "Could not read the segment record");
        return;
    }
    if (conductivity_ > kPerfectConductor) conductivity_ = std::numeric_limits<double>::infinity();
    if (!ReadLoadsAndSources(file)) complete_ = 0;
}

}  // namespace geomod
