// CommandReader: the three sections of a structure, card dispatch, the echo
// of program-control cards and the comment cards.
#include "CommandReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "Interface.h"
#include "ORVInputFile.h"
#include "ReportError.h"
#include "RunOutput.h"

namespace orvo {

CommandReader::CommandReader(ORVInputFile* input, Interface* model)
    : input_(input), interface_(model), cardName_(3), sectionEnd_(0), moreStructures_(1) {}

CommandReader::~CommandReader() { SetErrorCard(std::string()); }

void CommandReader::Run() {
    while (moreStructures_ != 0) {
        ReadComments();
        ReadGeometry();
        ReadProgramControl();
    }
}

bool CommandReader::ReadCardName() { return input_->ReadCardName(cardName_); }

bool CommandReader::ReadSectionCard(const char* sectionEnd) {
    if (ReadCardName()) {
        NameCard();
        return true;
    }
    // The end of the deck is no card.
    SetErrorCard(std::string());
    ReportError("CommandReader", "The input deck ended before the %s card", sectionEnd);
    return false;
}

const char* CommandReader::NameOrEnd() const {
    return cardName_.Length() == 0 ? "end of deck" : cardName_.Text();
}

bool CommandReader::ReadContinuation(const char* expected) {
    return ReadCardName() && cardName_ == expected;
}

void CommandReader::NameCard() {
    interface_->SetCard(input_->GetCardCount(), cardName_);
    SetErrorCard("NO. " + std::to_string(input_->GetCardCount()) + " " + cardName_.Text());
}

bool CommandReader::Dispatch(const CardReading* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (cardName_ == table[i].name) {
            (this->*table[i].read)();
            return true;
        }
    }
    return false;
}

void CommandReader::ReadControlFields() {
    input_->ReadFields(4, 6);
    EchoCard();
}

void CommandReader::EchoCard() const {
    std::fprintf(OutputFile(),
                 "***** DATA CARD NO.%3i   %2s %3i %5i %5i %5i  %11.5E %11.5E %11.5E %11.5E "
                 "%11.5E %11.5E   \n",
                 input_->GetCardCount(), cardName_.Text(), input_->GetInt(1), input_->GetInt(2),
                 input_->GetInt(3), input_->GetInt(4), input_->GetReal(1), input_->GetReal(2),
                 input_->GetReal(3), input_->GetReal(4), input_->GetReal(5), input_->GetReal(6));
}

void CommandReader::ReportCardError(const char* context, const char* message) const {
    ReportError(context, "%s on card NO. %i %s", message, input_->GetCardCount(), cardName_.Text());
}

bool CommandReader::CheckField(const char* meaning, double value, const std::string& fields,
                               double lowest, double highest) const {
    if (value >= lowest && value <= highest) return true;
    char bounds[64];
    if (std::isinf(highest)) {
        std::snprintf(bounds, sizeof bounds, "at least %.10g", lowest);
    } else {
        std::snprintf(bounds, sizeof bounds, "%.10g to %.10g", lowest, highest);
    }
    RefuseField(meaning, value, fields, bounds);
    return false;
}

bool CommandReader::CheckPositiveField(const char* meaning, double value,
                                       const std::string& fields) const {
    if (value > 0.0) return true;
    RefuseField(meaning, value, fields, "greater than 0");
    return false;
}

void CommandReader::RefuseField(const char* meaning, double value, const std::string& fields,
                                const char* bounds) const {
    // Integers with every digit, reals with the digits a float holds.
    char shown[32];
    std::snprintf(shown, sizeof shown, value == std::trunc(value) ? "%.15g" : "%.7g", value);
    ReportError("CommandReader", "%s %s (%s) must be %s on card NO. %i %s", meaning, shown,
                fields.c_str(), bounds, input_->GetCardCount(), cardName_.Text());
}

bool CommandReader::CheckIntField(int i, const char* meaning, double lowest, double highest) const {
    return CheckField(meaning, input_->GetInt(i), "I" + std::to_string(i), lowest, highest);
}

bool CommandReader::TruncateField(int i, const char* meaning, int& value) const {
    const double real = std::trunc(static_cast<double>(input_->GetReal(i)));
    value = 0;
    if (!CheckField(meaning, real, "R" + std::to_string(i), INT_MIN, INT_MAX)) return false;
    value = static_cast<int>(real);
    return true;
}

bool CommandReader::CheckFieldPoints(int first, int last, const char* meaning) const {
    double points = 1.0;
    std::string fields;
    for (int i = first; i <= last; ++i) {
        if (!CheckIntField(i, "Count", 0, static_cast<double>(kMaxFieldPoints))) return false;
        points *= std::max(input_->GetInt(i), 1);
        fields += (i == first ? "I" : " x I") + std::to_string(i);
    }
    return CheckField(meaning, points, fields, 1, static_cast<double>(kMaxFieldPoints));
}

