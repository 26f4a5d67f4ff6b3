/*
 * Writes NEC cards to a stream and parses them back. Writing goes through one card formatter,
 * which does nothing without an open stream; plates and cylinders are numbered by counters kept in
 * the object. Reading goes character by character with push-back, and a flag that remembers
 * whether a line has ended separates a bad field from the next card's label. A caller reads a
 * label first, then the fields, comment or word that belong to it, since each step leaves the
 * stream where the next one starts. Close reports whether the output reached the file.
 */
#include "ORVOFile.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <limits>

#include "DeckNumberText.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "PVector.h"
#include "RegularFile.h"
#include "ReportError.h"

namespace geomod {

namespace {

// Slots of each field array before a card asks for more.
constexpr std::size_t kFieldSlots = 20;

// The largest tag that fits the three columns of a GW card.
constexpr int kLargestTag = 999;

// The UTD component lists' lengths that the FC cards hold.
constexpr int kPlateComponents = 13;
constexpr int kCylinderComponents = 5;
constexpr int kEndCapComponents = 3;
constexpr int kCombinedComponents = 8;

// Radians to degrees, as the editor converts angles everywhere.
constexpr double kRadiansToDegrees = 57.29577951;

// EOF is ruled out before the cast, which would otherwise turn it into an ordinary character
// value.
bool IsBlank(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigit(int c) { return c != EOF && std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether a word starting with c may be a number: a digit, a sign or a point.
bool StartsNumber(int c) { return IsDigit(c) || c == '+' || c == '-' || c == '.'; }

// Grows a field array so that it holds count fields.
template <typename Array>
void Reserve(Array& fields, int count) {
    // Arrays only grow, so a card with few fields keeps the room an earlier one needed.
    if (count > static_cast<int>(fields.Size())) fields.Grow(static_cast<std::size_t>(count));
}

// True when slots 1 to count of list hold elements.
template <typename T>
bool HoldsAll(const PVector<T>& list, int count) {
    // Slot 0 is not looked at. The capacity is tested before the slot is read, and a count of 0
    // passes.
    for (int i = 1; i <= count; ++i) {
        if (static_cast<std::size_t>(i) >= list.Capacity() || list[i] == nullptr) return false;
    }
    return true;
}

}  // namespace

ORVOFile::ORVOFile() : floatFields_(kFieldSlots), intFields_(kFieldSlots) {}

// The result of Close is lost here, so a caller that must know about a write error calls Close
// itself first.
ORVOFile::~ORVOFile() { Close(); }

int ORVOFile::Open(const char* name, const char* mode) {
    Close();
    // Characters given back belong to the previous deck and must not turn up at the start of this
    // one.
    pushedBack_.clear();
    // A deck read is a regular file: a directory or device never ends.
    file_ = mode[0] == 'r' ? plugin::OpenRegularFile(name) : std::fopen(name, mode);
    return file_ != nullptr ? 1 : 0;
}

void ORVOFile::WriteInto(std::FILE* stream) {
    Close();
    pushedBack_.clear();
    file_ = stream;
    // This has to follow Close, which sets the flag back to true.
    ownsFile_ = false;
}

int ORVOFile::Close() {
    if (file_ == nullptr) return 0;
    // The error state is read first, because the stream is gone after fclose. Closing or flushing
    // can fail on its own when buffered text no longer fits on the disk, so both results count.
    const bool written = std::ferror(file_) == 0;
    const bool closed = ownsFile_ ? std::fclose(file_) == 0 : std::fflush(file_) == 0;
    file_ = nullptr;
    ownsFile_ = true;
    return written && closed ? 1 : 0;
}

// ---- Reading ---------------------------------------------------------------

int ORVOFile::Get() {
    if (!pushedBack_.empty()) {
        // The cast gives the same range as fgetc; a byte of 255 would otherwise come back as -1
        // where char is signed and look like EOF.
        const int c = static_cast<unsigned char>(pushedBack_.back());
        pushedBack_.pop_back();
        return c;
    }
    return file_ != nullptr ? std::fgetc(file_) : EOF;
}

void ORVOFile::Unget(int c) {
    // EOF is not stored; the next Get simply asks the file again.
    if (c != EOF) pushedBack_.push_back(static_cast<char>(c));
}

int ORVOFile::Peek() {
    const int c = Get();
    Unget(c);
    return c;
}

void ORVOFile::SkipBlanks() {
    while (IsBlank(Peek())) {
        // A carriage return alone ends a line of an old Macintosh deck.
        const int c = Get();
        // The flag is only raised here, never lowered, so it survives several calls until a label,
        // field or word has been read.
        if (c == '\n' || c == '\r') lineEnded_ = true;
    }
}

bool ORVOFile::TakeComma() {
    // The blanks are gone even when no comma follows, and a line end among them has been noted for
    // FieldFollows.
    SkipBlanks();
    if (Peek() != ',') return false;
    Get();
    return true;
}

bool ORVOFile::FieldFollows() {
    SkipBlanks();
    const int c = Peek();
    if (c == EOF) return false;
    // Only a word on a later line can be the next card's label.
    return StartsNumber(c) || !lineEnded_;
}

// The separator stays in the stream for the caller. Characters beyond the limit are consumed but
// not kept, so that the rest of a long field is not taken for another one.
bool ORVOFile::ReadFieldText(std::string& text) {
    text.clear();
    bool whole = true;
    for (int c = Peek(); c != EOF && !IsBlank(c) && c != ','; c = Peek()) {
        Get();
        if (text.size() < kFieldLength) {
            text.push_back(static_cast<char>(c));
        } else {
            whole = false;
        }
    }
    // From here on, line ends are counted from this field.
    lineEnded_ = false;
    return whole;
}

bool ORVOFile::ReadInteger(const FieldPlace& place, int& value, std::string& problem) {
    // False means only that no field was there. A bad field still returns true, with the reason in
    // problem, because its text has been consumed and the run can go on.
    if (!FieldFollows()) return false;
    std::string text;
    if (!ReadFieldText(text)) {
        problem = TooLong(place);
        return true;
    }
    const FieldReading reading = ReadIntegerText(text, value);
    if (reading == FieldReading::kNotANumber)
        problem = NotANumberText('I', place.number, text, place.field);
    if (reading == FieldReading::kOutOfRange) problem = IntegerRangeText(place.number, text);
    return true;
}

bool ORVOFile::ReadFloat(const FieldPlace& place, float& value, std::string& problem) {
    if (!FieldFollows()) return false;
    // A refused field holds no number: a 0 would read as a value (a wire
    // radius of 0 asks for a GC card).
    value = std::numeric_limits<float>::quiet_NaN();
    std::string text;
    if (!ReadFieldText(text)) {
        problem = TooLong(place);
        return true;
    }
    const FieldReading reading = ReadRealText(text, value);
    if (reading == FieldReading::kNotANumber)
        problem = NotANumberText('R', place.number, text, place.field);
    if (reading == FieldReading::kOutOfRange) problem = "Number out of range";
    return true;
}

std::string ORVOFile::TooLong(const FieldPlace& place) {
    return "Field " + std::to_string(place.field) + " (" + place.kind +
           std::to_string(place.number) + ") is longer than " + std::to_string(kFieldLength) +
           " characters";
}

// Slots are filled from 1. With four integers, the second real is R2 but field 6 of the card,
// which is why first is passed along.
template <typename Value, typename Slots>
bool ORVOFile::ReadFieldRun(Slots& slots, int count, int first, char kind,
                            bool (ORVOFile::*read)(const FieldPlace&, Value&, std::string&),
                            std::string& problem) {
    for (int i = 1; i <= count; ++i) {
        Value value{};
        // A comma where a field should start closes an empty field.
        if (!TakeComma()) {
            std::string fieldProblem;
            // Stopping here leaves the remaining slots at the zeros ClearFields put there.
            if (!(this->*read)(FieldPlace{kind, i, first + i}, value, fieldProblem)) return false;
            if (problem.empty()) problem = fieldProblem;
            // The comma after a field belongs to it. In "1,,3" the 1 takes the first comma, the
            // second slot finds the other comma at once and stays 0, and the third reads 3.
            TakeComma();
        }
        slots[static_cast<std::size_t>(i)] = value;
    }
    return true;
}

void ORVOFile::ReadLabel(String& label) {
    // A comma left after a card's last field or word ends that field.
    while (TakeComma()) {
    }
    std::string text;
    // Two characters are enough even without a separator: "GW1" gives the label GW and leaves the
    // 1 as the first field.
    while (text.size() < 2) {
        const int c = Get();
        if (c == EOF) break;
        // A comma ends the label as a blank does (GW,1,...).
        if (IsBlank(c) || c == ',') {
            // The separator goes back, so that ReadCard can take a comma straight after the label.
            Unget(c);
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    label = text.c_str();
    // Line ends before the label must not count, or a word right behind it would pass for the next
    // card.
    lineEnded_ = false;
}

std::string ORVOFile::ReadCard(int integerCount, int floatCount) {
    Reserve(intFields_, integerCount);
    Reserve(floatFields_, floatCount);
    ClearFields();
    // Takes the comma between label and first field; left in place it would read as an empty first
    // field and shift the others by one.
    TakeComma();
    std::string problem;
    // Reals are tried only when the integer run was not cut short, since otherwise the stream
    // already stands at the next label or at the end.
    if (ReadFieldRun(intFields_, integerCount, 0, 'I', &ORVOFile::ReadInteger, problem))
        ReadFieldRun(floatFields_, floatCount, integerCount, 'R', &ORVOFile::ReadFloat, problem);
    return problem;
}

// An index below 1 is caught before the cast, which would turn a negative one into a huge slot
// number.
int ORVOFile::GetInt(int i) { return i < 1 ? 0 : intFields_[static_cast<std::size_t>(i)]; }

float ORVOFile::GetFloat(int i) { return i < 1 ? 0.0f : floatFields_[static_cast<std::size_t>(i)]; }

void ORVOFile::ClearFields() {
    intFields_.Zero();
    floatFields_.Zero();
}

void ORVOFile::ReadComment(String& text) {
    std::string comment;
    int c = Get();
    // Text past the limit is read and dropped, so that the stream still ends up at the line end.
    for (; c != EOF && c != '\n'; c = Get()) {
        if (static_cast<int>(comment.size()) < kCommentLength)
            comment.push_back(static_cast<char>(c));
    }
    Unget(c);
    // A deck written with DOS line ends keeps no carriage return in the text.
    if (!comment.empty() && comment.back() == '\r') comment.pop_back();
    text = comment.c_str();
}

// Unlike the number fields, this takes whatever comes next, even from a later line, so it must be
// called only where a word is due. At the end of the deck the word is empty.
void ORVOFile::ReadWord(String& word) {
    SkipBlanks();
    std::string text;
    int c = Get();
    for (; c != EOF && !IsBlank(c) && c != ','; c = Get()) {
        if (static_cast<int>(text.size()) < kWordLength) text.push_back(static_cast<char>(c));
    }
    Unget(c);
    word = text.c_str();
    lineEnded_ = false;
}

// ---- Writing ---------------------------------------------------------------

const char* ORVOFile::FormatFloat(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e6) return " %8.2E";
    if (magnitude >= 1e5) return " %9.1f";
    if (magnitude >= 1e4) return " %9.2f";
    if (magnitude >= 1000.0) return " %9.3f";
    if (magnitude >= 100.0) return " %9.4f";
    if (magnitude >= 10.0) return " %9.5f";
    if (magnitude >= 1e-3) return " %9.6f";
    // Zero is below the smallest fixed-point limit and would otherwise come out in exponent form.
    if (magnitude == 0.0) return " %9.6f";
    return " % 8.1E";
}

void ORVOFile::WriteLine(const char* text) {
    if (file_ != nullptr) std::fputs(text, file_);
}

// Label and first integer share five columns, and each later integer takes five more. Integers get
// no separator of their own, so the padding keeps them apart only while they have at most four
// characters.
void ORVOFile::WriteCard(const char* label, std::initializer_list<int> integers,
                         std::initializer_list<double> reals) {
    if (file_ == nullptr) return;
    std::fputs(label, file_);
    const char* integerFormat = "%3i";
    for (const int value : integers) {
        std::fprintf(file_, integerFormat, value);
        integerFormat = "%5i";
    }
    for (const double value : reals) std::fprintf(file_, FormatFloat(value), value);
    std::fputc('\n', file_);
}

// The text should stay on one line, because only its start gets the CM label.
void ORVOFile::WriteComment(const char* format, ...) {
    if (file_ == nullptr) return;
    std::fputs("CM ", file_);
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
}

void ORVOFile::WriteCommentEnd() { WriteLine("CE \n"); }

void ORVOFile::WriteGeometryEnd() { WriteLine("GE \n"); }

void ORVOFile::WriteExecute() { WriteLine("XQ \n"); }

void ORVOFile::WriteEnd() { WriteLine("EN \n"); }

void ORVOFile::WriteSymmetry(int symmetryCode, int tagIncrement) {
    if (symmetryCode < 0) {
        // A code of -3 asks for 1 + 3 = 4 sections.
        WriteCard("GR", {tagIncrement, 1 - symmetryCode}, {});
        return;
    }
    if (symmetryCode == 0) return;
    int rest = symmetryCode;
    int digits = 0;
    for (const int plane : {4, 2, 1}) {
        // Code 6 takes 4 and leaves 2, then takes 2 and leaves 0, which gives the digits 110; code
        // 5 gives 101.
        if (rest >= plane) {
            // Plane bit 4 is the hundreds digit, 2 the tens, 1 the units.
            digits += plane == 4 ? 100 : (plane == 2 ? 10 : 1);
            rest -= plane;
        }
    }
    // Something is left only for codes above 7: 8 gives 111 with 1 over. The error is reported and
    // the card is still written.
    if (rest != 0) ReportError("Model", "Error writing symmetry command");
    WriteCard("GX", {tagIncrement, digits}, {});
}

void ORVOFile::WriteWire(int tag, const Vector3& end1, const Vector3& end2, double radius) {
    // A tag above three digits widens the first column and pushes the rest of the card to the
    // right. This is only a warning; the wire is written all the same.
    if (tag > kLargestTag)
        ReportWarning("ORVOFile", "Invalid GW tag in ORVO output file (%i)", tag);
    WriteCard("GW", {tag, 1}, {end1.x, end1.y, end1.z, end2.x, end2.y, end2.z, radius});
}

void ORVOFile::WritePlate(const PVector<Edge>& edges, int cornerCount,
                          const PVector<DielectricLayer>& layers, int layerCount, int transparent) {
    // Both lists are checked before the first card, so a plate is never left half written and a
    // refused one uses up no number.
    if (!HoldsAll(edges, cornerCount) || !HoldsAll(layers, layerCount)) {
        ReportError("ORVOFile", "Plate with %i corners and %i layers lacks an edge or a layer",
                    cornerCount, layerCount);
        return;
    }
    ++plateCount_;
    WriteCard("PL", {plateCount_, transparent, cornerCount, layerCount}, {});
    for (int i = 1; i <= layerCount; ++i) {
        const DielectricLayer& layer = *layers[i];
        WriteCard("DL", {0, 0},
                  {layer.GetThickness(), layer.GetConductivity(), layer.GetPermittivity(),
                   layer.GetPermeability()});
    }
    for (int i = 1; i <= cornerCount; ++i) {
        // Each corner goes out under its own edge's number, so the order of the edge list is the
        // order of the outline.
        const Vector3& corner = edges[i]->Start();
        WriteCard("CR", {i, edges[i]->IsActive()}, {corner.x, corner.y, corner.z});
    }
}

void ORVOFile::WriteCylinder(double bottom, double top, double xRadius, double yRadius,
                             double topElevation, double bottomElevation, int topActive,
                             int bottomActive, const Vector3& location,
                             const RotationMatrix& orientation) {
    ++cylinderCount_;
    // The MC card turns the cylinder about the origin, its centre included:
    // CY places it where that turn brings it to its location.
    Vector3 centre = location;
    // Turns the copy in place, leaving the caller's location alone. If the orientation takes (2,
    // 0, 0) to (0, 2, 0), a cylinder located at (0, 2, 0) is written with its centre at (2, 0, 0).
    orientation.InverseRotate(centre);
    WriteCard("CY", {cylinderCount_, 0},
              {centre.x, centre.y, centre.z, top - bottom, xRadius, yRadius});
    // Top comes before bottom on this card, for the flags as well as for the elevations, although
    // the body's ends are passed bottom first.
    WriteCard("CB", {topActive, bottomActive}, {topElevation, bottomElevation});
    WriteCard("MC", {cylinderCount_, cylinderCount_},
              {orientation.AngleX() * kRadiansToDegrees, orientation.AngleY() * kRadiansToDegrees,
               orientation.AngleZ() * kRadiansToDegrees});
}

void ORVOFile::WriteGround(int type, double conductivity, double permittivity, int interpolate,
                           int secondaryUsed, int shape, double joinDistance, double depth,
                           double secondaryConductivity, double secondaryPermittivity,
                           int screenUsed, int radialWires, double screenRadius,
                           double wireRadius) {
    // The editor's types 1, 2 and 3 are NEC's 1, 0 and 2.
    int code = type;
    // An unlisted type goes out unchanged, because code starts as type.
    if (type == 1) code = 1;
    if (type == 2) code = 0;
    if (type == 3) code = 2;
    // An unused screen is marked by 0 radial wires; its two radii are written regardless.
    // Permittivity comes before conductivity here, the reverse of the parameter order, and the GD
    // card does the same.
    WriteCard("GN", {code, screenUsed != 0 ? radialWires : 0, interpolate, shape},
              {permittivity, conductivity, screenRadius, wireRadius});
    if (secondaryUsed != 0) {
        WriteCard("GD", {shape, 0, 0, 0},
                  {secondaryPermittivity, secondaryConductivity, joinDistance, depth});
    }
}

// The 1 after each tag is the segment within it, so a network end always lands on a tag's first
// segment.
void ORVOFile::WriteTransmissionLine(int tag1, int tag2, double impedance, double length,
                                     const Complex& admittance1, const Complex& admittance2) {
    WriteCard("TL", {tag1, 1, tag2, 1},
              {impedance, length, admittance1.Real(), admittance1.Imag(), admittance2.Real(),
               admittance2.Imag()});
}

void ORVOFile::WriteNetwork(int tag1, int tag2, const Complex& y11, const Complex& y12,
                            const Complex& y22) {
    // Each admittance takes two fields, real part first. Only one transfer term is passed, so no
    // separate y21 can be expressed.
    WriteCard("NT", {tag1, 1, tag2, 1},
              {y11.Real(), y11.Imag(), y12.Real(), y12.Imag(), y22.Real(), y22.Imag()});
}

void ORVOFile::WriteLoad(int type, int tag, int n, std::initializer_list<double> reals) {
    // The 1 and n are the first and last segment loaded. The number and meaning of the reals
    // depend on the type, which each wrapper below fixes together with their order.
    WriteCard("LD", {type, tag, 1, n}, reals);
}

void ORVOFile::WriteSeriesRLC(int tag, int n, double resistance, double inductance,
                              double capacitance) {
    WriteLoad(0, tag, n, {resistance, inductance, capacitance});
}

void ORVOFile::WriteParallelRLC(int tag, int n, double resistance, double inductance,
                                double capacitance) {
    WriteLoad(1, tag, n, {resistance, inductance, capacitance});
}

void ORVOFile::WriteSeriesRLCPerMeter(int tag, int n, double resistance, double inductance,
                                      double capacitance) {
    WriteLoad(2, tag, n, {resistance, inductance, capacitance});
}

void ORVOFile::WriteParallelRLCPerMeter(int tag, int n, double resistance, double inductance,
                                        double capacitance) {
    WriteLoad(3, tag, n, {resistance, inductance, capacitance});
}

// Type 4 carries only two reals, the resistance and the reactance.
void ORVOFile::WriteImpedance(int tag, int n, const Complex& impedance) {
    WriteLoad(4, tag, n, {impedance.Real(), impedance.Imag()});
}

void ORVOFile::WriteWireConductivity(int tag, int n, double conductivity) {
    WriteLoad(5, tag, n, {conductivity});
}

void ORVOFile::WriteDielectricSheath(int tag, int n, double conductivity, double permittivity,
                                     double thickness) {
    // Thickness comes last here, whereas a plate's DL card starts with it.
    WriteLoad(6, tag, n, {conductivity, permittivity, thickness});
}

// The 1 asks for a single frequency, so no step is written.
void ORVOFile::WriteFrequency(double frequency) { WriteCard("FR", {0, 1, 0, 0}, {frequency}); }

void ORVOFile::WritePrintCurrents(int flag) {
    // Only a flag of exactly 1 becomes 0; any other value becomes -1. The charges card follows the
    // same rule.
    WriteCard("PT", {flag == 1 ? 0 : -1, -1, -1, -1}, {});
}

void ORVOFile::WritePrintCharges(int flag) { WriteCard("PQ", {flag == 1 ? 0 : -1}, {}); }

void ORVOFile::WriteIntegrateOverSource(int value) { WriteCard("CS", {value}, {}); }

// The test runs the other way from the print cards: 0 stays 0, and any other flag, 1 included,
// becomes -1.
void ORVOFile::WriteKernel(int flag) { WriteCard("EK", {flag == 0 ? 0 : -1}, {}); }

// The four zeros only fill the integer fields, so that the range stands in the first real field.
void ORVOFile::WriteInteractionRange(double range) { WriteCard("KH", {0, 0, 0, 0}, {range}); }

void ORVOFile::WriteCoupling(const ArrayInt& tags, int count) {
    if (count <= 1) return;
    // Tags 4, 5 and 6 give two cards: 4 with 5, then 6 with partner 0 and segment 0.
    for (int i = 1; i <= count; i += 2) {
        const int tag = tags[static_cast<std::size_t>(i)];
        // The partner of an odd count's last tag lies past the list: none.
        const int partner = i + 1 <= count ? tags[static_cast<std::size_t>(i + 1)] : 0;
        WriteCard("CP", {tag, 1, partner, partner == 0 ? 0 : 1}, {});
    }
    // One execute card follows the last pair, not one after each pair.
    WriteExecute();
}

// The first integer tells the source kinds apart: 0 here, 5 and 7 in the next two methods, with
// the layout otherwise the same.
void ORVOFile::WriteAFVS(int tag, const Complex& voltage) {
    WriteCard("EX", {0, tag, 1, 0}, {voltage.Real(), voltage.Imag()});
}

void ORVOFile::WriteCSDVS(int tag, const Complex& voltage) {
    WriteCard("EX", {5, tag, 1, 0}, {voltage.Real(), voltage.Imag()});
}

void ORVOFile::WriteCurrentSource(int tag, const Complex& current) {
    WriteCard("EX", {7, tag, 1, 0}, {current.Real(), current.Imag()});
}

void ORVOFile::WriteLinearPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                                    double eta, double thetaStep, double phiStep) {
    // In plane wave cards the two angle counts stand where the other sources have tag and segment.
    // The wave types 1, 2 and 3 differ in that first integer and in the axial ratio, which only
    // the elliptic ones add.
    WriteCard("EX", {1, thetaCount, phiCount, 0}, {theta, phi, eta, thetaStep, phiStep});
}

void ORVOFile::WriteRightEllipticPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                                           double eta, double thetaStep, double phiStep,
                                           double axialRatio) {
    WriteCard("EX", {2, thetaCount, phiCount, 0},
              {theta, phi, eta, thetaStep, phiStep, axialRatio});
}

void ORVOFile::WriteLeftEllipticPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                                          double eta, double thetaStep, double phiStep,
                                          double axialRatio) {
    WriteCard("EX", {3, thetaCount, phiCount, 0},
              {theta, phi, eta, thetaStep, phiStep, axialRatio});
}

void ORVOFile::WriteElementaryCurrentSource(const Vector3& position, double alpha, double beta,
                                            double moment) {
    // This source stands free in space, so tag and segment are 0 and its position takes the first
    // three reals.
    WriteCard("EX", {4, 0, 0, 0}, {position.x, position.y, position.z, alpha, beta, moment});
}

void ORVOFile::WriteRadiationPattern(int mode, int thetaCount, int phiCount, int x, int n, int d,
                                     int a, const float values[6]) {
    // The four switches are packed as decimal digits: x = 1, n = 0, d = 0, a = 1 gives 1001. Each
    // of n, d and a must be a single digit, or it would carry into its neighbour.
    WriteCard("RP", {mode, thetaCount, phiCount, x * 1000 + n * 100 + d * 10 + a},
              {values[0], values[1], values[2], values[3], values[4], values[5]});
}

void ORVOFile::WriteNearEField(int spherical, int count1, int count2, int count3,
                               const float values[6]) {
    // Any non-zero flag is written as 1. The six values go out in the order given, and the
    // magnetic field card below has the same layout.
    WriteCard("NE", {spherical == 0 ? 0 : 1, count1, count2, count3},
              {values[0], values[1], values[2], values[3], values[4], values[5]});
}

void ORVOFile::WriteNearHField(int spherical, int count1, int count2, int count3,
                               const float values[6]) {
    WriteCard("NH", {spherical == 0 ? 0 : 1, count1, count2, count3},
              {values[0], values[1], values[2], values[3], values[4], values[5]});
}

void ORVOFile::WriteUTDComponents(int direct, const ArrayInt& plates, const ArrayInt& cylinders,
                                  const ArrayInt& endCaps, const ArrayInt& combined, int plateCount,
                                  int cylinderCount, int endCapCount, int combinedCount) {
    // The cards below address fixed slots in each list, so a list of another length is refused
    // before anything is written.
    if (plateCount != kPlateComponents || cylinderCount != kCylinderComponents ||
        endCapCount != kEndCapComponents || combinedCount != kCombinedComponents) {
        ReportWarning("ORVOFile", "Unable to write UTD components - format changed");
        return;
    }
    // The plate list's first entry is spread over three fields of the second
    // and third cards.
    const int order = plates[1];
    WriteCard("FC", {direct, plates[2]}, {});
    WriteCard(
        "FC",
        {1, 1, order >= 1 ? 1 : 0, plates[3], plates[4], plates[5], order >= 2 ? 1 : 0, plates[6]},
        {});
    WriteCard("FC",
              {order >= 3 ? order : 0, plates[7], plates[8], plates[9], plates[10], plates[11],
               plates[12], plates[13]},
              {});
    // End caps go out before cylinders, the reverse of the parameter order. These cards carry no
    // marker of their own, so their sequence is what tells them apart.
    WriteCard("FC", {endCaps[1], endCaps[2], endCaps[3]}, {});
    WriteCard("FC", {cylinders[1], cylinders[2], cylinders[3], cylinders[4], cylinders[5]}, {});
    WriteCard("FC",
              {combined[1], combined[2], combined[3], combined[4], combined[5], combined[6],
               combined[7], combined[8]},
              {});
}

}  // namespace geomod
