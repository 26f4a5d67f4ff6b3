#include "NECSegST.h"

#include <cstdlib>

#include "CardLabel.h"
#include "Constants.h"
#include "Load.h"
#include "NECSeg.h"
#include "Network.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SegmentChecker.h"

namespace orvo {

namespace {

constexpr int kInitialNetworkCapacity = 10;
// Junction rows break after this many ends.
constexpr int kEndsPerJunctionLine = 20;

}  // namespace

NECSegST::NECSegST()
    : networks_(kInitialNetworkCapacity),
      networkCount_(0),
      loaded_(0),
      frequency_(SPEED_OF_LIGHT),
      inputPower_(0.0) {}

// The segments release their loads as they are deleted; the network list
// deletes the networks.
NECSegST::~NECSegST() = default;

void NECSegST::SetFrequency(double frequency) {
    frequency_ = frequency;
    inputPower_ = 0.0;
    for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->SetFrequency(frequency);
}

void NECSegST::SetPropagator(Propagator* kernel) {
    for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->SetPropagator(kernel);
}

Propagator* NECSegST::GetPropagator() const {
    return SegmentCount() > 0 ? GetSegment(1)->GetPropagator() : nullptr;
}

void NECSegST::AddNetwork(Network* network) { networks_[++networkCount_] = network; }

void NECSegST::ClearNetworks() {
    networks_.DeleteAll();
    networkCount_ = 0;
}

int NECSegST::CellCount() const { return CellSize() > 0 ? SegmentCount() / CellSize() : 1; }

void NECSegST::AddLoad(std::unique_ptr<Load> load, int tag, int first, int last,
                       const std::string& card) {
    ApplyLoad(LoadKind::kList, std::move(load), tag, first, last, card);
}

void NECSegST::SetWireConductivity(std::unique_ptr<Load> load, int tag, int first, int last,
                                   const std::string& card) {
    ApplyLoad(LoadKind::kConductivity, std::move(load), tag, first, last, card);
}

void NECSegST::SetCoating(std::unique_ptr<Load> load, int tag, int first, int last,
                          const std::string& card) {
    ApplyLoad(LoadKind::kCoating, std::move(load), tag, first, last, card);
}

void NECSegST::ClearLoads() {
    for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->ClearLoads();
}

bool NECSegST::SelectLoadSegments(LoadKind kind, int tag, int first, int last,
                                  const std::string& card, std::vector<int>& selected) const {
    const int cell = CellSize();
    selected.clear();
    if (tag != 0) {
        int position = 0;
        for (int s = 1; s <= cell; ++s) {
            if (GetSegment(s)->GetTag() != tag) continue;
            ++position;
            if (first == 0 || (first <= position && position <= last)) selected.push_back(s);
        }
    } else if (first == 0 && last == 0) {
        for (int s = 1; s <= cell; ++s) selected.push_back(s);
    } else {
        if (first <= 0) {
            ReportError("NECSegST", "Loading may not be added to elements in the NGF section%s",
                        OnCard(card).c_str());
            return false;
        }
        // The images s + (n - 1) M of a taken segment s must exist.
        const int lastWithImages = SegmentCount() - (CellCount() - 1) * cell;
        if (kind == LoadKind::kList && (first > cell || last > cell)) {
            ReportError("NECSegST", "Trying to load segments that do not exist%s",
                        OnCard(card).c_str());
            return false;
        }
        if (kind != LoadKind::kList && first <= last && last > lastWithImages) {
            ReportError("NECSegST", "Adding load to segments not in structure%s",
                        OnCard(card).c_str());
            return false;
        }
        for (int s = first; s <= last; ++s) selected.push_back(s);
    }
    if (kind == LoadKind::kList && selected.empty()) {
        ReportError("NECSegST", "Loading error : no segment has a tag of %i%s", tag,
                    OnCard(card).c_str());
        return false;
    }
    return true;
}

void NECSegST::ApplyLoad(LoadKind kind, std::unique_ptr<Load> load, int tag, int first, int last,
                         const std::string& card) {
    std::vector<int> selected;
    if (!SelectLoadSegments(kind, tag, first, last, card, selected)) return;
    loaded_ = 1;
    // A load that no segment takes is deleted with the pointer.
    if (selected.empty()) return;
    Load* shared = load.release();
    const int cell = CellSize();
    const int cells = CellCount();
    for (int s : selected) {
        for (int k = 0; k < cells; ++k) {
            NECSeg* segment = GetSegment(s + k * cell);
            if (kind == LoadKind::kList) {
                segment->AddLoad(shared);
            } else if (kind == LoadKind::kConductivity) {
                segment->SetWireConductivity(shared);
            } else {
                segment->SetCoating(shared);
            }
        }
    }
}

void NECSegST::CheckSegments(double frequency, int extendedKernel) {
    std::FILE* out = OutputFile();
    SegmentChecker checker(frequency, extendedKernel);
    const int count = SegmentCount();
    SegmentChecker::PrintSegmentHeader(out);
    for (int i = 1; i <= count; ++i) checker.CheckSegment(out, *GetSegment(i));
    SegmentChecker::PrintJunctionHeader(out);
    for (int i = 1; i <= count; ++i) {
        for (int j = i + 1; j <= count; ++j)
            checker.CheckJunction(out, *GetSegment(i), *GetSegment(j));
    }
    SegmentChecker::PrintSpacingHeader(out);
    for (int i = 1; i <= count; ++i) {
        for (int j = i + 1; j <= count; ++j)
            checker.CheckSpacing(out, *GetSegment(i), *GetSegment(j));
    }
    std::fprintf(out, "\n\n");
}

void NECSegST::PrintSymmetry() {
    const int cells = CellCount();
    if (cells != 1 && SymmetryFlag() == kNoSymmetry) {
        ReportError("NECSegST", "Symmetry error");
        return;
    }
    std::FILE* out = OutputFile();
    std::fprintf(out,
                 "\n    TOTAL SEGMENTS USED=%5d     NO. SEG. IN A SYMMETRIC CELL=%5d     SYMMETRY "
                 "FLAG=%3d\n",
                 SegmentCount(), CellSize(), SymmetryFlag());
    if (cells != 1) {
        if (SymmetryFlag() < 0) {
            std::fprintf(out, "STRUCTURE HAS %3d FOLD ROTATIONAL SYMMETRY\n\n", cells);
        } else {
            std::fprintf(out, "STRUCTURE HAS %1d PLANES OF SYMMETRY\n\n",
                         cells == 8 ? 3 : cells / 2);
        }
    }
    std::fprintf(out,
                 "\n\n        - MULTIPLE WIRE JUNCTIONS -\nJUNCTION    SEGMENTS  (- FOR END 1, + "
                 "FOR END 2)\n");
    if (PrintJunctions() == 0) std::fprintf(out, " NONE");
}

int NECSegST::PrintJunctions() {
    const SegmentConnections* connections = GetConnections();
    if (connections == nullptr) return 0;
    std::FILE* out = OutputFile();
    std::vector<int> ends;
    int junctions = 0;
    for (int i = 1; i <= SegmentCount(); ++i) {
        for (int end = 1; end <= 2; ++end) {
            const int type = end == 1 ? connections->End1Type(i) : connections->End2Type(i);
            if (type != SegmentConnections::kJoined || !WalkJunction(i, end, ends)) continue;
            if (ends.size() <= 2) continue;
            std::fprintf(out, "%5d     ", ++junctions);
            for (std::size_t k = 0; k < ends.size(); ++k) {
                std::fprintf(out, "%5d", ends[k]);
                if (k + 1 > static_cast<std::size_t>(kEndsPerJunctionLine)) {
                    std::fprintf(out, "\n           ");
                }
            }
            std::fprintf(out, "\n");
        }
    }
    return junctions;
}

void NECSegST::PrintSegmentation() {
    if (SegmentCount() > 0) PrintSymmetry();
    std::FILE* out = OutputFile();
    std::fprintf(
        out,
        "\n\n\n\n                                - - - - SEGMENTATION DATA - - - -\n\n             "
        "                          COORDINATES IN METERS\n\n                        I+ AND I- "
        "INDICATE THE SEGMENTS BEFORE AND AFTER I\n\n\n SEG.   COORDINATES OF SEG. CENTER     SEG. "
        "    ORIENTATION ANGLES    WIRE    CONNECTION DATA   TAG\n NO.       X         Y         Z "
        "      LENGTH     ALPHA     BETA      RADIUS    I-   I    I+    NO.\n");
    const SegmentConnections* connections = GetConnections();
    for (int i = 1; i <= SegmentCount(); ++i) {
        const int end1 = connections != nullptr ? connections->End1(i) : 0;
        const int end2 = connections != nullptr ? connections->End2(i) : 0;
        GetSegment(i)->PrintSegmentation(out, end1, end2);
    }
    std::fprintf(out, "\n\n\n\n\n\n");
}

void NECSegST::PrintLoading() {
    std::FILE* out = OutputFile();
    std::fprintf(out,
                 "\n\n\n                              - - - STRUCTURE IMPEDANCE LOADING - - -\n");
    if (loaded_ == 0) {
        std::fprintf(out, "\n                                  THIS STRUCTURE IS NOT LOADED\n");
        return;
    }
    std::fprintf(out,
                 "\n\n      LOCATION          RESISTANCE   INDUCTANCE  CAPACITANCE       IMPEDANCE "
                 "(OHMS)     CONDUCTIVITY    TYPE\n   ITAG FROM THRU          OHMS        HENRYS   "
                 "    FARADS        REAL      IMAGINARY    MHOS/METER\n\n");
    bool loadedTwice = false;
    for (int i = 1; i <= SegmentCount(); ++i) {
        NECSeg* segment = GetSegment(i);
        segment->DisplayLoads(out);
        if (segment->LoadCount() >= 2) loadedTwice = true;
    }
    if (loadedTwice)
        std::fprintf(
            out,
            "         NOTE, SOME OF THE ABOVE SEGMENTS HAVE BEEN LOADED TWICE - IMPEDANCES \n");
    for (int i = 1; i <= SegmentCount(); ++i) GetSegment(i)->ResetLoadsPrinted();
    std::fprintf(out, "\n\n");
}

void NECSegST::PrintNetworks() {
    if (networkCount_ == 0) return;
    std::fprintf(OutputFile(),
                 "\n\n\n                                           - - - NETWORK DATA - - -\n");
    PrintNetworkRows(
        "two-port network",
        "\n     - FROM -    - TO -                          -  -  ADMITTANCE MATRIX ELEMENTS "
        "(MHOS)  -  -\n     TAG  SEG.   TAG  SEG.             (ONE,ONE)                   "
        "(ONE,TWO)                   (TWO,TWO)\n     NO.   NO.   NO.   NO.        REAL          "
        "IMAG.         REAL          IMAG.         REAL          IMAG.\n");
    PrintNetworkRows("transmission line",
                     "\n     - FROM -    - TO -           TRANSMISSION LINE               -  -  "
                     "SHUNT ADMITTANCES (MHOS)  -  -              LINE\n     TAG  SEG.   TAG  SEG. "
                     "     IMPEDANCE      LENGTH            - END ONE -                 - END TWO "
                     "-            TYPE\n     NO.   NO.   NO.   NO.         OHMS        METERS     "
                     "    REAL          IMAG.         REAL          IMAG.\n");
}

void NECSegST::PrintNetworkRows(const char* word, const char* header) {
    std::FILE* out = OutputFile();
    bool headerPrinted = false;
    for (int i = 1; i <= networkCount_; ++i) {
        const Network* network = networks_[i];
        if (!network->IsType(word)) continue;
        if (!headerPrinted) std::fputs(header, out);
        headerPrinted = true;
        network->Display(out);
    }
}

}  // namespace orvo
