// Interface: model ownership, reset, card names in messages, and the comment
// and structure-header prints.
#include "Interface.h"

#include <cstdio>

#include "BoundaryCondition.h"
#include "CardLabel.h"
#include "Console.h"
#include "CouplingCalculator.h"
#include "Environment.h"
#include "Excitation.h"
#include "FieldStore.h"
#include "MOMBase.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "Propagator.h"
#include "RadPat.h"
#include "ModelCopier.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SimulationControl.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// The basis terms the boundary condition holds before its table grows.
constexpr int kBoundaryTerms = 30;

}  // namespace

Interface::Interface(const String& configurationName, int createParts)
    : configurationName_(configurationName) {
    Reset(0);
    if (createParts == 1) MakeParts();
}

Interface::~Interface() { Reset(1); }

void Interface::MakeParts() {
    fieldStore_ = std::make_unique<FieldStoreCSC>();
    auto structure = std::make_unique<NECSegST>();
    auto utd = std::make_unique<UTDStructure>();
    auto environment = std::make_unique<Environment>();
    structure_ = structure.get();
    utd_ = utd.get();
    environment_ = environment.get();
    pathFinder_ =
        std::make_unique<PathFinder>(structure.release(), utd.release(), environment.release());
    excitation_ = std::make_unique<Excitation>();
    boundaryCondition_ = std::make_unique<BoundaryCondition>(structure_, kBoundaryTerms);
}

void Interface::Reset(int deleteParts) {
    // The solution and its requests borrow the model parts: they go first.
    coupling_.reset();
    technique_.reset();
    radiationPattern_.reset();
    nearFieldRequest_.reset();
    settings_.reset();
    if (deleteParts == 1) {
        excitation_.reset();
        boundaryCondition_.reset();
        pathFinder_.reset();
        // After the segments that held it.
        kernel_.reset();
        structure_ = nullptr;
        utd_ = nullptr;
        environment_ = nullptr;
        fieldStore_.reset();
    }
    // A structure's bsc file ends with it; only the EN card writes "EN:".
    CloseBSCFile();
    solutionRun_ = 0;
    kernelSelected_ = 0;
    allFrequenciesRun_ = 0;
    patternRequested_ = 0;
    nearFieldRequested_ = 0;
    couplingPending_ = 0;
    setUpPrinted_ = 0;
    environmentFrequencySet_ = 0;
    wireEndFlag_ = 0;
    approximationDistance_ = 1.0;
    frequency_ = 299.7925;
    frequencyStep_ = 0.0;
    stepMode_ = 0.0;
    frequencyCount_ = 1;
    stage_ = 1;
    bannerPrinted_ = 0;
    wireCounter_ = 0;
    structureHeaderSwitch_ = 1;
    currentPrint_ = 1;
    chargePrint_ = -1;
    ptOption1_ = -1;
    ptOption3_ = -1;
    ptOption4_ = 0;
}

void Interface::NextStructure() {
    Reset(1);
    MakeParts();
}

void Interface::SetCard(int number, const String& name) {
    ++cardsNamed_;
    card_ = "NO. " + std::to_string(number) + " " + name.Text();
}

void Interface::NotAvailable(const char* capability) const {
    ReportError("Interface", "%s not available yet%s", capability, OnCard(card_).c_str());
}

void Interface::ReportCardValue(const char* message) const {
    ReportError("Interface", "%s%s", message, OnCard(card_).c_str());
}

bool Interface::StartGroup(CardGroup group) {
    if (lastCardGroup_ == group) return false;
    lastCardGroup_ = group;
    return true;
}

int Interface::FindCardSegment(int tag, int position) {
    return structure_->FindSegment(tag, position, card_);
}

void Interface::RewindStage(int stage) {
    if (stage_ > stage) stage_ = stage;
}

std::array<int, 4> Interface::TechniqueOptions() const {
    return {ptOption1_, ptOption2_, ptOption3_, ptOption4_};
}

void Interface::PrintComment(const String& text, int isCE) {
    if (bannerPrinted_ == 0) {
        bannerPrinted_ = 1;
        PrintBanner();
    }
    std::fprintf(OutputFile(), "                        %s\n", text.Text());
    if (isCE != 0) PrintStructureHeader();
}

void Interface::PrintBanner() {
    std::FILE* out = OutputFile();
    std::fputs(
        "\n\n\n\n\n\n\n                              *****************************************\n\n"
        "                                ORVANE NUMERICAL ELECTROMAGNETICS CODE  \n\n"
        "                              *****************************************\n\n",
        out);
    std::fputs("\n\n\n                                    - - - - COMMENTS - - - -\n\n\n", out);
}

void Interface::PrintStructureHeader() {
    if (structureHeaderSwitch_ == -1) return;
    std::FILE* out = OutputFile();
    std::fputs(
        "\n\n\n\n                                - - - STRUCTURE SPECIFICATION - - -\n\n"
        "                                    COORDINATES MUST BE INPUT IN\n"
        "                                    METERS OR BE SCALED TO METERS\n"
        "                                    BEFORE STRUCTURE INPUT IS ENDED\n\n\n",
        out);
    std::fputs(
        " WIRE                                                                        "
        "       NO. OF    FIRST  LAST     TAG\n"
        " NO.        X1         Y1         Z1          X2         Y2         Z2      "
        "RADIUS   SEG.     SEG.   SEG.     NO.\n",
        out);
}

void Interface::Unimplemented1() {
    ConsolePrint("INTERFACE - NOT YET IMPLEMENTTED \n");
    throw FatalError("Interface", "INTERFACE - NOT YET IMPLEMENTTED");
}

void Interface::Unimplemented2() { Unimplemented1(); }

}  // namespace orvo
