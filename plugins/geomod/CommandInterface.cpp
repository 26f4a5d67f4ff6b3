#include "CommandInterface.h"

#include <cmath>
#include <functional>
#include <map>

#include "Checker.h"
#include "DisplayToggles.h"
#include "DrawingBatch.h"
#include "EngineLimits.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;
using Arguments = std::vector<MatlabValue>;

namespace {

const char* const kUsage[] = {
    "**************************************************\n",
    "ORVO Matlab Input Interface. Valid calls include :\n",
    "   AddSegment (mxArray* namePtr)\n",
    "   AddPlate (mxArray* namePtr)\n",
    "   AddCylinder (mxArray* namePtr)\n",
    "   AddAssembly (mxArray* namePtr)\n",
    "   AddLoad (mxArray* namePtr)\n",
    "   AddSource (mxArray* namePtr)\n",
    "   AddNetwork (mxArray* namePtr)\n",
    "   AddGround ()\n",
    "   SetWireConductivity (mxArray* namePtr)\n",
    "   RemoveGround ()\n",
    "   RemoveLoads ()\n",
    "   RemoveSources ()\n",
    "\n",
    "   SelectAll ()\n",
    "   UnselectAll ()\n",
    "   SelectByHandle (handle, newSelection)\n",
    "   SelectAssembly (index, newSelection)\n",
    "   SelectSegment (index, newSelection)\n",
    "   SelectPlate (index, newSelection)\n",
    "   SelectCylinder (index, newSelection)\n",
    "   SelectNetwork (index, newSelection)\n",
    "   SelectMore \n",
    "   SelectLess \n",
    "   DisplaySegmentEnds (); \n",
    "   DisplayLoads (); \n",
    "   DisplayCoupling (); \n",
    "   DisplaySources (); \n",
    "   Redraw \n",
    "\n",
    "   Edit () \n",
    "   SetModelFreq (freq) \n",
    "   IncreaseGroupLevel \n",
    "   DecreaseGroupLevel \n",
    "   ConnectPort () \n",
    "   DeleteElements () \n",
    "\n",
    "   Reflect (xAxis, yAxis, zAxis)\n",
    "   Translate (x, y, z, noOfNewStr)\n",
    "   Rotate (xAxisDeg, yAxisDeg, zAxisDeg, noOfNewStr)\n",
    "\n",
    "   WriteNECFile ()\n",
    "   SetCoupling ()\n",
    "   EditSimulation ()\n",
    "   SetSimulation (simulationStruct)\n",
    "   Save ()\n",
    "   SaveAs ()\n",
    "   Open ()\n",
    "   New ()\n",
    "   Exit ()\n",
    "   ModelUndo ()\n",
    "   ModelRedo ()\n",
    "\n",
    "   RunSimulation (int pause)\n",
    "   CheckStructure ()\n",
    "   ViewOutput ()\n",
    "\n",
    "   DisplayError (int errorCode)\n",
    "   SetCheckerLimits ()\n",
    "   SetSequential ()\n",
    "   SetParallel ()\n",
    "   ChangeToWorkingDir ()\n",
    "   ChangeToCurrentDir ()\n",
    "\n",
    "   SetControlHandles (displayHandle, noOfEntries, handleArray, tagnames)\n",
    "\n",
    "   HourGlass \n",
    "   Arrow \n",
    "**************************************************\n",
    "\n",
};

// One command: the argument count it needs (0: any), its message for
// another count, and what it runs.
struct Command {
    std::size_t count;
    const char* message;
    std::function<void(Model&, Simulation&, const Arguments&)> run;
};

// The control handles and their tag names as the front end hands them
// over: a real double array of handles, one per row, and a cell array with
// a char array for each of them.
void CheckControlHandles(const Arguments& arguments) {
    const MatlabValue& handles = arguments[2];
    const MatlabValue& tags = arguments[3];
    bool valid = handles.GetKind() == MatlabValue::Kind::kDouble && !handles.IsSparse() &&
                 !handles.IsComplex() && tags.GetKind() == MatlabValue::Kind::kCell &&
                 tags.Count() >= handles.Rows();
    for (std::size_t i = 0; valid && i < handles.Rows(); ++i)
        valid = tags.Cell(i).GetKind() == MatlabValue::Kind::kChar;
    if (!valid) {
        throw HostCallError(
            "SetControlHandles expects a column of control handles and a cell array of their tag "
            "names");
    }
}

void SetControlHandles(Model&, Simulation& simulation, const Arguments& arguments) {
    CheckControlHandles(arguments);
    const MatlabValue& handles = arguments[2];
    const std::vector<double> column(
        handles.RealPart().begin(),
        handles.RealPart().begin() + static_cast<std::ptrdiff_t>(handles.Rows()));
    simulation.SetControlHandles(ScalarOf(arguments[1], "SetControlHandles"), column, arguments[3]);
}

// The three values of Translate and Rotate, floats; the copy count is read
// only when it is the fifth and last argument.
void CheckTransformArguments(const Arguments& arguments, const char* message) {
    if (arguments.size() < 4) throw HostCallError(message);
}

// The number of copies of Translate and Rotate: 0 to the engine's limit on
// copies.
int CopyCount(const Arguments& arguments, const char* command) {
    const int copies = arguments.size() == 5 ? IntOf(arguments[4], command) : 0;
    if (copies < 0 || copies > kMaxCopies) {
        throw HostCallError(std::string(command) + " expects a number of copies from 0 to " +
                            std::to_string(kMaxCopies));
    }
    return copies;
}

// A value, and the linking mode when a third argument is given (-1 asks).
void AddNetwork(Model& model, Simulation&, const Arguments& a) {
    if (a.size() != 2 && a.size() != 3)
        throw HostCallError("AddNetwork method expects 2 RHS arguments");
    model.AddNetwork(a[1], a.size() == 3 ? IntOf(a[2], "AddNetwork") : -1);
}

void Translate(Model& model, Simulation&, const Arguments& a) {
    CheckTransformArguments(a, "Incorrect number of arguments for Translate");
    model.Translate(FloatOf(a[1], "Translate"), FloatOf(a[2], "Translate"),
                    FloatOf(a[3], "Translate"), CopyCount(a, "Translate"));
}

void Rotate(Model& model, Simulation&, const Arguments& a) {
    CheckTransformArguments(a, "Incorrect number of arguments for Rotate");
    model.Rotate(FloatOf(a[1], "Rotate"), FloatOf(a[2], "Rotate"), FloatOf(a[3], "Rotate"),
                 CopyCount(a, "Rotate"));
}

// WriteNECFile writes the deck of the model's name, or takes a file name
// given as the second argument.
void WriteNECFile(Model&, Simulation& simulation, const Arguments& a) {
    if (a.size() == 1) {
        simulation.WriteNECFile();
        return;
    }
    const std::string name = plugin::ExtractString(a[1]);
    if (name.empty()) throw HostCallError("WriteNECFile expects a file name");
    simulation.WriteNECFile(name);
}

const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"SetControlHandles",
         {4, "SetControlHandles method expects 4 RHS arguments", SetControlHandles}},
        {"AddSegment",
         {2, "AddSegment method expects 2 RHS arguments",
          [](Model& m, Simulation&, const Arguments& a) { m.AddSegment(a[1]); }}},
        {"AddPlate",
         {2, "AddPlate method expects 2 RHS arguments",
          [](Model& m, Simulation&, const Arguments& a) { m.AddPlate(a[1]); }}},
        {"AddCylinder",
         {2, "AddCylinder method expects 2 RHS arguments",
          [](Model& m, Simulation&, const Arguments& a) { m.AddCylinder(a[1]); }}},
        {"AddAssembly",
         {2, "AddAssembly method expects 2 RHS arguments",
          [](Model& m, Simulation&, const Arguments& a) { m.AddAssembly(a[1]); }}},
        {"SelectByHandle",
         {3, "Incorrect number of arguments for SelectByHandle",
          [](Model& m, Simulation&, const Arguments& a) {
              m.SelectByHandle(ScalarOf(a[1], "SelectByHandle"), IntOf(a[2], "SelectByHandle"));
          }}},
        {"SelectAssembly",
         {3, "Incorrect number of arguments for SelectAssembly",
          [](Model& m, Simulation&, const Arguments& a) {
              m.SelectAssembly(IntOf(a[1], "SelectAssembly"), IntOf(a[2], "SelectAssembly"));
          }}},
        {"SelectSegment",
         {3, "Incorrect number of arguments for SelectSegment",
          [](Model& m, Simulation&, const Arguments& a) {
              m.SelectSegment(IntOf(a[1], "SelectSegment"), IntOf(a[2], "SelectSegment"));
          }}},
        {"SelectPlate",
         {3, "Incorrect number of arguments for SelectPlate",
          [](Model& m, Simulation&, const Arguments& a) {
              m.SelectPlate(IntOf(a[1], "SelectPlate"), IntOf(a[2], "SelectPlate"));
          }}},
        {"SelectCylinder",
         {3, "Incorrect number of arguments for SelectCylinder",
          [](Model& m, Simulation&, const Arguments& a) {
              m.SelectCylinder(IntOf(a[1], "SelectCylinder"), IntOf(a[2], "SelectCylinder"));
          }}},
        {"SelectAll", {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.SelectAll(); }}},
        {"UnselectAll",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.UnselectAll(1); }}},
        {"SelectMore",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.SelectMore(); }}},
        {"SelectLess",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.SelectLess(); }}},
        {"Edit", {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.Edit(); }}},
        {"Redraw", {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.Redraw(); }}},
        {"DisplayLoads",
         {1, "Incorrect number of arguments for DisplayLoads",
          [](Model& m, Simulation&, const Arguments&) { m.DisplayLoads(); }}},
        {"DisplayCoupling",
         {1, "Incorrect number of arguments for DisplayCoupling",
          [](Model& m, Simulation&, const Arguments&) { m.DisplayCoupling(); }}},
        {"DisplaySources",
         {1, "Incorrect number of arguments for DisplaySources",
          [](Model& m, Simulation&, const Arguments&) { m.DisplaySources(); }}},
        {"DisplaySegmentEnds",
         {1, "Incorrect number of arguments for DisplaySegmentEnds",
          [](Model& m, Simulation&, const Arguments&) { m.DisplaySegmentEnds(); }}},
        {"DisplayError",
         {2, "Incorrect number of arguments for DisplayError",
          [](Model& m, Simulation&, const Arguments& a) {
              m.DisplayError(IntOf(a[1], "DisplayError"));
          }}},
        {"SetModelFreq",
         {2, "Incorrect number of arguments for SetModelFreq",
          [](Model& m, Simulation&, const Arguments& a) {
              // Read as a float, as the editor's settings hold it.
              const float frequency = FloatOf(a[1], "SetModelFreq");
              if (frequency <= 0.0f)
                  throw HostCallError("SetModelFreq expects a frequency above 0 MHz");
              m.SetModelFreq(frequency);
          }}},
        {"IncreaseGroupLevel",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.IncreaseGroupLevel(); }}},
        {"DecreaseGroupLevel",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.DecreaseGroupLevel(); }}},
        {"HourGlass", {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.HourGlass(); }}},
        {"AddLoad",
         {2, "Incorrect number of arguments for AddLoad",
          [](Model& m, Simulation&, const Arguments& a) { m.AddLoad(a[1]); }}},
        {"SetWireConductivity",
         {2, "Incorrect number of arguments for SetWireConductivity",
          [](Model& m, Simulation&, const Arguments& a) { m.SetWireConductivity(a[1]); }}},
        {"AddSource",
         {2, "Incorrect number of arguments for AddSource",
          [](Model& m, Simulation&, const Arguments& a) { m.AddSource(a[1]); }}},
        {"SetCoupling",
         {1, "Incorrect number of arguments for SetCoupling",
          [](Model& m, Simulation&, const Arguments&) { m.SetCoupling(); }}},
        {"RemoveCoupling",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.RemoveCoupling(); }}},
        {"ConnectPort",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.ConnectPort(); }}},
        {"SelectNetwork",
         {3, "Incorrect number of arguments for SelectNetwork",
          [](Model& m, Simulation&, const Arguments& a) {
              m.SelectNetwork(IntOf(a[1], "SelectNetwork"), IntOf(a[2], "SelectNetwork"));
          }}},
        {"AddNetwork", {0, nullptr, AddNetwork}},
        {"RemoveLoads",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.RemoveLoads(); }}},
        {"RemoveSources",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.RemoveSources(); }}},
        {"AddGround",
         {0, nullptr,
          [](Model& m, Simulation&, const Arguments& a) {
              if (a.size() == 1) {
                  m.AddGround();
              } else {
                  m.AddGround(a[1]);
              }
          }}},
        {"RemoveGround",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.RemoveGround(); }}},
        {"DisplayGround",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.DisplayGround(); }}},
        {"Arrow", {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.Arrow(); }}},
        {"Translate", {0, nullptr, Translate}},
        {"Rotate", {0, nullptr, Rotate}},
        {"Reflect",
         {4, "Incorrect number of arguments for Reflect",
          [](Model& m, Simulation&, const Arguments& a) {
              m.Reflect(IntOf(a[1], "Reflect"), IntOf(a[2], "Reflect"), IntOf(a[3], "Reflect"));
          }}},
        {"DeleteElements",
         {0, nullptr, [](Model& m, Simulation&, const Arguments&) { m.DeleteElements(); }}},
        {"ModelUndo",
         {1, "ModelUndo method expects 1 RHS arguments",
          [](Model& m, Simulation&, const Arguments&) { m.Undo(); }}},
        {"EditSimulation",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.EditSimulation(); }}},
        {"SetSimulation",
         {2, "SetSimulation method expects 2 RHS arguments",
          [](Model&, Simulation& s, const Arguments& a) { s.SetSimulation(a[1]); }}},
        {"New",
         {1, "New method expects 1 RHS arguments",
          [](Model&, Simulation& s, const Arguments&) { s.New(); }}},
        {"Open",
         {1, "LoadFromFile method expects 1 RHS arguments",
          [](Model&, Simulation& s, const Arguments&) { s.LoadFromFile(); }}},
        {"Save",
         {1, "SaveToFile method expects 1 RHS arguments",
          [](Model&, Simulation& s, const Arguments&) { s.SaveToFile(); }}},
        {"SaveAs",
         {1, "SaveToFile method expects 1 RHS arguments",
          [](Model&, Simulation& s, const Arguments&) { s.SaveAs(); }}},
        {"Exit",
         {1, "Exit method expects 1 RHS arguments",
          [](Model&, Simulation& s, const Arguments&) { s.Exit(); }}},
        {"WriteNECFile", {0, nullptr, WriteNECFile}},
        {"RunSimulation",
         {0, nullptr,
          [](Model&, Simulation& s, const Arguments& a) {
              s.RunSimulation(a.size() == 2 ? IntOf(a[1], "RunSimulation") : 1);
          }}},
        {"SetSequential",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.SetSequential(); }}},
        {"SetParallel",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.SetParallel(); }}},
        {"ViewOutput",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.ViewOutput(); }}},
        {"ChangeToWorkingDir",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.ChangeToWorkingDir(); }}},
        {"ChangeToCurrentDir",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.ChangeToCurrentDir(); }}},
        {"ModelRedo",
         {1, "ModelRedo method expects 1 RHS arguments",
          [](Model& m, Simulation&, const Arguments&) { m.Redo(); }}},
        {"SetCheckerLimits",
         {0, nullptr, [](Model&, Simulation&, const Arguments&) { Checker().SetCheckerLimits(); }}},
        {"CheckStructure",
         {0, nullptr, [](Model&, Simulation& s, const Arguments&) { s.CheckStructure(); }}},
    };
    return commands;
}

}  // namespace

