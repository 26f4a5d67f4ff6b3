// The model editor in the test host as a MATLAB session uses it: the front
// end's editors and assembly m-files answered by the host's script, the
// drawing kept in the host's graphics store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AssemblyFiles.h"
#include "ControlTags.h"
#include "HostArray.h"
#include "MexHost.h"

namespace {

using geomod::test::AssemblyFiles;
using mexhost::Arguments;
using mexhost::ArrayPtr;
using mexhost::CallResult;
using mexhost::HostFunctionCall;
using mexhost::MexSession;
using mexhost::Number;
using mexhost::Text;

using Field = std::pair<std::string, ArrayPtr>;

ArrayPtr Struct(std::vector<Field> fields) {
    std::vector<const char*> names;
    for (const Field& field : fields) names.push_back(field.first.c_str());
    const mwSize dimensions[2] = {1, 1};
    ArrayPtr structure(
        mxCreateStructArray(2, dimensions, static_cast<int>(names.size()), names.data()));
    for (Field& field : fields)
        mxSetField(structure.get(), 0, field.first.c_str(), field.second.release());
    return structure;
}

ArrayPtr Cells(std::vector<ArrayPtr> cells) {
    const mwSize dimensions[2] = {1, cells.size()};
    ArrayPtr array(mxCreateCellArray(2, dimensions));
    for (std::size_t i = 0; i < cells.size(); ++i) mxSetCell(array.get(), i, cells[i].release());
    return array;
}

// A wire's struct, as the segment editor answers it: from (x, 0, z1) to
// (x, 0, z2), metres.
ArrayPtr Wire(double x, double z1, double z2, double radius) {
    std::vector<Field> fields;
    fields.emplace_back("end1", mexhost::Matrix(3, 1, {x, 0, z1}));
    fields.emplace_back("end2", mexhost::Matrix(3, 1, {x, 0, z2}));
    fields.emplace_back("radius", Number(radius));
    return Struct(std::move(fields));
}

// A triangle in the plane z, corners as the plate editor answers them.
ArrayPtr Triangle(double z) {
    std::vector<Field> fields;
    fields.emplace_back("vertices", mexhost::Matrix(3, 3, {0, 1, 0, 0, 0, 1, z, z, z}));
    fields.emplace_back("activeEdges", mexhost::Matrix(1, 3, {1, 0, 1}));
    fields.emplace_back("transparent", Number(0));
    fields.emplace_back("layer", Cells({}));
    return Struct(std::move(fields));
}

ArrayPtr Cap(double active, double elevation) {
    std::vector<Field> fields;
    fields.emplace_back("active", Number(active));
    fields.emplace_back("elevation", Number(elevation));
    return Struct(std::move(fields));
}

ArrayPtr Tube() {
    std::vector<Field> fields;
    fields.emplace_back("location", mexhost::Matrix(1, 3, {0, 0, 5}));
    fields.emplace_back("orientation", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("length", Number(2));
    fields.emplace_back("xRadius", Number(1));
    fields.emplace_back("yRadius", Number(0.5));
    fields.emplace_back("top", Cap(1, 0));
    fields.emplace_back("bottom", Cap(1, 0));
    return Struct(std::move(fields));
}

// An editor command and its numbers.
struct Edit {
    const char* command;
    std::vector<double> numbers;
};

// The assembly struct of the m-file yagi: a location property and its
// plates.
ArrayPtr Yagi(const std::vector<double>& heights) {
    const char* names[2] = {"name", "value"};
    const mwSize dimensions[2] = {1, 1};
    ArrayPtr properties(mxCreateStructArray(2, dimensions, 2, names));
    mxSetField(properties.get(), 0, "name", mxCreateString("location"));
    mxSetField(properties.get(), 0, "value", mexhost::Matrix(1, 3, {1, 2, 3}).release());
    std::vector<ArrayPtr> plates;
    for (double z : heights) plates.push_back(Triangle(z));
    std::vector<Field> fields;
    fields.emplace_back("name", Text("yagi"));
    fields.emplace_back("properties", std::move(properties));
    fields.emplace_back("plates", Cells(std::move(plates)));
    return Struct(std::move(fields));
}

void Answer(const std::string& name, ArrayPtr value) {
    std::vector<ArrayPtr> outputs;
    outputs.push_back(std::move(value));
    MexSession::Instance().ScriptAnswer(name, std::move(outputs));
}

mexhost::GraphicsStore& Graphics() { return MexSession::Instance().Graphics(); }

std::string TextOf(double handle, const std::string& property) {
    const mxArray* value = Graphics().PropertyOf(handle, property);
    return value == nullptr ? std::string() : value->characters;
}

// The face colour of a patch as [r g b] x 255 (whole numbers over 255 in
// the palette, so rounding recovers them exactly).
std::vector<double> FaceColour(double handle) {
    std::vector<double> colour;
    for (double part : Graphics().PropertyOf(handle, "FaceColor")->real)
        colour.push_back(std::round(part * 255));
    return colour;
}

// A dir answer with a double isdir, as a struct built by hand holds it.
ArrayPtr Listing(const std::vector<std::pair<std::string, double>>& entries) {
    const char* names[2] = {"name", "isdir"};
    const mwSize dimensions[2] = {entries.size(), 1};
    ArrayPtr listing(mxCreateStructArray(2, dimensions, 2, names));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        mxSetField(listing.get(), i, "name", mxCreateString(entries[i].first.c_str()));
        mxSetField(listing.get(), i, "isdir", Number(entries[i].second).release());
    }
    return listing;
}

// Makes a graphics object in the host's store as the front end would.
double Make(const char* function, std::vector<ArrayPtr> arguments) {
    std::vector<mxArray*> inputs;
    for (ArrayPtr& argument : arguments) inputs.push_back(argument.get());
    mxArray* output = nullptr;
    MexSession::Instance().CallFunction(1, &output, static_cast<int>(inputs.size()), inputs.data(),
                                        function);
    const double handle = mxGetPr(output)[0];
    mxDestroyArray(output);
    return handle;
}

class GeomodSession : public ::testing::Test {
protected:
    GeomodSession() : files_({"arrays/yagi.m"}), plugin_(GEOMOD_PLUGIN) {
        MexSession::Instance().DefaultAnswer("questdlg", Text("OK"));
    }

