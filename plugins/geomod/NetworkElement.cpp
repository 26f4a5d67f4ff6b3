#include "NetworkElement.h"

#include <string>

#include "FrontEnd.h"
#include "FrontEndStructs.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"
#include "Segment.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr int kRecordVersion = 1;
constexpr int kLineRecordVersion = 2;

std::string Text(float value) { return RecordFloat(value); }
std::string Text(double value) { return RecordFloat(SinglePrecision(value)); }

// The record line of the complex values, real part first.
void WriteComplexLine(std::FILE* file, std::initializer_list<Complex> values) {
    for (const Complex& value : values)
        std::fprintf(file, "%s %s ", Text(value.Real()).c_str(), Text(value.Imag()).c_str());
    std::fputs("\n", file);
}

bool ReadComplex(std::FILE* file, Complex& value) {
    float parts[2] = {};
    if (!ReadRecordFloats(file, parts, 2)) return false;
    value = Complex(parts[0], parts[1]);
    return true;
}

}  // namespace

// ---- NetworkElement --------------------------------------------------------

NetworkElement::NetworkElement(int type, Segment* segment1, Segment* segment2) : type_(type) {
    AddPorts(new NetworkPort(segment1, 1), new NetworkPort(segment2, 2));
}

NetworkElement::NetworkElement(const NetworkElement& other)
    : CompoundPrimitive(), type_(other.type_) {
    AddPorts(new NetworkPort(*other.port1_), new NetworkPort(*other.port2_));
}

void NetworkElement::AddPorts(NetworkPort* port1, NetworkPort* port2) {
    port1_ = port1;
    port2_ = port2;
    AddPart(port1);
    AddPart(port2);
}

NetworkPort* NetworkElement::GetPort(int number) {
    if (number == 1) return port1_;
    if (number == 2) return port2_;
    ReportWarning("TransmissionLine", "Request for port No. %i", number);
    return nullptr;
}

const NetworkPort* NetworkElement::GetPort(int number) const {
    return const_cast<NetworkElement*>(this)->GetPort(number);
}

void NetworkElement::Disconnect(const Segment* segment) {
    port1_->Disconnect(segment);
    port2_->Disconnect(segment);
}

void NetworkElement::UpdatePorts() {
    port1_->UpdatePosition();
    port2_->UpdatePosition();
}

void NetworkElement::Reconnect(const std::function<Segment*(const Vector3&)>& find) {
    for (NetworkPort* port : {port1_, port2_}) {
        if (port->IsConnected() != 1) continue;
        Segment* segment = find(port->GetPosition());
        if (segment == nullptr) {
            ReportWarning("Assembly", "Read in an unconnected network port");
        } else {
            port->Connect(segment);
        }
    }
}

bool NetworkElement::PortTags(int& tag1, int& tag2) const {
    const Segment* segment1 = port1_->GetSegment();
    const Segment* segment2 = port2_->GetSegment();
    // A segment without a tag or a wire (zero length) has no card to name.
    const auto written = [](const Segment* s) {
        return s != nullptr && s->GetTag() > 0 && s->Length() > 0.0;
    };
    if (!written(segment1) || !written(segment2)) return false;
    tag1 = segment1->GetTag();
    tag2 = segment2->GetTag();
    return true;
}

void NetworkElement::Write(std::FILE* file) const {
    CompoundPrimitive::Write(file);
    std::fprintf(file, "%i \n", kRecordVersion);
    port1_->Write(file);
    port2_->Write(file);
    WriteValues(file);
}

void NetworkElement::Read(std::FILE* file) {
    CompoundPrimitive::Read(file);
    int version = 0;
    const bool common = complete_ != 0;
    complete_ = 0;
    if (!common || !ReadRecordInt(file, version)) return;
    auto* port1 = new NetworkPort(file);
    auto* port2 = new NetworkPort(file);
    AddPorts(port1, port2);
    complete_ = port1->IsComplete() != 0 && port2->IsComplete() != 0 && ReadValues(file) ? 1 : 0;
}