void PrintUsage() {
    for (const char* line : kUsage) HostPrint(line);
}

double ScalarOf(const MatlabValue& value, const char* command) {
    if (value.GetKind() != MatlabValue::Kind::kDouble || value.IsComplex() || value.IsSparse() ||
        value.RealPart().empty() || !std::isfinite(value.Real(0))) {
        throw HostCallError(std::string(command) + " expects finite real numbers as its arguments");
    }
    return value.Real(0);
}

int IntOf(const MatlabValue& value, const char* command) {
    return plugin::TruncatedInt(ScalarOf(value, command));
}

float FloatOf(const MatlabValue& value, const char* command) {
    const float single = static_cast<float>(ScalarOf(value, command));
    if (!std::isfinite(single)) {
        throw HostCallError(std::string(command) +
                            " expects numbers within the range of single precision");
    }
    return single;
}

bool RunCommand(Model& model, Simulation& simulation, const std::string& command,
                const Arguments& arguments) {
    const auto found = Commands().find(command);
    if (found == Commands().end()) return false;
    const Command& entry = found->second;
    // The display switches exist before the count is checked.
    if (command == "SetControlHandles") CreateDisplayToggles();
    if (entry.count != 0 && arguments.size() != entry.count) throw HostCallError(entry.message);
    // The command's drawing is put together, the editor figure up or not: a
    // script without it draws into its own figure, where each element drawn
    // at once made its copies grow with the square of the model. The
    // controls are asked at the first drawing: the command may hand over
    // new ones.
    DrawingBatch batch([&model] {
        UIControl* controls = model.GetUIControl();
        return controls != nullptr ? controls->EditorAxes() : 0.0;
    });
    entry.run(model, simulation, arguments);
    batch.Finish();
    return true;
}

}  // namespace geomod