    CallResult Call(std::vector<ArrayPtr> arguments) {
        return plugin_.Call(0, std::move(arguments));
    }

    // The front end's figure and its 60 tagged controls, handed over; the
    // assembly folder holds arrays/yagi.m.
    void HandOverControls() {
        figure_ = Make("figure", {});
        std::vector<double> handles;
        std::vector<ArrayPtr> tags;
        for (const char* tag : geomod::kControlTags) {
            handles.push_back(Make("uimenu", Arguments(Number(figure_))));
            controls_[tag] = handles.back();
            tags.push_back(Text(tag));
        }
        Answer("dir", Listing({{".", 1}, {"..", 1}, {"arrays", 1}}));
        Answer("dir", Listing({{".", 1}, {"..", 1}, {"yagi.m", 0}}));
        MexSession::Instance().TakeFunctionCalls();
        const CallResult result =
            Call(Arguments(Text("SetControlHandles"), Number(figure_),
                           mexhost::Matrix(60, 1, handles), Cells(std::move(tags))));
        ASSERT_FALSE(result.Failed()) << result.error;
    }

    std::string Enable(const char* tag) { return TextOf(controls_.at(tag), "Enable"); }

    AssemblyFiles files_;
    mexhost::Plugin plugin_;
    double figure_ = 0.0;
    std::map<std::string, double> controls_;
};

TEST_F(GeomodSession, AddSelectWidenAndEditAsAUserDoes) {
    HandOverControls();
    std::vector<HostFunctionCall> calls = MexSession::Instance().TakeFunctionCalls();
    // The controls went without a warning, and the assembly folder's
    // subfolder was appended to MATLAB's path.
    std::vector<std::string> added;
    for (const HostFunctionCall& call : calls) {
        EXPECT_NE(call.name, "questdlg");
        if (call.name == "addpath")
            added.push_back(call.arguments[0]->characters + " " + call.arguments[1]->characters);
    }
    EXPECT_EQ(added, std::vector<std::string>{files_.AssemblyFolder() + "/arrays -end"});
    EXPECT_EQ(TextOf(figure_, "Name"), "Untitled");
    EXPECT_EQ(Enable("SimulateViewOutputMenu"), "off");

    // A wire from the segment editor: one line.
    Answer("orvrun", Wire(0, -1, 1, 0.01));
    ASSERT_FALSE(Call(Arguments(Text("AddSegment"), Text("orvseg"))).Failed());
    ASSERT_EQ(Graphics().Live("line").size(), 1u);
    const double wireLine = Graphics().Live("line")[0];
    EXPECT_EQ(TextOf(wireLine, "Tag"), "Segment");
    MexSession::Instance().TakeFunctionCalls();

    // A plate from the plate editor: one patch and a line per edge, each
    // calling back on a click.
    Answer("orvrun", Triangle(0));
    ASSERT_FALSE(Call(Arguments(Text("AddPlate"), Text("orvplate"))).Failed());
    calls = MexSession::Instance().TakeFunctionCalls();
    std::vector<std::string> drawing;
    for (const HostFunctionCall& call : calls) {
        if (call.name == "patch" || call.name == "line" || call.name == "orvrun")
            drawing.push_back(call.name);
    }
    EXPECT_EQ(drawing, std::vector<std::string>({"orvrun", "patch", "line", "line", "line"}));
    ASSERT_EQ(Graphics().Live("patch").size(), 1u);
    const double platePatch = Graphics().Live("patch")[0];
    EXPECT_EQ(FaceColour(platePatch), std::vector<double>({255, 0, 0}));
    EXPECT_EQ(TextOf(platePatch, "ButtonDownFcn"), "orvoincb ('SelectByHandle')");
    EXPECT_EQ(Enable("DeleteButton"), "on");

    // A cylinder from the cylinder editor: drawn and selected, as every new
    // element is.
    Answer("orvrun", Tube());
    ASSERT_FALSE(Call(Arguments(Text("AddCylinder"), Text("orvcyl"))).Failed());
    ASSERT_EQ(Graphics().Live("patch").size(), 2u);
    const double cylinderPatch = Graphics().Live("patch")[1];
    EXPECT_EQ(FaceColour(cylinderPatch), std::vector<double>({255, 0, 0}));

    // A cancelled editor changes nothing.
    Answer("orvrun", mexhost::Matrix(0, 0, {}));
    ASSERT_FALSE(Call(Arguments(Text("AddPlate"), Text("orvplate"))).Failed());
    EXPECT_EQ(Graphics().Live("patch").size(), 2u);

    // The assembly yagi from its m-file, called with the model frequency.
    Answer("yagi", Yagi({1, 2}));
    ASSERT_FALSE(Call(Arguments(Text("AddAssembly"), Text("yagi"))).Failed());
    calls = MexSession::Instance().TakeFunctionCalls();
    const auto yagiCall = std::find_if(calls.begin(), calls.end(),
                                       [](const HostFunctionCall& c) { return c.name == "yagi"; });
    ASSERT_NE(yagiCall, calls.end());
    EXPECT_EQ(yagiCall->arguments[0]->real, std::vector<double>{300});
    EXPECT_EQ(TextOf(figure_, "Pointer"), "arrow");
    ASSERT_EQ(Graphics().Live("patch").size(), 4u);
    const double yagiPatch = Graphics().Live("patch")[2];

    // By number: the wire, then plate 1 alone.
    ASSERT_FALSE(Call(Arguments(Text("SelectSegment"), Number(1), Number(1))).Failed());
    EXPECT_EQ(Enable("EditWireConductivityMenu"), "on");
    ASSERT_FALSE(Call(Arguments(Text("SelectPlate"), Number(1), Number(1))).Failed());
    EXPECT_EQ(Enable("EditWireConductivityMenu"), "off");
    EXPECT_EQ(FaceColour(platePatch), std::vector<double>({255, 0, 0}));
    EXPECT_EQ(FaceColour(yagiPatch), std::vector<double>({0, 0, 255}));
    EXPECT_EQ(Enable("EditButton"), "on");

    // By handle: a click on the cylinder adds it.
    ASSERT_FALSE(
        Call(Arguments(Text("SelectByHandle"), Number(cylinderPatch), Number(0))).Failed());
    EXPECT_EQ(FaceColour(cylinderPatch), std::vector<double>({255, 0, 0}));

    // Down to single elements, a click on one yagi plate, then widened to
    // the assembly.
    ASSERT_FALSE(Call(Arguments(Text("DecreaseGroupLevel"))).Failed());
    EXPECT_EQ(TextOf(controls_.at("GroupLevelEditBox"), "String"), "low");
    ASSERT_FALSE(Call(Arguments(Text("SelectByHandle"), Number(yagiPatch), Number(1))).Failed());
    EXPECT_EQ(FaceColour(yagiPatch), std::vector<double>({255, 0, 0}));
    EXPECT_EQ(FaceColour(Graphics().Live("patch")[3]), std::vector<double>({0, 0, 255}));
    EXPECT_EQ(FaceColour(platePatch), std::vector<double>({0, 0, 255}));
    EXPECT_EQ(Enable("SelectMoreButton"), "on");
    ASSERT_FALSE(Call(Arguments(Text("SelectMore"))).Failed());
    EXPECT_EQ(FaceColour(Graphics().Live("patch")[3]), std::vector<double>({255, 0, 0}));
    EXPECT_EQ(Enable("SelectMoreButton"), "off");

    // Edit: the m-file rebuilds the assembly from its properties.
    MexSession::Instance().TakeFunctionCalls();
    Answer("yagi", Yagi({4, 5, 6}));
    ASSERT_FALSE(Call(Arguments(Text("Edit"))).Failed());
    calls = MexSession::Instance().TakeFunctionCalls();
    const auto editCall = std::find_if(calls.begin(), calls.end(),
                                       [](const HostFunctionCall& c) { return c.name == "yagi"; });
    ASSERT_NE(editCall, calls.end());
    ASSERT_EQ(editCall->arguments.size(), 3u);
    EXPECT_EQ(editCall->arguments[1]->fieldNames, std::vector<std::string>{"location"});
    EXPECT_EQ(editCall->arguments[2]->real, std::vector<double>{1});
    EXPECT_FALSE(Graphics().Exists(yagiPatch));
    EXPECT_EQ(Graphics().Live("patch").size(), 5u);
    // The pick is the rebuilt assembly's first plate: editing again works.
    Answer("yagi", mexhost::Matrix(0, 0, {}));
    ASSERT_FALSE(Call(Arguments(Text("Edit"))).Failed());
    EXPECT_EQ(Graphics().Live("patch").size(), 5u);
    EXPECT_EQ(Enable("FileSaveMenu"), "on");
}

// A Translate whose copies cannot all be made leaves the model as it was.
// An assembly's copies are numbered in its full name, and the thousandth
// copy of one named up to the structure file's limit no longer fits. The
// fault was the copies made before it staying in the model.
TEST_F(GeomodSession, CopiesThatCannotAllBeMadeLeaveTheModelAsItWas) {
    HandOverControls();
    std::vector<ArrayPtr> segments;
    segments.push_back(Wire(0, 0, 1, 0.001));
    std::vector<Field> assembly;
    assembly.emplace_back("name", Text(std::string(4092, 'a')));
    assembly.emplace_back("segments", Cells(std::move(segments)));
    ASSERT_FALSE(Call(Arguments(Text("AddAssembly"), Struct(std::move(assembly)))).Failed());
    ASSERT_FALSE(Call(Arguments(Text("SelectAll"))).Failed());
    ASSERT_EQ(Graphics().Live("line").size(), 1u);
    const CallResult copied =
        Call(Arguments(Text("Translate"), Number(1), Number(0), Number(0), Number(1000)));
    ASSERT_TRUE(copied.Failed());
    EXPECT_NE(copied.error.find("more than the 4095 it reads back"), std::string::npos)
        << copied.error;
    EXPECT_EQ(Graphics().Live("line").size(), 1u);
}

// An edit draws each element once: Octave's cost of a drawing call grows
// with the lines already drawn, so each further drawing of the model made
// an edit grow with the square of its size. The fault was a Translate and
// a Rotate drawing every moved element, then the whole model again.
TEST_F(GeomodSession, AnEditDrawsEachElementOnce) {
    HandOverControls();
    for (double x : {0.0, 1.0, 2.0}) {
        Answer("orvrun", Wire(x, -1, 1, 0.01));
        ASSERT_FALSE(Call(Arguments(Text("AddSegment"), Text("orvseg"))).Failed());
    }
    Answer("orvrun", Triangle(0));
    ASSERT_FALSE(Call(Arguments(Text("AddPlate"), Text("orvplate"))).Failed());
    ASSERT_FALSE(Call(Arguments(Text("SelectAll"))).Failed());
    // The model's drawing: a line per wire, the plate's patch and a line
    // per edge.
    const std::size_t lines = 6;
    const Edit edits[] = {
        {"Translate", {0, 0, 1, 0}}, {"Rotate", {0, 0, 90, 0}}, {"ModelUndo", {}}, {"Redraw", {}}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.command);
        std::vector<ArrayPtr> arguments = Arguments(Text(edit.command));
        for (double number : edit.numbers) arguments.push_back(Number(number));
        MexSession::Instance().TakeFunctionCalls();
        ASSERT_FALSE(Call(std::move(arguments)).Failed());
        std::size_t lineCalls = 0;
        std::size_t patchCalls = 0;
        for (const HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
            lineCalls += call.name == "line";
            patchCalls += call.name == "patch";
        }
        EXPECT_EQ(lineCalls, lines);
        EXPECT_EQ(patchCalls, 1u);
        EXPECT_EQ(Graphics().Live("line").size(), lines);
        EXPECT_EQ(Graphics().Live("patch").size(), 1u);
    }
}

