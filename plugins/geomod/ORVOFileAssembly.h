#pragma once
// An assembly of the edited model whose elements are read from a NEC card
// deck on disk, as the front end's assembly m-files orvofile and orvsigfile
// hand it over (the deck's name in the "fileName" property; orvsigfile names
// the SIG deck, beside which the gridding plug-in wrote the NEC deck). The
// geometry cards make wires, plates and cylinders, GX and GR their symmetric
// copies; the control cards put sources, loads, wire conductivities,
// networks and coupling flags on the segments made. Cards that configure a
// run are read and dropped. Lengths in metres and angles in degrees, as on
// the cards. The deck is read when the assembly is made or edited; a copy or
// an assembly restored from the structure file keeps its elements unread.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "ArrayInt.h"
#include "Assembly.h"
#include "EngineLimits.h"
#include "ORVOFile.h"
#include "String.h"

namespace geomod {

// True for the names of the assembly m-files whose assemblies are read from
// a deck: orvofile and orvsigfile (also the kind word of their records).
bool IsFileAssemblyName(const char* name);

class ORVOFileAssembly : public Assembly {
public:
    // An empty top-level assembly numbered index (the model's count of added
    // assemblies), then SetFromMatlab, which reads the deck.
    ORVOFileAssembly(const plugin::MatlabValue& assemblyStruct, int index);
    // From its structure-file record under parent (not owned); the deck is
    // not read.
    ORVOFileAssembly(std::FILE* file, Assembly* parent);
    // A copy of source's elements under parent with index; the deck is not
    // read.
    ORVOFileAssembly(const ORVOFileAssembly& source, Assembly* parent, int index);
    ~ORVOFileAssembly() override;

    // The Assembly part from the struct, the deck's name and symmetry switch
    // from the properties, then the deck (Load).
    void SetFromMatlab(const plugin::MatlabValue& assemblyStruct) override;
    Assembly* Clone(Assembly* parent, int index) const override;

    // fileName and useSymmetry from the properties; a missing property keeps
    // the field.
    void ReadProperties();
    // Reads the deck fileName: comments, geometry, control cards, then the
    // placement from the orientation and location properties.
    void Load();
    // No symmetry: imageCount, tagIncrement and the symmetry code 0.
    void ResetSymmetry();

    // The number-th segment (1-based, list order) whose card tag is tag, or
    // for tag 0 the segment at list position number; null when there is
    // none.
    Segment* FindSegment(int tag, int number);
    // The segments that a load card names, in list order, appended to list
    // (borrowed): among the first symmetric cell's segments, those of tag
    // numbered first to last within the tag (first 0: all of the tag) or,
    // for tag 0, the positions first to last (0 and 0: the whole cell),
    // each followed by its images in the later cells. Their number.
    int FindSegments(int tag, int first, int last, std::vector<Segment*>& list);

    const String& GetFileName() const { return fileName_; }
    int GetUseSymmetry() const { return useSymmetry_; }
    int GetImageCount() const { return imageCount_; }
    int GetTagIncrement() const { return tagIncrement_; }

private:
    using CardHandler = void (ORVOFileAssembly::*)();
    struct CardReading {
        const char* label;
        CardHandler read;
    };

    // Reading state back to that of a new assembly before a deck is read.
    void StartReading();
    // The next label into currentLabel; false at the end of the deck, where
    // the error names the deck and the card that was still to come (once).
    bool NextLabel(const char* expected);
    // The handler of currentLabel in table; false when none is.
    bool Dispatch(const CardReading* table, std::size_t count);
    // The fields of the card named label; false, after the error naming the
    // card, the deck and the field, when a field is not a number of its
    // kind: the card is then refused and adds nothing.
    bool ReadFields(const char* label, int integerCount, int realCount);
    // The continuation card expected after the current one: its label (a
    // different one is reported with mismatch, which takes the label) and
    // its fields. False at the end of the deck or for a field that is not a
    // number of its kind.
    bool ReadContinuation(const char* expected, const char* mismatch, int integerCount,
                          int realCount);
    // A real used as a count or a tag: truncated toward zero, held to the
    // int range.
    static int Truncated(double value);
    // False, after the error naming the card, when the card would give the
    // deck count things called what, more than limit.
    bool CheckCount(const char* label, const char* what, std::int64_t count, std::int64_t limit);
    // The same for the segments a card would add to those read.
    bool CheckNewSegments(const char* label, std::int64_t added);
    // The own segment at list position (1-based).
    Segment* SegmentAt(int position);
    int SegmentTag(int position) const;
    void SetSegmentTag(int position, int tag);
    // The rotation and move of the orientation (degrees) and location
    // (metres) properties, which then describe that placement.
    void ApplyPlacement();

