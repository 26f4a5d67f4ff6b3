#pragma once
// The model editor's NEC card deck on disk, written for the engine or read
// back as a file assembly. Writing fixes the layout of every card: a two-
// letter label, the integers right-aligned in 3 columns and then 5 each, and
// the reals in the field that FormatFloat picks by magnitude. Reading is the
// free format the engine reads, by its rules: cards are streams of blank-,
// line- or comma-separated fields, each a number of its kind as a whole.
// Lengths in metres, frequencies in MHz, angles in degrees, as on the cards.

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "ArrayFloat.h"
#include "ArrayInt.h"
#include "Complex.h"
#include "RotationMatrix.h"
#include "String.h"
#include "Vector3.h"

template <typename T>
class PVector;

namespace geomod {

class DielectricLayer;
class Edge;

class ORVOFile {
public:
    // No file; plate and cylinder numbers start at 1 with the first written.
    ORVOFile();
    // Closes the deck, which completes a written one.
    ~ORVOFile();
    ORVOFile(const ORVOFile&) = delete;
    ORVOFile& operator=(const ORVOFile&) = delete;

    // Opens name with the C library's mode ("wt" to write, "rt" to read); 1
    // when open, else 0.
    int Open(const char* name, const char* mode);
    // Writes the cards into stream, which stays the caller's: Close then
    // flushes it without closing it.
    void WriteInto(std::FILE* stream);
    // Closes the deck; 1 when every card written reached the file (a full
    // disk fails here), 0 after a write error or when no deck was open.
    int Close();

    // Reading. The next card label: at most two characters after blanks and
    // line ends; empty at the end of the deck.
    void ReadLabel(String& label);
    // The fields of the current card: every field cleared, then up to
    // integerCount integers and, when all of those were there, up to
    // floatCount reals. A field is the text up to the next blank, line end
    // or comma; a comma where a field should start holds an empty field (0).
    // The fields end early, the rest reading 0, where the next card's label
    // follows: at the end of the deck, or at a word that does not start like
    // a number on a later line than the card's last field. The answer is
    // empty when every field read was a number of its kind (an integer
    // field a decimal integer within 32 bits, a real field a decimal number
    // with an optional exponent, within a float); else it says what was
    // wrong with the first that was not. A refused integer field reads 0, a
    // refused real field not a number. The card's other fields are read all
    // the same, so that the next label follows it.
    std::string ReadCard(int integerCount, int floatCount);
    // Field i (1-based) of the last card read.
    int GetInt(int i);
    float GetFloat(int i);
    void ClearFields();
    // The rest of the current line with the blank after the label, at most
    // kCommentLength characters; the line end stays in the stream.
    void ReadComment(String& text);
    // The next word up to a blank, line end or comma, at most kWordLength
    // characters (the rest of a longer word is skipped).
    void ReadWord(String& word);

    // The printf format of one real field, chosen by the magnitude of value.
    static const char* FormatFloat(double value);

    // Header, section ends and control cards.
    void WriteComment(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteCommentEnd();
    void WriteGeometryEnd();
    void WriteExecute();
    void WriteEnd();
    // GX with the reflection digits of a positive symmetry code (4 x, 2 y,
    // 1 z), GR with 1 - code sections for a negative one, nothing for 0.
    void WriteSymmetry(int symmetryCode, int tagIncrement);

    // Geometry: one wire of one segment (ends and radius in metres).
    void WriteWire(int tag, const Vector3& end1, const Vector3& end2, double radius);
    // A plate: PL, one DL per layer (thickness, conductivity, permittivity,
    // permeability), then one CR per corner, corner i being the start of edge
    // i with that edge's active flag (slots 1 to the counts of each list).
    // A list with an empty slot writes nothing after an error.
    void WritePlate(const PVector<Edge>& edges, int cornerCount,
                    const PVector<DielectricLayer>& layers, int layerCount, int transparent);
    // A cylinder whose local point p lies at orientation p + location: CY
    // (centre, length top - bottom, radii), CB (cap elevations in degrees and
    // active flags) and MC (the orientation's angles in degrees), which turns
    // the centre to location. bottom and top are the body's ends along its
    // axis.
    void WriteCylinder(double bottom, double top, double xRadius, double yRadius,
                       double topElevation, double bottomElevation, int topActive, int bottomActive,
                       const Vector3& location, const RotationMatrix& orientation);

    // GN with the NEC ground code of the editor's type (1 gives 1, 2 gives 0,
    // 3 gives 2) and, when the secondary ground is used, GD.
    void WriteGround(int type, double conductivity, double permittivity, int interpolate,
                     int secondaryUsed, int shape, double joinDistance, double depth,
                     double secondaryConductivity, double secondaryPermittivity, int screenUsed,
                     int radialWires, double screenRadius, double wireRadius);

    // Networks between segment 1 of two tags.
    void WriteTransmissionLine(int tag1, int tag2, double impedance, double length,
                               const Complex& admittance1, const Complex& admittance2);
    void WriteNetwork(int tag1, int tag2, const Complex& y11, const Complex& y12,
                      const Complex& y22);

    // Loads of segments 1 to n of tag (LD types 0 to 6).
    void WriteSeriesRLC(int tag, int n, double resistance, double inductance, double capacitance);
    void WriteParallelRLC(int tag, int n, double resistance, double inductance, double capacitance);
    void WriteSeriesRLCPerMeter(int tag, int n, double resistance, double inductance,
                                double capacitance);
    void WriteParallelRLCPerMeter(int tag, int n, double resistance, double inductance,
                                  double capacitance);
    void WriteImpedance(int tag, int n, const Complex& impedance);
    void WriteWireConductivity(int tag, int n, double conductivity);
    void WriteDielectricSheath(int tag, int n, double conductivity, double permittivity,
                               double thickness);

    // Run settings.
    void WriteFrequency(double frequency);
    void WritePrintCurrents(int flag);
    void WritePrintCharges(int flag);
    void WriteIntegrateOverSource(int value);
    void WriteKernel(int flag);
    void WriteInteractionRange(double range);
    // CP cards for tags 1..count taken in pairs, then XQ; nothing for a
    // count below 2. An unpaired last tag is coupled with nothing.
    void WriteCoupling(const ArrayInt& tags, int count);

    // Sources on segment 1 of tag.
    void WriteAFVS(int tag, const Complex& voltage);
    void WriteCSDVS(int tag, const Complex& voltage);
    void WriteCurrentSource(int tag, const Complex& current);
    // Plane waves: theta count, phi count, theta, phi, eta, theta step, phi
    // step (degrees) and, for elliptic ones, the axial ratio.
    void WriteLinearPlaneWave(int thetaCount, int phiCount, double theta, double phi, double eta,
                              double thetaStep, double phiStep);
    void WriteRightEllipticPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                                     double eta, double thetaStep, double phiStep,
                                     double axialRatio);
    void WriteLeftEllipticPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                                    double eta, double thetaStep, double phiStep,
                                    double axialRatio);
    void WriteElementaryCurrentSource(const Vector3& position, double alpha, double beta,
                                      double moment);