// Copies of an assembly cost what copies of a wire do, each element drawn
// once, with the editor figure up or not. The faults were each copy of an
// assembly without a location property warning again, a dialog and a pause
// (at which Octave draws the whole figure) per copy: 1,000 copies of a
// one-wire assembly took 3.8 s in the editor against 2 s for as many wires;
// and, in a script without the editor figure, each copy drawn at once and
// again with the whole model: 22 s.
TEST_F(GeomodSession, AssemblyCopiesCostWhatWireCopiesDo) {
    const double copies = 20;
    const Edit edits[] = {{"Translate", {1, 0, 0, copies}}, {"Rotate", {0, 0, 10, copies}}};
    bool changed = false;
    for (bool editorUp : {false, true}) {
        if (editorUp) HandOverControls();
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.command) + (editorUp ? " in the editor" : ""));
            std::map<std::string, std::size_t> calls[2];
            std::vector<std::string> dialogs[2];
            for (int assembly = 0; assembly < 2; ++assembly) {
                // The edited model is not saved.
                if (changed) Answer("questdlg", Text("No"));
                ASSERT_FALSE(Call(Arguments(Text("New"))).Failed());
                if (assembly == 1) {
                    std::vector<ArrayPtr> segments;
                    segments.push_back(Wire(0, -1, 1, 0.01));
                    std::vector<Field> fields;
                    fields.emplace_back("name", Text("short"));
                    fields.emplace_back("segments", Cells(std::move(segments)));
                    ASSERT_FALSE(
                        Call(Arguments(Text("AddAssembly"), Struct(std::move(fields)))).Failed());
                } else {
                    Answer("orvrun", Wire(0, -1, 1, 0.01));
                    ASSERT_FALSE(Call(Arguments(Text("AddSegment"), Text("orvseg"))).Failed());
                }
                ASSERT_FALSE(Call(Arguments(Text("SelectAll"))).Failed());
                MexSession::Instance().TakeFunctionCalls();
                const std::size_t lines = Graphics().Live("line").size();
                std::vector<ArrayPtr> arguments = Arguments(Text(edit.command));
                for (double number : edit.numbers) arguments.push_back(Number(number));
                ASSERT_FALSE(Call(std::move(arguments)).Failed());
                changed = true;
                for (const HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
                    ++calls[assembly][call.name];
                    if (call.name == "questdlg")
                        dialogs[assembly].push_back(call.arguments[0]->characters);
                }
                // The original's line gives way to its own (without the
                // editor figure nothing is deleted).
                if (editorUp) {
                    EXPECT_EQ(Graphics().Live("line").size(), lines + copies);
                }
            }
            EXPECT_EQ(calls[0]["line"], copies + 1);
            EXPECT_TRUE(dialogs[0].empty());
            // The assembly's warning, once.
            EXPECT_EQ(dialogs[1],
                      std::vector<std::string>{"Could not find location property in short"});
            ++calls[0]["questdlg"];
            ++calls[0]["pause"];
            EXPECT_EQ(calls[1], calls[0]);
        }
    }
}

