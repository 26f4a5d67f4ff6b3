// The file assembly's control section: the sources, loads, networks and
// coupling flags that belong to the segments read, each card read with four
// integers (I1 to I4) and six reals (F1 to F6); the cards that configure a
// run are read, some checked, and dropped. Segments are found by card tag.
#include <climits>
#include <memory>

#include "ORVOFileAssembly.h"
#include "ReportError.h"

namespace geomod {

namespace {

constexpr const char* kContext = "ORVOFileAssembly";

// The plane-wave checks keep the name under which the engine reports them.
constexpr const char* kPlaneWaveContext = "ComandReader";

// Plane-wave incidence angles lie between these, degrees.
constexpr double kLowestTheta = 0.0;
constexpr double kHighestTheta = 180.0;

// The integers of each FC continuation card after the first, and the word
// that names it in the mismatch error.
struct UTDCard {
    int integerCount;
    const char* ordinal;
};
constexpr UTDCard kUTDCards[] = {
    {8, "second"}, {8, "third"}, {3, "fourth"}, {6, "fifth"}, {8, "sixth"}};

// The load that an LD card of type 0 to 4 puts on each segment; null for
// the other types.
std::unique_ptr<Load> PrototypeLoad(int type, float r1, float r2, float r3) {
    switch (type) {
        case 0:
            return std::make_unique<SeriesRLC>(r1, r2, r3);
        case 1:
            return std::make_unique<ParallelRLC>(r1, r2, r3);
        case 2:
            return std::make_unique<SeriesRLCPerMeter>(r1, r2, r3);
        case 3:
            return std::make_unique<ParallelRLCPerMeter>(r1, r2, r3);
        case 4:
            return std::make_unique<Impedance>(Complex(r1, r2));
        default:
            return nullptr;
    }
}

}  // namespace

void ORVOFileAssembly::ReadControl() {
    static const CardReading kCards[] = {
        {"DB", &ORVOFileAssembly::ReadDropped}, {"CM", &ORVOFileAssembly::ReadCommentCard},
        {"EX", &ORVOFileAssembly::ReadEX},      {"BS", &ORVOFileAssembly::ReadBS},
        {"FR", &ORVOFileAssembly::ReadFR},      {"FC", &ORVOFileAssembly::ReadFC},
        {"LD", &ORVOFileAssembly::ReadLD},      {"NT", &ORVOFileAssembly::ReadNT},
        {"TL", &ORVOFileAssembly::ReadTL},      {"GD", &ORVOFileAssembly::ReadGD},
        {"PQ", &ORVOFileAssembly::ReadDropped}, {"PT", &ORVOFileAssembly::ReadDropped},
        {"RP", &ORVOFileAssembly::ReadDropped}, {"NE", &ORVOFileAssembly::ReadDropped},
        {"NH", &ORVOFileAssembly::ReadDropped}, {"KH", &ORVOFileAssembly::ReadDropped},
        {"EK", &ORVOFileAssembly::ReadDropped}, {"CK", &ORVOFileAssembly::ReadDropped},
        {"XQ", &ORVOFileAssembly::ReadXQ},      {"CP", &ORVOFileAssembly::ReadCP},
        {"WG", &ORVOFileAssembly::ReadWG},      {"NX", &ORVOFileAssembly::ReadEnd},
        {"EN", &ORVOFileAssembly::ReadEnd},     {"GN", &ORVOFileAssembly::ReadGN},
    };
    sectionDone_ = 0;
    while (sectionDone_ == 0 && NextLabel("EN")) {
        if (!Dispatch(kCards, std::size(kCards))) {
            ReportError(kContext, "Unknown Orvane file command <%s>", currentLabel_.Text());
            sectionDone_ = 1;
        }
        previousLabel_ = currentLabel_;
    }
    previousLabel_ = "EN";
}

void ORVOFileAssembly::ReadBS() {}

void ORVOFileAssembly::ReadFR() {
    // The frequencies are not taken over, but a deck that asks for none at
    // or below 0 MHz is broken.
    if (ReadFields("FR", 4, 6) && cardFile_->GetFloat(1) <= 0.0f)
        ReportError(kContext, "Frequency of 0 or below on the FR card of Orvane file <%s>",
                    fileName_.Text());
}

void ORVOFileAssembly::ReadXQ() {
    ReadFields("XQ", 4, 6);
    // An XQ closes the coupling request of the CP cards before it.
    if (previousLabel_ != "CP") sectionDone_ = 1;
}

void ORVOFileAssembly::ReadEnd() {
    ReadFields(currentLabel_.Text(), 4, 6);
    sectionDone_ = 1;
}

void ORVOFileAssembly::ReadWG() { ReportError(kContext, "Not yet implemented - NGFfile"); }

void ORVOFileAssembly::ReadEX() {
    const bool whole = ReadFields("EX", 4, 6);
    const int type = cardFile_->GetInt(1);
    if (type == 6) {
        ReadEF();
        return;
    }
    if (!whole) return;
    const Complex voltage(cardFile_->GetFloat(1), cardFile_->GetFloat(2));
    if (type == SegmentExcitation::kAFVS || type == SegmentExcitation::kCSDVS) {
        const int tag = cardFile_->GetInt(2);
        const int number = cardFile_->GetInt(3);
        Segment* segment = FindSegment(tag, number);
        if (segment == nullptr) {
            ReportError(kContext, "No segment %i of tag %i for the EX card of Orvane file <%s>",
                        number, tag, fileName_.Text());
            return;
        }
        if (type == SegmentExcitation::kAFVS) {
            segment->AddSource(new AFVS(voltage));
        } else {
            segment->AddSource(new CSDVS(voltage));
        }
        return;
    }
    if (type < 1 || type > 3) return;
    const double theta = cardFile_->GetFloat(1);
    const double lastTheta =
        static_cast<double>(cardFile_->GetInt(2)) * cardFile_->GetFloat(4) + theta;
    if (theta < kLowestTheta || theta > kHighestTheta)
        ReportError(kPlaneWaveContext, "Plane wave input error, theta must be between 0 and 180");
    if (lastTheta < kLowestTheta || lastTheta > kHighestTheta)
        ReportError(kPlaneWaveContext,
                    "Plane wave input error, theta range must be between 0 and 180");
}

void ORVOFileAssembly::ReadEF() {
    if (!NextLabel("EF")) return;
    if (currentLabel_ != "EF") ReportError(kContext, "Expected EF command after EX type 6");
    ReadFields("EF", 4, 0);
    const int fileType = cardFile_->GetInt(2);
    if (fileType != 1 && fileType != 2) ReportError(kContext, "File type = %i", fileType);
    String patternFile;
    cardFile_->ReadWord(patternFile);
    ReadFields("EF", 0, 2);
}

void ORVOFileAssembly::ReadFC() {
    ReadFields("FC", 4, 6);
    for (const UTDCard& card : kUTDCards) {
        if (!NextLabel("FC")) return;
        ReadFields("FC", card.integerCount, 0);
        if (currentLabel_ != "FC")
            ReportError(kContext, "Expected %s FC command and got %s", card.ordinal,
                        currentLabel_.Text());
    }
}

void ORVOFileAssembly::ReadLD() {
    if (!ReadFields("LD", 4, 6)) return;
    const int type = cardFile_->GetInt(1);
    const int first = cardFile_->GetInt(3);
    const int last = cardFile_->GetInt(4);
    if (last < first) {
        ReportError(kContext, "Problem with the load command");
        return;
    }
    const float r1 = cardFile_->GetFloat(1);
    const std::unique_ptr<geomod::Load> prototype =
        PrototypeLoad(type, r1, cardFile_->GetFloat(2), cardFile_->GetFloat(3));
    if (type == 6) {
        ReportWarning(kContext, "Dielectric coated wires not yet impelented");
        return;
    }
    if (prototype == nullptr && type != 5) {
        ReportError(kContext, "Unknown load type <%i>", type);
        return;
    }
    std::vector<Segment*> segments;
    FindSegments(cardFile_->GetInt(2), first, last, segments);
    for (Segment* segment : segments) {
        if (prototype != nullptr) {
            segment->AddLoad(prototype->Clone());
        } else {
            segment->SetConductivity(r1);
        }
        segment->Display();
    }
}

bool ORVOFileAssembly::FindPorts(Segment*& port1, Segment*& port2) {
    port1 = FindSegment(cardFile_->GetInt(1), cardFile_->GetInt(2));
    port2 = FindSegment(cardFile_->GetInt(3), cardFile_->GetInt(4));
    if (port1 != nullptr && port2 != nullptr) return true;
    ReportWarning(kContext, "Could not find segments for ports of two-port network");
    return false;
}

void ORVOFileAssembly::ReadNT() {
    Segment* port1 = nullptr;
    Segment* port2 = nullptr;
    if (!ReadFields("NT", 4, 6) || !FindPorts(port1, port2)) return;
    AddNetwork(new TwoPortNetwork(port1, port2,
                                  Complex(cardFile_->GetFloat(1), cardFile_->GetFloat(2)),
                                  Complex(cardFile_->GetFloat(3), cardFile_->GetFloat(4)),
                                  Complex(cardFile_->GetFloat(5), cardFile_->GetFloat(6))));
}

void ORVOFileAssembly::ReadTL() {
    Segment* port1 = nullptr;
    Segment* port2 = nullptr;
    if (!ReadFields("TL", 4, 6) || !FindPorts(port1, port2)) return;
    // A negative impedance marks a crossed line.
    const float impedance = cardFile_->GetFloat(1);
    const int crossed = impedance < 0.0f ? 1 : 0;
    AddNetwork(new TransmissionLine(port1, port2, crossed != 0 ? -impedance : impedance,
                                    cardFile_->GetFloat(2), crossed,
                                    Complex(cardFile_->GetFloat(3), cardFile_->GetFloat(4)),
                                    Complex(cardFile_->GetFloat(5), cardFile_->GetFloat(6))));
}

void ORVOFileAssembly::ReadCP() {
    if (!ReadFields("CP", 4, 6)) return;
    for (int pair = 0; pair < 2; ++pair) {
        const int tag = cardFile_->GetInt(2 * pair + 1);
        const int number = cardFile_->GetInt(2 * pair + 2);
        // Tag and number 0 leave the place of an odd segment's partner empty.
        if (tag == 0 && number == 0) continue;
        if (Segment* segment = FindSegment(tag, number)) {
            segment->SetCoupling(1);
        } else {
            ReportWarning(kContext, "Unable to find segment for coupling <tag, seg> = <%i, %i>",
                          tag, number);
        }
    }
}

void ORVOFileAssembly::ReadGN() {
    if (!ReadFields("GN", 4, 6)) return;
    int type = cardFile_->GetInt(1);
    // A perfect ground has no radial wires.
    const int radialWires = type == 1 ? 0 : cardFile_->GetInt(2);
    if (type == 0 && radialWires != 0) type = 3;
    if (type == 2 && radialWires != 0)
        ReportError(
            kContext,
            "RADIAL WIRE G. S. APPROXIMATION MAY NOT BE USED WITH SOMMERFELD GROUND OPTION");
    if (type != -1 && type != 1 && cardFile_->GetFloat(2) == 0.0f)
        ReportError(kContext, "Conductivity of non-perfect primary ground is zero");
}

void ORVOFileAssembly::ReadGD() {
    if (!ReadFields("GD", 4, 6)) return;
    if (cardFile_->GetFloat(2) == 0.0f)
        ReportError(kContext, "Conductivity of secondary ground is zero");
}

Segment* ORVOFileAssembly::FindSegment(int tag, int number) {
    if (number < 1) return nullptr;
    // Tag 0 numbers the whole list, as the engine reads it.
    if (tag == 0) return SegmentAt(number);
    int count = 0;
    for (int position = 1; position <= GetSegmentCount(); ++position) {
        if (SegmentTag(position) == tag && ++count == number) return SegmentAt(position);
    }
    return nullptr;
}

int ORVOFileAssembly::FindSegments(int tag, int first, int last, std::vector<Segment*>& list) {
    // The segments of the first symmetric cell; the images of position p
    // stand at p + n, p + 2n, ...
    const int n = GetSegmentCount() / (imageCount_ + 1);
    if (first > n) {
        ReportWarning(kContext, "FindSegments, startSeg > noOfSegments (%i > %i)", first, n);
        return 0;
    }
    std::vector<int> positions;
    int number = 0;
    for (int position = 1; position <= n; ++position) {
        bool taken = false;
        if (tag == 0) {
            // Positions in the cell; 0 and 0 take the whole cell.
            taken = first == 0 || (position >= first && position <= last);
        } else if (SegmentTag(position) == tag) {
            // Numbers within the tag; first 0 takes all of the tag.
            ++number;
            taken = first == 0 || (number >= first && number <= last);
        }
        if (taken) positions.push_back(position);
    }
    if (positions.empty()) {
        ReportWarning(kContext, "Could not find any segments tag = %i, from segNo = %i to %i", tag,
                      first, last);
        return 0;
    }
    const std::size_t before = list.size();
    for (int k = 0; k <= imageCount_; ++k) {
        for (int position : positions) {
            if (Segment* segment = SegmentAt(position + k * n)) list.push_back(segment);
        }
    }
    return static_cast<int>(list.size() - before);
}

}  // namespace geomod
