#pragma once
// Two-ports that join two wire segments outside the structure: the NT card's
// network given by its admittance matrix and the TL card's transmission line
// with its shunt admittances. Each keeps the tags written on its card and the
// absolute segment numbers (1-based) of its two ports, and prints its row of
// the NETWORK DATA block. Admittances in siemens, impedances in ohms, lengths
// in metres. The matrices at a frequency and the port solution belong to the
// network solver.

#include <cstdio>

#include "Complex.h"

namespace orvo {

class Network {
public:
    virtual ~Network() = default;

    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    int Port1Segment() const { return port1Segment_; }
    int Port2Segment() const { return port2Segment_; }
    int Port1Tag() const { return port1Tag_; }
    int Port2Tag() const { return port2Tag_; }

    // The row of the NETWORK DATA block, into out.
    virtual void Display(std::FILE* out) const = 0;
    // True when word is exactly the class's type word ("two-port network",
    // "transmission line").
    virtual bool IsType(const char* word) const = 0;

protected:
    // The ports: tags as written on the card, absolute segment numbers.
    Network(int port1Tag, int port1Segment, int port2Tag, int port2Segment);

private:
    int port1Segment_;
    int port2Segment_;
    int port1Tag_;
    int port2Tag_;
};

// NT card: a two-port given by its admittance matrix (I1 = Y11 V1 + Y12 V2,
// I2 = Y21 V1 + Y22 V2).
class TwoPortNetwork : public Network {
public:
    TwoPortNetwork(int port1Tag, int port1Segment, int port2Tag, int port2Segment,
                   const Complex& y11, const Complex& y12, const Complex& y21, const Complex& y22);

    void Display(std::FILE* out) const override;
    bool IsType(const char* word) const override;

private:
    Complex y11_;
    Complex y22_;
    Complex y12_;
    Complex y21_;
};

// TL card: a transmission line of characteristic impedance Z0 (ohms, stored
// positive) and length (metres), straight or with crossed conductors, with
// shunt admittances (siemens) at its two ends.
class TransmissionLine : public Network {
public:
    TransmissionLine(int port1Tag, int port1Segment, int port2Tag, int port2Segment, float length,
                     float impedance, const Complex& endOneAdmittance,
                     const Complex& endTwoAdmittance, int crossed);

    void Display(std::FILE* out) const override;
    bool IsType(const char* word) const override;

private:
    float length_;
    float impedance_;
    Complex endOneAdmittance_;
    Complex endTwoAdmittance_;
    int crossed_;
};

}  // namespace orvo
