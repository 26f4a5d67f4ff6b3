#pragma once
// Reads a SIG deck in one pass (comments, globals, structure, up to EN) into
// a Structure of one user-defined stack of cross-sections, writes the deck's
// comments to the log and sets the run's settings. Every fault of the deck
// is an error naming the card.

#include <memory>
#include <string>
#include <vector>

#include "Curve.h"
#include "SigScanner.h"

namespace orvsig {

class Structure;
class SubStructure;
class XSection;

enum class CardCode { CM, CE, GS, GD, GM, SD, SY, CA, CP, FR, XS, CV, EN, RA, Unknown };

class CardReader {
public:
    // Reads from the whole text of a SIG deck.
    explicit CardReader(std::string deckText);
    ~CardReader();

    // The structure of the deck; the caller owns it.
    std::unique_ptr<Structure> Read();

private:
    void ReadComments();
    void ReadGlobals();
    void ReadStructure();
    // One card of the structure phase; false at EN.
    bool ReadStructureCard();
    void ReadLabel();
    int IsLabel(const std::string& token);
    void ReadLine();
    void ReadGridCurves();
    void ReadCurvePoints();
    void ReadSection();
    void ReadCurve();
    void ReadGM();
    void CheckSections() const;
    void CardError() const;
    void Misplaced() const;
    // A value that must be above 0.
    void CheckPositive(float value) const;
    // value times the scale of the GS card (metres); a product beyond the
    // float range is an error of the card.
    float Scaled(float value) const;
    float ReadGlobalFloat(float current);

    SigScanner scanner_;
    GridCut cut_{0.0f, 0.0f, 0.0f, 9e9f, 9e9f, 9e9f, 9e9f, 1.0f};
    float sectionZ_ = 0.0f;
    float scale_ = 1.0f;
    std::unique_ptr<SubStructure> subStructure_;
    std::unique_ptr<Structure> structure_;
    XSection* currentSection_ = nullptr;
    Curve* currentCurve_ = nullptr;
    // The card numbers of the XS cards, in order.
    std::vector<int> sectionCards_;
    CardCode cardCode_ = CardCode::Unknown;
    std::string label_;
    int cardNumber_ = 0;
};

}  // namespace orvsig