TEST_F(GeomodSession, CommandErrorsEndTheCallAndTheEditorGoesOn) {
    // The usage text, 71 lines.
    CallResult result = Call({});
    ASSERT_FALSE(result.Failed());
    EXPECT_EQ(std::count(result.printed.begin(), result.printed.end(), '\n'), 71);
    // A command in another case is unknown.
    result = Call(Arguments(Text("addplate"), Text("orvplate")));
    EXPECT_EQ(result.error, "ORVO Interface Error");
    EXPECT_NE(result.printed.find("Illegal command 'addplate' for orvo input interface.\n"
                                  "See list above for valid commands.\n\n"),
              std::string::npos);
    EXPECT_EQ(Call(Arguments(Number(3))).error, "Could not extract command from prhs[0] !");
    EXPECT_EQ(Call(Arguments(Text("SelectPlate"), Number(1))).error,
              "Incorrect number of arguments for SelectPlate");
    EXPECT_EQ(Call(Arguments(Text("AddPlate"))).error, "AddPlate method expects 2 RHS arguments");
    EXPECT_EQ(Call(Arguments(Text("SetControlHandles"), Number(1))).error,
              "SetControlHandles method expects 4 RHS arguments");
    // Control handles of the wrong class are refused.
    EXPECT_EQ(Call(Arguments(Text("SetControlHandles"), Number(1), Text("abc"), Cells({}))).error,
              "SetControlHandles expects a column of control handles and a cell array of their "
              "tag names");
    EXPECT_EQ(Call(Arguments(Text("SetControlHandles"), Number(1), mexhost::Matrix(2, 1, {5, 6}),
                             Cells({})))
                  .error,
              "SetControlHandles expects a column of control handles and a cell array of their "
              "tag names");
    // A struct that a reader cannot take ends the call with the bridge's
    // error; the editor stays usable.
    std::vector<Field> fields;
    fields.emplace_back("vertices", Text("abc"));
    EXPECT_EQ(Call(Arguments(Text("AddPlate"), Struct(std::move(fields)))).error,
              "Trying to extract double from non-double field in ExtractMatrix !");
    Answer("orvrun", Triangle(0));
    EXPECT_FALSE(Call(Arguments(Text("AddPlate"), Text("orvplate"))).Failed());
}

