#pragma once
// The engine's central object: it holds the model of one structure and
// receives every card of the deck, one virtual operation per card. It owns
// the path finder (which owns the wire structure and the container of UTD
// objects) and the pool of field objects; an NX card deletes and rebuilds
// them. The run state (frequencies, stage of the solution, card groups, print
// options) lives here too.
//
// Units: card coordinates and radii in metres, angles in degrees, frequencies
// in MHz. Tags and segment numbers are 1-based as on the cards.
//
// What needs subsystems that are not part of the engine yet (cylinders) ends
// the run with a fatal error that says so and names the card.
//
// After a BS card the run also writes a Basic Scattering Code deck (the bsc
// file): the structure at the card, then the RP, NE and FR cards as its
// records instead of runs, and "EN:" at the EN card.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Complex.h"
#include "NearFieldRequest.h"
#include "String.h"
#include "UTDFieldComponents.h"

namespace orvo {

class BoundaryCondition;
class CouplingCalculator;
class Environment;
class Excitation;
class FieldStore;
class IlluminatingSource;
class ModelCopier;
class MOMBase;
class NECSegST;
class PathFinder;
class PlanarSurface;
class Plate;
class Propagator;
class RadPat;
class SimulationControl;
class SweepPlan;
class UTDStructure;

// One DL card of a plate: thickness (m), conductivity (S/m), relative
// permittivity and permeability.
struct PlateLayer {
    double thickness;
    double conductivity;
    double permittivity;
    double permeability;
};

// One CR card of a plate: the corner (m) and whether the edge from it to the
// next corner diffracts (0: it does not).
struct PlateCorner {
    double x;
    double y;
    double z;
    int edgeFlag;
};

class Interface {
public:
    // Which kind of control card came last; a card of a grouped kind (LD,
    // EX, NT/TL) that follows another kind first clears what its group
    // defined before.
    enum CardGroup {
        kNoGroup = 0,
        kFrequencyGroup = 1,        // FR, EK, KH
        kCouplingGroup = 2,         // CP
        kLoadGroup = 3,             // LD
        kGroundGroup = 4,           // GN
        kSourceGroup = 5,           // EX
        kNetworkGroup = 6,          // NT, TL
        kExecuteGroup = 7,          // XQ
        kNearFieldGroup = 8,        // NE, NH
        kSecondMediumGroup = 9,     // GD
        kPatternGroup = 10,         // RP
        kRepeatedExecuteGroup = 11  // XQ after a later group
    };

    // The values of an LD card as the load kinds take them (L1..L7).
    using LoadValues = std::array<double, 7>;

    // The number of the plate that stands for the ground.
    static constexpr int kGroundPlateNumber = 100;
    // The most that one radius of a cylinder's cross-section may exceed the
    // other by.
    static constexpr double kLargestRadiusRatio = 1e4;

    // configurationName: the -c file (empty for none), read when the first
    // solution is set up. createParts 1 makes the model parts.
    Interface(const String& configurationName, int createParts);
    virtual ~Interface();

    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // Names the card being executed ("NO. 4 EX"), for the messages of the
    // operations it calls.
    void SetCard(int number, const String& name);
    // The cards named since the start of the run (SetCard), whatever their
    // numbers.
    std::int64_t CardsNamed() const { return cardsNamed_; }

    // The maker of the copies of the model that a sweep's frequencies run on
    // side by side (owned from then on); without one every sweep runs its
    // frequencies one after the other on the model.
    void SetModelCopier(std::unique_ptr<ModelCopier> copier);
    // A copy of the model reads the deck again up to the run that started
    // when cardsNamed cards had been named, and then raises CopyReady; the
    // runs before it do nothing.
    struct CopyReady {};
    void StopAtRun(std::int64_t cardsNamed);
    // The copy, having read the deck, takes model's run state (its solution
    // requests, right-hand sides and settings) and sets up its solution.
    void AdoptRunState(const Interface& model);
    // The models (the model and its copies) that the last sweep of several
    // frequencies ran on side by side; 1 when it ran on the model alone, 0
    // before any.
    int SweepModels() const { return sweepModels_; }
    // The least work (seconds of one thread) for which the pieces of a sweep
    // go to copies of the model: below it, a few copies and wake-ups of a
    // thread would cost more than they share.
    static constexpr double kSideBySideSeconds = 2e-3;
    void SetSideBySideSeconds(double seconds) { sideBySideSeconds_ = seconds; }