void CommandReader::ReadComments() {
    for (;;) {
        if (!ReadSectionCard("CE")) return;
        const bool isCE = cardName_ == "CE";
        if (!isCE && cardName_ != "CM") {
            ReportError("CommandReader", "Illegal comment command %s", cardName_.Text());
            return;
        }
        interface_->PrintComment(input_->ReadComment(), isCE ? 1 : 0);
        if (isCE) return;
    }
}

void CommandReader::ReadGeometry() {
    static const CardReading kGeometryCards[] = {
        {"DB", &CommandReader::ReadDebug},       {"CM", &CommandReader::ReadDroppedComment},
        {"GA", &CommandReader::ReadArc},         {"GH", &CommandReader::ReadHelix},
        {"GW", &CommandReader::ReadWire},        {"GX", &CommandReader::ReadReflection},
        {"GR", &CommandReader::ReadRotation},    {"GS", &CommandReader::ReadScale},
        {"MA", &CommandReader::ReadMoveAll},     {"GM", &CommandReader::ReadMoveWires},
        {"PL", &CommandReader::ReadPlate},       {"CY", &CommandReader::ReadCylinder},
        {"MP", &CommandReader::ReadMovePlates},  {"MC", &CommandReader::ReadMoveCylinders},
        {"GE", &CommandReader::ReadEndGeometry}, {"GC", &CommandReader::ReadTaperAlone},
    };
    sectionEnd_ = 0;
    while (sectionEnd_ == 0) {
        if (!ReadSectionCard("GE")) return;
        if (!Dispatch(kGeometryCards, std::size(kGeometryCards))) {
            ReportError("CommandReader", "GEOMETRY DATA CARD ERROR");
            return;
        }
    }
}

void CommandReader::ReadProgramControl() {
    static const CardReading kControlCards[] = {
        {"DB", &CommandReader::ReadDebug},
        {"CM", &CommandReader::ReadDroppedComment},
        {"EX", &CommandReader::ReadExcitation},
        {"BS", &CommandReader::ReadBSC},
        {"FR", &CommandReader::ReadFrequency},
        {"FC", &CommandReader::ReadFieldComponents},
        {"LD", &CommandReader::ReadLoad},
        {"NT", &CommandReader::ReadNetwork},
        {"TL", &CommandReader::ReadTransmissionLine},
        {"GD", &CommandReader::ReadSecondMedium},
        {"PQ", &CommandReader::ReadChargePrint},
        {"PT", &CommandReader::ReadPrintControl},
        {"XQ", &CommandReader::ReadExecute},
        {"RP", &CommandReader::ReadRadiationPattern},
        {"NE", &CommandReader::ReadNearEField},
        {"NH", &CommandReader::ReadNearHField},
        {"CP", &CommandReader::ReadCoupling},
        {"WG", &CommandReader::ReadNGF},
        {"NX", &CommandReader::ReadNextStructure},
        {"EN", &CommandReader::ReadEnd},
        {"KH", &CommandReader::ReadApproximationDistance},
        {"EK", &CommandReader::ReadKernel},
        {"GN", &CommandReader::ReadGround},
        {"CK", &CommandReader::ReadCheck},
    };
    sectionEnd_ = 0;
    input_->ResetCardCount();
    while (sectionEnd_ == 0) {
        if (!ReadSectionCard("EN")) return;
        if (!Dispatch(kControlCards, std::size(kControlCards))) {
            ReportError("Interface", "FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION %s",
                        cardName_.Text());
            return;
        }
    }
}

void CommandReader::ReadDebug() {
    ReadControlFields();
    if (!CheckIntField(1, "Debug flag", 0, 1)) return;
    interface_->SetDebug(input_->GetInt(1));
}

void CommandReader::ReadDroppedComment() { input_->ReadComment(); }

void CommandReader::ReadNextStructure() {
    ReadControlFields();
    sectionEnd_ = 1;
    input_->ResetCardCount();
    interface_->NextStructure();
    // Many decks close their last structure with NX instead of EN.
    if (input_->AtEndOfDeck()) {
        ReportWarning("CommandReader",
                      "The input deck ends after an NX card instead of an EN card; the run ends "
                      "with the structure before it");
        moreStructures_ = 0;
    }
}

void CommandReader::ReadEnd() {
    ReadControlFields();
    sectionEnd_ = 1;
    moreStructures_ = 0;
    interface_->EndRun();
}

}  // namespace orvo
