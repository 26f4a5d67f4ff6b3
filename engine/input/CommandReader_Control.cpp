// CommandReader: the cards of the program-control section. Unless said
// otherwise they read 4 integers and 6 reals (I1..I4, R1..R6) and are echoed
// before any check.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "CommandReader.h"
#include "GndCliff.h"
#include "Ground.h"
#include "Interface.h"
#include "ORVInputFile.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "UTDFieldComponents.h"

namespace orvo {

namespace {

// A count where 0 means 1.
int AtLeastOne(int count) { return count == 0 ? 1 : count; }

// The bsc file of the deck: its name with the last three characters (a
// three-letter extension) replaced by "bsc"; a shorter name gets ".bsc".
std::string BSCFileName(const std::string& deck) {
    if (deck.size() < 3) return deck + ".bsc";
    return deck.substr(0, deck.size() - 3) + "bsc";
}

// True when the file path exists and is the same file as other (a path, or
// an open stream).
bool IsSameFile(const std::string& path, const struct stat& other) {
    struct stat file;
    return ::stat(path.c_str(), &file) == 0 && file.st_dev == other.st_dev &&
           file.st_ino == other.st_ino;
}

bool IsSameFile(const std::string& path, const char* other) {
    struct stat otherFile;
    return ::stat(other, &otherFile) == 0 && IsSameFile(path, otherFile);
}

bool IsSameFile(const std::string& path, std::FILE* other) {
    struct stat otherFile;
    return ::fstat(::fileno(other), &otherFile) == 0 && IsSameFile(path, otherFile);
}

// The five FC continuation cards: their ordinal in the messages and the
// component word (1..36) that each of their integers sets. The words follow
// the UTD field components card by card: card 2 the plate words, card 3 the
// triple-plate words, card 4 the end-cap words (reflection first), card 5 the
// cylinder words, card 6 the cylinder - plate words.
struct FieldComponentCard {
    const char* ordinal;
    int count;
    int words[8];
};
const FieldComponentCard kFieldComponentCards[] = {
    {"second", 8, {3, 4, 5, 6, 8, 9, 7, 10}},
    {"third", 8, {21, 22, 23, 24, 25, 26, 27, 28}},
    {"fourth", 3, {12, 11, 13}},
    {"fifth", 6, {14, 15, 16, 17, 18, 19}},
    {"sixth", 8, {29, 30, 31, 32, 33, 34, 35, 36}},
};

}  // namespace

void CommandReader::ReadExcitation() {
    ReadControlFields();
    const int type = input_->GetInt(1);
    const Complex voltage(input_->GetReal(1), input_->GetReal(2));
    switch (type) {
        case 0:
            interface_->AddVoltageSource(voltage, input_->GetInt(2), input_->GetInt(3),
                                         input_->GetInt(4), input_->GetReal(3));
            return;
        case 5:
            interface_->AddCSDVS(voltage, input_->GetInt(2), input_->GetInt(3), input_->GetInt(4),
                                 input_->GetReal(3));
            return;
        case 1:
        case 2:
        case 3:
            ReadPlaneWave(type);
            return;
        case 4:
            interface_->AddIdealDipole(input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                                       input_->GetReal(4), input_->GetReal(5), input_->GetReal(6));
            return;
        case 6:
            ReadMeasuredSource();
            return;
        default:
            ReportError("Interface", "UNKNOWN SOURCE TYPE");
            return;
    }
}

void CommandReader::ReadPlaneWave(int type) {
    const double theta = input_->GetReal(1);
    const double thetaStep = input_->GetReal(4);
    if (theta < 0.0 || theta > 180.0) {
        ReportError("ComandReader", "Plane wave input error, theta must be between 0 and 180");
        return;
    }
    if (!CheckFieldPoints(2, 3, "Number of incidence directions")) return;
    // As in NEC-2, each angle loop runs at least once: a count of 0 is 1.
    const int thetaCount = std::max(input_->GetInt(2), 1);
    const int phiCount = std::max(input_->GetInt(3), 1);
    const double lastTheta = theta + (static_cast<double>(thetaCount) - 1.0) * thetaStep;
    if (lastTheta < 0.0 || lastTheta > 180.0) {
        ReportError("ComandReader",
                    "Plane wave input error, theta range must be between 0 and 180");
        return;
    }
    // Type 1 linear, 2 right-handed, 3 left-handed elliptic polarisation.
    const double axialRatio = type == 1 ? 0.0 : input_->GetReal(6);
    interface_->AddPlaneWave(thetaCount, phiCount, theta, input_->GetReal(2), input_->GetReal(3),
                             thetaStep, input_->GetReal(5), axialRatio, type - 1);
}

void CommandReader::ReadMeasuredSource() {
    double placement[6];
    for (int i = 0; i < 6; ++i) placement[i] = input_->GetReal(i + 1);
    if (!ReadContinuation("EF")) {
        ReportError("CommandReader", "Expected EF command after EX type 6");
        return;
    }
    input_->ReadFields(4, 0);
    const int fileType = input_->GetInt(2);
    const int patternNumber = input_->GetInt(3);
    if (fileType != 1 && fileType != 2) {
        const std::string message = "File type = " + std::to_string(fileType);
        ReportCardError("CommandReader", message.c_str());
        return;
    }
    String fileName;
    if (!input_->ReadWord(fileName)) {
        ReportCardError("CommandReader", "A file name of 1 to 255 characters is expected");
        return;
    }
    input_->ReadFields(0, 2);
    const double firstValue = input_->GetReal(1);
    const double secondValue = input_->GetReal(2);
    std::fprintf(OutputFile(),
                 "***** DATA CARD NO.%3i   %2s %3i %5i %5i %5i  %-12s %11.5E %11.5E %11.5E "
                 "%11.5E %11.5E \n",
                 input_->GetCardCount(), cardName_.Text(), 6, fileType, patternNumber, 0,
                 fileName.Text(), firstValue, secondValue, 0.0, 0.0, 0.0);
    interface_->AddMeasuredSource(fileName, fileType, patternNumber, firstValue, secondValue,
                                  placement[0], placement[1], placement[2], placement[3],
                                  placement[4], placement[5]);
}

void CommandReader::ReadBSC() {
    // A second BS card starts the file again.
    interface_->CloseBSCFile();
    const std::string name = BSCFileName(input_->GetName().Text());
    const char* overwritten = nullptr;
    if (IsSameFile(name, input_->GetName().Text())) overwritten = "the input deck";
    if (IsSameFile(name, OutputFile())) overwritten = "the output file";
    if (overwritten != nullptr) {
        const std::string message = "The bsc file <" + name + "> would overwrite " + overwritten;
        ReportCardError("CommandReader", message.c_str());
        return;
    }
    std::FILE* bsc = std::fopen(name.c_str(), "w");
    if (bsc == nullptr) {
        ReportError("CommandReader", "Could not open bsc file <%s>", name.c_str());
        return;
    }
    interface_->WriteBSCHeader(bsc);
}

void CommandReader::ReadFrequency() {
    ReadControlFields();
    // 1 multiplies by the step; 0 and 2 add it.
    if (!CheckIntField(1, "Step mode", 0, 2) ||
        !CheckIntField(2, "Number of frequencies", 0, kMaxFrequencies)) {
        return;
    }
    interface_->SetFrequency(input_->GetReal(1), input_->GetReal(2), input_->GetInt(1),
                             input_->GetInt(2));
}

void CommandReader::ReadFieldComponents() {
    ReadControlFields();
    UTDFieldComponents::Words words{};
    words[0] = input_->GetInt(1);
    words[1] = input_->GetInt(2);
    for (const FieldComponentCard& card : kFieldComponentCards) {
        if (!ReadCardName()) {
            ReportError("CommandReader", "Expected %s FC command and got %s", card.ordinal,
                        NameOrEnd());
            return;
        }
        input_->ReadFields(card.count, 0);
        EchoCard();
        if (cardName_ != "FC") {
            ReportError("CommandReader", "Expected %s FC command and got %s", card.ordinal,
                        cardName_.Text());
            return;
        }
        // The third card starts with the highest order of multiple reflections.
        if (card.words[0] == UTDFieldComponents::kReflectionOrderWord &&
            !CheckIntField(1, "Highest reflection order",
                           -UTDFieldComponents::kHighestReflectionOrder,
                           UTDFieldComponents::kHighestReflectionOrder)) {
            return;
        }
        for (int i = 0; i < card.count; ++i) {
            words[static_cast<std::size_t>(card.words[i] - 1)] = input_->GetInt(i + 1);
        }
    }
    interface_->SetFieldComponents(words);
}

void CommandReader::ReadLoad() {
    ReadControlFields();
    const int type = input_->GetInt(1);
    const int first = input_->GetInt(3);
    // A last segment of 0 after a first one loads that one segment, as decks
    // written for NEC-2 expect; both 0 keep their meaning (the whole tag).
    const int last = input_->GetInt(4) == 0 && first > 0 ? first : input_->GetInt(4);
    if (last < first) {
        ReportError("Interface",
                    "THE FIRST SEGMENT NUMBER IS GREATER THAN THE SECOND SEGMENT NUMBER ON "
                    "CARD NO.= %i",
                    input_->GetCardCount());
        return;
    }
    if (type < -1 || type > 6) {
        ReportError("Interface", "IMPROPER LOAD TYPE CHOSEN, REQUESTED TYPE IS %i", type);
        return;
    }
    const double r1 = input_->GetReal(1);
    const double r2 = input_->GetReal(2);
    const double r3 = input_->GetReal(3);
    Interface::LoadValues values{};
    if (type >= 0 && type <= 5) values[0] = r1;
    if (type >= 0 && type <= 3) {
        values[1] = r3;
        values[2] = r2;
    }
    if (type == 4) values[3] = r2;
    if (type == 6) {
        values[4] = r1;
        values[5] = r2;
        values[6] = r3;
    }
    interface_->AddLoad(type, values, input_->GetInt(2), first, last);
}

void CommandReader::ReadNetwork() {
    ReadControlFields();
    const Complex y11(input_->GetReal(1), input_->GetReal(2));
    const Complex y12(input_->GetReal(3), input_->GetReal(4));
    const Complex y22(input_->GetReal(5), input_->GetReal(6));
    interface_->AddNetwork(input_->GetInt(1), input_->GetInt(2), input_->GetInt(3),
                           input_->GetInt(4), y11, y12, y12, y22);
}

void CommandReader::ReadTransmissionLine() {
    ReadControlFields();
    const double impedance = input_->GetReal(1);
    // A negative impedance marks a line with crossed conductors.
    const int crossed = impedance < 0.0 ? 1 : 0;
    interface_->AddTransmissionLine(input_->GetInt(1), input_->GetInt(2), input_->GetInt(3),
                                    input_->GetInt(4), std::fabs(impedance), input_->GetReal(2),
                                    crossed, Complex(input_->GetReal(3), input_->GetReal(4)),
                                    Complex(input_->GetReal(5), input_->GetReal(6)));
}

void CommandReader::ReadGround() {
    ReadControlFields();
    int type = input_->GetInt(1);
    const int radials = input_->GetInt(2);
    const int circular = input_->GetInt(4);
    const bool screen = type != 1 && radials != 0;
    const double screenRadius = screen ? input_->GetReal(3) : 0.0;
    const double wireRadius = screen ? input_->GetReal(4) : 0.0;
    if (type == 0 && radials != 0) type = 3;
    if (type == 2 && radials != 0) {
        ReportError("Interface",
                    "RADIAL WIRE G. S. APPROXIMATION MAY NOT BE USED WITH SOMMERFELD GROUND "
                    "OPTION");
        return;
    }
    const double conductivity = input_->GetReal(2);
    if (type != -1 && type != 1 && conductivity == 0.0) {
        ReportError("CommandReader", "Conductivity of non-perfect primary ground is zero");
        return;
    }
    // Only a perfect ground has no permittivity.
    if (type != -1 && type != 1 &&
        !CheckField("Relative permittivity", input_->GetReal(1), "R1", 0.0, kNoLimit)) {
        return;
    }
    if (type == -1) {
        interface_->RemoveGround();
        return;
    }
    interface_->SetGround(type, type == 1 ? 0 : radials, input_->GetInt(3), screenRadius,
                          wireRadius, input_->GetReal(1), conductivity, circular,
                          circular == 1 ? 0.0 : -kUnboundedRegion, kUnboundedRegion, 0);
}

void CommandReader::ReadSecondMedium() {
    ReadControlFields();
    if (input_->GetReal(2) == 0.0) {
        ReportError("CommandReader", "Conductivity of secondary ground is zero");
        return;
    }
    if (!CheckField("Relative permittivity", input_->GetReal(1), "R1", 0.0, kNoLimit) ||
        !CheckField("Conductivity", input_->GetReal(2), "R2", 0.0, kNoLimit)) {
        return;
    }
    interface_->ClearSecondMedium();
    interface_->SetSecondMedium(input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                                kUnboundedRegion, input_->GetReal(4), input_->GetInt(1));
}

void CommandReader::ReadChargePrint() {
    ReadControlFields();
    interface_->SetChargePrint(input_->GetInt(1));
}

void CommandReader::ReadPrintControl() {
    ReadControlFields();
    int option4 = 0;
    int option2 = 0;
    if (!TruncateField(1, "Option", option4) || !TruncateField(2, "Option", option2)) return;
    interface_->SetPrintControl(input_->GetInt(1), input_->GetInt(2), option2, input_->GetInt(3),
                                input_->GetInt(4), option4);
}

void CommandReader::ReadExecute() {
    ReadControlFields();
    // As NEC decks write it (0 to 3); the patterns come from RP cards.
    if (!CheckIntField(1, "Execute option", 0, 3)) return;
    interface_->Execute();
}

void CommandReader::ReadRadiationPattern() {
    ReadControlFields();
    // 1 ground wave, every other mode the far field: NEC decks write 2 to 6
    // for the cliff and radial-screen grounds that here come from the GN and
    // GD cards, but for the cliff's shape, which modes 2 and 5 (linear) and 3
    // and 6 (circular) choose, since a NEC-2 GD card has no integer for it.
    // XNDA has four digits, A is 0 to 2.
    if (!CheckIntField(1, "Pattern mode", 0, 6) ||
        !CheckFieldPoints(2, 3, "Number of directions") ||
        !CheckIntField(4, "Pattern options XNDA", 0, 9999) ||
        !CheckField("Averaging option (A of XNDA)", input_->GetInt(4) % 10, "I4", 0, 2)) {
        return;
    }
    const int mode = input_->GetInt(1);
    const int thetaCount = AtLeastOne(input_->GetInt(2));
    const int phiCount = AtLeastOne(input_->GetInt(3));
    // The XNDA option, one digit each.
    const int option = input_->GetInt(4);
    const int x = (option / 1000) % 10 != 0 ? 1 : 0;
    const int n = (option / 100) % 10;
    const int d = (option / 10) % 10 != 0 ? 1 : 0;
    const int a = mode != 1 && thetaCount >= 2 && phiCount >= 2 ? option % 10 : 0;
    int cliffShape = GndCliff::kCardShape;
    if (mode == 2 || mode == 5) cliffShape = 0;
    if (mode == 3 || mode == 6) cliffShape = 1;
    interface_->RequestRadiationPattern(
        mode != 1 ? 1 : 0, thetaCount, phiCount, x, n, d, a, input_->GetReal(1), input_->GetReal(2),
        input_->GetReal(5), input_->GetReal(3), input_->GetReal(4), input_->GetReal(6), cliffShape);
}

void CommandReader::ReadNearEField() {
    ReadControlFields();
    if (!CheckNearFieldGrid()) return;
    interface_->RequestNearEField(input_->GetInt(1), AtLeastOne(input_->GetInt(2)),
                                  AtLeastOne(input_->GetInt(3)), AtLeastOne(input_->GetInt(4)),
                                  input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                                  input_->GetReal(4), input_->GetReal(5), input_->GetReal(6));
}

void CommandReader::ReadNearHField() {
    ReadControlFields();
    if (!CheckNearFieldGrid()) return;
    interface_->RequestNearHField(input_->GetInt(1), AtLeastOne(input_->GetInt(2)),
                                  AtLeastOne(input_->GetInt(3)), AtLeastOne(input_->GetInt(4)),
                                  input_->GetReal(1), input_->GetReal(2), input_->GetReal(3),
                                  input_->GetReal(4), input_->GetReal(5), input_->GetReal(6));
}

bool CommandReader::CheckNearFieldGrid() const {
    // 0 rectangular, 1 spherical.
    return CheckIntField(1, "Coordinate mode", 0, 1) && CheckFieldPoints(2, 4, "Number of points");
}

void CommandReader::ReadCoupling() {
    ReadControlFields();
    interface_->RequestCoupling(input_->GetInt(1), input_->GetInt(2), input_->GetInt(3),
                                input_->GetInt(4));
}

void CommandReader::ReadNGF() { ReportError("Interface", "Not yet implemented - NGFfile"); }

void CommandReader::ReadApproximationDistance() {
    ReadControlFields();
    interface_->SetApproximationDistance(input_->GetReal(1));
}

void CommandReader::ReadKernel() {
    ReadControlFields();
    interface_->SelectKernel(input_->GetInt(1));
}

void CommandReader::ReadCheck() {
    ReadControlFields();
    interface_->CheckSegments(input_->GetReal(1), input_->GetInt(1));
}

}  // namespace orvo