    // With deleteParts 1 deletes the model parts; always restores the run
    // state to its defaults (the last card group, the number of right-hand
    // sides and the PT R2 option are kept).
    virtual void Reset(int deleteParts);
    // Lowers the stage of the solution to stage when it is higher.
    virtual void RewindStage(int stage);
    virtual void OutputResults();
    virtual void Simulate(int allFrequencies, int keepDirections);
    virtual void SimulateUTD();
    virtual void SetUpSolution();

    // CM and CE cards: the banner before the first comment of a structure,
    // the comment line, and after CE the structure header.
    virtual void PrintComment(const String& text, int isCE);
    // DB card: the engine-wide verbose flag.
    virtual void SetDebug(int flag);

    // GA card: an arc about the origin in the XZ plane.
    virtual void GenerateArc(int tag, int segments, double arcRadius, double firstAngle,
                             double secondAngle, double wireRadius);
    // GH card: a helix or spiral along z.
    virtual void GenerateHelix(int tag, int segments, double spacing, double totalLength, double a1,
                               double b1, double a2, double b2, double wireRadius);
    // GW card (with GC for a tapered wire).
    virtual void GenerateWire(int tag, int segments, double x1, double y1, double z1, double x2,
                              double y2, double z2, double firstRadius, double radiusRatio,
                              double lengthRatio, double firstSegmentRadius,
                              double lastSegmentRadius);
    // GX card: reflections along X, Y, Z (flags 0 or 1).
    virtual void ReflectStructure(int x, int y, int z, int tagIncrement);
    // GR card: copies in all about Z.
    virtual void RotateStructure(int copies, int tagIncrement);
    // GS card.
    virtual void ScaleStructure(double factor);
    // GE card: numbers the segments 1..N.
    virtual void EndGeometry();

    // Request cards.
    virtual void RequestCoupling(int tag1, int segment1, int tag2, int segment2);
    virtual void RequestNearEField(int mode, int count1, int count2, int count3, double x, double y,
                                   double z, double step1, double step2, double step3);
    virtual void RequestNearHField(int mode, int count1, int count2, int count3, double x, double y,
                                   double z, double step1, double step2, double step3);
    // PQ card: -1 prints no charges.
    virtual void SetChargePrint(int chargePrint);
    // No card reaches it.
    virtual void Unimplemented1();
    // RP card. cliffShape is the edge shape that the card's mode gives the
    // GD card's cliff (GndCliff::SetShape): 1 circular, 0 linear,
    // GndCliff::kCardShape the GD card's own.
    virtual void RequestRadiationPattern(int normalMode, int thetaCount, int phiCount, int xDigit,
                                         int nDigit, int dDigit, int aDigit, double theta,
                                         double phi, double distance, double thetaStep,
                                         double phiStep, double gainNormalisation, int cliffShape);
    // XQ card.
    virtual void Execute();
    // EN card: the structure print when nothing was solved, then the final
    // line.
    virtual void EndRun();

