/*
 * Keeps a port's position tied to the segment it hangs on and stores the port as a record. While a
 * segment is attached, its centre overrides the stored position on each query; after detaching,
 * the last position stays. The pointer itself is not written, only the connected flag, so a port
 * that has been read holds no segment until Connect is called.
 */
#include "NetworkPort.h"

#include "RecordFile.h"
#include "Segment.h"

namespace geomod {

namespace {
constexpr int kRecordVersion = 1;
}  // namespace

NetworkPort::NetworkPort(Segment* segment, int portNumber) : portNumber_(portNumber) {
    Connect(segment);
}

// Position, segment and connected flag keep their defaults, and the base part starts fresh as
// well.
NetworkPort::NetworkPort(const NetworkPort& other) : Primitive(), portNumber_(other.portNumber_) {}

NetworkPort::NetworkPort(std::FILE* file) { Read(file); }

void NetworkPort::Connect(Segment* segment) {
    segment_ = segment;
    if (segment == nullptr) return;
    position_ = segment->Centre();
    connected_ = 1;
}

void NetworkPort::Disconnect(const Segment* segment) {
    // The null test matters for a port just read: its segment is null too, and a match would wipe
    // the connected flag from the file.
    if (segment_ != segment || segment == nullptr) return;
    segment_ = nullptr;
    connected_ = 0;
}

void NetworkPort::UpdatePosition() {
    if (segment_ != nullptr) position_ = segment_->Centre();
}

Vector3 NetworkPort::GetPosition() {
    UpdatePosition();
    return position_;
}

void NetworkPort::Write(std::FILE* file) const {
    Primitive::Write(file);
    std::fprintf(file, "%i \n", kRecordVersion);
    std::fprintf(file, "%s %s %s %i %i \n", RecordFloat(SinglePrecision(position_.x)).c_str(),
                 RecordFloat(SinglePrecision(position_.y)).c_str(),
                 RecordFloat(SinglePrecision(position_.z)).c_str(), portNumber_, connected_);
}

void NetworkPort::Read(std::FILE* file) {
    Primitive::Read(file);
    int version = 0;
    float position[3] = {};
    int flags[2] = {};
    // The chain stops at the first failed read, and fields are assigned only from a complete
    // record, so a broken one leaves position, number and flag untouched.
    complete_ = complete_ != 0 && ReadRecordInt(file, version) &&
                        ReadRecordFloats(file, position, 3) && ReadRecordInts(file, flags, 2)
                    ? 1
                    : 0;
    if (complete_ == 0) return;
    position_.Set(position[0], position[1], position[2]);
    portNumber_ = flags[0];
    connected_ = flags[1];
}

}  // namespace geomod
