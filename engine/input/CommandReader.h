#pragma once
// Walks the input deck structure by structure, each in three sections:
// comment cards up to CE, geometry cards up to GE, and program-control cards
// up to EN (end of the run) or NX (next structure). Each card's fields (and
// its continuation cards) are read and exactly one operation of the Interface
// is called per card; program-control cards are echoed into the output file
// right after their fields are read. A deck that ends before its section's
// last card is a fatal error, except after an NX card: a deck that ends there
// ends the run with a warning.
//
// Every field is checked at its card against the values that make sense
// before the Interface sees it: mode fields against the values they have,
// counts against 0 (a count that reads 0 keeps its meaning) and the bounds
// below, physical values against their sign. A refusal is a fatal error that
// names the card, the field and its value; every other fatal error while a
// card is read or run names the card too.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "String.h"

namespace orvo {

class Interface;
class ORVInputFile;
struct PlateLayer;

class CommandReader {
public:
    // The most frequencies an FR card may ask for: the largest count of a
    // five-column field of a NEC card. Each frequency is a whole solution.
    static constexpr int kMaxFrequencies = 99999;
    // The most directions of an RP card, points of an NE or NH card and
    // incidence directions of a plane-wave card: a pattern at 0.1 degree over
    // the whole sphere has 6.5 million; every point prints a line.
    static constexpr std::int64_t kMaxFieldPoints = 10000000;

    // Takes both over; they are deleted with the reader, the Interface first.
    CommandReader(ORVInputFile* input, Interface* model);
    ~CommandReader();

    CommandReader(const CommandReader&) = delete;
    CommandReader& operator=(const CommandReader&) = delete;

    // Reads and executes the whole deck.
    void Run();
    // Hands the Interface over to the caller, who owns it from then on (a
    // copy of the model, read up to a card).
    Interface* ReleaseModel() { return interface_.release(); }
    // The comment section: CM cards, ended by CE.
    void ReadComments();
    // The geometry section, ended by GE.
    void ReadGeometry();
    // The program-control section, ended by EN or NX (NX at the end of the
    // deck also ends the run).
    void ReadProgramControl();

private:
    using Reading = void (CommandReader::*)();
    // One accepted card name and its reading function.
    struct CardReading {
        const char* name;
        Reading read;
    };

    // Reads the next card name; false at the end of the deck.
    bool ReadCardName();
    // Reads the next card of a section and names it for the errors of its
    // reading (NameCard); the end of the deck is a fatal error that names
    // sectionEnd, the card the section still lacks. False at the end.
    bool ReadSectionCard(const char* sectionEnd);
    // Runs the reading of the current card from table; false when its name is
    // not in the table.
    bool Dispatch(const CardReading* table, std::size_t count);
    // The current card's name, or "end of deck" after the last card.
    const char* NameOrEnd() const;
    // Reads a continuation card's name; true when it is expected.
    bool ReadContinuation(const char* expected);
    // Names the current card ("NO. 4 EX") to the Interface and to every
    // fatal error until the next card of a section (SetErrorCard): an error
    // on a continuation card names the card it continues unless it names
    // its own.
    void NameCard();
    // Four integers and six reals, echoed.
    void ReadControlFields();
    // The echo line of the current card.
    void EchoCard() const;
    // Reports a value of the current card that the card does not allow.
    void ReportCardError(const char* context, const char* message) const;
    // CheckField's highest for a value without an upper bound.
    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();
    // Refuses a value of the current card outside lowest..highest (kNoLimit:
    // no upper bound): meaning says what it holds, fields where it comes from
    // ("I2", "I2 x I3"). False after the fatal error.
    bool CheckField(const char* meaning, double value, const std::string& fields, double lowest,
                    double highest) const;
    // As CheckField, for a value that must be greater than 0.
    bool CheckPositiveField(const char* meaning, double value, const std::string& fields) const;
    // Reports "<meaning> <value> (<fields>) must be <bounds>" naming the card.
    void RefuseField(const char* meaning, double value, const std::string& fields,
                     const char* bounds) const;
    // CheckField of integer field i.
    bool CheckIntField(int i, const char* meaning, double lowest, double highest) const;
    // The integer part (truncated towards 0) of real field i, a real that
    // counts or numbers something; beyond the int range it is refused. False
    // after the fatal error.
    bool TruncateField(int i, const char* meaning, int& value) const;
    // Refuses a product of the counts in integer fields first..last (a count
    // of 0 reads as 1) above kMaxFieldPoints, each count checked first;
    // meaning says what they count. False after the fatal error.
    bool CheckFieldPoints(int first, int last, const char* meaning) const;

    // Geometry section.
    void ReadWire();
    void ReadTaperAlone();
    void ReadArc();
    void ReadHelix();
    void ReadReflection();
    void ReadRotation();
    void ReadScale();
    void ReadMoveWires();
    void ReadMoveAll();
    void ReadPlate();
    // The DL card's layer: a relative permeability or permittivity of 0
    // becomes 1, a conductivity of 0 becomes 1e-6; negative values are
    // refused. False after the fatal error.
    bool CheckLayer(PlateLayer& layer) const;
    void ReadCylinder();
    void ReadMovePlates();
    void ReadMoveCylinders();
    void ReadEndGeometry();
    // Both sections.
    void ReadDebug();
    void ReadDroppedComment();
    // Program-control section.
    void ReadExcitation();
    void ReadPlaneWave(int type);
    void ReadMeasuredSource();
    void ReadBSC();
    void ReadFrequency();
    void ReadFieldComponents();
    void ReadLoad();
    void ReadNetwork();
    void ReadTransmissionLine();
    void ReadSecondMedium();
    void ReadChargePrint();
    void ReadPrintControl();
    void ReadExecute();
    void ReadRadiationPattern();
    void ReadNearEField();
    void ReadNearHField();
    // The coordinate mode and the point counts of an NE or NH card; false
    // after the fatal error.
    bool CheckNearFieldGrid() const;
    void ReadCoupling();
    void ReadNGF();
    void ReadNextStructure();
    void ReadEnd();
    void ReadApproximationDistance();
    void ReadKernel();
    void ReadGround();
    void ReadCheck();

    // Declared first, so that the Interface is deleted before the deck.
    std::unique_ptr<ORVInputFile> input_;
    std::unique_ptr<Interface> interface_;
    String cardName_;
    int sectionEnd_;
    int moreStructures_;
};

}  // namespace orvo
