#pragma once
// The model being edited: the root of the assembly tree, with what belongs
// to the model as a whole: the picks of the mouse, the model frequency
// (MHz), the symmetry, the group level at which a click selects, and the
// changed count that tells whether there is unsaved work. One lives as long
// as MATLAB keeps the plug-in loaded. Every change takes its new data as a
// MATLAB struct or from an editor m-file, changes the tree, brings the
// symmetry up to date, counts the change and refreshes the controls.

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Assembly.h"
#include "DisplayToggles.h"
#include "Ground.h"
#include "MouseSelection.h"
#include "UIControl.h"
#include "UndoHistory.h"

namespace geomod {

class Model : public Assembly {
public:
    Model();
    ~Model() override;

    // Keeps the controls (not owned), refreshes them and checks the view
    // menus of loads, ground and sources and the painters renderer.
    void SetUIControl(UIControl* controls);
    UIControl* GetUIControl() const { return controls_; }
    // Makes the editor figure MATLAB's current figure, when there is one.
    void SelectFigure();

    // The changed count: 1 when it was negative, else one more; then the
    // controls.
    void SaveState();
    int IsChanged() const { return changed_; }
    void ClearChanged() { changed_ = 0; }
    double GetFrequency() const { return frequency_; }
    int GetSymmetry() const { return Assembly::GetSymmetry(); }
    int GetGroupLevel() const { return groupLevel_; }
    MouseSelection& GetSelection() { return *selection_; }

    // A struct is returned as it is; a text names an element editor, run
    // through orvrun, whose answer is returned.
    static plugin::MatlabValue RunEditor(const plugin::MatlabValue& value);
    // The commands that add segments, plates or cylinders (a struct or cell
    // array of
    // structs, or an editor's name) and assemblies (a struct, or an assembly
    // m-file's name, called with the model frequency). A cancelled editor
    // changes nothing.
    void AddSegment(const plugin::MatlabValue& value);
    void AddPlate(const plugin::MatlabValue& value);
    void AddCylinder(const plugin::MatlabValue& value);
    void AddAssembly(const plugin::MatlabValue& value);

    // After every change that may make or break symmetry.
    void UpdateSymmetry();
    // The number of reflection planes of a positive symmetry code, minus the
    // number of rotational sections of a negative one, 0 for none.
    int GetNoOfSymmetryPlanes() const;

    int GetMaxGroupLevel() const;
    void IncreaseGroupLevel();
    void DecreaseGroupLevel();
    void UpdateGroupLevelControls();

    // Sets the frequency (MHz), rebuilds the top-level assemblies for it and
    // clears the selection; a rebuild that fails leaves the model as it was.
    void SetModelFreq(double frequency);
    // Empties the model back to its state after construction (the group
    // level stays).
    void Reset();

    // Selection and display.
    void SelectAll();
    void UnselectAll(int resetLevels);
    void SelectSegment(int index, int newSelection);
    void SelectPlate(int index, int newSelection);
    void SelectCylinder(int index, int newSelection);
    // Selects assembly index of the running numbering, or unselects it when
    // it was wholly selected; a selected assembly is picked as a click on
    // one of its elements at its group level picks it, so that Edit edits it.
    void SelectAssembly(int index, int newSelection);
    void SelectByHandle(double handle, int newSelection);
    void SelectGroup(const String& name, int selected, int levelStep) override;
    void SelectMore();
    void SelectLess();
    void Edit();
    void DisplayLoads();
    void DisplaySources();
    void DisplaySegmentEnds();
    void DisplayCoupling();
    // Selects exactly the segments that carry the checker's error code
    // (code 0: those that carry none).
    void DisplayError(int code);
    void Redraw();
    // The first sub-assembly of the tree whose full name is fullName.
    Assembly* FindAssembly(const String& fullName);
    // Enables and disables the figure's controls for the model's state.
    void UpdateControls();

    // The commands that move, turn or mirror the selection, with
    // noOfNewStr copies (0: the selection itself moves); metres and
    // degrees. Reflect mirrors in each plane x = 0, y = 0, z = 0 whose flag
    // is 1.
    void Translate(double x, double y, double z, int noOfNewStr);
    void Rotate(double xAxisDeg, double yAxisDeg, double zAxisDeg, int noOfNewStr);
    void Reflect(int xAxis, int yAxis, int zAxis);
    // Deletes the selection; the number of elements deleted.
    int DeleteElements();
    // The NEC geometry section: header comments, the elements' cards,
    // symmetry, GE, the ground's GN/GD, the networks' NT/TL and the LD
    // cards. Tags are numbered first; when the segments are out of order
    // (an image among the first n) nothing is written and the answer is
    // false.
    bool WriteNECGeometry(ORVOFile& deck);
    // The EX cards of every segment's sources, for the control section,
    // after WriteNECGeometry numbered the tags.
    void WriteSources(ORVOFile& deck);
    // Numbers the NEC tags; n is the number of real (non-image) segments.
    // False, after an error per misplaced position, when an image stands
    // among the first n segments; the tags are then not numbered further.
    bool TagPrimitives(int n);
    int GetTagIncrement() const { return tagIncrement_; }
    // The model section of the structure file and of each undo file: the
    // header, the ground's record and the tree. Read fills a reset model;
    // false, after the error, when the section is broken.
    void Write(std::FILE* file) const;
    bool Read(std::FILE* file);
    // Steps the undo history back or forward, keeping the changed count in
    // step.
    void Undo();
    void Redo();
    // Forgets the undo history: the model as it is now is its first state
    // (a model just opened), and nothing is counted as a change.
    void StartHistory();
    // A new empty model with an empty undo history.
    void New();
    // Empties the model, deletes the editor figure and frees the display
    // switches (the Exit command).
    void Exit();
    // Deletes the segments that the wire checker marked for removal.
    void DeleteMarkedSegments();

