// Interface: the program-control cards that change the model between runs:
// sources, frequencies, loads, networks, grounds, the kernel and the print
// options. Each records its change and moves the stage back as far as the
// change requires.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CSCPropagatorETW.h"
#include "CSCPropagatorTW.h"
#include "CardLabel.h"
#include "DielectricLayer.h"
#include "Edge.h"
#include "Environment.h"
#include "Excitation.h"
#include "GeometryFunctions.h"
#include "GndCliff.h"
#include "GndFinite.h"
#include "GndSN.h"
#include "Ground.h"
#include "IdealDipole.h"
#include "Interface.h"
#include "Load.h"
#include "MeasuredSource.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "Network.h"
#include "PVector.h"
#include "PathFinder.h"
#include "PlaneWave.h"
#include "Plate.h"
#include "ReportError.h"
#include "SegmentSource.h"
#include "UTDStructure.h"

namespace orvo {

namespace {

// True when every frequency of the sweep (MHz) is finite and above 0, each
// formed as the runs form it: from the first, times the step for stepMode 1,
// else plus the step.
bool IsPositiveSweep(double first, double step, int stepMode, int count) {
    double frequency = first;
    for (int i = 1; i <= count; ++i) {
        if (!(frequency > 0.0) || !std::isfinite(frequency)) return false;
        frequency = stepMode == 1 ? frequency * step : frequency + step;
    }
    return true;
}

// The primary ground of a GN card: type 0 finite, 1 perfect, 2
// Sommerfeld/Norton, 3 radial-wire screen (lengths in metres); null for any
// other type. Owned by the caller.
Ground* MakePrimaryGround(int type, int radials, double screenRadius, double wireRadius,
                          double permittivity, double conductivity, int circular, double lowerBound,
                          double upperBound) {
    switch (type) {
        case 0:
            return new GndFinite(conductivity, permittivity, circular, lowerBound, upperBound);
        case 1:
            return new GndPerfect(circular, lowerBound, upperBound);
        case 2:
            return new GndSN(conductivity, permittivity, circular, lowerBound, upperBound);
        case 3:
            return new GndRadialScreen(conductivity, permittivity, radials, screenRadius,
                                       wireRadius, circular, lowerBound, upperBound);
        default:
            return nullptr;
    }
}

// Sorted segment numbers as runs: "3, 6-9, 12".
std::string NumberRanges(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t k = 0; k < numbers.size();) {
        std::size_t end = k;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[k]);
        if (end > k) text += "-" + std::to_string(numbers[end]);
        k = end + 1;
    }
    return text;
}

// False after the fatal error naming the objects (one of kind, or many
// of kinds, numbered numbers) that reach below the ground; true when there
// are none.
bool NoneBelowGround(const char* kind, const char* kinds, const std::vector<int>& numbers,
                     const std::string& card) {
    if (numbers.empty()) return true;
    const bool one = numbers.size() == 1;
    ReportError("Interface",
                "%s %s %s below the ground (z = 0), into the ground itself: raise %s above the "
                "ground or remove %s%s",
                one ? kind : kinds, NumberRanges(numbers).c_str(), one ? "extends" : "extend",
                one ? "it" : "them", one ? "it" : "them", OnCard(card).c_str());
    return false;
}

// A load value that is taken as absent (no branch, no capacitor).
bool IsAbsent(double value) { return std::fabs(value) <= 1e-20; }

// The centre of segment in metres: the ends stay in metres, while the centre
// is held in wavelengths once a solution has been set up.
Vector3 CentreInMetres(const NECSeg& segment) {
    return (segment.GetEnd1() + segment.GetEnd2()) * 0.5;
}

}  // namespace

void Interface::StartSourceGroup() {
    if (!StartGroup(kSourceGroup)) return;
    excitation_->Clear();
    RewindStage(3);
}