// Numbers that are no numbers, or that no model can take, end the call
// with an error naming the command, and the editor goes on; copies beyond
// what a structure may hold are refused with a dialog. The faults were
// such values taken (a frequency of NaN or 0, text read as 0) and two
// billion copies made.
TEST_F(GeomodSession, HostileNumbersEndTheCall) {
    HandOverControls();
    const std::string finite = " expects finite real numbers as its arguments";
    const std::string frequency = "SetModelFreq expects a frequency above 0 MHz";
    const std::string copies = " expects a number of copies from 0 to 1000000";
    struct Case {
        std::vector<ArrayPtr> arguments;
        std::string error;
    };
    std::vector<Case> cases;
    cases.push_back({Arguments(Text("SetModelFreq"), Number(NAN)), "SetModelFreq" + finite});
    cases.push_back({Arguments(Text("SetModelFreq"), Number(INFINITY)), "SetModelFreq" + finite});
    cases.push_back({Arguments(Text("SetModelFreq"), Text("300")), "SetModelFreq" + finite});
    cases.push_back(
        {Arguments(Text("SetModelFreq"), mexhost::Matrix(0, 0, {})), "SetModelFreq" + finite});
    cases.push_back({Arguments(Text("SetModelFreq"), Number(1e300)),
                     "SetModelFreq expects numbers within the range of single precision"});
    cases.push_back({Arguments(Text("SetModelFreq"), Number(0)), frequency});
    cases.push_back({Arguments(Text("SetModelFreq"), Number(-300)), frequency});
    cases.push_back({Arguments(Text("SetModelFreq"), Number(1e-300)), frequency});
    cases.push_back({Arguments(Text("Translate"), Number(1), Number(0), Number(0), Number(1e12)),
                     "Translate" + copies});
    cases.push_back({Arguments(Text("Translate"), Number(1), Number(0), Number(0), Number(-1)),
                     "Translate" + copies});
    cases.push_back(
        {Arguments(Text("Rotate"), Number(0), Number(0), Number(NAN)), "Rotate" + finite});
    cases.push_back(
        {Arguments(Text("SelectSegment"), Number(NAN), Number(1)), "SelectSegment" + finite});
    cases.push_back({Arguments(Text("SelectByHandle"), Number(INFINITY), Number(0)),
                     "SelectByHandle" + finite});
    cases.push_back(
        {Arguments(Text("Reflect"), Text("x"), Number(0), Number(0)), "Reflect" + finite});
    // Geometry and frequencies out of the structs.
    const std::string notFinite = " holds a value that is not a finite number";
    std::vector<Field> broken;
    broken.emplace_back("end1", mexhost::Matrix(3, 1, {0, 0, NAN}));
    broken.emplace_back("end2", mexhost::Matrix(3, 1, {0, 0, 1}));
    cases.push_back({Arguments(Text("AddSegment"), Struct(std::move(broken))),
                     "The segment's end1" + notFinite});
    std::vector<Field> plate;
    plate.emplace_back("vertices", mexhost::Matrix(3, 3, {0, 1, 0, 0, 0, INFINITY, 0, 0, 0}));
    cases.push_back({Arguments(Text("AddPlate"), Struct(std::move(plate))),
                     "The plate's vertices" + notFinite});
    std::vector<Field> tube;
    tube.emplace_back("location", mexhost::Matrix(1, 3, {0, 0, 0}));
    tube.emplace_back("length", Number(-INFINITY));
    cases.push_back({Arguments(Text("AddCylinder"), Struct(std::move(tube))),
                     "The cylinder's length" + notFinite});
    std::vector<Field> settings;
    settings.emplace_back("freq", mexhost::Matrix(2, 1, {100, NAN}));
    cases.push_back({Arguments(Text("SetSimulation"), Struct(std::move(settings))),
                     "The frequencies" + notFinite});
    for (Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(Call(std::move(c.arguments)).error, c.error);
    }
    ASSERT_FALSE(Call(Arguments(Text("SetModelFreq"), Number(150))).Failed());
    EXPECT_EQ(TextOf(controls_.at("ModelFreqEditBox"), "String"), "150");

    Answer("orvrun", Wire(0, 0, 1, 0.001));
    ASSERT_FALSE(Call(Arguments(Text("AddSegment"), Text("orvseg"))).Failed());
    ASSERT_FALSE(Call(Arguments(Text("SelectAll"))).Failed());
    MexSession::Instance().TakeFunctionCalls();
    const std::size_t lines = Graphics().Live("line").size();
    ASSERT_FALSE(
        Call(Arguments(Text("Translate"), Number(1), Number(0), Number(0), Number(1000000)))
            .Failed());
    std::vector<std::string> dialogs;
    for (const HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
        if (call.name == "questdlg") dialogs.push_back(call.arguments[0]->characters);
    }
    EXPECT_EQ(dialogs, std::vector<std::string>{"The copies would give the model 1000001 "
                                                "segments, more than the 1000000 a structure "
                                                "may hold"});
    EXPECT_EQ(Graphics().Live("line").size(), lines) << "no copy was made";
}