    // Loads, sources and the wire conductivity of the selected segments
    // (Model_Loads.cpp): a struct, or an editor's name run through orvrun.
    void AddLoad(const plugin::MatlabValue& value);
    void SetWireConductivity(const plugin::MatlabValue& value);
    void AddSource(const plugin::MatlabValue& value);
    void RemoveLoads();
    void RemoveSources();
    // The coupling flag set or cleared on every selected segment.
    void SetCoupling();
    void RemoveCoupling();
    // Networks (Model_Networks.cpp): a network from the editor's answer to
    // value between each pair of the selected segments in selection order:
    // linking 0 pairs (1,2), (3,4) ...; 1 links (1,2), (2,3) ...; 2 also
    // closes the ring with (1,n) when n > 2; another mode asks.
    void AddNetwork(const plugin::MatlabValue& value, int linking);
    // Attaches the last selected port to the last selected segment.
    void ConnectPort();
    // Network index (1-based, the running numbering) joins the selection.
    void SelectNetwork(int index, int newSelection);

    // The ground (Model_Ground.cpp): its editor after sizing it to the
    // model, or set from a ground struct; removal back to no ground; the
    // View menu's switch of its drawing.
    void AddGround();
    void AddGround(const plugin::MatlabValue& groundStruct);
    void RemoveGround();
    void DisplayGround();
    Ground& GetGround() { return *ground_; }

private:
    // The assembly that the answer of AddAssembly's value makes: a file
    // assembly for the m-files orvofile and orvsigfile, numbered index.
    static Assembly* MakeAssembly(const plugin::MatlabValue& value,
                                  const plugin::MatlabValue& answer, int index);
    // The selected segments of the tree; none, after the warning, when no
    // segment is selected.
    std::vector<Segment*> SelectedSegments(const char* nothingSelected);
    // The symmetry unless the whole model took the change, then SaveState.
    void FinishLoadChange();
    // Each segment's load or source markers again.
    void DisplaySegmentMarkers(void (Segment::*display)());
    // The ground's patch to the model's extents.
    void SizeGround();
    // Gives the segment of every connected network port (the real segment
    // for a port on an image) a tag of its own, from next; the port
    // segments found. A port on an image that is not among the images
    // after the first n segments gets none.
    std::set<const Segment*> TagPortSegments(const std::vector<Segment*>& segments, int n,
                                             int firstOwn, int& next);
    // The segment, else plate, else cylinder owning the handle, entered in
    // the picks.
    Primitive* PickByHandle(double handle);
    // Rebuilds a sub-assembly from its m-file (Assembly::Edit with the
    // model frequency); the networks of the tree let go of its wires when
    // they go and keep them when the edit is cancelled. 1 when rebuilt.
    int EditAssembly(Assembly& assembly, int editFlag);
    // Runs change; when it fails (an error of the call), the model is put
    // back as it was before, its changed count too, and the error goes on.
    void KeepOnFailure(const std::function<void()>& change);
    // Edit without a selected primitive: the last picked network when it
    // is selected, else, with no network picked, the selected ground.
    void EditNetworkOrGround();
    // Turns one display switch and its view menu's check.
    void ToggleDisplay(void (*toggle)(), int DisplayToggles::*flag, int menu);
    // The transforms' snapshot of the selection, its list positions and
    // how an element is moved (Model_Transform.cpp).
    struct Selection;
    struct Positions;
    struct Mover;
    Selection TakeSelection();
    // Appends to the lists a moved copy of every element at the positions
    // from begin up to end of each list, adding each to the model; warn as
    // for Assembly::Translate.
    void AppendCopies(Selection& lists, const Positions& begin, const Positions& end,
                      const Mover& move, bool warn);
    // noOfNewStr generations of copies of the lists, each with its networks.
    void AppendGenerations(Selection& lists, int noOfNewStr, const Mover& move);
    // Moves the lists' elements (noOfNewStr 0) or appends that many
    // generations of copies; a failure leaves the model as it was.
    void MoveOrCopy(Selection& lists, int noOfNewStr, const Mover& move);
    // False, after the error, when noOfNewStr generations of copies of the
    // lists would give the model more segments than a structure may hold.
    bool CopiesFit(const Selection& lists, int noOfNewStr) const;
    // Clones each selected one of the first networkCount top-level networks
    // whose two port segments are listed (alone or under a listed
    // sub-assembly), its ports attached to the copies that stand shift
    // list positions further on; added selected.
    void CopySelectedNetworks(const Selection& lists, const Positions& shift, int networkCount);
    // The copy, shift positions on, of a listed segment; listed tells
    // whether segment was listed at all. Null when it was not or when no
    // copy stands there.
    Segment* CopyOfListed(const Selection& lists, const Positions& shift, const Segment* segment,
                          bool& listed);
    // Checks the selection against each plane asked for; whether the user
    // goes on, and usable when the result may keep the symmetry.
    bool ConfirmReflection(const int planes[3], Selection& selection, bool& usable);
    // Detaches every port of the tree's networks from a selected segment,
    // then saves the state: the first step of a deletion.
    void DisconnectSelectedPorts();

    std::unique_ptr<MouseSelection> selection_;
    UIControl* controls_ = nullptr;
    int changed_ = 0;
    double frequency_ = 300.0;
    int groupLevel_ = -1;
    int assemblyCounter_ = 1;
    int tagIncrement_ = 0;
    // Made last, so destroyed first: the undo files go before the tree.
    std::unique_ptr<History> history_ = std::make_unique<History>(*this, 10);

    std::unique_ptr<Ground> ground_ = std::make_unique<Ground>();
};

}  // namespace geomod
