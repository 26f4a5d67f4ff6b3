#pragma once
// The loads of the LD cards: the impedance that one card puts in series with
// the segments of its tag and segment range, shared by all of them. A load
// counts one reference per segment that holds it; the segment that drops the
// last reference deletes it (Release). Each load prints its row of the
// STRUCTURE IMPEDANCE LOADING block once until its printed mark is reset.
// Values are as the card gives them: ohms, henrys, farads (per metre for the
// per-metre kinds), siemens per metre, metres.

#include <cstdio>

namespace orvo {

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
    RLCLoadBase(int tag, int firstSegment, int lastSegment, float resistance, float capacitance,
                float inductance);

    // The common row with the kind word at its end (inductance before
    // capacitance, as the block's columns are).
    void PrintRLCRow(std::FILE* out, const char* kind) const;

private:
    float resistance_;
    float capacitance_;
    float inductance_;
};

// LD type 0: R, L and C in series.
class SeriesLoad : public RLCLoadBase {
public:
    SeriesLoad(int tag, int firstSegment, int lastSegment, float resistance, float capacitance,
               float inductance);

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 1: R, L and C in parallel.
class ParallelLoad : public RLCLoadBase {
public:
    ParallelLoad(int tag, int firstSegment, int lastSegment, float resistance, float capacitance,
                 float inductance);

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 2: R, L and C in series, per metre of wire.
class SeriesPerMeterLoad : public RLCLoadBase {
public:
    SeriesPerMeterLoad(int tag, int firstSegment, int lastSegment, float resistance,
                       float capacitance, float inductance);

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 3: R, L and C in parallel, per metre of wire.
class ParallelPerMeterLoad : public RLCLoadBase {
public:
    ParallelPerMeterLoad(int tag, int firstSegment, int lastSegment, float resistance,
                         float capacitance, float inductance);

protected:
    void PrintRow(std::FILE* out) const override;
};

// LD type 4: a fixed impedance R + jX (ohms).
class FixedImpedanceLoad : public Load {
public:
    FixedImpedanceLoad(int tag, int firstSegment, int lastSegment, float resistance,
                       float reactance);

protected:
    void PrintRow(std::FILE* out) const override;

private:
    float resistance_;
    float reactance_;
};

// LD type 5: the internal impedance of a wire of finite conductivity (S/m).
class WireConductivityLoad : public Load {
public:
    WireConductivityLoad(int tag, int firstSegment, int lastSegment, float conductivity);

protected:
    void PrintRow(std::FILE* out) const override;

private:
    float conductivity_;
};

// LD type 6: a dielectric coating of the wire up to coatingRadius (metres).
class CoatedWireLoad : public Load {
public:
    CoatedWireLoad(int tag, int firstSegment, int lastSegment, float conductivity,
                   float permittivity, float coatingRadius);

protected:
    void PrintRow(std::FILE* out) const override;

private:
    float coatingRadius_;
    float permittivity_;
    float conductivity_;
};

}  // namespace orvo
