// The file assembly: construction, the deck's name from the properties, the
// reading frame shared by the three sections, the comment section and the
// placement after the deck.
#include "ORVOFileAssembly.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "ReportError.h"

namespace geomod {

namespace {

// Reads a card deck from disk into an assembly's elements and then moves them into place. Load
// opens the deck as cardFile_, which the comment, geometry and control sections read in turn, each
// going on where the last one stopped. NextLabel puts a card's two letters in currentLabel_,
// Dispatch picks the handler from a section's table, and the handler takes its numbers through
// ReadFields. The deck's end is remembered in deckEnded_, which stops the later sections too.
constexpr const char* kContext = "ORVOFileAssembly";

// Room for the tags of a typical deck; the array grows with the list.
constexpr std::size_t kTagRoom = 100;

// The extension that replaces the last characters of the property's name.
constexpr const char* kDeckExtension = "nec";
constexpr int kExtensionLength = 3;

// The first three values of a property's first row, when all are finite.
bool ReadTriple(const Property& property, Vector3& value) {
    // The value is overwritten before the check, so after false it may hold a NaN or an infinity;
    // ApplyPlacement clears it for that reason.
    value = Vector3(property.GetFloatValue(1, 1), property.GetFloatValue(1, 2),
                    property.GetFloatValue(1, 3));
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

}  // namespace

bool IsFileAssemblyName(const char* name) {
    // The name must not be null, since a string is built from it. The match is exact, case
    // included.
    const std::string text(name);
    return text == "orvofile" || text == "orvsigfile";
}

ORVOFileAssembly::ORVOFileAssembly(const plugin::MatlabValue& assemblyStruct, int index)
    : Assembly(nullptr, index), segmentTags_(kTagRoom), previousLabel_("CM") {
    // During construction this virtual call runs this class's version, so the deck is read before
    // the constructor returns.
    SetFromMatlab(assemblyStruct);
}

ORVOFileAssembly::ORVOFileAssembly(std::FILE* file, Assembly* parent)
    : Assembly(file, parent), segmentTags_(kTagRoom), previousLabel_("CM") {
    ReadProperties();
}

ORVOFileAssembly::ORVOFileAssembly(const ORVOFileAssembly& source, Assembly* parent, int index)
    : Assembly(source, parent, index),
      useSymmetry_(source.useSymmetry_),
      imageCount_(source.imageCount_),
      tagIncrement_(source.tagIncrement_),
      segmentTags_(kTagRoom),
      previousLabel_(source.previousLabel_) {}

ORVOFileAssembly::~ORVOFileAssembly() = default;

Assembly* ORVOFileAssembly::Clone(Assembly* parent, int index) const {
    // The copy is not kept here; it passes to the caller.
    return new ORVOFileAssembly(*this, parent, index);
}

void ORVOFileAssembly::SetFromMatlab(const plugin::MatlabValue& assemblyStruct) {
    Assembly::SetFromMatlab(assemblyStruct);
    ReadProperties();
    // The last three characters become the extension: plane.sig reads
    // plane.nec. A shorter name has no three characters to replace.
    const std::string name(fileName_.Text());
    // Without this test the unsigned subtraction below would wrap round for a short name.
    if (name.size() < static_cast<std::size_t>(kExtensionLength)) {
        ReportError(kContext, "Orvane file name <%s> has fewer than 3 characters", name.c_str());
        return;
    }
    // Three characters are cut whatever they are, and no dot is looked for: "deck" becomes "dnec".
    fileName_ = (name.substr(0, name.size() - kExtensionLength) + kDeckExtension).c_str();
    Load();
}

void ORVOFileAssembly::ReadProperties() {
    if (const Property* name = FindProperty("fileName")) fileName_ = name->GetStringValue();
    if (const Property* symmetry = FindProperty("useSymmetry")) {
        // Truncated toward zero: 0.5 is off; a value that is not a number is
        // not 0 either.
        useSymmetry_ = std::trunc(symmetry->GetFloatValue(1, 1)) != 0.0f ? 1 : 0;
    }
}

void ORVOFileAssembly::StartReading() {
    segmentTags_.Zero();
    // Elements already in the assembly get card number 0, so that the entries of those the deck
    // adds still line up with their list positions.
    plateNumbers_.assign(static_cast<std::size_t>(GetPlateCount()), 0);
    cylinderNumbers_.assign(static_cast<std::size_t>(GetCylinderCount()), 0);
    imageCount_ = 0;
    tagIncrement_ = 0;
    currentLabel_ = "";
    previousLabel_ = "CM";
    sectionDone_ = 0;
    deckEnded_ = false;
}

void ORVOFileAssembly::Load() {
    cardFile_ = std::make_unique<ORVOFile>();
    // A deck that cannot be opened leaves the reading state and the placement properties as they
    // were.
    if (cardFile_->Open(fileName_.Text(), "rt") == 0) {
        ReportWarning(kContext, "Unable to open Orvane file <%s>", fileName_.Text());
        cardFile_.reset();
        return;
    }
    // The state must be reset before the first label is read. No check is needed between the
    // sections: after an early end NextLabel keeps returning false, and what was read is still
    // placed.
    StartReading();
    ReadComments();
    ReadGeometry();
    ReadControl();
    ApplyPlacement();
    cardFile_.reset();
}

void ORVOFileAssembly::ResetSymmetry() {
    imageCount_ = 0;
    tagIncrement_ = 0;
    SetSymmetry(0);
}

bool ORVOFileAssembly::NextLabel(const char* expected) {
    // Later calls stop here without touching the deck, which keeps the error to one message.
    if (deckEnded_) return false;
    cardFile_->ReadLabel(currentLabel_);
    // Only the end of the deck gives an empty label.
    if (currentLabel_.Length() > 0) return true;
    deckEnded_ = true;
    ReportError(kContext, "Orvane file <%s> ends before its %s card", fileName_.Text(), expected);
    return false;
}

bool ORVOFileAssembly::Dispatch(const CardReading* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (currentLabel_ == table[i].label) {
            (this->*table[i].read)();
            return true;
        }
    }
    return false;
}

bool ORVOFileAssembly::ReadFields(const char* label, int integerCount, int realCount) {
    // An empty text means that the card was read whole. The handler must fetch the values before
    // the next card is read.
    const std::string problem = cardFile_->ReadCard(integerCount, realCount);
    if (problem.empty()) return true;
    ReportError(kContext, "%s on the %s card of Orvane file <%s> - card ignored", problem.c_str(),
                label, fileName_.Text());
    return false;
}

bool ORVOFileAssembly::ReadContinuation(const char* expected, const char* mismatch,
                                        int integerCount, int realCount) {
    if (!NextLabel(expected)) return false;
    // A wrong label is reported but does not stop the reading: the fields are still taken as the
    // expected card's, and the result can be true. The mismatch text is a format with one %s.
    if (currentLabel_ != expected) ReportError(kContext, mismatch, currentLabel_.Text());
    return ReadFields(expected, integerCount, realCount);
}

bool ORVOFileAssembly::CheckCount(const char* label, const char* what, std::int64_t count,
                                  std::int64_t limit) {
    if (count <= limit) return true;
    ReportError(kContext,
                "The %s card of Orvane file <%s> would give %lld %s, more than the %lld a "
                "structure may hold - card ignored",
                label, fileName_.Text(), static_cast<long long>(count), what,
                static_cast<long long>(limit));
    return false;
}

bool ORVOFileAssembly::CheckNewSegments(const char* label, std::int64_t added) {
    // The sum is made in 64 bits, so a huge count on a card is compared with the limit instead of
    // wrapping round.
    return CheckCount(label, "segments", GetSegmentCount() + added, kMaxSegments);
}

int ORVOFileAssembly::Truncated(double value) {
    // The clamp comes before the cast, because converting a double outside the int range is
    // undefined. So 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
    return static_cast<int>(
        std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

Segment* ORVOFileAssembly::SegmentAt(int position) {
    // The own list comes first in the running numbering.
    int n = position;
    // Only the upper end is tested, so callers pass 1 or more, as FindSegment makes sure.
    return position <= GetSegmentCount() ? GetSegmentByIndex(n) : nullptr;
}

int ORVOFileAssembly::SegmentTag(int position) const {
    // A position without a stored tag reads as 0, the same as an untagged segment.
    if (position < 1 || static_cast<std::size_t>(position) > segmentTags_.Size()) return 0;
    return segmentTags_[static_cast<std::size_t>(position)];
}

void ORVOFileAssembly::SetSegmentTag(int position, int tag) {
    const std::size_t slot = static_cast<std::size_t>(position);
    // Asking for half as much again keeps growth rare when segments are added one by one: position
    // 101 in an array of 100 asks for 151. The position must be at least 1.
    if (slot > segmentTags_.Size()) segmentTags_.Grow(slot + slot / 2);
    segmentTags_[slot] = tag;
}

void ORVOFileAssembly::ReadCommentCard() {
    String text;
    // The text is dropped but must be read, or its characters would be taken for the next labels.
    cardFile_->ReadComment(text);
}

void ORVOFileAssembly::ReadDropped() { ReadFields(currentLabel_.Text(), 4, 6); }

void ORVOFileAssembly::ReadComments() {
    // Text before the CE card arrives two characters at a time: a run of
    // illegal labels is one fault and gets one message.
    bool inIllegalRun = false;
    while (NextLabel("CE")) {
        const bool end = currentLabel_ == "CE";
        const bool comment = end || currentLabel_ == "CM";
        if (comment) {
            ReadCommentCard();
        } else if (!inIllegalRun) {
            ReportError(kContext, "Illegal comment command %s", currentLabel_.Text());
        }
        // A legal card ends the run, so illegal text after a later CM is reported again.
        inIllegalRun = !comment;
        previousLabel_ = currentLabel_;
        if (end) return;
    }
}

void ORVOFileAssembly::ApplyPlacement() {
    Vector3 placement[2];
    const char* const names[2] = {"orientation", "location"};
    for (int i = 0; i < 2; ++i) {
        Property* property = FindProperty(names[i]);
        if (property == nullptr) {
            ReportWarning("Assembly", "Could not find %s property in %s", names[i],
                          GetName().Text());
            continue;
        }
        if (!ReadTriple(*property, placement[i])) {
            // A refused property keeps its values, and the other one is still applied.
            ReportError(kContext, "The %s property of %s is not a finite number - not applied",
                        names[i], GetName().Text());
            placement[i] = Vector3();
            continue;
        }
        // Both properties are emptied before either move, as the elements still stand where the
        // deck put them; the old values would otherwise count on top of the move.
        for (int column = 1; column <= 3; ++column) property->SetFloatValue(1, column, 0.0f);
    }
    const Vector3 none;
    // The turn comes before the shift, so that the location is not turned with the elements.
    if (placement[0] != none)
        Rotate(RotationMatrix(placement[0].x, placement[0].y, placement[0].z));
    if (placement[1] != none) Translate(placement[1]);
    Display();
}

}  // namespace geomod
