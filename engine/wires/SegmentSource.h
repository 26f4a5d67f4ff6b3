#pragma once
// The voltage sources of the EX cards that drive one wire segment: the
// applied-field source (EX 0, AFVS) impresses its voltage as a uniform field
// along the segment; the current-slope-discontinuity source (EX 5, CSDVS)
// impresses it as a jump in the slope of the current at the segment's end 1,
// a known source current whose field is taken from the path finder. After a
// solve each source holds its current and gives its input impedance,
// admittance and power; with a table it records its impedance at every
// solved frequency for the INPUT IMPEDANCE DATA print.
//
// Units: volts, amperes, ohms, MHz. Segment numbers are the absolute 1-based
// numbers of the structure; the tag is the one written on the EX card.

#include <cstdio>
#include <memory>

#include "Complex.h"
#include "Source.h"

namespace orvo {

class BasisTermCSC;
class BoundaryCondition;
class InputImpedanceTable;
class NECSeg;
class NECSegST;

class SegmentSource : public Source {
public:
    ~SegmentSource() override;

    // Stores the frequency (MHz) of the next right-hand side and table point.
    void SetFrequency(double frequency) override;
    // powerFactor = 2 pi lambda^2 / (376.73 inputPower); the pattern factor is
    // the same, or with directive set powerFactor inputPower / (inputPower -
    // powerLoss).
    void GetPower(int directive, double wavelength, double inputPower, double powerLoss,
                  double& patternFactor, double& powerFactor) const override;

    // The solved input current (amperes); with a table, also records the
    // point (frequency, V / I).
    void SetCurrent(const Complex& current);
    // A corrected source voltage (volts); tells the console that the current
    // should be set after it, for the impedance table.
    void SetVoltage(const Complex& voltage);
    // 0.5 Re(V conj(I)), watts.
    double InputPower() const;
    // The warning that the source's input resistance is negative, which no
    // passive structure gives, with the likely cause in this model. For the
    // caller that has found the structure passive and the source drawing
    // negative power.
    void WarnOfNegativeResistance() const;
    // The INPUT IMPEDANCE DATA table into out, when the source keeps one.
    void PrintImpedanceTable(std::FILE* out) const;
    // The source's table, owned by it; null without one.
    InputImpedanceTable* ImpedanceTable() const { return table_.get(); }

    // The driven segment's absolute number (1-based).
    int GetSegmentNumber() const { return segment_; }
    int GetTag() const { return tag_; }
    const Complex& GetVoltage() const { return voltage_; }
    // The input current (amperes); 0 until the first solve.
    const Complex& GetInputCurrent() const { return current_; }

protected:
    // A source of voltage (volts) on segment (absolute number) of structure,
    // written on the card with tag. A non-zero tableFlag keeps an input-
    // impedance table normalised to normalisation (0: to the largest |Z|).
    // pathFinder, environment and structure are borrowed from the model.
    SegmentSource(PathFinder* pathFinder, Environment* environment, NECSegST* structure,
                  int segment, int tag, const Complex& voltage, int tableFlag,
                  double normalisation);

    // The driven segment, owned by the structure.
    NECSeg* DrivenSegment() const;
    NECSegST* Structure() const { return structure_; }
    // The row of the ANTENNA INPUT PARAMETERS block in format, which takes
    // tag, segment, V, I, Z = V / I, Y = I / V and the input power.
    void PrintRow(std::FILE* out, const char* format) const;

private:
    NECSegST* structure_;
    int segment_;
    int tag_;
    Complex voltage_;
    Complex current_;
    std::unique_ptr<InputImpedanceTable> table_;
};

// EX 0: the voltage spread as a uniform field along the segment.
class AFVS : public SegmentSource {
public:
    AFVS(PathFinder* pathFinder, Environment* environment, NECSegST* structure, int segment,
         int tag, const Complex& voltage, int tableFlag, double normalisation);

    // rhs[segment] -= V / (segment length in metres).
    void FillExcitationVector(ArrayComplex& rhs) override;
    // "  %3d %5d..." row of the input-parameters block.
    void Print(std::FILE* out) const override;
};

// EX 5: the voltage impressed as a jump in the current's slope at end 1 of the
// segment.
class CSDVS : public SegmentSource {
public:
    // boundaryCondition (borrowed) gives the source's basis function.
    CSDVS(PathFinder* pathFinder, Environment* environment, NECSegST* structure,
          BoundaryCondition* boundaryCondition, int segment, int tag, const Complex& voltage,
          int tableFlag, double normalisation);

    // The amplitude of the source's known current (normalised to the
    // wavelength, as the solved currents are): -j V / (60 D) with D = (ln(L /
    // a) - 1) g wavelength, g the slope of the source basis term at end 1, L
    // and a the segment's length and radius in wavelengths. wavelength in
    // metres.
    Complex SlopeDiscontinuity(double wavelength) const;
    // Subtracts the tangential field of the known source current (with every
    // path of the path finder) at every segment centre from rhs, and adds the
    // loading of the segments it covers. The currents of those segments are
    // set to unit parts first, so the result never depends on an earlier
    // solution.
    void FillExcitationVector(ArrayComplex& rhs) override;
    // "  %3d *%4d..." row of the input-parameters block (the asterisk marks
    // the slope-discontinuity source).
    void Print(std::FILE* out) const override;

private:
    // Adds the share of one term of the source basis function, lying on
    // segment radiator, with the current amplitude delta.
    void AddTermShare(ArrayComplex& rhs, const BasisTermCSC& term, const Complex& delta);

    BoundaryCondition* boundaryCondition_;
};

}  // namespace orvo