    // EX cards. Voltages in volts.
    virtual void AddVoltageSource(const Complex& voltage, int tag, int segment, int tableFlag,
                                  double normalisation);
    virtual void AddPlaneWave(int thetaCount, int phiCount, double theta, double phi,
                              double polarisation, double thetaStep, double phiStep,
                              double axialRatio, int sense);
    virtual void AddIdealDipole(double x, double y, double z, double elevation, double azimuth,
                                double moment);
    virtual void AddCSDVS(const Complex& voltage, int tag, int segment, int tableFlag,
                          double normalisation);
    virtual void AddMeasuredSource(const String& fileName, int fileType, int patternNumber,
                                   double firstValue, double secondValue, double x, double y,
                                   double z, double rotationX, double rotationY, double rotationZ);
    // FR card: stepMode 1 multiplies by step, anything else adds it; count 0
    // means 1.
    virtual void SetFrequency(double first, double step, int stepMode, int count);
    // LD card: type -1..6 with the values L1..L7 for the segments first..last
    // of tag.
    virtual void AddLoad(int type, const LoadValues& values, int tag, int first, int last);
    // NX card: a new structure in the same run.
    virtual void NextStructure();
    // NT card: admittances in siemens.
    virtual void AddNetwork(int tag1, int segment1, int tag2, int segment2, const Complex& y11,
                            const Complex& y12, const Complex& y21, const Complex& y22);
    // TL card: impedance in ohms, length in metres (0 or less: the distance
    // between the two segments), shunt admittances in siemens.
    virtual void AddTransmissionLine(int tag1, int segment1, int tag2, int segment2,
                                     double impedance, double length, int crossed,
                                     const Complex& endOneAdmittance,
                                     const Complex& endTwoAdmittance);
    // No card reaches it.
    virtual void Unimplemented2();
    // EK card: -1 thin-wire kernel, 0 extended thin-wire kernel.
    virtual void SelectKernel(int code);
    // GN -1.
    virtual void RemoveGround();
    // GD card.
    virtual void ClearSecondMedium();
    virtual void SetSecondMedium(double permittivity, double conductivity, double edgeDistance,
                                 double upperBound, double height, int circular);
    // GN card.
    virtual void SetGround(int type, int radials, int wireEndFlag, double screenRadius,
                           double wireRadius, double permittivity, double conductivity,
                           int circular, double lowerBound, double upperBound, int unused);
    // The ground of a GN card as a plate of the UTD model (number 100, a
    // square of +-1e9 m in z = 0 whose edges do not diffract, with a half
    // space of the ground's material unless the ground is perfect, type 1);
    // type -1 removes it. False after the fatal error of a finite ground with
    // a negative conductivity.
    bool AddGroundPlate(int type, double permittivity, double conductivity);
    // KH card: metres.
    virtual void SetApproximationDistance(double distance);
    virtual void PrintBanner();
    virtual void PrintStructureHeader();
    // PT card: I1, I2, R2, I3, I4, R1 (the reals truncated).
    virtual void SetPrintControl(int currentPrint, int option1, int option2, int headerSwitch,
                                 int option3, int option4);
    // PL card with its DL and CR cards.
    virtual void AddPlate(int number, int transparent, const std::vector<PlateLayer>& layers,
                          const std::vector<PlateCorner>& corners);
    // CY card with its CB card.
    virtual void AddCylinder(int number, double x, double y, double z, double length,
                             double radiusX, double radiusY, double capAngle1, double capAngle2,
                             int rimFlag1, int rimFlag2);
    // MP card (and the disks, which no card moves): rotation about X, Y, Z,
    // then translation, of the objects numbered first..last.
    virtual void MovePlates(double rotationX, double rotationY, double rotationZ, double x,
                            double y, double z, int first, int last);
    virtual void MoveDisks(double rotationX, double rotationY, double rotationZ, double x, double y,
                           double z, int first, int last);
    // MC card.
    virtual void MoveCylinders(double rotationX, double rotationY, double rotationZ, double x,
                               double y, double z, int first, int last);
    // GM card.
    virtual void MoveWires(double rotationX, double rotationY, double rotationZ, double x, double y,
                           double z, int copies, int tagIncrement, int firstTag);
    // MA card.
    virtual void MoveAll(double rotationX, double rotationY, double rotationZ, double x, double y,
                         double z);
    // FC cards: the 36 component words (word k at index k - 1).
    virtual void SetFieldComponents(const UTDFieldComponents::Words& words);
    // CK card: the segmentation checks at frequency (MHz).
    virtual void CheckSegments(double frequency, int extendedKernel);

    // BS card: takes bsc (open for writing) over, writes the deck's header
    // and the structure into it, and turns the RP, NE and FR cards that follow
    // into its records. A structure with wires that was never solved gives
    // sources without current, with a warning.
    void WriteBSCHeader(std::FILE* bsc);
    // Closes the bsc file, if one is open, without its "EN:" record.
    void CloseBSCFile();

