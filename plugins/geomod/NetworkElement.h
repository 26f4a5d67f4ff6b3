#pragma once
// The networks between two wire segments, one family: a two-port network
// given by its short-circuit admittances (siemens) and a transmission line
// given by its characteristic impedance (ohms), length (metres), crossing
// and the shunt admittances across its ends. Each owns its two ports as the
// parts of the compound; a port only refers to its segment. Written to the
// deck as one NT or TL card between segment 1 of the two ports' tags. Values
// are held in single precision as the editor holds its values.

#include <cstdio>
#include <functional>

#include "Complex.h"
#include "CompoundPrimitive.h"
#include "MatlabValue.h"
#include "NetworkPort.h"

namespace geomod {

class ORVOFile;

class NetworkElement : public CompoundPrimitive {
public:
    // The kind codes, written before each network's record.
    enum Type { kTwoPortNetwork = 1, kTransmissionLine = 2 };

    // Port 1 or 2; another number warns and gives null.
    NetworkPort* GetPort(int number);
    const NetworkPort* GetPort(int number) const;
    int GetType() const { return type_; }
    // Detaches each port attached to segment.
    void Disconnect(const Segment* segment);
    // Each attached port moves to its segment's centre.
    void UpdatePorts();
    // Attaches each port stored as connected to the segment that find
    // gives for its position; a port that finds none warns and stays
    // without a segment (still marked connected).
    void Reconnect(const std::function<Segment*(const Vector3&)>& find);

    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

    // A copy with unconnected ports, owned by the caller.
    virtual NetworkElement* Clone() const = 0;
    // The NT or TL card; none, after a warning, while a port has no segment
    // with a tag in the deck.
    virtual void WriteGeometry(ORVOFile& deck) const = 0;
    virtual plugin::MatlabValue GetMatlabValues() const = 0;
    virtual void SetFromMatlab(const plugin::MatlabValue& networkStruct) = 0;

    // The middle third of the line between the ports, and each port's line
    // to it (NetworkElement_Display.cpp).
    void Display() override;
    // The kind's colour (image and selection as for every element) on the
    // network and its ports; its own lines 3 wide.
    void UpdateColour() override;
    // The kind's editor through orvrun; 1 when changed.
    int EditCallback() override;

protected:
    // The kind's own lines between q1 and q2; the handles MATLAB answered.
    virtual plugin::MatlabValue DrawLines(const Vector3& q1, const Vector3& q2) const = 0;
    virtual int PlainColour() const = 0;
    virtual const char* Editor() const = 0;
    NetworkElement(int type, Segment* segment1, Segment* segment2);
    NetworkElement(const NetworkElement& other);
    explicit NetworkElement(int type) : type_(type) {}
    // The NEC tags of the two port segments; false while either has none.
    bool PortTags(int& tag1, int& tag2) const;
    // The kind's values in the record, after the ports.
    virtual void WriteValues(std::FILE* file) const = 0;
    virtual bool ReadValues(std::FILE* file) = 0;

private:
    void AddPorts(NetworkPort* port1, NetworkPort* port2);

    NetworkPort* port1_ = nullptr;
    NetworkPort* port2_ = nullptr;
    int type_;
};

class TwoPortNetwork : public NetworkElement {
public:
    TwoPortNetwork(Segment* segment1, Segment* segment2, const Complex& y11, const Complex& y12,
                   const Complex& y22);
    // Unconnected, with the admittances of the struct.
    explicit TwoPortNetwork(const plugin::MatlabValue& networkStruct);
    explicit TwoPortNetwork(std::FILE* file);

    NetworkElement* Clone() const override;
    void WriteGeometry(ORVOFile& deck) const override;
    plugin::MatlabValue GetMatlabValues() const override;
    void SetFromMatlab(const plugin::MatlabValue& networkStruct) override;

protected:
    // A line from q1 to q2 and one of zero length at their midpoint.
    plugin::MatlabValue DrawLines(const Vector3& q1, const Vector3& q2) const override;
    int PlainColour() const override { return 76; }
    const char* Editor() const override { return "orvtpnw"; }
    void WriteValues(std::FILE* file) const override;
    bool ReadValues(std::FILE* file) override;

private:
    Complex y11_;
    Complex y12_;
    Complex y22_;
};

class TransmissionLine : public NetworkElement {
public:
    TransmissionLine(Segment* segment1, Segment* segment2, float zo, float length, int crossed,
                     const Complex& admittance1, const Complex& admittance2);
    // Unconnected, with the values of the struct.
    explicit TransmissionLine(const plugin::MatlabValue& lineStruct);
    explicit TransmissionLine(std::FILE* file);

    NetworkElement* Clone() const override;
    // A crossed line is written with a negative impedance.
    void WriteGeometry(ORVOFile& deck) const override;
    plugin::MatlabValue GetMatlabValues() const override;
    void SetFromMatlab(const plugin::MatlabValue& lineStruct) override;

protected:
    plugin::MatlabValue DrawLines(const Vector3& q1, const Vector3& q2) const override;
    int PlainColour() const override { return 130; }
    const char* Editor() const override { return "orvtline"; }
    void WriteValues(std::FILE* file) const override;
    // A record of version 1 holds no crossing and is read as crossed.
    bool ReadValues(std::FILE* file) override;

private:
    float zo_ = 0.0f;
    float length_ = 0.0f;
    int crossed_ = 0;
    Complex admittance1_;
    Complex admittance2_;
};

// The network of an editor's answer ("type" "TL" or "TPNW"), owned by the
// caller; null for an empty answer. A struct without a type, or of another,
// ends the call naming the field.
NetworkElement* CreateNetwork(const plugin::MatlabValue& networkStruct);

}  // namespace geomod