void Interface::AddVoltageSource(const Complex& voltage, int tag, int segment, int tableFlag,
                                 double normalisation) {
    StartSourceGroup();
    if (voltage.re == 0.0 && voltage.im == 0.0) {
        ReportError("Interface", "Excitation on segment (%i, %i) is zero \n", tag, segment);
        return;
    }
    const int index = FindCardSegment(tag, segment);
    if (index == 0) return;
    excitation_->AddAFVS(std::make_unique<AFVS>(pathFinder_.get(), environment_, structure_, index,
                                                tag, voltage, tableFlag, normalisation));
    rightHandSides_ = 1;
}

void Interface::AddCSDVS(const Complex& voltage, int tag, int segment, int tableFlag,
                         double normalisation) {
    StartSourceGroup();
    const int index = FindCardSegment(tag, segment);
    if (index == 0) return;
    excitation_->AddCSDVS(std::make_unique<CSDVS>(pathFinder_.get(), environment_, structure_,
                                                  boundaryCondition_.get(), index, tag, voltage,
                                                  tableFlag, normalisation));
    rightHandSides_ = 1;
}

void Interface::AddPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                             double polarisation, double thetaStep, double phiStep,
                             double axialRatio, int sense) {
    StartSourceGroup();
    excitation_->AddFieldSource(std::make_unique<PlaneWave>(
        pathFinder_.get(), environment_, fieldStore_.get(), thetaCount, phiCount, theta, phi,
        polarisation, thetaStep, phiStep, axialRatio, sense));
    // One right-hand side per incidence direction.
    rightHandSides_ = thetaCount * phiCount;
}

void Interface::AddIdealDipole(double x, double y, double z, double elevation, double azimuth,
                               double moment) {
    // The gains are referred to the power the dipole radiates: a moment of
    // 0 radiates none and leaves them without a value.
    if (moment == 0.0) {
        ReportCardValue("The current moment of an ideal dipole must not be 0");
        return;
    }
    StartSourceGroup();
    const double e = DegToRad(elevation);
    const double a = DegToRad(azimuth);
    const Vector3 axis(std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e));
    excitation_->AddFieldSource(std::make_unique<IdealDipole>(
        pathFinder_.get(), environment_, fieldStore_.get(), Vector3(x, y, z), axis, moment));
    rightHandSides_ = 1;
}

void Interface::AddMeasuredSource(const String& fileName, int fileType, int patternNumber,
                                  double firstValue, double secondValue, double x, double y,
                                  double z, double rotationX, double rotationY, double rotationZ) {
    // A measured source replaces every source before it, also one of the
    // same EX group.
    measuredSourceRead_ = 1;
    lastCardGroup_ = kSourceGroup;
    excitation_->Clear();
    RewindStage(3);
    auto source = std::make_unique<MeasuredSource>(
        pathFinder_.get(), environment_, fieldStore_.get(), fileName, fileType, patternNumber,
        firstValue, secondValue, Vector3(x, y, z), rotationX, rotationY, rotationZ);
    if (!source->IsValid()) return;
    excitation_->AddFieldSource(std::move(source));
    rightHandSides_ = 1;
}

void Interface::SetFrequency(double first, double step, int stepMode, int count) {
    lastCardGroup_ = kFrequencyGroup;
    allFrequenciesRun_ = 0;
    if (count == 0) count = 1;
    if (!IsPositiveSweep(first, step, stepMode, count)) {
        ReportCardValue("Every frequency must be greater than 0 MHz");
        return;
    }
    if (bscFile_ != nullptr) {
        WriteBSCFrequency(first);
        return;
    }
    frequency_ = first;
    frequencyStep_ = step;
    stepMode_ = static_cast<double>(stepMode);
    frequencyCount_ = count;
    // The old requests are not evaluated at the new frequencies unless asked
    // again.
    if (stage_ >= 4) {
        patternRequested_ = 0;
        nearFieldRequested_ = 0;
    }
    RewindStage(1);
}