// ---- TwoPortNetwork --------------------------------------------------------

TwoPortNetwork::TwoPortNetwork(Segment* segment1, Segment* segment2, const Complex& y11,
                               const Complex& y12, const Complex& y22)
    : NetworkElement(kTwoPortNetwork, segment1, segment2),
      y11_(SinglePrecision(y11)),
      y12_(SinglePrecision(y12)),
      y22_(SinglePrecision(y22)) {}

TwoPortNetwork::TwoPortNetwork(const MatlabValue& networkStruct)
    : NetworkElement(kTwoPortNetwork, nullptr, nullptr) {
    SetFromMatlab(networkStruct);
}

TwoPortNetwork::TwoPortNetwork(std::FILE* file) : NetworkElement(kTwoPortNetwork) { Read(file); }

NetworkElement* TwoPortNetwork::Clone() const { return new TwoPortNetwork(*this); }

void TwoPortNetwork::SetFromMatlab(const MatlabValue& networkStruct) {
    plugin::WarnOfUnknownFields(
        networkStruct, {"type", "port1Seg", "port2Seg", "y11", "y12", "y22"}, "TwoPortNetwork");
    // Every field is read before the network changes: a refused one leaves
    // it as it was.
    const char* use = "two-port network";
    const Complex y11 = plugin::ExtractComplex(networkStruct, "y11", use);
    const Complex y12 = plugin::ExtractComplex(networkStruct, "y12", use);
    y22_ = SinglePrecision(plugin::ExtractComplex(networkStruct, "y22", use));
    y11_ = SinglePrecision(y11);
    y12_ = SinglePrecision(y12);
}

MatlabValue TwoPortNetwork::GetMatlabValues() const {
    MatlabValue network =
        MatlabValue::Structs({1, 1}, {"port1Seg", "port2Seg", "y11", "y12", "y22"});
    network.Field(0, "port1Seg") = plugin::CreateMatlabScalar(0);
    network.Field(0, "port2Seg") = plugin::CreateMatlabScalar(0);
    network.Field(0, "y11") = plugin::CreateMatlabComplex(y11_);
    network.Field(0, "y12") = plugin::CreateMatlabComplex(y12_);
    network.Field(0, "y22") = plugin::CreateMatlabComplex(y22_);
    return network;
}

// An image is written too: its transmission lines are, and the image's
// ports stand on segments of their own tags.
void TwoPortNetwork::WriteGeometry(ORVOFile& deck) const {
    int tag1 = 0;
    int tag2 = 0;
    if (!PortTags(tag1, tag2)) {
        ReportWarning("TwoPortNetwork", "Unconnected network ignored");
        return;
    }
    deck.WriteNetwork(tag1, tag2, y11_, y12_, y22_);
}

void TwoPortNetwork::WriteValues(std::FILE* file) const {
    std::fprintf(file, "%i \n", kRecordVersion);
    WriteComplexLine(file, {y11_, y12_, y22_});
}

bool TwoPortNetwork::ReadValues(std::FILE* file) {
    int version = 0;
    return ReadRecordInt(file, version) && ReadComplex(file, y11_) && ReadComplex(file, y12_) &&
           ReadComplex(file, y22_);
}

// ---- TransmissionLine ------------------------------------------------------

TransmissionLine::TransmissionLine(Segment* segment1, Segment* segment2, float zo, float length,
                                   int crossed, const Complex& admittance1,
                                   const Complex& admittance2)
    : NetworkElement(kTransmissionLine, segment1, segment2),
      zo_(zo),
      length_(length),
      crossed_(crossed),
      admittance1_(SinglePrecision(admittance1)),
      admittance2_(SinglePrecision(admittance2)) {}

TransmissionLine::TransmissionLine(const MatlabValue& lineStruct)
    : NetworkElement(kTransmissionLine, nullptr, nullptr) {
    SetFromMatlab(lineStruct);
}

