#pragma once
// The loads of the LD cards: the impedance that one card puts in series with
// the segments of its tag and segment range, shared by all of them. A load
// counts one reference per segment that holds it; the segment that drops the
// last reference deletes it (Release). Each load prints its row of the
// STRUCTURE IMPEDANCE LOADING block once until its printed mark is reset.
// Values are as the card gives them: ohms, henrys, farads (per metre for the
// per-metre kinds), siemens per metre, metres.
//
// Every impedance is the one the load puts in series with one segment divided
// by the segment length in wavelengths, the form the matrix fill uses; the
// frequency is in MHz, segment lengths and wire radii in wavelengths.

#include <cstdio>

#include "Complex.h"

namespace orvo {

class Current;

class Load {
public:
    virtual ~Load() = default;

    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // Clears the printed mark, so that the next Display prints again.
    void ResetPrinted() { printed_ = 0; }
    // One more segment holds the load.
    void AddReference() { ++referenceCount_; }
    // The number of segments that hold the load.
    int ReferenceCount() const { return referenceCount_; }
    // Drops one reference of a segment that held the load; the last one
    // deletes it. load becomes null either way; a null load is ignored.
    static void Release(Load*& load);

    // Prints the load's row of the loading block into out, unless it was
    // printed since the last ResetPrinted.
    void Display(std::FILE* out);

    // The coating impedance for a segment of length (wavelengths) and wire
    // radius (wavelengths); only the coating answers, any other load is a
    // fatal error (0 then).
    virtual Complex impedance(double frequency, double length, double radius) const;
    // The impedance of the list loads for a segment of length (wavelengths),
    // and of the wire-conductivity load for a wire of radius (wavelengths)
    // given in its place; the coating is a fatal error (0 then).
    virtual Complex impedance(double frequency, double dimension) const;

    int GetTag() const { return tag_; }
    int GetFirstSegment() const { return firstSegment_; }
    int GetLastSegment() const { return lastSegment_; }

protected:
    // The card's tag and its FROM and THRU segment numbers.
    Load(int tag, int firstSegment, int lastSegment);

    // The row itself, with its line end.
    virtual void PrintRow(std::FILE* out) const = 0;

private:
    int referenceCount_;
    int printed_;
    int tag_;
    int firstSegment_;
    int lastSegment_;
};

// Lumped or distributed resistance, inductance and capacitance.
class RLCLoadBase : public Load {
protected:
    // resistance (ohms), capacitance (farads), inductance (henrys); per metre
    // of wire for the per-metre kinds.
    RLCLoadBase(int tag, int firstSegment, int lastSegment, double resistance, double capacitance,
                double inductance);

    // The common row with the kind word at its end (inductance before
    // capacitance, as the block's columns are).
    void PrintRLCRow(std::FILE* out, const char* kind) const;

    double Resistance() const { return resistance_; }
    double Capacitance() const { return capacitance_; }
    double Inductance() const { return inductance_; }

private:
    double resistance_;
    double capacitance_;
    double inductance_;
};

// LD type 0: R, L and C in series.
class SeriesLoad : public RLCLoadBase {
public:
    SeriesLoad(int tag, int firstSegment, int lastSegment, double resistance, double capacitance,
               double inductance);

    using Load::impedance;
    // (R + j w L) / D, plus 1 / (j w C D) when C > 1e-20 (zero or negative:
    // no capacitor).
    Complex impedance(double frequency, double length) const override;

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 1: R, L and C in parallel.
class ParallelLoad : public RLCLoadBase {
public:
    ParallelLoad(int tag, int firstSegment, int lastSegment, double resistance, double capacitance,
                 double inductance);

    using Load::impedance;
    // 1 / Y with Y = j w C D, plus D / (j w L) and D / R for the branches that
    // are present (|L|, |R| > 1e-20). A zero admittance (no branch at all, or
    // an exact cancellation) is a fatal error (0 then).
    Complex impedance(double frequency, double length) const override;

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 2: R, L and C in series, per metre of wire.
class SeriesPerMeterLoad : public RLCLoadBase {
public:
    SeriesPerMeterLoad(int tag, int firstSegment, int lastSegment, double resistance,
                       double capacitance, double inductance);

    using Load::impedance;
    // R lambda + j W0 L, plus 1 / (j W0 C D^2) when C > 1e-20; W0 = w lambda.
    Complex impedance(double frequency, double length) const override;

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 3: R, L and C in parallel, per metre of wire.
class ParallelPerMeterLoad : public RLCLoadBase {
public:
    ParallelPerMeterLoad(int tag, int firstSegment, int lastSegment, double resistance,
                         double capacitance, double inductance);

    using Load::impedance;
    // 1 / Y with Y = j W0 C D^2, plus 1 / (j W0 L) and 1 / (R lambda) for the
    // branches that are present; a zero admittance as for ParallelLoad.
    Complex impedance(double frequency, double length) const override;

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 4: a fixed impedance R + jX (ohms).
class FixedImpedanceLoad : public Load {
public:
    FixedImpedanceLoad(int tag, int firstSegment, int lastSegment, double resistance,
                       double reactance);

    using Load::impedance;
    // (R + j X) / D.
    Complex impedance(double frequency, double length) const override;

protected:
    void PrintRow(std::FILE* out) const override;

private:
    double resistance_;
    double reactance_;
};

// LD type 5: the internal impedance of a wire of finite conductivity (S/m).
class WireConductivityLoad : public Load {
public:
    WireConductivityLoad(int tag, int firstSegment, int lastSegment, double conductivity);

    using Load::impedance;
    // The internal impedance of the wire of radius (wavelengths, given in
    // place of the segment length) at frequency, per wavelength of wire.
    Complex impedance(double frequency, double radius) const override;
    // The skin-effect impedance for s = conductivity x wavelength (S) and the
    // radius r (wavelengths): j sqrt(60 / s) W / r, W the ratio of the Kelvin
    // functions of x = sqrt(2368.705 s) r (series up to x = 8, asymptotic
    // forms up to 110, the high-frequency limit beyond).
    static Complex InternalImpedance(double s, double radius);

protected:
    void PrintRow(std::FILE* out) const override;

private:
    double conductivity_;
};

// LD type 6: a dielectric coating of the wire up to coatingRadius (metres).
class CoatedWireLoad : public Load {
public:
    CoatedWireLoad(int tag, int firstSegment, int lastSegment, double conductivity,
                   double permittivity, double coatingRadius);

    using Load::impedance;
    // j W0 mu0 ln(rc / (lambda r)) (eps - 1) / (2 pi eps) for the wire radius r
    // (wavelengths); it does not depend on the segment length.
    Complex impedance(double frequency, double length, double radius) const override;
    // The power (watts) lost in the coating of a segment of length and wire
    // radius (wavelengths) that carries current (normalised to the
    // wavelength, as the solved currents are); reads the sine and cosine
    // coefficients.
    double PowerLoss(double frequency, double length, double radius, const Current& current) const;
    // The coating's complex relative permittivity at frequency: eps_r - j
    // 59.96 lambda sigma, or eps_r + j sigma when the conductivity is given
    // negative (then it is the imaginary part itself).
    Complex Permittivity(double frequency) const;

protected:
    void PrintRow(std::FILE* out) const override;

private:
    double coatingRadius_;
    double permittivity_;
    double conductivity_;
};

}  // namespace orvo