    // Run state, for the owner and the tests.
    int Stage() const { return stage_; }
    int LastCardGroup() const { return lastCardGroup_; }
    int RightHandSides() const { return rightHandSides_; }
    double Frequency() const { return frequency_; }
    double FrequencyStep() const { return frequencyStep_; }
    // 1.0 for multiplicative steps, anything else additive.
    double StepMode() const { return stepMode_; }
    int FrequencyCount() const { return frequencyCount_; }
    double ApproximationDistance() const { return approximationDistance_; }
    int CurrentPrint() const { return currentPrint_; }
    int ChargePrint() const { return chargePrint_; }
    int StructureHeaderSwitch() const { return structureHeaderSwitch_; }
    // The PT options I2, R2, I4, R1 for the technique.
    std::array<int, 4> TechniqueOptions() const;
    const String& ConfigurationName() const { return configurationName_; }
    // The model parts; null before they are made. Owned by the path finder.
    NECSegST* Structure() const { return structure_; }
    UTDStructure* UTD() const { return utd_; }
    Environment* GetEnvironment() const { return environment_; }
    PathFinder* GetPathFinder() const { return pathFinder_.get(); }
    // The pool that lends every field object of the model.
    FieldStore* GetFieldStore() const { return fieldStore_.get(); }
    // The sources of the EX cards; null before the parts are made.
    Excitation* GetExcitation() const { return excitation_.get(); }
    // The kernel of the EK card (or of the first run); null before one.
    Propagator* GetKernel() const { return kernel_.get(); }

private:
    // What the ground in force changes, decided in one step whenever the
    // structure is connected (ConnectOnce), from the geometry as the deck
    // wrote it (PathFinder::ReturnToWrittenGeometry): the bodies resting on
    // it (plates and cylinders with the wires joined to them) come onto
    // z = 0 whole, their contact tolerance measured at contactFrequency
    // (MHz); then what reaches below it is refused (segments, plates,
    // cylinders), and so are the segments lying in a perfect ground. The
    // fatal errors name the GN card. The wire ends resting on the ground
    // and the solution cell are the connection search's
    // (SegStructure::Connect). False after a fatal error; true without a
    // ground.
    bool SetUpGround(double contactFrequency);
    // A perfect ground: false after the fatal error that names the segments
    // lying in it (z = 0).
    bool CheckWiresAbovePerfectGround() const;
    // The frequency (MHz) at which the next runs measure the contact
    // tolerance of the objects resting on the ground: the highest that they
    // reach (the FR card's sweep, where it has not run yet; else the
    // current frequency), so that an object rests at every frequency of a
    // sweep or is refused before the first.
    double ContactFrequency() const;
    // Makes the field pool, then the wire structure, the UTD container, the
    // environment (free space) and the path finder on them.
    void MakeParts();
    // Starts a new card group when the last control card was of another kind:
    // true when it did (the caller clears the group's old definitions).
    bool StartGroup(CardGroup group);
    // The first EX card of a group deletes every source before it and rewinds
    // to the excitation stage.
    void StartSourceGroup();
    // Refuses LD values that leave a load without an impedance (a parallel
    // load without any branch, a wire of conductivity 0 or less, a coating of
    // radius 0 or less or of permittivity 0); false after the fatal error.
    bool CheckLoadValues(int type, const LoadValues& values) const;
    // The absolute number of the position-th segment of tag (tag 0: position
    // is absolute); a missing segment is a fatal error naming the card, 0.
    int FindCardSegment(int tag, int position);
    // An NT or TL card: the first of a group clears the networks before it
    // and rewinds to the excitation stage; the ports are the absolute numbers of
    // the two segments named, false after the fatal error for a missing one.
    bool StartNetworkCard(int tag1, int segment1, int tag2, int segment2, int& port1, int& port2);
    // After the grounds' regions changed (GD, or the cliff's shape of an RP
    // card): the regions in wavelengths at the current frequency. A run that
    // goes on past the frequency stage finds them there; one that starts at
    // it scales them itself.
    void RescaleGroundRegions();
    // The stage machine (Interface_Requests.cpp): the connection search and
    // the structure print of the first run; the technique the configuration
    // names; the start of a run over all frequencies; one frequency, one
    // incidence direction (1-based) and the print of a further direction.
    // ConnectOnce sets up what the ground changes (SetUpGround, at
    // contactFrequency, by default ContactFrequency()) and joins the plates
    // to the wires unless that was done since the last reset or ground card.
    void ConnectOnce();
    void ConnectOnce(double contactFrequency);
    // The memory of the dense matrix of the solution cell set; false after
    // its fatal error.
    bool CheckMatrixMemory();
    void PrintSetUp();
    void CreateTechnique();
    // The frequencies a run over all of them takes: those of the FR card at
    // its first run, the current one (the sweep's last) at every later run.
    int StartSweep();
    // The pieces of a run over count frequencies: a frequency times its
    // right-hand sides (at least one), up to 99999 x 10^7.
    std::int64_t SweepPieceCount(int count) const;
    // The next frequency of the sweep: times the step in the multiplicative
    // mode, plus it otherwise; after frequency (MHz), and after the current
    // one, which it becomes.
    double NextFrequency(double frequency) const;
    void StepFrequency();
    void RunFrequency(int keepDirections);
    // The frequency and the fill-and-factor stages of RunFrequency; the
    // incidence directions first..last (1-based) of the frequency.
    void PrepareFrequency();
    void SolveDirections(int first, int last, int keepDirections);
    void SolveDirection(int direction);
    void PrintDirectionResults(int direction);
    // The sweep's count frequencies (and their incidence directions) side
    // by side (Interface_Sweep.cpp); false, with nothing run, where they run
    // one after the other on the model.
    struct SweepPiece;
    // What every piece of a sweep side by side takes from the model: the
    // frequencies (MHz), the direction each field source took next when the
    // sweep started, the stage each piece starts at, RunFrequency's
    // keepDirections.
    struct SweepRun {
        std::vector<double> frequencies;
        std::vector<int> directions;
        int stage = 1;
        int keepDirections = 1;
    };
    bool RunSweepSideBySide(int count, int keepDirections);
    // The most threads (one copy of the model each) that pieces of a sweep
    // can run on side by side, besides the model itself, which takes the
    // last piece; 0 where they run on the model alone.
    int SideBySideThreads() const;
    // The plan of the sweep's pieces from its frequency first (0-based) to
    // count-1 on at most threads copies.
    SweepPlan PlanSweep(int first, int count, int threads) const;
    // Copies of the model made by the copier for pieces of a sweep that
    // cost seconds of one thread: as many as pay for themselves, at most
    // most.
    std::vector<std::unique_ptr<Interface>> MakeCopies(int most, double seconds);
    // The sweep's count frequencies from the current one on (MHz).
    std::vector<double> SweepFrequencies(int count) const;
    // The pieces of plan, with nothing run yet.
    static std::vector<SweepPiece> SweepPieces(const SweepPlan& plan);
    // The direction each field source takes next (NextDirectionIndex).
    std::vector<int> DirectionIndices() const;
    // Sets each of the first sources field sources to the direction steps
    // right-hand sides after start (DirectionIndices at the sweep's start).
    void TakeDirectionsOf(std::int64_t steps, const std::vector<int>& start, int sources);
    // One piece of the sweep on this model (or copy).
    void RunSweepPiece(const SweepRun& run, SweepPiece& running);
    // The work (seconds of one thread) that one piece of the sweep takes.
    double SweepPieceSeconds() const;
    // Every piece, on one thread per copy, and the model the last one.
    void RunPiecesOn(std::vector<std::unique_ptr<Interface>>& copies, const SweepRun& run,
                     std::vector<SweepPiece>& pieces);
    // True in a copy of the model, which runs nothing while it reads the
    // deck; raises CopyReady at the run it was made for.
    bool StopsHere() const;
    // The run without wires at the current frequency: every incidence
    // direction of source with its requested pattern and near fields.
    void RunUTDFrequency(IlluminatingSource& source);
    // Its prints of the structure and the frequency of the model; its
    // incidence directions first..last (1-based).
    void PrepareUTDFrequency();
    void RunUTDDirections(IlluminatingSource& source, int first, int last);
    // NE and NH: the request replaces the previous one and runs as the stage
    // allows, at once unless a sweep of several frequencies is still to run.
    void RequestNearField(NearFieldRequest::Kind kind, const NearFieldRequest::Grid& grid);
    // The bsc records (Interface_BSC.cpp): the frequency record of an FR
    // card (MHz), the near-field record of an NE card and the pattern records
    // of an RP card (angles in degrees, lengths in metres); and the "EN:"
    // record, after which the file is closed.
    void WriteBSCFrequency(double frequency);
    void WriteBSCNearField(const NearFieldRequest::Grid& grid);
    void WriteBSCPattern(int thetaCount, int phiCount, double theta, double phi, double thetaStep,
                         double phiStep);
    void WriteBSCEnd();
    // Ends the run: what is not available yet, named with the card.
    void NotAvailable(const char* capability) const;
    // Refuses, before a GX or GR card copies the UTD objects copies times
    // each, copies beyond TransformStructure::kMaxItems objects of a kind, an
    // increment whose largestStep-fold leaves the int range, or a number that
    // generations increments would raise beyond it. False after the fatal
    // error.
    bool CheckObjectCopies(std::int64_t copies, std::int64_t generations, std::int64_t largestStep,
                           int tagIncrement) const;
    // Refuses a plate card whose corners lie on one line or not in one plane
    // (beyond 2 degrees), or whose edges cross. False after the fatal error.
    bool CheckPlateShape(const PlanarSurface& plate) const;
    // Warns of every plate solved noticeably away from its card's corners at
    // frequency (MHz), the highest of the runs that a set-up starts, where
    // the moves are the most wavelengths (Plate::WarnOfCornerMove).
    void WarnOfCornerMoves(double frequency) const;
    // Refuses a plate card with two consecutive corners at the same point
    // (an edge without a direction). False after the fatal error.
    bool CheckDistinctCorners(const std::vector<Vector3>& corners) const;
    // Reports a value out of its domain, named with the card.
    void ReportCardValue(const char* message) const;