TransmissionLine::TransmissionLine(std::FILE* file) : NetworkElement(kTransmissionLine) {
    Read(file);
}

NetworkElement* TransmissionLine::Clone() const { return new TransmissionLine(*this); }

void TransmissionLine::SetFromMatlab(const MatlabValue& lineStruct) {
    if (lineStruct.Count() == 0) return;
    plugin::WarnOfUnknownFields(
        lineStruct, {"type", "port1Seg", "port2Seg", "zo", "len", "crossed", "admit1", "admit2"},
        "TransmissionLine");
    // Every field is read before the line changes: a refused one leaves it
    // as it was.
    const char* use = "transmission line";
    const float zo = plugin::ExtractFloat(lineStruct, "zo", use);
    const float length = plugin::ExtractFloat(lineStruct, "len", use);
    const bool crossed = plugin::ExtractFloat(lineStruct, "crossed", use) != 0.0f;
    const Complex admittance1 = plugin::ExtractComplex(lineStruct, "admit1", use);
    admittance2_ = SinglePrecision(plugin::ExtractComplex(lineStruct, "admit2", use));
    zo_ = zo;
    length_ = length;
    crossed_ = crossed ? 1 : 0;
    admittance1_ = SinglePrecision(admittance1);
}

MatlabValue TransmissionLine::GetMatlabValues() const {
    MatlabValue line = MatlabValue::Structs(
        {1, 1}, {"port1Seg", "port2Seg", "zo", "len", "crossed", "admit1", "admit2"});
    line.Field(0, "port1Seg") = plugin::CreateMatlabScalar(0);
    line.Field(0, "port2Seg") = plugin::CreateMatlabScalar(0);
    line.Field(0, "zo") = plugin::CreateMatlabScalar(zo_);
    line.Field(0, "len") = plugin::CreateMatlabScalar(length_);
    line.Field(0, "crossed") = plugin::CreateMatlabScalar(crossed_);
    line.Field(0, "admit1") = plugin::CreateMatlabComplex(admittance1_);
    line.Field(0, "admit2") = plugin::CreateMatlabComplex(admittance2_);
    return line;
}

void TransmissionLine::WriteGeometry(ORVOFile& deck) const {
    int tag1 = 0;
    int tag2 = 0;
    if (!PortTags(tag1, tag2)) {
        ReportWarning("TransmissionLine", "Unconnected transmission line ignored");
        return;
    }
    deck.WriteTransmissionLine(tag1, tag2, crossed_ != 0 ? -zo_ : zo_, length_, admittance1_,
                               admittance2_);
}

void TransmissionLine::WriteValues(std::FILE* file) const {
    std::fprintf(file, "%i \n", kLineRecordVersion);
    std::fprintf(file, "%s %s %i ", Text(zo_).c_str(), Text(length_).c_str(), crossed_);
    WriteComplexLine(file, {admittance1_, admittance2_});
}

bool TransmissionLine::ReadValues(std::FILE* file) {
    int version = 0;
    float values[2] = {};
    int crossed = 1;
    if (!ReadRecordInt(file, version) || !ReadRecordFloats(file, values, 2)) return false;
    if (version != 1 && !ReadRecordInt(file, crossed)) return false;
    if (!ReadComplex(file, admittance1_) || !ReadComplex(file, admittance2_)) return false;
    zo_ = values[0];
    length_ = values[1];
    crossed_ = crossed;
    return true;
}

// ---- Making networks -------------------------------------------------------

NetworkElement* CreateNetwork(const MatlabValue& networkStruct) {
    if (IsEmptyAnswer(networkStruct)) return nullptr;
    // 0: "TL", 1: "TPNW".
    if (KindOf(networkStruct, "network", {"TL", "TPNW"}) == 0)
        return new TransmissionLine(networkStruct);
    return new TwoPortNetwork(networkStruct);
}

}  // namespace geomod
