#pragma once
// Two-ports that join two wire segments outside the structure: the NT card's
// network given by its admittance matrix and the TL card's transmission line
// with its shunt admittances. Each keeps the tags written on its card and the
// absolute segment numbers (1-based) of its two ports, its admittance matrix
// and the inverse for the frequency of its last Update, and the voltages and
// currents of its ports once the network solver has solved the structure with
// the networks attached. Admittances in siemens, impedances in ohms, voltages
// in volts, currents in amperes (into the network), lengths in metres.
// Ports are numbered 1 and 2.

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

    // Brings the admittance matrix and its inverse to frequency (MHz).
    void Update(double frequency);
    // The frequency (MHz) of the last Update; 0 before the first one, when the
    // matrices are 0.
    double Frequency() const { return frequency_; }

    // The admittance matrix: I1 = Y11 V1 + Y12 V2, I2 = Y21 V1 + Y22 V2.
    const Complex& Y11() const { return y11_; }
    const Complex& Y22() const { return y22_; }
    const Complex& Y12() const { return y12_; }
    const Complex& Y21() const { return y21_; }
    // Its inverse; every element 1e6 when the matrix is singular.
    const Complex& Z11() const { return z11_; }
    const Complex& Z22() const { return z22_; }
    const Complex& Z12() const { return z12_; }
    const Complex& Z21() const { return z21_; }

    // The port voltages of the solution.
    void SetVoltage1(const Complex& voltage) { v1_ = voltage; }
    void SetVoltage2(const Complex& voltage) { v2_ = voltage; }
    // The port currents from the admittance matrix and the port voltages.
    void ComputeCurrents();
    // 0.5 Re(V conj(I)) of port 1 or 2: the power the network takes in there,
    // watts.
    double Power1() const;
    double Power2() const;

    // Values of port 1 or 2.
    int PortSegment(int port) const { return port == 1 ? port1Segment_ : port2Segment_; }
    const Complex& PortVoltage(int port) const { return port == 1 ? v1_ : v2_; }
    const Complex& PortCurrent(int port) const { return port == 1 ? i1_ : i2_; }
    // V / I; 1e6 + j 1e6 when |I| <= 1e-15 (an open port).
    Complex PortImpedance(int port) const;
    // I / V; 1e6 + j 1e6 when |V| <= 1e-15 (a shorted port).
    Complex PortAdmittance(int port) const;
    // The port's row of the STRUCTURE EXCITATION DATA AT NETWORK CONNECTION
    // POINTS block, into out.
    void PrintExcitation(std::FILE* out, int port) const;

protected:
    // The ports: tags as written on the card, absolute segment numbers.
    Network(int port1Tag, int port1Segment, int port2Tag, int port2Segment);

    // The matrices at frequency (MHz); the base only inverts the admittance
    // matrix it holds.
    virtual void SetFrequency(double frequency);
    void SetAdmittances(const Complex& y11, const Complex& y12, const Complex& y21,
                        const Complex& y22);
    // Z = Y^-1; a singular Y is a warning and every Z element becomes 1e6.
    void Invert();

private:
    Complex y11_;
    Complex y22_;
    Complex y12_;
    Complex y21_;
    Complex z11_;
    Complex z22_;
    Complex z12_;
    Complex z21_;
    int port1Segment_;
    int port2Segment_;
    int port1Tag_;
    int port2Tag_;
    Complex v1_;
    Complex i1_;
    Complex v2_;
    Complex i2_;
    double frequency_ = 0.0;
};

// NT card: a two-port given by its admittance matrix, held from construction
// on and the same at every frequency.
class TwoPortNetwork : public Network {
public:
    TwoPortNetwork(int port1Tag, int port1Segment, int port2Tag, int port2Segment,
                   const Complex& y11, const Complex& y12, const Complex& y21, const Complex& y22);

    void Display(std::FILE* out) const override;
    bool IsType(const char* word) const override;
};

// TL card: a transmission line of characteristic impedance Z0 (ohms, stored
// positive) and length (metres), straight or with crossed conductors, with
// shunt admittances (siemens) at its two ends.
class TransmissionLine : public Network {
public:
    TransmissionLine(int port1Tag, int port1Segment, int port2Tag, int port2Segment, double length,
                     double impedance, const Complex& endOneAdmittance,
                     const Complex& endTwoAdmittance, int crossed);

    void Display(std::FILE* out) const override;
    bool IsType(const char* word) const override;

    bool IsCrossed() const { return crossed_ != 0; }
    double Length() const { return length_; }
    double Impedance() const { return impedance_; }
    const Complex& EndOneAdmittance() const { return endOneAdmittance_; }
    const Complex& EndTwoAdmittance() const { return endTwoAdmittance_; }

protected:
    // The line's admittance matrix at frequency (MHz), then its inverse.
    void SetFrequency(double frequency) override;

private:
    double length_;
    double impedance_;
    Complex endOneAdmittance_;
    Complex endTwoAdmittance_;
    int crossed_;
};

}  // namespace orvo