bool Interface::CheckLoadValues(int type, const LoadValues& values) const {
    const bool parallel = type == 1 || type == 3;
    if (parallel && values[1] == 0.0 && IsAbsent(values[2]) && IsAbsent(values[0])) {
        ReportCardValue("A parallel load needs a resistance, inductance or capacitance");
        return false;
    }
    if (type == 5 && !(values[0] > 0.0)) {
        ReportCardValue("The wire conductivity must be greater than 0");
        return false;
    }
    if (type == 6 && !(values[6] > 0.0)) {
        ReportCardValue("The coating radius must be greater than 0");
        return false;
    }
    if (type == 6 && values[4] == 0.0 && values[5] == 0.0) {
        ReportCardValue("A coating needs a relative permittivity or a conductivity");
        return false;
    }
    return true;
}

void Interface::AddLoad(int type, const LoadValues& values, int tag, int first, int last) {
    if (!CheckLoadValues(type, values)) return;
    if (StartGroup(kLoadGroup)) structure_->ClearLoads();
    RewindStage(1);
    std::unique_ptr<Load> load;
    switch (type) {
        case -1:
            structure_->ClearLoads();
            return;
        case 0:
            load = std::make_unique<SeriesLoad>(tag, first, last, values[0], values[1], values[2]);
            break;
        case 1:
            load =
                std::make_unique<ParallelLoad>(tag, first, last, values[0], values[1], values[2]);
            break;
        case 2:
            load = std::make_unique<SeriesPerMeterLoad>(tag, first, last, values[0], values[1],
                                                        values[2]);
            break;
        case 3:
            load = std::make_unique<ParallelPerMeterLoad>(tag, first, last, values[0], values[1],
                                                          values[2]);
            break;
        case 4:
            load = std::make_unique<FixedImpedanceLoad>(tag, first, last, values[0], values[3]);
            break;
        case 5:
            structure_->SetWireConductivity(
                std::make_unique<WireConductivityLoad>(tag, first, last, values[0]), tag, first,
                last, card_);
            return;
        case 6:
            structure_->SetCoating(
                std::make_unique<CoatedWireLoad>(tag, first, last, values[4], values[5], values[6]),
                tag, first, last, card_);
            return;
        default:
            // The deck reader refuses other types before they reach here.
            ReportError("Interface", "INVALID LOAD");
            return;
    }
    structure_->AddLoad(std::move(load), tag, first, last, card_);
}

bool Interface::StartNetworkCard(int tag1, int segment1, int tag2, int segment2, int& port1,
                                 int& port2) {
    if (StartGroup(kNetworkGroup)) {
        structure_->ClearNetworks();
        RewindStage(3);
    }
    port1 = FindCardSegment(tag1, segment1);
    if (port1 == 0) return false;
    port2 = FindCardSegment(tag2, segment2);
    return port2 != 0;
}

void Interface::AddNetwork(int tag1, int segment1, int tag2, int segment2, const Complex& y11,
                           const Complex& y12, const Complex& y21, const Complex& y22) {
    int port1 = 0;
    int port2 = 0;
    if (!StartNetworkCard(tag1, segment1, tag2, segment2, port1, port2)) return;
    structure_->AddNetwork(new TwoPortNetwork(tag1, port1, tag2, port2, y11, y12, y21, y22));
}

void Interface::AddTransmissionLine(int tag1, int segment1, int tag2, int segment2,
                                    double impedance, double length, int crossed,
                                    const Complex& endOneAdmittance,
                                    const Complex& endTwoAdmittance) {
    int port1 = 0;
    int port2 = 0;
    if (!StartNetworkCard(tag1, segment1, tag2, segment2, port1, port2)) return;
    if (impedance == 0.0) {
        ReportCardValue("A transmission line needs a characteristic impedance other than 0");
        return;
    }
    if (length <= 0.0) {
        length = CentreInMetres(*structure_->GetSegment(port1))
                     .Distance(CentreInMetres(*structure_->GetSegment(port2)));
    }
    structure_->AddNetwork(new TransmissionLine(tag1, port1, tag2, port2, length, impedance,
                                                endOneAdmittance, endTwoAdmittance, crossed));
}

