#pragma once
// The sources of one structure as the EX cards define them: the applied-field
// (AFVS) and current-slope-discontinuity (CSDVS) voltage sources on wire
// segments and the illuminating field sources. It sets their frequency, lets
// them fill the MoM right-hand side, sums their input power, asks the first
// source for the pattern normalisation, and prints the ANTENNA INPUT
// PARAMETERS, EXCITATION and INPUT IMPEDANCE DATA blocks.
//
// The excitation owns its sources; each list is numbered 1..count in the
// order the sources were added.

#include <cstdio>
#include <memory>
#include <vector>

#include "PVector.h"

class ArrayComplex;

namespace orvo {

class AFVS;
class CSDVS;
class IlluminatingSource;
class InputImpedanceTable;
class Source;

class Excitation {
public:
    // No sources.
    Excitation();
    // Deletes every source.
    ~Excitation();

    Excitation(const Excitation&) = delete;
    Excitation& operator=(const Excitation&) = delete;

    // Appends a source; the excitation takes it over.
    void AddAFVS(std::unique_ptr<AFVS> source);
    void AddCSDVS(std::unique_ptr<CSDVS> source);
    void AddFieldSource(std::unique_ptr<IlluminatingSource> source);
    // Deletes every source of the three lists (a new EX card group).
    void Clear();

    int GetAFVSCount() const { return afvsCount_; }
    int GetCSDVSCount() const { return csdvsCount_; }
    // AFVS plus CSDVS.
    int GetSegmentSourceCount() const { return afvsCount_ + csdvsCount_; }
    int GetFieldSourceCount() const { return fieldSourceCount_; }
    // Source i (1..count) of a list, owned by the excitation; out of range is
    // a fatal error (null then).
    AFVS* GetAFVS(int i) const;
    CSDVS* GetCSDVS(int i) const;
    IlluminatingSource* GetFieldSource(int i) const;

    // The frequency (MHz) of every AFVS, then CSDVS, then field source.
    void SetFrequency(double frequency);
    // Every AFVS, then CSDVS, then field source adds its share into rhs
    // (1-based, one element per segment); the caller zeroes it before.
    void FillExcitationVector(ArrayComplex& rhs);
    // The sum of the segment sources' input powers (watts); field sources do
    // not count.
    double TotalInputPower() const;
    // Source::GetPower of the first field source, else of the first AFVS,
    // else of the first CSDVS; no source at all is a fatal error (factors 0
    // then). wavelength in metres, powers in watts.
    void GetGainNormalization(int directive, double wavelength, double inputPower, double powerLoss,
                              double& patternFactor, double& powerFactor) const;

    // The ANTENNA INPUT PARAMETERS block into out: one row per AFVS, then per
    // CSDVS; nothing without segment sources.
    void PrintAntennaInputParameters(std::FILE* out) const;
    // The EXCITATION block into out: the lines of every field source; nothing
    // without field sources.
    void PrintExcitation(std::FILE* out) const;
    // The INPUT IMPEDANCE DATA table of every AFVS, then CSDVS, that keeps
    // one, into out.
    void PrintInputImpedance(std::FILE* out) const;
    // The impedance table of every AFVS, then CSDVS (null for a source
    // without one), owned by the sources: the frequencies of a sweep
    // evaluated on copies of the model hand their points on through them.
    std::vector<InputImpedanceTable*> ImpedanceTables() const;

private:
    // The source that answers the pattern normalisation; null without any.
    const Source* NormalizingSource() const;

    PVector<AFVS> afvs_;
    PVector<CSDVS> csdvs_;
    PVector<IlluminatingSource> fieldSources_;
    int afvsCount_;
    int csdvsCount_;
    int fieldSourceCount_;
};

}  // namespace orvo