    // Comment section (ORVOFileAssembly.cpp), and the cards of every
    // section whose content is dropped: the rest of a CM line, the numbers
    // of a card read with four integers and six reals.
    void ReadComments();
    void ReadCommentCard();
    void ReadDropped();

    // Geometry section (ORVOFileAssembly_Geometry.cpp; the copying cards in
    // ORVOFileAssembly_Copies.cpp).
    void ReadGeometry();
    void ReadGA();
    void ReadGH();
    void ReadGW();
    void ReadGX();
    void ReadGR();
    void ReadGS();
    void ReadMA();
    void ReadGM();
    void ReadPL();
    void ReadCY();
    void ReadMP();
    void ReadMC();
    void ReadGC();
    void ReadGE();
    // One straight wire of segmentCount segments from end1 to end2; each
    // segment's length is lengthRatio times the one before and its radius
    // radiusRatio times the one before.
    void AddWire(int tag, int segmentCount, const Vector3& end1, const Vector3& end2, double radius,
                 double lengthRatio, double radiusRatio);
    // One wire segment of tag, refused when it has no length.
    void AddWireSegment(const Vector3& end1, const Vector3& end2, double radius, int tag);
    // Appends the mirror images (in the plane normal to normal) of every
    // element of the working lists to the assembly and to the lists, image
    // tags raised by tagStep.
    void ReflectCopies(const Vector3& normal, std::vector<Segment*>& segments,
                       std::vector<Plate*>& plates, std::vector<Cylinder*>& cylinders,
                       std::int64_t tagStep);
    // False, after the error, when sets copies of everything read so far
    // would pass the engine's limits.
    bool CheckCopies(const char* label, std::int64_t sets);
    // The working lists of the symmetry cards: the own elements (not copies),
    // in list order.
    void OwnElements(std::vector<Segment*>& segments, std::vector<Plate*>& plates,
                     std::vector<Cylinder*>& cylinders);
    // Adds a copy to the assembly: a segment with the tag of the segment at
    // position original raised by tagStep, a plate or cylinder with the card
    // number of the one at index original (0-based).
    void AddCopiedSegment(Segment* copy, int original, std::int64_t tagStep);
    void AddCopiedPlate(Plate* copy, std::size_t original);
    void AddCopiedCylinder(Cylinder* copy, std::size_t original);
    // Marks every element added after the first counts as an image.
    void MarkImages(int segmentsBefore, int platesBefore, int cylindersBefore);
    // The DL cards of a plate, appended to layers with the card's defaults
    // (permeability and permittivity 1, conductivity 1e-6 for 0), and its CR
    // cards, appended to corners with the active flags of the edges they
    // start. False when a card was refused or the deck ended (deckEnded
    // tells which).
    bool ReadLayers(int layerCount, std::vector<DielectricLayer>& layers);
    bool ReadCorners(int cornerCount, std::vector<Vector3>& corners, std::vector<int>& active);
    // Turns by rotation and moves by offset every plate or cylinder whose
    // card number lies in first to last, and draws it again.
    template <typename Element>
    void MoveNumbered(Element* (Assembly::*get)(int), int count, const std::vector<int>& numbers,
                      const RotationMatrix& rotation, const Vector3& offset, int first, int last);

    // Control section (ORVOFileAssembly_Control.cpp).
    void ReadControl();
    void ReadBS();
    void ReadFR();
    void ReadEX();
    void ReadEF();
    void ReadFC();
    void ReadLD();
    void ReadNT();
    void ReadTL();
    void ReadGD();
    void ReadGN();
    void ReadXQ();
    void ReadCP();
    void ReadWG();
    void ReadEnd();
    // The two port segments of an NT or TL card (I1, I2 and I3, I4); false,
    // after the warning, when either is missing.
    bool FindPorts(Segment*& port1, Segment*& port2);

    String fileName_;
    int useSymmetry_ = 1;
    int imageCount_ = 0;
    int tagIncrement_ = 0;
    // The open deck while Load runs.
    std::unique_ptr<ORVOFile> cardFile_;
    // The card tag of each own segment by list position, 1-based.
    ArrayInt segmentTags_;
    // The number of each own plate and cylinder on its PL or CY card, by
    // list position (0-based), which MP and MC name.
    std::vector<int> plateNumbers_;
    std::vector<int> cylinderNumbers_;
    String currentLabel_;
    String previousLabel_;
    int sectionDone_ = 0;
    // Set when the deck ended before its last section did.
    bool deckEnded_ = false;
};

}  // namespace geomod
