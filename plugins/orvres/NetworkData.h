#pragma once
// The two-port networks and transmission lines of a simulation's NETWORK
// DATA block. Stored in their simulation; no command returns them.

#include "PVector.h"
#include "ResultRecord.h"

namespace orvres {

// The segments a network joins.
struct NetworkEnds {
    int firstTag = 0;
    int firstSegment = 0;
    int secondTag = 0;
    int secondSegment = 0;
};

// A two-port network: its admittance matrix elements (1,1), (1,2), (2,2),
// real and imaginary, in siemens.
class TwoPortData : public ResultRecord {
public:
    // Reads the network's row; 1.
    int Extract(File& file);

    const NetworkEnds& GetEnds() const { return ends_; }
    float GetAdmittance(int i) const { return admittance_[i]; }

private:
    NetworkEnds ends_;
    float admittance_[6] = {0, 0, 0, 0, 0, 0};
};

// A transmission line: impedance (ohms), length (metres), the shunt
// admittances at its ends (real and imaginary, siemens) and its type word
// (at most 19 characters).
class TransmissionLineData : public ResultRecord {
public:
    // Reads the line's row; 1.
    int Extract(File& file);

    const NetworkEnds& GetEnds() const { return ends_; }
    float GetImpedance() const { return impedance_; }
    float GetLength() const { return length_; }
    float GetShuntAdmittance(int i) const { return shunt_[i]; }
    const String& GetType() const { return type_; }

private:
    NetworkEnds ends_;
    float impedance_ = 0.0f;
    float length_ = 0.0f;
    float shunt_[4] = {0, 0, 0, 0};
    String type_;
};

class NetworkData : public ResultRecord {
public:
    NetworkData() : twoPorts_(3), lines_(3) {}

    // Reads the block after its heading; 1.
    int Extract(File& file);

    int GetTwoPortCount() const { return twoPortCount_; }
    int GetLineCount() const { return lineCount_; }

private:
    // Reads rows into list up to an empty line; the new count.
    template <typename Row>
    int ExtractRows(File& file, PVector<Row>& list, int count);

    PVector<TwoPortData> twoPorts_;
    int twoPortCount_ = 0;
    PVector<TransmissionLineData> lines_;
    int lineCount_ = 0;
};

}  // namespace orvres
