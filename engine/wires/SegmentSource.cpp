#include "SegmentSource.h"

#include <cmath>
#include <cstdio>

#include "ArrayComplex.h"
#include "BoundaryCondition.h"
#include "ColumnPrint.h"
#include "Console.h"
#include "Constants.h"
#include "Current.h"
#include "ElecField.h"
#include "InputImpedanceTable.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "ReportError.h"

namespace orvo {

SegmentSource::SegmentSource(PathFinder* pathFinder, Environment* environment, NECSegST* structure,
                             int segment, int tag, const Complex& voltage, int tableFlag,
                             double normalisation)
    : Source(pathFinder, environment),
      structure_(structure),
      segment_(segment),
      tag_(tag),
      voltage_(voltage) {
    if (tableFlag != 0) table_ = std::make_unique<InputImpedanceTable>(segment, normalisation);
}

SegmentSource::~SegmentSource() = default;

void SegmentSource::SetFrequency(double frequency) { StoreFrequency(frequency); }

void SegmentSource::GetPower(int directive, double wavelength, double inputPower, double powerLoss,
                             double& patternFactor, double& powerFactor) const {
    powerFactor = 2.0 * PI * wavelength * wavelength / (ETA0 * inputPower);
    patternFactor = powerFactor;
    if (directive != 0) patternFactor = powerFactor * inputPower / (inputPower - powerLoss);
}

void SegmentSource::SetCurrent(const Complex& current) {
    current_ = current;
    if (table_) table_->AddPoint(GetFrequency(), voltage_ / current_);
}

void SegmentSource::SetVoltage(const Complex& voltage) {
    voltage_ = voltage;
    ConsolePrint(
        "Check that setting voltage before setting current for AFVS (for impedance store) \n");
}

double SegmentSource::InputPower() const {
    return 0.5 * (voltage_.re * current_.re + voltage_.im * current_.im);
}

void SegmentSource::WarnOfNegativeResistance() const {
    // Without plates or cylinders the field is the wires' own field (and the
    // ground's), whatever the FC cards switch.
    const PathFinder& pathFinder = *GetPathFinder();
    const char* cause =
        "segments or a ground model outside their range of validity (a CK card checks the "
        "segments)";
    if (pathFinder.HasUTDObjects() != 0) {
        if (pathFinder.DirectFlag() == 0) {
            cause = "the FC cards switch the direct field off";
        } else if (pathFinder.ComponentsFromCards()) {
            cause =
                "the ray paths that the FC cards switch on leave part of the field out, such as "
                "a series of plate reflections cut off at its highest order (FC reflection "
                "order) between facing plates or in a closed box";
        } else {
            cause =
                "the ray paths computed without FC cards leave part of the field out, such as a "
                "series of plate reflections cut off at order 2 between facing plates or in a "
                "closed box (an FC card group sets a higher order)";
        }
    }
    ReportWarning("SegmentSource",
                  "The input resistance of the source on segment %i (tag %i) is %.5g ohms at "
                  "%.7g MHz, which no passive structure gives; likely cause: %s",
                  segment_, tag_, (voltage_ / current_).re, GetFrequency(), cause);
}

void SegmentSource::PrintImpedanceTable(std::FILE* out) const {
    if (table_) table_->Print(out);
}

NECSeg* SegmentSource::DrivenSegment() const { return structure_->GetSegment(segment_); }

void SegmentSource::PrintRow(std::FILE* out, const char* format) const {
    // A zero current or voltage leaves the infinite ratio as the floating-point
    // division gives it.
    const Complex impedance = voltage_ / current_;
    const Complex admittance = current_ / voltage_;
    PrintInColumns(out, format, tag_, segment_, voltage_.re, voltage_.im, current_.re, current_.im,
                   impedance.re, impedance.im, admittance.re, admittance.im, InputPower());
}

AFVS::AFVS(PathFinder* pathFinder, Environment* environment, NECSegST* structure, int segment,
           int tag, const Complex& voltage, int tableFlag, double normalisation)
    : SegmentSource(pathFinder, environment, structure, segment, tag, voltage, tableFlag,
                    normalisation) {}

void AFVS::FillExcitationVector(ArrayComplex& rhs) {
    // The segment length is held in wavelengths; times the wavelength it is
    // in metres.
    const double lengthMetres = DrivenSegment()->Length() * SPEED_OF_LIGHT / GetFrequency();
    const std::size_t row = static_cast<std::size_t>(GetSegmentNumber());
    rhs[row] = rhs[row] - GetVoltage() / lengthMetres;
}

void AFVS::Print(std::FILE* out) const {
    PrintRow(out, "  %3d %5d%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E \n");
}

CSDVS::CSDVS(PathFinder* pathFinder, Environment* environment, NECSegST* structure,
             BoundaryCondition* boundaryCondition, int segment, int tag, const Complex& voltage,
             int tableFlag, double normalisation)
    : SegmentSource(pathFinder, environment, structure, segment, tag, voltage, tableFlag,
                    normalisation),
      boundaryCondition_(boundaryCondition) {}

Complex CSDVS::SlopeDiscontinuity(double wavelength) const {
    boundaryCondition_->ComputeSourceBasisFunction(GetSegmentNumber());
    const BasisTermCSC* term = boundaryCondition_->GetBoundaryCondition(GetSegmentNumber());
    if (term == nullptr) return Complex();
    NECSeg* segment = DrivenSegment();
    const double length = segment->GetLength();
    // The slope of the source term at end 1, s = -L/2.
    const double slope = segment->GetCurrent()->Slope(*term, -0.5 * length);
    const double d = (std::log(length / segment->GetRadius()) - 1.0) * slope * wavelength;
    // -j V / (60 D).
    const double scale = 1.0 / (60.0 * d);
    return Complex(GetVoltage().im * scale, -GetVoltage().re * scale);
}

void CSDVS::FillExcitationVector(ArrayComplex& rhs) {
    const Complex delta = SlopeDiscontinuity(SPEED_OF_LIGHT / GetFrequency());
    boundaryCondition_->ComputeSourceBasisFunction(GetSegmentNumber());
    for (int i = 1; i <= boundaryCondition_->GetTermCount(); ++i) {
        // A copy: the term table is the boundary condition's scratch.
        const BasisTermCSC term = boundaryCondition_->GetTerm(i);
        AddTermShare(rhs, term, delta);
    }
}

void CSDVS::AddTermShare(ArrayComplex& rhs, const BasisTermCSC& term, const Complex& delta) {
    NECSegST* structure = Structure();
    const int radiatorNumber = term.SegmentNumber();
    NECSeg* radiator = structure->GetSegment(radiatorNumber);
    // The fields below must be those of the bare basis parts, whatever an
    // earlier solution left in the segment's current.
    radiator->GetCurrent()->SetUnitParts();
    for (int j = 1; j <= structure->SegmentCount(); ++j) {
        const NECSeg* observer = structure->GetSegment(j);
        ElecField* field =
            GetPathFinder()->EField(*radiator, observer->Location(), observer->GetRadius());
        field->ComputeTangential(observer->UnitVector());
        const std::size_t row = static_cast<std::size_t>(j);
        rhs[row] = rhs[row] - field->TestBasisTerm(term) * delta;
        field->Release();
    }
    const std::size_t row = static_cast<std::size_t>(radiatorNumber);
    rhs[row] = rhs[row] + term.Value(0.0) * radiator->LoadImpedance() * delta;
}

void CSDVS::Print(std::FILE* out) const {
    PrintRow(out, "  %3d *%4d %11.4E%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E \n");
}

}  // namespace orvo