    // Model parts. The path finder owns the structure, the UTD container and
    // the environment; the three pointers below are borrowed from it.
    std::unique_ptr<PathFinder> pathFinder_;
    NECSegST* structure_ = nullptr;
    UTDStructure* utd_ = nullptr;
    Environment* environment_ = nullptr;
    // The pool of field objects every segment lends from; deleted after the
    // path finder, so that everything lent can be handed back first.
    std::unique_ptr<FieldStore> fieldStore_;
    // The sources of the EX cards.
    std::unique_ptr<Excitation> excitation_;
    // The basis functions of the structure (at most 30 terms per junction
    // before the table grows).
    std::unique_ptr<BoundaryCondition> boundaryCondition_;
    // The kernel given to every segment (EK card, or the first run).
    std::unique_ptr<Propagator> kernel_;
    // The configuration settings and the technique, made by the first run;
    // the latest pattern and near-field requests.
    std::unique_ptr<SimulationControl> settings_;
    std::unique_ptr<MOMBase> technique_;
    std::unique_ptr<RadPat> radiationPattern_;
    std::unique_ptr<NearFieldRequest> nearFieldRequest_;
    // The ports of the CP cards; made by the first of them.
    std::unique_ptr<CouplingCalculator> coupling_;
    // The maker of copies of the model; null without one.
    std::unique_ptr<ModelCopier> copier_;