void Interface::SelectKernel(int code) {
    std::unique_ptr<Propagator> kernel;
    if (code == -1) {
        kernel = std::make_unique<CSCPropagatorTW>(fieldStore_.get());
    } else if (code == 0) {
        kernel = std::make_unique<CSCPropagatorETW>(fieldStore_.get(), structure_);
    } else {
        ReportError("Interface", "INVALID PROPAGATOR");
        return;
    }
    kernel->SetApproximationDistance(approximationDistance_);
    structure_->SetPropagator(kernel.get());
    // The segments hold the new kernel now; the old one goes.
    kernel_ = std::move(kernel);
    kernelSelected_ = 1;
    RewindStage(1);
    lastCardGroup_ = kFrequencyGroup;
}

void Interface::SetApproximationDistance(double distance) {
    // Kept for the kernels that the first run or a later EK card makes.
    approximationDistance_ = distance;
    if (kernelSelected_ != 0) kernel_->SetApproximationDistance(distance);
    RewindStage(1);
    lastCardGroup_ = kFrequencyGroup;
}

void Interface::SetGround(int type, int radials, int wireEndFlag, double screenRadius,
                          double wireRadius, double permittivity, double conductivity, int circular,
                          double lowerBound, double upperBound, int /*unused*/) {
    lastCardGroup_ = kGroundGroup;
    RewindStage(1);
    environment_->Clear();
    if (!AddGroundPlate(type, permittivity, conductivity)) return;
    // The screen's impedance divides by the number of wires and takes the
    // logarithm of a distance over the wire radius.
    if (type == 3 && (radials < 1 || !(wireRadius > 0.0))) {
        ReportCardValue(
            "A radial wire ground screen needs at least one wire and a wire radius greater than 0");
        return;
    }
    Ground* ground = MakePrimaryGround(type, radials, screenRadius, wireRadius, permittivity,
                                       conductivity, circular, lowerBound, upperBound);
    if (ground == nullptr) {
        ReportError("Interface", "Invalid Primary Ground");
        return;
    }
    wireEndFlag_ = wireEndFlag;
    // What the ground changes is decided when the next solution is set up
    // (SetUpGround), from the model and the frequencies it then runs at.
    setUpPrinted_ = 0;
    groundCard_ = card_;
    environment_->AddGround(ground);
}

// Every ground's fields (its image, its reflection coefficients, its
// surface wave) are those of a half space under z = 0 seen from above: a
// wire, plate or cylinder below that plane would be solved as if it stood
// above. What rests on the ground comes onto z = 0 first, each plate and
// cylinder of a body by a rigid lift and every contact within its band onto
// the ground, so that only what lies below it is refused. Nothing builds
// up: each set-up starts from the geometry as the deck wrote it, whatever
// an earlier one moved, as the copies of a sweep that read the deck again
// do.
bool Interface::SetUpGround(double contactFrequency) {
    pathFinder_->ReturnToWrittenGeometry();
    const Ground* ground = environment_->GetPrimaryGround();
    if (ground == nullptr) return true;
    if (!NoneBelowGround("Plate", "Plates", utd_->PlatesBelowGround(contactFrequency),
                         groundCard_) ||
        !NoneBelowGround("Cylinder", "Cylinders", utd_->CylindersBelowGround(contactFrequency),
                         groundCard_)) {
        return false;
    }
    pathFinder_->RestOnGround(contactFrequency);
    if (!NoneBelowGround("Segment", "Segments", structure_->SegmentsBelowGround(), groundCard_)) {
        return false;
    }
    return ground->IsType("perfect") == 0 || CheckWiresAbovePerfectGround();
}

