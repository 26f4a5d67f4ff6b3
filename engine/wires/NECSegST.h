#pragma once
// The wire structure of one model: the segment structure with the networks
// and transmission lines of the NT and TL cards, the LD-card loads applied to
// tag and segment ranges of the first symmetric cell and copied to every
// cell, the segment checker of the CK card, and the print-out blocks that
// describe the structure (symmetry and multiple wire junctions, segmentation,
// loading, networks). Prints go to the run's output file.
//
// Symmetric structures store their segments cell after cell: with N segments
// and M per cell, segment s + (k - 1) M is the image in cell k of segment s
// of cell 1.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PVector.h"
#include "SegStructure.h"

namespace orvo {

class Excitation;
class Load;
class Network;
class Propagator;

class NECSegST : public SegStructure {
public:
    NECSegST();
    // Releases every load, deletes the networks, then the segments.
    ~NECSegST() override;

    // Every segment's SetFrequency (MHz): centres, lengths and radii in
    // wavelengths at the new frequency. The input power of the last power
    // budget is forgotten.
    void SetFrequency(double frequency);
    // The frequency of the last SetFrequency, MHz; 299.7925 before any.
    double GetFrequency() const { return frequency_; }
    // Gives kernel (borrowed) to every segment, each with a new current.
    void SetPropagator(Propagator* kernel);
    // The kernel of segment 1; null without segments.
    Propagator* GetPropagator() const;

    // Appends a network; the structure owns it.
    void AddNetwork(Network* network);
    // Deletes every network, last first.
    void ClearNetworks();
    int GetNetworkCount() const { return networkCount_; }
    // Network i, 1..count; owned by the structure.
    Network* GetNetwork(int i) const { return networks_[i]; }

    // LD types 0 to 4: load goes to the selected segments of cell 1 and to
    // their images in the other cells. tag 0 with first and last 0 selects
    // every segment of the cell; tag 0 with a range selects segments
    // first..last; another tag selects the first-th to last-th segments of
    // that tag in the cell (first 0: all of them). The structure takes the
    // load over: the segments share it, and it is deleted when none takes it.
    // Errors name card ("NO. 4 LD"; empty for none).
    void AddLoad(std::unique_ptr<Load> load, int tag, int first, int last, const std::string& card);
    // LD type 5, with the same selection; a segment's earlier conductivity
    // load is released.
    void SetWireConductivity(std::unique_ptr<Load> load, int tag, int first, int last,
                             const std::string& card);
    // LD type 6, with the same selection; a segment's earlier coating is
    // released.
    void SetCoating(std::unique_ptr<Load> load, int tag, int first, int last,
                    const std::string& card);
    // LD type -1 and the start of every new LD group: every segment lets go of
    // all its loads, conductivity and coating included.
    void ClearLoads();

    // CK card: the SEGMENT, JUNCTION and SPACING reports of the segmentation
    // at frequency (MHz); extendedKernel non-zero judges the lengths for the
    // extended thin-wire kernel.
    void CheckSegments(double frequency, int extendedKernel);

    // The symmetry lines and the MULTIPLE WIRE JUNCTIONS table; a structure
    // of several cells with no symmetry is a fatal error. Needs Connect.
    void PrintSymmetry();
    // PrintSymmetry (with segments) and the SEGMENTATION DATA block, after
    // Connect.
    void PrintSegmentation();
    // The STRUCTURE IMPEDANCE LOADING block, or its THIS STRUCTURE IS NOT
    // LOADED line.
    void PrintLoading();
    // The NETWORK DATA block; nothing without networks.
    void PrintNetworks();
    // The STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS block: both
    // ports of every network; nothing without networks.
    void PrintNetworkExcitation() const;

    // The results of the solution (NECSegST_Results.cpp). The power lost in
    // the segments' loads and coatings and the power the networks take in,
    // watts.
    void PowerLosses(double& networkLoss, double& structureLoss) const;
    // The CURRENTS AND LOCATION block; nothing without segments.
    void PrintCurrents() const;
    // The CHARGE DENSITIES block.
    void PrintCharges() const;
    // The POWER BUDGET block of the excitation's segment sources, whose input
    // power (watts) the structure keeps; nothing without them. A fatal error
    // instead when a value is not a finite number, and a warning for each
    // source with a negative input resistance when the structure is passive
    // and takes in negative power.
    void PrintPowerBudget(const Excitation& excitation);
    // The input power of the last POWER BUDGET at this frequency, watts; 0
    // before one.
    double InputPower() const { return inputPower_; }
    // The "SM:" record of a Basic Scattering Code deck: the segments as
    // sources, lengths in wavelengths and currents (A) divided by the
    // wavelength of the structure's frequency. Segments that were never
    // solved carry no current.
    void WriteBSCSources(std::FILE* bsc) const;

private:
    // Warns of every segment source with a negative input resistance when
    // the structure is passive (no incident field, losses in watts not
    // negative).
    void WarnOfNegativeInputPower(const Excitation& excitation, double structureLoss,
                                  double networkLoss) const;
    // Which load operation a selection serves; they differ in their checks.
    enum class LoadKind { kList, kConductivity, kCoating };

    // The segments of cell 1 that an LD card selects, checked for kind;
    // false after a fatal error.
    bool SelectLoadSegments(LoadKind kind, int tag, int first, int last, const std::string& card,
                            std::vector<int>& selected) const;
    // Selects, checks and hands load to every selected segment and its images.
    void ApplyLoad(LoadKind kind, std::unique_ptr<Load> load, int tag, int first, int last,
                   const std::string& card);
    // The number of symmetric cells N / M (1 without segments).
    int CellCount() const;
    // One junction row per ring of three or more ends; returns the count.
    int PrintJunctions();
    // Prints one network header and the rows of the networks of type word.
    void PrintNetworkRows(const char* word, const char* header);

    PVector<Network> networks_;
    int networkCount_;
    int loaded_;
    double frequency_;
    double inputPower_;
};

}  // namespace orvo