    // Field requests: RP with XNDA = 1000 x + 100 n + 10 d + a; NE and NH
    // with I1 = 1 for spherical points.
    void WriteRadiationPattern(int mode, int thetaCount, int phiCount, int x, int n, int d, int a,
                               const float values[6]);
    void WriteNearEField(int spherical, int count1, int count2, int count3, const float values[6]);
    void WriteNearHField(int spherical, int count1, int count2, int count3, const float values[6]);

    // The six FC cards of the UTD components: the direct flag and the
    // plates (13), cylinders (5), end caps (3) and combined (8) lists; other
    // counts are refused with a warning.
    void WriteUTDComponents(int direct, const ArrayInt& plates, const ArrayInt& cylinders,
                            const ArrayInt& endCaps, const ArrayInt& combined, int plateCount,
                            int cylinderCount, int endCapCount, int combinedCount);

    // The longest comment text and word kept.
    static constexpr int kCommentLength = 80;
    static constexpr int kWordLength = 255;
    // The longest field text read as a number, as the engine reads it.
    static constexpr std::size_t kFieldLength = 64;

private:
    // Fixed text, when a deck is open.
    void WriteLine(const char* text);
    // label, the first integer in 3 columns, the others in 5, each real in
    // its FormatFloat field, a line end; nothing when no deck is open.
    void WriteCard(const char* label, std::initializer_list<int> integers,
                   std::initializer_list<double> reals);
    // The load card of type for segments 1 to n of tag.
    void WriteLoad(int type, int tag, int n, std::initializer_list<double> reals);

    // Where a field stands: its kind ('I' integer, 'R' real), its number
    // among the fields of that kind (I1, R1, ...) and among all the card's.
    struct FieldPlace {
        char kind;
        int number;
        int field;
    };

    // Reading: the next character (pushed-back one first), EOF at the end.
    int Get();
    void Unget(int c);
    // The next character, left unread.
    int Peek();
    // Skips blanks and line ends, noting a line end.
    void SkipBlanks();
    // Skips blanks and takes one comma when one follows; true when it did.
    bool TakeComma();
    // Whether a field starts at the next character: false at the end of the
    // deck and where the next card's label follows.
    bool FieldFollows();
    // The next field's text, up to a blank, line end or comma; false when
    // it was longer than kFieldLength (the rest is passed over).
    bool ReadFieldText(std::string& text);
    // One field into value; false where no field follows. A field that is
    // not a number of its kind is passed over and described in problem.
    bool ReadInteger(const FieldPlace& place, int& value, std::string& problem);
    bool ReadFloat(const FieldPlace& place, float& value, std::string& problem);
    // Up to count fields with read into slots 1..count, each with the comma
    // that ends it; the first field is field first + 1 of the card. The
    // first problem of the run goes into problem when that is empty. False
    // where the next card's label follows.
    template <typename Value, typename Slots>
    bool ReadFieldRun(Slots& slots, int count, int first, char kind,
                      bool (ORVOFile::*read)(const FieldPlace&, Value&, std::string&),
                      std::string& problem);
    // The description of a field too long to be one.
    static std::string TooLong(const FieldPlace& place);

    std::FILE* file_ = nullptr;
    // Whether Close closes file_ (false for a stream given to WriteInto).
    bool ownsFile_ = true;
    int plateCount_ = 0;
    int cylinderCount_ = 0;
    // The fields of the last card read, 1-based.
    ArrayFloat floatFields_;
    ArrayInt intFields_;
    // Characters read ahead and given back, the last one given back first.
    std::string pushedBack_;
    // Whether a line ended since the card's label or its last field.
    bool lineEnded_ = false;
};

}  // namespace geomod
