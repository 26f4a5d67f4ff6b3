#pragma once
// One port of a network: the segment it is attached to (not owned; null
// when unconnected), its position at that segment's centre (metres), its
// number in the network (1 or 2) and whether it was attached, which the
// structure file keeps so that the port can be attached again on reading.

#include <cstdio>

#include "Primitive.h"

namespace geomod {

class Segment;

class NetworkPort : public Primitive {
public:
    // Attached to segment when it is not null.
    NetworkPort(Segment* segment, int portNumber);
    // The same number, unconnected.
    explicit NetworkPort(const NetworkPort& other);
    explicit NetworkPort(std::FILE* file);

    // Attaches the port; a null segment leaves the connected flag as it was.
    void Connect(Segment* segment);
    // Detaches the port when it is attached to segment.
    void Disconnect(const Segment* segment);
    // The position from the segment, when there is one.
    void UpdatePosition();
    Vector3 GetPosition();
    Segment* GetSegment() const { return segment_; }
    int IsConnected() const { return connected_; }
    int GetPortNumber() const { return portNumber_; }

    // Palette 10 while attached (image and selection as for every
    // element); without a segment red when selected, else black, dotted.
    void UpdateColour() override;
    // A line from the port's position to target (metres).
    void Display(const Vector3& target);

    void Read(std::FILE* file) override;
    void Write(std::FILE* file) const override;

private:
    Segment* segment_ = nullptr;
    Vector3 position_;
    int portNumber_ = 1;
    int connected_ = 0;
};

}  // namespace geomod