TEST_F(GeomodSession, CheckerCommandsCallTheViewerAndTheLimitsEditor) {
    HandOverControls();
    std::filesystem::create_directories(files_.Root() + "/config");
    std::ofstream(files_.Root() + "/config/check.cfg") << "Length_To_Lambda_E 0.5\n";
    MexSession::Instance().TakeFunctionCalls();

    // A model without segments: the three passes and no error.
    Answer("questdlg", Text("No"));
    const CallResult result = Call(Arguments(Text("CheckStructure")));
    ASSERT_FALSE(result.Failed()) << result.error;
    EXPECT_EQ(result.printed,
              "Checking segment spacing ... \nChecking segment junctions ... \nChecking "
              "segments ... \n");
    std::vector<HostFunctionCall> calls = MexSession::Instance().TakeFunctionCalls();
    ASSERT_GE(calls.size(), 2u);
    const HostFunctionCall& dialog = calls[calls.size() - 2];
    const HostFunctionCall& fields = calls.back();
    EXPECT_EQ(dialog.name, "orvviewerrordlg");
    EXPECT_TRUE(dialog.arguments.empty());
    EXPECT_EQ(fields.name, "orvviewerrorcb");
    ASSERT_EQ(fields.arguments.size(), 2u);
    EXPECT_EQ(fields.arguments[0]->characters, "SetFields");
    EXPECT_EQ(mexhost::FieldOf(fields.arguments[1].get(), "modelError")->real,
              std::vector<double>{0});
    EXPECT_EQ(mexhost::FieldOf(fields.arguments[1].get(), "lenLamE")->real,
              std::vector<double>{0.5});

    // The limits editor gets the limits of the file; cancelled, the file
    // stays as it was.
    Answer("orvrun", mexhost::Matrix(0, 0, {}));
    ASSERT_FALSE(Call(Arguments(Text("SetCheckerLimits"))).Failed());
    calls = MexSession::Instance().TakeFunctionCalls();
    const auto editor = std::find_if(calls.begin(), calls.end(),
                                     [](const HostFunctionCall& c) { return c.name == "orvrun"; });
    ASSERT_NE(editor, calls.end());
    EXPECT_EQ(editor->arguments[0]->characters, "orvcheck");
    EXPECT_EQ(mexhost::FieldOf(editor->arguments[1].get(), "lenLamE")->real,
              std::vector<double>{0.5});
    std::ifstream file(files_.Root() + "/config/check.cfg");
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "Length_To_Lambda_E 0.5");
}

