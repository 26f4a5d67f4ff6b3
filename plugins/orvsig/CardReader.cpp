/*
 * Reads the deck as a chain of cards, with the code of the current card deciding what happens
 * next. Read runs the three phases in a fixed order, and each phase starts on the label at which
 * the one before it stopped, since that label is already consumed. Cross-sections and curves are
 * built as their cards arrive and are reached through currentSection_ and currentCurve_, while
 * scale_, cut_ and sectionZ_ carry values from earlier cards to later ones. The EN card checks the
 * stack of cross-sections and moves it into the structure that Read hands out.
 */
#include "CardReader.h"

#include <cmath>
#include <cstdlib>

#include "ReportError.h"
#include "Settings.h"
#include "Structure.h"
#include "SubStructure.h"
#include "XSection.h"

namespace orvsig {

namespace {

// The order must match CardCode, because CodeOf turns an index in this table straight into a code.
// Unknown has to stay the last enumerator: its value, 14, is also the number of labels.
const char* const kLabels[] = {"CM", "CE", "GS", "GD", "GM", "SD", "SY",
                               "CA", "CP", "FR", "XS", "CV", "EN", "RA"};

// The comment text of a CM card is at most this long, its newline included.
constexpr std::size_t kCommentLength = 200;

// The comparison is exact, case included: "XS" stands at index 10 and gives CardCode::XS, while
// "xs" gives Unknown.
CardCode CodeOf(const std::string& token) {
    for (int i = 0; i < static_cast<int>(CardCode::Unknown); ++i) {
        if (token == kLabels[i]) return static_cast<CardCode>(i);
    }
    return CardCode::Unknown;
}

}  // namespace

CardReader::CardReader(std::string deckText)
    : scanner_(std::move(deckText)),
      subStructure_(std::make_unique<SubStructure>()),
      structure_(std::make_unique<Structure>()) {
    // These settings are shared by the whole run, so they are set afresh for each reader; a deck
    // without FR or SY cards keeps these values. The distance tolerance is not reset here and
    // stays as it was until an SD card changes it.
    GridSettings().frequencyMHz = 299.8f;
    GridSettings().yzSymmetry = 0;
    GridSettings().xzSymmetry = 0;
}

// Defined here and not in the header, because the unique_ptr members need the complete Structure
// and SubStructure types to delete them.
CardReader::~CardReader() = default;

// The result is moved out of the reader, so one reader serves one call.
std::unique_ptr<Structure> CardReader::Read() {
    ReadComments();
    ReadGlobals();
    ReadStructure();
    return std::move(structure_);
}

void CardReader::CardError() const {
    ReportError("CardReader", "Card number %i (%s) has an error !!!!", cardNumber_, label_.c_str());
}

void CardReader::Misplaced() const {
    ReportError("CardReader", "Card number %i (%s) is misplaced", cardNumber_, label_.c_str());
}

// Written as a negated comparison so that NaN, which compares false with everything, is reported
// too.
void CardReader::CheckPositive(float value) const {
    if (!(value > 0.0f)) {
        ReportError("CardReader", "Card number %i (%s) has a value of 0 or below", cardNumber_,
                    label_.c_str());
    }
}

// The product is tested and not the input: 1e38 under a scale of 10 is caught although both
// factors are finite floats.
float CardReader::Scaled(float value) const {
    const float scaled = value * scale_;
    if (!std::isfinite(scaled)) CardError();
    return scaled;
}

// An empty token means the end of the text. The card number is raised only after that test, so the
// message names the last card that was really read.
void CardReader::ReadLabel() {
    const std::string token = scanner_.NextToken();
    if (token.empty()) {
        ReportError("CardReader", "The SIG file ends before its EN card (after card number %i)",
                    cardNumber_);
        return;
    }
    ++cardNumber_;
    label_ = token;
    cardCode_ = CodeOf(token);
    if (cardCode_ == CardCode::Unknown) {
        ReportError("CardReader", "Unknown card label - %s", token.c_str());
    }
}

// Counterpart of ReadLabel for a token that is already scanned. A miss changes nothing and reports
// nothing, so the caller can go on to try the token as a number; a hit does all that ReadLabel
// would do, so no ReadLabel may follow for the same card.
int CardReader::IsLabel(const std::string& token) {
    const CardCode code = CodeOf(token);
    if (code == CardCode::Unknown) return 0;
    label_ = token;
    cardCode_ = code;
    ++cardNumber_;
    return 1;
}

void CardReader::ReadLine() {
    std::string text;
    // Taken before the read, so that the message gives the line on which the comment starts.
    const int line = scanner_.Line();
    if (!scanner_.ReadRestOfLine(text, kCommentLength)) {
        ReportError("CardReader", "Line %i (card number %i, CM) is longer than %zu characters",
                    line, cardNumber_, kCommentLength);
        return;
    }
    LogText(text.c_str());
}

void CardReader::ReadComments() {
    LogText("\n---------------- Comments ----------------- \n");
    for (;;) {
        ReadLabel();
        if (cardCode_ != CardCode::CM) break;
        ReadLine();
    }
    // The label that ended the loop stays in cardCode_ for ReadGlobals; this switch only checks
    // that it may follow the comments.
    switch (cardCode_) {
        case CardCode::SY:
        case CardCode::CA:
        case CardCode::CP:
        case CardCode::RA:
        case CardCode::FR:
        case CardCode::XS:
        case CardCode::SD:
        case CardCode::GD:
        case CardCode::GM:
            return;
        default:
            Misplaced();
    }
}

// Starts from the present setting, so the caller can assign the result straight back: the setting
// changes only when ReadFloat stores a new value.
float CardReader::ReadGlobalFloat(float current) {
    float value = current;
    scanner_.ReadFloat(value);
    return value;
}

void CardReader::ReadGlobals() {
    Settings& settings = GridSettings();
    for (;;) {
        switch (cardCode_) {
            case CardCode::CM:
                ReadLine();
                break;
            case CardCode::GS:
                scale_ = ReadGlobalFloat(scale_);
                CheckPositive(scale_);
                break;
            case CardCode::SD:
                settings.distanceTolerance = ReadGlobalFloat(settings.distanceTolerance);
                break;
            case CardCode::SY:
                // The second flag is read only when the first was there.
                if (scanner_.ReadInt(settings.yzSymmetry)) scanner_.ReadInt(settings.xzSymmetry);
                break;
            case CardCode::FR:
                settings.frequencyMHz = ReadGlobalFloat(settings.frequencyMHz);
                CheckPositive(settings.frequencyMHz);
                break;
            case CardCode::XS:
            case CardCode::EN:
            case CardCode::CA:
            case CardCode::CP:
            case CardCode::RA:
            case CardCode::GM:
                // Leaves without reading a label, because this card is the first one of the
                // structure phase.
                return;
            default:
                Misplaced();
                return;
        }
        ReadLabel();
    }
}

void CardReader::ReadStructure() {
    while (ReadStructureCard()) {
    }
}

// On entry the label of the card is consumed and its values are not. Most cases end at the shared
// ReadLabel below, which sets up the next call; a case that has already met the next label must
// return before it.
bool CardReader::ReadStructureCard() {
    float a = 0.0f, b = 0.0f;
    switch (cardCode_) {
        case CardCode::CM:
            ReadLine();
            break;
        case CardCode::GD:
            ReadGridCurves();
            break;
        case CardCode::GM:
            ReadGM();
            break;
        case CardCode::SD:
            GridSettings().distanceTolerance = ReadGlobalFloat(GridSettings().distanceTolerance);
            break;
        case CardCode::CA:
            if (!scanner_.ReadFloat(a) || !scanner_.ReadFloat(b)) CardError();
            // ReadSection works on a copy of cut_, so CA, CP and RA cards act on the XS cards
            // after them and not on those already read.
            cut_.cuttingAngle1 = a;
            cut_.cuttingAngle2 = b;
            break;
        case CardCode::CP: {
            float bounds[4];
            for (float& bound : bounds) {
                if (!scanner_.ReadFloat(bound)) CardError();
                // Bounds are lengths and follow the GS scale, unlike the angles of CA and the
                // factor of RA: 250 under a scale of 0.01 becomes 2.5 m.
                bound = Scaled(bound);
            }
            cut_.cutX1 = bounds[0], cut_.cutX2 = bounds[1], cut_.cutY1 = bounds[2],
            cut_.cutY2 = bounds[3];
            break;
        }
        case CardCode::XS:
            ReadSection();
            break;
        case CardCode::CV:
            ReadCurve();
            // ReadCurvePoints runs until it meets a label and stores it, so reading another one
            // here would skip a card.
            return true;
        case CardCode::EN:
            // The check and the summary must come before the move, which leaves subStructure_
            // null.
            CheckSections();
            subStructure_->JunctionSummary();
            structure_->SetUserDefined(std::move(subStructure_));
            return false;
        case CardCode::RA:
            if (!scanner_.ReadFloat(a)) CardError();
            cut_.radiusAdjust = a;
            break;
        default:
            Misplaced();
    }
    ReadLabel();
    return true;
}

void CardReader::ReadGM() {
    int tagIncrement = 0, copies = 0, firstSegment = 0;
    float values[6];
    bool complete = scanner_.ReadInt(tagIncrement) && scanner_.ReadInt(copies);
    // Once a read fails, the short-circuit keeps the remaining reads from running, so one flag
    // covers all nine values.
    for (float& value : values) complete = complete && scanner_.ReadFloat(value);
    complete = complete && scanner_.ReadInt(firstSegment);
    if (!complete) {
        CardError();
        return;
    }
    structure_->AddGM({values[0], values[1], values[2], Point(values[3], values[4], values[5]),
                       copies, tagIncrement, firstSegment});
}

void CardReader::ReadSection() {
    int tag = 0;
    float segmentLength = 0.0f;
    if (!scanner_.ReadInt(tag) || !scanner_.ReadFloat(segmentLength) ||
        !scanner_.ReadFloat(sectionZ_)) {
        CardError();
        return;
    }
    CheckPositive(segmentLength);
    sectionZ_ = Scaled(sectionZ_);
    GridCut cut = cut_;
    // The card gives the segment length in wavelengths, so the GS scale does not apply: 0.1 at a
    // wavelength of 2 m is 0.2 m. The frequency must therefore be known before the first XS card.
    cut.segmentLength = Wavelength() * segmentLength;
    auto section = std::make_unique<XSection>(tag, cut);
    // The raw pointer is taken before ownership moves on; the move does not relocate the object,
    // so later CV and GD cards can still reach it.
    currentSection_ = section.get();
    subStructure_->AddXSection(std::move(section));
    // Entry i belongs to cross-section i, which CheckSections relies on to name the right card.
    sectionCards_.push_back(cardNumber_);
}

void CardReader::ReadCurve() {
    float value = 0.0f;
    // The curve number is read as a float and must be whole: 3 passes, 3.5 is an error of the
    // card.
    if (!scanner_.ReadFloat(value) || Fraction(value) != 0.0) {
        CardError();
        return;
    }
    // Curves belong to a cross-section: none before the first XS card.
    if (!currentSection_) {
        Misplaced();
        return;
    }
    auto curve = std::make_unique<Curve>(static_cast<int>(value), currentSection_->Tag());
    currentCurve_ = curve.get();
    currentSection_->AddCurve(std::move(curve));
    ReadCurvePoints();
}

// A CV card carries no point count. Each token is therefore fetched as text and tried as a label
// first, then as the x of the next point.
void CardReader::ReadCurvePoints() {
    for (;;) {
        const std::string token = scanner_.NextToken();
        if (token.empty()) {
            ReportError("CardReader", "The SIG file ends before its EN card (after card number %i)",
                        cardNumber_);
            return;
        }
        if (IsLabel(token)) return;
        // A token that is neither a label nor a number is a fault of the card,
        // not a point at x = 0.
        char* end = nullptr;
        const float x = std::strtof(token.c_str(), &end);
        float y = 0.0f;
        // The end pointer catches trailing characters, as in "1.5a", and the finite test catches
        // "nan" and numbers too large for a float.
        if (*end != '\0' || !std::isfinite(x) || !scanner_.ReadFloat(y)) {
            CardError();
            return;
        }
        // The height was scaled when the XS card was read, so only x and y are scaled here.
        currentCurve_->Add(std::make_shared<Point>(Scaled(x), Scaled(y), sectionZ_, 0));
    }
}

void CardReader::ReadGridCurves() {
    if (!currentSection_) {
        Misplaced();
        return;
    }
    std::vector<int> curveNumbers;
    int curveNumber = 0;
    while (scanner_.ReadInt(curveNumber)) curveNumbers.push_back(curveNumber);
    // The loop ends at the first token that is no integer. ReadStructureCard calls ReadLabel next,
    // so that token has to be still unread.
    currentSection_->SetGridCurves(curveNumbers);
}

// Every cross-section needs a curve, and successive cross-sections need a
// curve number in common, or nothing joins them.
void CardReader::CheckSections() const {
    for (int i = 0; i < subStructure_->Count(); ++i) {
        const XSection& section = *subStructure_->GetXSection(i);
        const int card = sectionCards_[i];
        // The count is tested first, so that curve 0 is not asked for in a cross-section without
        // curves.
        if (section.CurveCount() == 0 || section.GetCurveNo(0)->Count() == 0) {
            ReportError("CardReader", "Card number %i (XS) has no curve with points", card);
        }
        if (i == 0) continue;
        const XSection& before = *subStructure_->GetXSection(i - 1);
        bool shared = false;
        for (int c = 0; c < section.CurveCount() && !shared; ++c) {
            // Curves 1 and 2 followed by curves 2 and 3 pass through number 2; followed by 3 and 4
            // they are reported.
            shared = before.FindCurve(section.GetCurveNo(c)->CurveNumber()) != nullptr;
        }
        if (!shared) {
            ReportError("CardReader",
                        "Card number %i (XS) shares no curve with the cross-section before it",
                        card);
        }
    }
}

}  // namespace orvsig
