// The file assembly's geometry section: wires, arcs and helices, plates with
// their layers and corners, cylinders, and the moves of GS, MA, MP and MC,
// each card read with two integers (I1, I2) and seven reals (F1 to F7).
#include <cmath>
#include <memory>
#include <string>

#include "ORVOFileAssembly.h"
#include "ReportError.h"

namespace geomod {

namespace {

// Turns the geometry cards of a deck into the segments, plates and cylinders of the assembly. A
// loop hands each card to the method listed for its label and stops once a method or an unknown
// card sets sectionDone_. The methods take their values from the shared cardFile_, which holds the
// fields of the card read last, so values of a first card must be copied out before a continuation
// card is read. Wires, arcs and helices all end in AddWireSegment. Plates and cylinders also
// record their card numbers in lists parallel to the assembly's own, and MP and MC select by those
// numbers.
constexpr const char* kContext = "ORVOFileAssembly";

// A wire card without its own radius takes its segments' radii and length
// ratio from a GC card.
constexpr const char* kTaperCard = "GC";

// Degrees to radians as the arc card converts them.
constexpr double kArcDegreesToRadians = 0.01745329;
// pi as the helix card takes it.
constexpr double kHelixPi = 3.1415927;
// A perfect conductor: the conductivity of every wire read.
constexpr double kPerfectConductor = 1e10;
// Length ratios this close to 1 make equal segments.
constexpr double kEqualLengths = 1e-6;
// The widest arc read, degrees.
constexpr double kWidestArc = 360.00001;

}  // namespace

// Reads cards until GE, an unknown label or NextLabel ends the section. GX, GR and GM are
// dispatched from the same table, so they act on whatever the cards before them have built, and
// the order of cards in the deck matters.
void ORVOFileAssembly::ReadGeometry() {
    static const CardReading kCards[] = {
        {"DB", &ORVOFileAssembly::ReadDropped}, {"CM", &ORVOFileAssembly::ReadCommentCard},
        {"GA", &ORVOFileAssembly::ReadGA},      {"GH", &ORVOFileAssembly::ReadGH},
        {"GW", &ORVOFileAssembly::ReadGW},      {"GX", &ORVOFileAssembly::ReadGX},
        {"GR", &ORVOFileAssembly::ReadGR},      {"GS", &ORVOFileAssembly::ReadGS},
        {"MA", &ORVOFileAssembly::ReadMA},      {"GM", &ORVOFileAssembly::ReadGM},
        {"PL", &ORVOFileAssembly::ReadPL},      {"CY", &ORVOFileAssembly::ReadCY},
        {"MP", &ORVOFileAssembly::ReadMP},      {"MC", &ORVOFileAssembly::ReadMC},
        {"GC", &ORVOFileAssembly::ReadGC},      {"GE", &ORVOFileAssembly::ReadGE},
    };
    // Cleared here because ReadGE and the error branch below leave it at 1, which would end a
    // second reading before its first card.
    sectionDone_ = 0;
    while (sectionDone_ == 0 && NextLabel("GE")) {
        if (!Dispatch(kCards, std::size(kCards))) {
            ReportError(kContext, "Geometry command error");
            sectionDone_ = 1;
        }
        // Set after the card has been handled, so that during a card's method it still names the
        // card before.
        previousLabel_ = currentLabel_;
    }
}

// Ends the section whatever ReadFields returns, so a GE card with bad fields still stops the loop.
void ORVOFileAssembly::ReadGE() {
    ReadFields("GE", 2, 7);
    sectionDone_ = 1;
}

// Reached when a GC card stands on its own. The one that belongs to a zero-radius wire is taken by
// ReadGW as a continuation and never comes through the dispatch table.
void ORVOFileAssembly::ReadGC() {
    ReportError(kContext,
                "The GC command is only used if a segment with a zero radius is specified");
}

// Adds one perfectly conducting segment and tags it. The segment stays owned by the local pointer
// until its length is known, so a refused one is freed here, and the caller goes on with its next
// segment.
void ORVOFileAssembly::AddWireSegment(const Vector3& end1, const Vector3& end2, double radius,
                                      int tag) {
    auto segment = std::make_unique<Segment>(end1, end2, radius, kPerfectConductor);
    if (segment->Length() == 0.0) {
        ReportError(kContext, "Segment of zero length detected - segment ignored");
        return;
    }
    AddSegment(segment.release());
    // Segments are numbered from 1 and the new one is the last, so the count is its number. The
    // tag has to be set after AddSegment for that to hold.
    SetSegmentTag(GetSegmentCount(), tag);
    // A new segment need not have a mirror image or turned counterpart, so a symmetry set by an
    // earlier GX or GR card no longer describes the structure.
    ResetSymmetry();
}

// Reads a wire and, when its radius is 0, the GC card that grades it. The wire's own fields are
// copied first because the GC card replaces them in cardFile_; F1 to F3 then mean length ratio,
// first radius and last radius.
void ORVOFileAssembly::ReadGW() {
    const bool whole = ReadFields("GW", 2, 7);
    const int tag = cardFile_->GetInt(1);
    const int segmentCount = cardFile_->GetInt(2);
    const Vector3 end1(cardFile_->GetFloat(1), cardFile_->GetFloat(2), cardFile_->GetFloat(3));
    const Vector3 end2(cardFile_->GetFloat(4), cardFile_->GetFloat(5), cardFile_->GetFloat(6));
    double radius = cardFile_->GetFloat(7);
    double lengthRatio = 1.0;
    double radiusRatio = 1.0;
    // The GC card of a refused wire is still read, so that the next card
    // starts after it.
    if (radius == 0.0) {
        // ReadContinuation stands first in the condition so that it runs even when whole is false;
        // the other way round, the GC card would be left for the main loop.
        if (!ReadContinuation(kTaperCard, "WIRE RADIUS ZERO EXPECTED A GC CARD", 2, 7) || !whole)
            return;
        lengthRatio = cardFile_->GetFloat(1);
        const double firstRadius = cardFile_->GetFloat(2);
        const double lastRadius = cardFile_->GetFloat(3);
        // Lengths that shrink to nothing or turn back give no wire.
        if (lengthRatio <= 0.0) {
            ReportError(kContext,
                        "Length ratio of 0 or below on the GC card of Orvane file <%s> - wire "
                        "ignored",
                        fileName_.Text());
            return;
        }
        if (firstRadius == 0.0 || lastRadius == 0.0) {
            ReportError(kContext, "ERROR IN GC CARD - RADIUS CANNOT BE ZERO");
        } else {
            radius = firstRadius;
            // The n radii have n - 1 steps between them. Three segments from radius 1 to 4 give a
            // ratio of 4^(1/2) = 2 and radii 1, 2, 4. A single segment has no step, and the
            // exponent would divide by zero, so it keeps the first radius.
            if (segmentCount >= 2)
                radiusRatio = std::pow(lastRadius / firstRadius, 1.0 / (segmentCount - 1));
        }
    }
    if (!whole) return;
    AddWire(tag, segmentCount, end1, end2, radius, lengthRatio, radiusRatio);
}

// Splits the wire into segmentCount segments whose lengths and radii each form a geometric series.
// The product step * first is the vector of the current segment: for equal segments step is the
// whole segment and first stays 1, for graded ones step is a unit vector and first is the length.
// A count below 1 adds nothing.
void ORVOFileAssembly::AddWire(int tag, int segmentCount, const Vector3& end1, const Vector3& end2,
                               double radius, double lengthRatio, double radiusRatio) {
    if (segmentCount < 1 || !CheckNewSegments("GW", segmentCount)) return;
    const Vector3 along = end2 - end1;
    const double length = along.Length();
    Vector3 step = along / segmentCount;
    double first = 1.0;
    // A wire without length has no direction to grade its segments along.
    if (std::fabs(lengthRatio - 1.0) >= kEqualLengths && length > 0.0) {
        // The sum formula divides by 1 - p^n, which vanishes at p = 1; this is why ratios near 1
        // take the other branch. With length 7, ratio 2 and 3 segments, first is (1 - 2) * 7 / (1
        // - 8) = 1, and the segments measure 1, 2 and 4.
        step = along / length;
        // The lengths f, f p, f p^2, ... add up to the wire's length.
        first = (1.0 - lengthRatio) * length / (1.0 - std::pow(lengthRatio, segmentCount));
    } else {
        // Snapped to exactly 1 so that the multiplication in the loop leaves the equal segments
        // equal.
        lengthRatio = 1.0;
    }
    Vector3 current = end1;
    // Adds all but the last segment. With a count of 1 the loop does not run and the last segment
    // alone spans the wire.
    for (int i = 1; i < segmentCount; ++i) {
        const Vector3 next = current + step * first;
        AddWireSegment(current, next, radius, tag);
        first *= lengthRatio;
        radius *= radiusRatio;
        current = next;
    }
    // The last segment ends exactly on the second end.
    AddWireSegment(current, end2, radius, tag);
    ResetSymmetry();
}

// Approximates an arc by straight segments whose ends lie on the circle. With radius 1, angles 0
// to 90 and 3 segments, each spans 30 degrees and the chain runs from (1, 0, 0) to (0, 0, 1). A
// last angle below the first gives a negative step and runs the arc backwards.
void ORVOFileAssembly::ReadGA() {
    if (!ReadFields("GA", 2, 7)) return;
    const int tag = cardFile_->GetInt(1);
    const int segmentCount = cardFile_->GetInt(2);
    const double arcRadius = cardFile_->GetFloat(1);
    const double firstAngle = cardFile_->GetFloat(2);
    const double lastAngle = cardFile_->GetFloat(3);
    if (segmentCount < 1) {
        ReportWarning(kContext, "Specified with 0 segments, the structure was ignored");
        return;
    }
    if (std::fabs(lastAngle - firstAngle) >= kWidestArc) {
        ReportWarning(kContext, "Arc angle exceeds 360 degrees - structure ignored");
        return;
    }
    if (!CheckNewSegments("GA", segmentCount)) return;
    // In the x-z plane about the origin, angles from x toward z.
    double angle = firstAngle * kArcDegreesToRadians;
    const double step = (lastAngle - firstAngle) * kArcDegreesToRadians / segmentCount;
    Vector3 start(arcRadius * std::cos(angle), 0.0, arcRadius * std::sin(angle));
    for (int i = 1; i <= segmentCount; ++i) {
        angle += step;
        const Vector3 end(arcRadius * std::cos(angle), 0.0, arcRadius * std::sin(angle));
        AddWireSegment(start, end, cardFile_->GetFloat(4), tag);
        // Reusing the computed end as the next start makes neighbouring segments meet in exactly
        // the same point, with no rounding gap.
        start = end;
    }
    ResetSymmetry();
}

// Builds a helix along z from straight segments of equal rise. With spacing 2, height 4 and 8
// segments, dz is 0.5, each segment makes a quarter turn and the whole makes two turns.
void ORVOFileAssembly::ReadGH() {
    if (!ReadFields("GH", 2, 7)) return;
    const int tag = cardFile_->GetInt(1);
    const int segmentCount = cardFile_->GetInt(2);
    const double spacing = cardFile_->GetFloat(1);
    const double height = cardFile_->GetFloat(2);
    const double a1 = cardFile_->GetFloat(3);
    double b1 = cardFile_->GetFloat(4);
    const double a2 = cardFile_->GetFloat(5);
    double b2 = cardFile_->GetFloat(6);
    if (segmentCount < 1) {
        ReportError(kContext, "Helix specified with 0 or fewer segments !");
        return;
    }
    if (!CheckNewSegments("GH", segmentCount)) return;
    // The turn angle divides by the spacing and the taper by the length.
    if (spacing == 0.0 || height == 0.0) {
        ReportError(kContext,
                    "Helix of zero turn spacing or zero length on the GH card of Orvane file "
                    "<%s> - helix ignored",
                    fileName_.Text());
        return;
    }
    // The rise is taken positive, so a helix of negative height also climbs from z = 0 to |H|; the
    // sign only acts in the swap of x and y below.
    const double dz = std::fabs(height / segmentCount);
    const bool tapered = a1 != a2;
    // Without a taper the fraction stays 0 and only a1 and b1 count, so a b1 of 0 becomes a1 and
    // the section is a circle. On a tapered helix a b2 of 0 likewise becomes a2, making the far
    // end circular.
    if (!tapered && b1 == 0.0) b1 = a1;
    if (tapered && b2 == 0.0) b2 = a2;
    // The point at height z: radii a and b in x and y, growing linearly from
    // (a1, b1) at z = 0 to (a2, b2) at |H| on a tapered helix.
    auto point = [&](double z) {
        const double fraction = tapered ? z / std::fabs(height) : 0.0;
        const double turn = 2.0 * kHelixPi * z / spacing;
        double x = (a1 + (a2 - a1) * fraction) * std::cos(turn);
        double y = (b1 + (b2 - b1) * fraction) * std::sin(turn);
        // A negative length turns the helix the other way.
        if (height <= 0.0) std::swap(x, y);
        return Vector3(x, y, z);
    };
    double z = 0.0;
    for (int i = 1; i <= segmentCount; ++i) {
        // The new z is the same sum that gave the end of the segment before, so both calls of
        // point yield the same place and the segments join.
        if (i > 1) z += dz;
        AddWireSegment(point(z), point(z + dz), cardFile_->GetFloat(7), tag);
    }
    ResetSymmetry();
}

// Scales every element by F1, then displays them in a second pass, after the whole assembly has
// its new size.
void ORVOFileAssembly::ReadGS() {
    if (!ReadFields("GS", 2, 7)) return;
    const double factor = cardFile_->GetFloat(1);
    // A factor of 0 (also the one of a card without numbers) would leave no
    // segment any length.
    if (factor == 0.0) {
        ReportError(kContext, "Scale factor of 0 on the GS card of Orvane file <%s> - card ignored",
                    fileName_.Text());
        return;
    }
    for (int i = 1; i <= GetSegmentCount(); ++i) SegmentAt(i)->Scale(factor);
    for (int i = 1; i <= GetPlateCount(); ++i) GetPlate(i)->Scale(factor);
    for (int i = 1; i <= GetCylinderCount(); ++i) GetCylinder(i)->Scale(factor);
    std::vector<Segment*> segments;
    std::vector<Plate*> plates;
    std::vector<Cylinder*> cylinders;
    OwnElements(segments, plates, cylinders);
    for (Segment* segment : segments) segment->Display();
    for (Plate* plate : plates) plate->Display();
    for (Cylinder* cylinder : cylinders) cylinder->Display();
}

void ORVOFileAssembly::ReadMA() {
    if (!ReadFields("MA", 2, 7)) return;
    const RotationMatrix rotation(cardFile_->GetFloat(1), cardFile_->GetFloat(2),
                                  cardFile_->GetFloat(3));
    const Vector3 offset(cardFile_->GetFloat(4), cardFile_->GetFloat(5), cardFile_->GetFloat(6));
    std::vector<Segment*> segments;
    std::vector<Plate*> plates;
    std::vector<Cylinder*> cylinders;
    OwnElements(segments, plates, cylinders);
    // The rotation comes first, so the offset is applied as given and is not turned with the
    // element. ReadGM and MoveNumbered keep the same order.
    auto move = [&](Primitive& element) {
        element.Rotate(rotation);
        element.Translate(offset);
        element.Display();
    };
    for (Segment* segment : segments) move(*segment);
    for (Plate* plate : plates) move(*plate);
    for (Cylinder* cylinder : cylinders) move(*cylinder);
}

// Reads the DL cards of a plate and appends one layer for each card that was read whole. After a
// bad card it goes on to the next, so that all the plate's cards are consumed, and returns false
// at the end; only the end of the deck stops it early. A count of 0 or less reads nothing and
// returns true.
bool ORVOFileAssembly::ReadLayers(int layerCount, std::vector<DielectricLayer>& layers) {
    bool whole = true;
    for (int i = 1; i <= layerCount; ++i) {
        if (!ReadContinuation("DL", "Expected DL after PL and got %s", 2, 7)) {
            if (deckEnded_) return false;
            whole = false;
            continue;
        }
        const double thickness = cardFile_->GetFloat(1);
        double conductivity = cardFile_->GetFloat(2);
        double permittivity = cardFile_->GetFloat(3);
        double permeability = cardFile_->GetFloat(4);
        // For permeability, permittivity and conductivity a 0, which a blank field may also give,
        // is replaced by a default: 1, 1 and 1e-6.
        if (permeability == 0.0) permeability = 1.0;
        if (permeability < 0.0) ReportError(kContext, "Layer permeability less than 0");
        if (permittivity == 0.0) permittivity = 1.0;
        if (permittivity < 0.0) ReportError(kContext, "Layer permittivity less than 0");
        if (conductivity == 0.0) conductivity = 1e-6f;
        if (conductivity < 0.0) ReportError(kContext, "Layer conductivity less than 0");
        layers.emplace_back(thickness, conductivity, permittivity, permeability);
    }
    return whole;
}

// Fills corners and active in step, one entry each per CR card, with I2 as the flag of the edge
// that starts at that corner. True means that both hold cornerCount entries, which ReadPL relies
// on when it indexes them.
bool ORVOFileAssembly::ReadCorners(int cornerCount, std::vector<Vector3>& corners,
                                   std::vector<int>& active) {
    bool whole = true;
    for (int i = 1; i <= cornerCount; ++i) {
        if (!ReadContinuation("CR", "Expected CR after PL and got %s", 2, 7)) {
            if (deckEnded_) return false;
            whole = false;
            continue;
        }
        corners.emplace_back(cardFile_->GetFloat(1), cardFile_->GetFloat(2),
                             cardFile_->GetFloat(3));
        active.push_back(cardFile_->GetInt(2));
    }
    return whole;
}

// Reads a plate with its DL cards, then its CR cards, and adds it only if all were whole and its
// shape passes. The counts stand in real fields and are truncated to integers; they are copied
// before the continuation cards overwrite the fields.
void ORVOFileAssembly::ReadPL() {
    bool whole = ReadFields("PL", 2, 7);
    const int number = cardFile_->GetInt(1);
    const int transparent = cardFile_->GetInt(2);
    const int cornerCount = Truncated(cardFile_->GetFloat(1));
    const int layerCount = Truncated(cardFile_->GetFloat(2));
    if (transparent != 0 && layerCount == 0)
        ReportError(kContext, "Transparent plate with no dielectric layers specified");
    std::vector<DielectricLayer> layers;
    std::vector<Vector3> corners;
    std::vector<int> active;
    // The cards of a refused plate are still read, so that the next card
    // starts where they end.
    whole = ReadLayers(layerCount, layers) && whole;
    if (deckEnded_) return;
    whole = ReadCorners(cornerCount, corners, active) && whole;
    if (!whole) return;
    if (cornerCount < Plate::kFewestCorners) {
        ReportError(kContext, "Plate must have more than %i sides", cornerCount);
        return;
    }
    // Edges are numbered from 1, so the vector has one slot more than there are corners and slot 0
    // is not filled.
    PVector<Edge> edges(static_cast<std::size_t>(cornerCount) + 1);
    for (int i = 1; i <= cornerCount; ++i) {
        const std::size_t from = static_cast<std::size_t>(i - 1);
        // Edge i runs from corner i to the next, and the remainder closes the outline: with 4
        // corners, edge 4 runs from corners[3] to corners[0].
        Edge* edge = new Edge(corners[from], corners[static_cast<std::size_t>(i) % corners.size()]);
        if (active[from] == 0) edge->SetActive(0);
        edges[i] = edge;
    }
    auto plate = std::make_unique<Plate>(cornerCount, transparent, edges);
    const std::string fault = plate->ShapeFault();
    // The check needs a built plate, but it comes before AddPlate, so a refused plate is freed by
    // its pointer and the assembly and plateNumbers_ stay as they were.
    if (!fault.empty()) {
        ReportError(kContext, "Plate %i of the deck %s - card ignored", number, fault.c_str());
        return;
    }
    for (const DielectricLayer& layer : layers) plate->AddLayer(new DielectricLayer(layer));
    AddPlate(plate.release());
    // One entry per plate added, in the same order, or MoveNumbered would pair plates with the
    // wrong numbers.
    plateNumbers_.push_back(number);
    ResetSymmetry();
}

// Reads a cylinder from a CY card and the CB card that must follow. The centre, length and radii
// are copied before CB replaces the fields; the remaining arguments are then CB's F1, F2, I1 and
// I2. CB is read even after a bad CY, so that the next card starts after it.
void ORVOFileAssembly::ReadCY() {
    const bool whole = ReadFields("CY", 2, 7);
    const int number = cardFile_->GetInt(1);
    const Vector3 centre(cardFile_->GetFloat(1), cardFile_->GetFloat(2), cardFile_->GetFloat(3));
    const double length = cardFile_->GetFloat(4);
    const double xRadius = cardFile_->GetFloat(5);
    const double yRadius = cardFile_->GetFloat(6);
    if (!ReadContinuation("CB", "Expected CB command after CY, got %s", 2, 7) || !whole) return;
    AddCylinder(new Cylinder(centre, length, xRadius, yRadius, cardFile_->GetFloat(1),
                             cardFile_->GetFloat(2), cardFile_->GetInt(1), cardFile_->GetInt(2)));
    cylinderNumbers_.push_back(number);
}

// Moves the elements whose card number lies from first to last, both included. Several may share a
// number, since GX and GR copies keep their original's: with numbers 1, 2, 2, 5 and a range of 2
// to 4, the second and third element move. A first above last moves nothing.
template <typename Element>
void ORVOFileAssembly::MoveNumbered(Element* (Assembly::*get)(int), int count,
                                    const std::vector<int>& numbers, const RotationMatrix& rotation,
                                    const Vector3& offset, int first, int last) {
    for (int i = 1; i <= count; ++i) {
        // Elements count from 1 and the number list from 0, hence the shift; numbers must hold at
        // least count entries.
        const int number = numbers[static_cast<std::size_t>(i - 1)];
        if (number < first || number > last) continue;
        Element* element = (this->*get)(i);
        element->Rotate(rotation);
        element->Translate(offset);
        element->Display();
    }
}

// I1 and I2 are card numbers of plates, not positions in the assembly, so gaps in the numbering do
// no harm.
void ORVOFileAssembly::ReadMP() {
    if (!ReadFields("MP", 2, 7)) return;
    MoveNumbered(
        &Assembly::GetPlate, GetPlateCount(), plateNumbers_,
        RotationMatrix(cardFile_->GetFloat(1), cardFile_->GetFloat(2), cardFile_->GetFloat(3)),
        Vector3(cardFile_->GetFloat(4), cardFile_->GetFloat(5), cardFile_->GetFloat(6)),
        cardFile_->GetInt(1), cardFile_->GetInt(2));
}

// The same move for cylinders, chosen by the numbers that ReadCY and the copying cards recorded.
void ORVOFileAssembly::ReadMC() {
    if (!ReadFields("MC", 2, 7)) return;
    MoveNumbered(
        &Assembly::GetCylinder, GetCylinderCount(), cylinderNumbers_,
        RotationMatrix(cardFile_->GetFloat(1), cardFile_->GetFloat(2), cardFile_->GetFloat(3)),
        Vector3(cardFile_->GetFloat(4), cardFile_->GetFloat(5), cardFile_->GetFloat(6)),
        cardFile_->GetInt(1), cardFile_->GetInt(2));
}

}  // namespace geomod