    String configurationName_;
    std::string card_;
    // The bsc file of a BS card, owned; null when the run writes none.
    std::FILE* bscFile_ = nullptr;

    double approximationDistance_ = 1.0;
    double frequency_ = 299.7925;
    double frequencyStep_ = 0.0;
    double stepMode_ = 0.0;
    int frequencyCount_ = 1;
    int lastCardGroup_ = kNoGroup;
    int stage_ = 1;
    int rightHandSides_ = 1;
    int kernelSelected_ = 0;
    // 1 from the first run over all frequencies until an FR card.
    int allFrequenciesRun_ = 0;
    int patternRequested_ = 0;
    int nearFieldRequested_ = 0;
    // 1 from a CP card until a run has computed the coupling.
    int couplingPending_ = 0;
    // 0 until the structure has been connected and printed (a GN card clears
    // it); 0 until the grounds have their frequency for the field stage (a GD
    // card clears it).
    int setUpPrinted_ = 0;
    int environmentFrequencySet_ = 0;
    // The GN card's wire-end flag (its third integer), 0 without one.
    int wireEndFlag_ = 0;
    // The GN card that set the ground ("NO. 4 GN"), named by the refusals of
    // what lies below it.
    std::string groundCard_;
    // The frequency (MHz) at which the last set-up measured the contact
    // tolerance (ContactFrequency); the copies of a sweep's model take it.
    double contactFrequency_ = 299.7925;
    // 1 once the structure has been solved: its segments carry currents.
    int solutionRun_ = 0;
    int bannerPrinted_ = 0;
    int wireCounter_ = 0;
    int structureHeaderSwitch_ = 1;
    int currentPrint_ = 1;
    int chargePrint_ = -1;
    int ptOption1_ = -1;
    int ptOption2_ = 0;
    int ptOption3_ = -1;
    int ptOption4_ = 0;
    // The cards named so far in the run; in a copy of the model, the count
    // at which its reading stops (0 in the model).
    std::int64_t cardsNamed_ = 0;
    std::int64_t copyStopsAt_ = 0;
    int sweepModels_ = 0;
    double sideBySideSeconds_ = kSideBySideSeconds;
    // 1 once a BS card or a measured source (EF card) was read in the run:
    // reading the deck again would write the bsc file or read the measured
    // file again, so the sweeps run on the model alone.
    int bscWritten_ = 0;
    int measuredSourceRead_ = 0;
};

}  // namespace orvo