// A segment in the plane of a perfect ground coincides with its image, whose
// current cancels its own: the matrix would be singular.
bool Interface::CheckWiresAbovePerfectGround() const {
    const std::vector<int> lying = structure_->SegmentsInGroundPlane();
    if (lying.empty()) return true;
    ReportError("Interface",
                lying.size() == 1
                    ? "Segment %s lies in the perfect ground (z = 0), which shorts it: raise it "
                      "above the ground or remove it%s"
                    : "Segments %s lie in the perfect ground (z = 0), which shorts them: raise "
                      "them above the ground or remove them%s",
                NumberRanges(lying).c_str(), OnCard(groundCard_).c_str());
    return false;
}

void Interface::RemoveGround() {
    lastCardGroup_ = kGroundGroup;
    RewindStage(1);
    environment_->Clear();
    AddGroundPlate(-1, 0.0, 0.0);
    // Without a ground no wire end rests on it: the next run connects the
    // wires and joins the plates again, as after a GN card that sets one.
    wireEndFlag_ = 0;
    setUpPrinted_ = 0;
}

bool Interface::AddGroundPlate(int type, double permittivity, double conductivity) {
    if (type == -1) {
        utd_->RemoveGroundPlate();
        return true;
    }
    if (type != 1 && conductivity < 0.0) {
        ReportError("Interface", "Conductivity must be positive for hybrid");
        return false;
    }
    // A square far beyond any structure, its edges at +-1e9 m do not diffract.
    constexpr double kHalfSide = 1e9;
    const Vector3 corners[4] = {
        Vector3(-kHalfSide, kHalfSide, 0.0), Vector3(-kHalfSide, -kHalfSide, 0.0),
        Vector3(kHalfSide, -kHalfSide, 0.0), Vector3(kHalfSide, kHalfSide, 0.0)};
    PVector<Edge> edges(5);
    for (int i = 1; i <= 4; ++i) {
        edges[i] = new Edge(corners[i - 1], corners[i % 4]);
        edges[i]->SetActive(false);
    }
    // A finite ground is a half space (a layer of 1e9 m) of its material; the
    // layer keeps the conductivity negated, as the Basic Scattering Code deck
    // takes it.
    PVector<DielectricLayer> layers(2);
    const int layerCount = type == 1 ? 0 : 1;
    if (layerCount == 1)
        layers[1] = new DielectricLayer(kHalfSide, -conductivity, permittivity, 1.0);
    utd_->SetGroundPlate(new Plate(kGroundPlateNumber, 4, edges, layerCount, layers, 0));
    return true;
}

void Interface::ClearSecondMedium() { environment_->RemoveFarFieldGrounds(); }

void Interface::SetSecondMedium(double permittivity, double conductivity, double edgeDistance,
                                double upperBound, double height, int circular) {
    lastCardGroup_ = kSecondMediumGroup;
    // Alone, the cliff would become the primary ground, which has no near
    // field.
    if (environment_->GetPrimaryGround() == nullptr) {
        ReportCardValue("A GD card needs a primary ground: no GN card defines one");
        return;
    }
    environment_->AddGround(
        new GndCliff(conductivity, permittivity, circular, edgeDistance, upperBound, height));
    // The primary ground ends just before the cliff's region begins.
    environment_->ShapeCliff(circular);
    RescaleGroundRegions();
}

void Interface::RescaleGroundRegions() {
    environmentFrequencySet_ = 0;
    // The next stage may ask the primary ground for its near field (a fill,
    // a slope-discontinuity source).
    if (stage_ >= 2) {
        environment_->SetFrequency(frequency_);
        environmentFrequencySet_ = 1;
    }
}

void Interface::SetPrintControl(int currentPrint, int option1, int option2, int headerSwitch,
                                int option3, int option4) {
    currentPrint_ = currentPrint;
    ptOption1_ = option1;
    ptOption2_ = option2;
    structureHeaderSwitch_ = headerSwitch;
    ptOption3_ = option3;
    ptOption4_ = option4;
}

void Interface::SetChargePrint(int chargePrint) { chargePrint_ = chargePrint; }

}  // namespace orvo