// A struct of the named values, as Struct takes them.
ArrayPtr Values(const std::vector<std::pair<std::string, double>>& values) {
    std::vector<Field> fields;
    for (const auto& value : values) fields.emplace_back(value.first, Number(value.second));
    return Struct(std::move(fields));
}

TEST_F(GeomodSession, MisspeltFieldsAreNamedAndTheElementIsKept) {
    HandOverControls();
    std::vector<Field> wire;
    wire.emplace_back("end1", mexhost::Matrix(3, 1, {0, 0, 0}));
    wire.emplace_back("end2", mexhost::Matrix(3, 1, {0, 0, 1}));
    wire.emplace_back("raduis", Number(0.01));
    std::vector<Field> plate;
    plate.emplace_back("vertices", mexhost::Matrix(3, 3, {0, 1, 0, 0, 0, 1, 2, 2, 2}));
    plate.emplace_back("activeEdges", mexhost::Matrix(1, 3, {1, 1, 1}));
    plate.emplace_back("transparent", Number(0));
    plate.emplace_back("layer", Cells({}));
    plate.emplace_back("colour", Number(3));
    std::vector<Field> tube;
    tube.emplace_back("location", mexhost::Matrix(1, 3, {0, 0, 5}));
    tube.emplace_back("orientation", mexhost::Matrix(1, 3, {0, 0, 0}));
    tube.emplace_back("length", Number(2));
    tube.emplace_back("xRadius", Number(1));
    tube.emplace_back("yRadius", Number(1));
    tube.emplace_back("top", Values({{"active", 1}, {"elevaton", 10}}));
    tube.emplace_back("bottom", Cap(1, 0));
    std::vector<Field> load;
    load.emplace_back("type", Text("SeriesRLC"));
    load.emplace_back("resistance", Number(50));
    load.emplace_back("inductance", Number(0));
    load.emplace_back("capacitance", Number(0));
    load.emplace_back("resistence", Number(5));
    std::vector<Field> source;
    source.emplace_back("type", Text("AFVS"));
    source.emplace_back("voltage", Number(1));
    source.emplace_back("volts", Number(2));
    std::vector<Field> line;
    line.emplace_back("type", Text("TL"));
    line.emplace_back("zo", Number(50));
    line.emplace_back("len", Number(1));
    line.emplace_back("crossed", Number(0));
    line.emplace_back("admit1", Number(0));
    line.emplace_back("admit2", Number(0));
    line.emplace_back("z0", Number(75));
    std::vector<Field> settings;
    settings.emplace_back("freq", Number(100));
    settings.emplace_back("patterns", Cells({}));
    settings.emplace_back("UTDFill", Values({{"plate", 1}}));
    struct Case {
        std::vector<ArrayPtr> arguments;
        std::vector<std::string> dialogs;
    };
    std::vector<Case> cases;
    cases.push_back({Arguments(Text("AddSegment"), Struct(std::move(wire))),
                     {"Segment: Invalid field in matlab structure <raduis>"}});
    cases.push_back({Arguments(Text("AddPlate"), Struct(std::move(plate))),
                     {"Plate: Invalid field in matlab structure <colour>"}});
    cases.push_back({Arguments(Text("AddCylinder"), Struct(std::move(tube))),
                     {"Cylinder: Invalid field in matlab structure <elevaton>",
                      "Cylinder: Elevation for top parameter not specified"}});
    cases.push_back({Arguments(Text("AddGround"), Values({{"type", 1}, {"conductivty", 0.01}})),
                     {"Ground: Invalid field in matlab structure <conductivty>"}});
    cases.push_back({Arguments(Text("SelectAll")), {}});
    cases.push_back({Arguments(Text("AddLoad"), Struct(std::move(load))),
                     {"Load: Invalid field in matlab structure <resistence>"}});
    cases.push_back({Arguments(Text("AddSource"), Struct(std::move(source))),
                     {"SegmentExcitation: Invalid field in matlab structure <volts>"}});
    cases.push_back(
        {Arguments(Text("SetWireConductivity"), Values({{"conductivity", 1e7}, {"sigma", 1}})),
         {"Model: Invalid field in matlab structure <sigma>"}});
    cases.push_back({Arguments(Text("AddSegment"), Values({})), {}});
    cases.push_back({Arguments(Text("SelectSegment"), Number(1), Number(1)), {}});
    cases.push_back({Arguments(Text("SelectSegment"), Number(2), Number(0)), {}});
    cases.push_back({Arguments(Text("AddNetwork"), Struct(std::move(line)), Number(0)),
                     {"TransmissionLine: Invalid field in matlab structure <z0>"}});
    cases.push_back({Arguments(Text("SetSimulation"), Struct(std::move(settings))),
                     {"Simulation: Invalid field in matlab structure <patterns>",
                      "Simulation: Invalid field in matlab structure <plate>"}});
    MexSession::Instance().TakeFunctionCalls();
    for (Case& c : cases) {
        const std::string command = c.arguments[0]->characters;
        SCOPED_TRACE(command);
        ASSERT_FALSE(Call(std::move(c.arguments)).Failed());
        std::vector<std::string> dialogs;
        for (const HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
            if (call.name == "questdlg")
                dialogs.push_back(call.arguments[1]->characters + ": " +
                                  call.arguments[0]->characters);
        }
        EXPECT_EQ(dialogs, c.dialogs);
    }
    // The elements were made all the same: the plate, the cylinder and the
    // ground drawn as patches, and the two wires.
    EXPECT_EQ(Graphics().Live("patch").size(), 3u);
    std::size_t wires = 0;
    for (double handle : Graphics().Live("line")) wires += TextOf(handle, "Tag") == "Segment";
    EXPECT_EQ(wires, 2u);
}

TEST(GeomodInstallDirectory, MissingVariableEndsTheCallNotTheHost) {
    ::unsetenv("VAZEDIRIZ2");
    mexhost::Plugin plugin(GEOMOD_PLUGIN);
    MexSession::Instance().DefaultAnswer("questdlg", Text("OK"));
    MexSession::Instance().TakeFunctionCalls();
    const std::string message =
        "Environment variable VAZEDIRIZ2 is not set. You must set it to your Orvane install "
        "directory. For example, VAZEDIRIZ2=c:\\orvo. ";
    EXPECT_EQ(plugin.Call(0, Arguments(Text("Redraw"))).error, message);
    // The error alone: a dialog fails where Octave has none (octave-cli).
    EXPECT_TRUE(MexSession::Instance().TakeFunctionCalls().empty());
    // With the variable set, the next call works.
    AssemblyFiles files({});
    EXPECT_FALSE(plugin.Call(0, Arguments(Text("Redraw"))).Failed());
}

}  // namespace
