// The assembly editor in the test host as a MATLAB session uses it: the
// dialogs and file choosers answered by the host's script, the m-file
// written, run in Octave and read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MexHost.h"

namespace {

using mexhost::ArrayPtr;
using mexhost::CallResult;
using mexhost::HostFunctionCall;
using mexhost::MexSession;
using mexhost::Number;
using mexhost::Text;

using Field = std::pair<std::string, ArrayPtr>;

// names points into the strings of fields, so fields must stay unchanged until the array is made.
// mxSetField makes each value part of the structure, which then frees it; release gives up the
// pointer's ownership so that no value is freed twice.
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

// Gives a 1 x n cell array in the order of the vector. As with the fields of a struct, release
// hands each element over to the array that now owns it.
ArrayPtr Cells(std::vector<ArrayPtr> cells) {
    const mwSize dimensions[2] = {1, cells.size()};
    ArrayPtr array(mxCreateCellArray(2, dimensions));
    for (std::size_t i = 0; i < cells.size(); ++i) mxSetCell(array.get(), i, cells[i].release());
    return array;
}

// The length comes from real alone, so imaginary must hold at least as many values. The two parts
// go into separate arrays: {1, 3} and {2, -4.5e-9} become 1 + 2i and 3 - 4.5e-9i.
ArrayPtr ComplexRow(const std::vector<double>& real, const std::vector<double>& imaginary) {
    ArrayPtr array(mxCreateDoubleMatrix(1, real.size(), mxCOMPLEX));
    for (std::size_t i = 0; i < real.size(); ++i) {
        mxGetPr(array.get())[i] = real[i];
        mxGetPi(array.get())[i] = imaginary[i];
    }
    return array;
}

// The 0 x 0 matrix serves as the options of a variable that is no list, as an unused option cell,
// and as the dialog's answer in tests that look only at what the dialog was shown.
ArrayPtr Empty() { return mexhost::Matrix(0, 0, {}); }

// A variable struct of the dialog.
ArrayPtr Variable(const std::string& name, const std::string& type, double minimum, double maximum,
                  double rows, double cols, ArrayPtr value, ArrayPtr options = Empty()) {
    // The texts are built from the name, so a text that ends up with the wrong variable shows as a
    // difference. They hold double blanks, single quotes and braces, the characters at which a
    // reader that works by words would change or cut them.
    std::vector<Field> fields;
    fields.emplace_back("name", Text(name));
    fields.emplace_back("type", Text(type));
    fields.emplace_back("commentStr", Text("The " + name + "'s  comment, 'quoted'"));
    fields.emplace_back("promptStr", Text("Prompt of '" + name + "' {x}"));
    // This text already holds doubled quotes. They must come back doubled, so a reader that folds
    // quotes once too often is noticed here.
    fields.emplace_back("helpStr", Text("Help,  with ''two'' quotes: " + name));
    fields.emplace_back("minimum", Number(minimum));
    fields.emplace_back("maximum", Number(maximum));
    fields.emplace_back("noOfRows", Number(rows));
    fields.emplace_back("noOfCols", Number(cols));
    fields.emplace_back("value", std::move(value));
    fields.emplace_back("options", std::move(options));
    return Struct(std::move(fields));
}

// The exchange struct of a dipole with a variable of every kind: texts with
// quotes, braces and runs of blanks, values of nine digits and exponents.
ArrayPtr DipoleStruct(const std::string& assemblyName) {
    std::vector<ArrayPtr> variables;
    // The matrix is given column by column, so its first row is 1.5, -2. The bound 1e10 stands for
    // no limit: the m-file has inf in its place, as the Octave check of the range shows.
    variables.push_back(Variable("span", "real", 0.000123456789, 1e10, 2, 2,
                                 mexhost::Matrix(2, 2, {1.5, 3.25e-7, -2, 123456.789})));
    // The value has 3 columns where up to 1000 are allowed, so a reader must take the size from
    // the value and not from noOfCols.
    variables.push_back(
        Variable("turns", "integer", -5, 1e10, 1, 1000, mexhost::Matrix(1, 3, {1, -2, 3})));
    variables.push_back(
        Variable("feed", "complex", -1e10, 1e10, 1, 2, ComplexRow({1, 3}, {2, -4.5e-9})));
    variables.push_back(Variable("ground", "boolean", 0, 1, 1, 1, Number(1)));
    // Three texts and two empty cells: the empty ones cause the two warnings that
    // ExpectOnlyEmptyOptionWarnings counts. The third text has a closing brace and a comma inside
    // its quotes, which must not end the list or split the option.
    std::vector<ArrayPtr> options;
    options.push_back(Text("short"));
    options.push_back(Text("it's open"));
    options.push_back(Text("a {b}, c"));
    options.push_back(Empty());
    options.push_back(Empty());
    variables.push_back(Variable("mode", "list", 1, 3, 1, 3, Number(2), Cells(std::move(options))));
    // Blanks at both ends, a double blank, quotes and a semicolon all belong to the value, so
    // neither trimming nor splitting at the semicolon goes unnoticed.
    variables.push_back(
        Variable("title", "string", -1e10, 1e10, 1, 40, Text("  it's  a 'test'; end  ")));
    std::vector<Field> fields;
    fields.emplace_back("assemblyName", Text(assemblyName));
    fields.emplace_back("description", Text("A dipole's  description; with 'quotes'"));
    fields.emplace_back("location", mexhost::Matrix(1, 3, {0.1, 2.5e-3, -7}));
    fields.emplace_back("segLength", Number(0.05));
    fields.emplace_back("orientation", mexhost::Matrix(1, 3, {0, 90, 45.5}));
    fields.emplace_back("frequencyScale", Number(1.25));
    fields.emplace_back("variable", Cells(std::move(variables)));
    return Struct(std::move(fields));
}

// Expects the same MATLAB value: class, dimensions, values, texts, cells and
// fields; path names the place for the failure message.
void ExpectSameValue(const mxArray* expected, const mxArray* actual, const std::string& path) {
    // A null pointer and an array without elements count as the same, since an unset cell or field
    // may come back as either. The dimensions of two empty values are therefore not compared.
    const bool expectedEmpty = expected == nullptr || mxGetNumberOfElements(expected) == 0;
    const bool actualEmpty = actual == nullptr || mxGetNumberOfElements(actual) == 0;
    // A failed ASSERT leaves this call alone; the caller's loop goes on, so one run reports the
    // differences in the other fields and cells too.
    ASSERT_EQ(expectedEmpty, actualEmpty) << path;
    if (expectedEmpty) return;
    ASSERT_EQ(mexhost::DimensionsOf(expected), mexhost::DimensionsOf(actual)) << path;
    if (mxIsChar(expected)) {
        EXPECT_EQ(mexhost::CharRows(expected), mexhost::CharRows(actual)) << path;
    } else if (mxIsCell(expected)) {
        for (std::size_t i = 0; i < mxGetNumberOfElements(expected); ++i)
            ExpectSameValue(mxGetCell(expected, i), mxGetCell(actual, i),
                            path + "{" + std::to_string(i) + "}");
    } else if (mxIsStruct(expected)) {
        // The walk follows the expected struct: an additional field in the actual one goes
        // unnoticed.
        for (const std::string& name : mexhost::FieldNamesOf(expected))
            ExpectSameValue(mexhost::FieldOf(expected, name), mexhost::FieldOf(actual, name),
                            path + "." + name);
    } else {
        // The numbers are compared exactly, without a tolerance, so the m-file must carry enough
        // digits to give back the same double, as for 0.000123456789.
        EXPECT_EQ(mexhost::RealValues(expected), mexhost::RealValues(actual)) << path;
        EXPECT_EQ(mexhost::ImaginaryValues(expected), mexhost::ImaginaryValues(actual)) << path;
    }
}

// Binary mode leaves line ends as they are, so that comparing two results compares the files byte
// for byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Runs the plug-in against the scripted host. A test queues the answers to pwd, the choosers,
// orvrun and questdlg first, then calls a command, then takes the recorded host calls to see what
// was asked and shown. The host session is shared by the tests, while the plug-in and the folder
// are new for each one, so whatever is set in the session has to be undone in TearDown.
class AssemblyEditorSession : public testing::Test {
protected:
    void SetUp() override {
        // Each run starts from an empty folder: the editor replaces only
        // the assembly files it wrote, and a file a run left may not be one.
        std::system(("rm -rf " + dir_ + " && mkdir -p " + dir_ + " " + assemblies_).c_str());
        // The plug-in reads the variable when it makes its editor, at the first call, and keeps
        // that editor afterwards. The value must be in place before a test calls anything.
        setenv("VAZEDIRIZ2", install_.c_str(), 1);
        plugin_ = std::make_unique<mexhost::Plugin>(ORVASMBEDIT_PLUGIN);
        // Discards what was recorded before, so that a test finds its own calls alone.
        MexSession::Instance().TakeFunctionCalls();
        // The session's assembly names are no functions of MATLAB's path.
        MexSession::Instance().DefaultAnswer("which", Text(""));
    }
    void TearDown() override {
        // The plug-in goes first, while the session still has its default answer for which.
        plugin_.reset();
        MexSession::Instance().DefaultAnswer("which", nullptr);
    }

    CallResult Call(const std::string& command) {
        return plugin_->Call(0, mexhost::Arguments(Text(command)));
    }

    // The second output is for the file choosers, which give a name and a folder; without it the
    // answer has one output. Repeated answers for one name queue up, as the two helpers below rely
    // on.
    static void Answer(const std::string& name, ArrayPtr first, ArrayPtr second = nullptr) {
        std::vector<ArrayPtr> outputs;
        outputs.push_back(std::move(first));
        if (second) outputs.push_back(std::move(second));
        MexSession::Instance().ScriptAnswer(name, std::move(outputs));
    }
    // The number must fit the command: the tests script two answers for New and one for Edit or
    // ChangeToWorkingDir.
    void AnswerDirectories(int count) const {
        for (int i = 0; i < count; ++i) Answer("pwd", Text(dir_));
    }
    // Each warning of the editor is a questdlg call that needs its answer, so count is the number
    // of warnings a test expects.
    static void AnswerDialogs(int count) {
        for (int i = 0; i < count; ++i) Answer("questdlg", Text("OK"));
    }

    // New with the dialog answering assembly, saved as file in the scratch
    // folder.
    CallResult New(ArrayPtr assembly, const std::string& file) {
        // All answers are queued before the command runs, because the plug-in asks for them during
        // the call. The folder is given with its trailing slash, apart from the file name.
        AnswerDirectories(2);
        Answer("orvrun", std::move(assembly));
        Answer("uiputfile", Text(file), Text(dir_ + "/"));
        return Call("New");
    }
    // Edit of file with the dialog answering answer; the struct the dialog
    // was shown.
    ArrayPtr Edit(const std::string& file, ArrayPtr answer) {
        AnswerDirectories(1);
        Answer("uigetfile", Text(file), Text(dir_ + "/"));
        Answer("orvrun", std::move(answer));
        const CallResult result = Call("Edit");
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
        EXPECT_FALSE(result.Failed()) << result.error;
        // Taking the calls empties the record: after Edit, DialogTexts no longer sees the warnings
        // of that edit. A test that needs both the struct and the warnings makes the call itself,
        // as the one for damaged range lines does.
        for (HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
            // The second argument is the struct read from the file, before the scripted answer
            // replaced it. A null result means that the dialog was not shown.
            if (call.name == "orvrun") return std::move(call.arguments[1]);
        }
        return nullptr;
    }
    // The texts of the dialogs shown since the last look.
    static std::vector<std::string> DialogTexts() {
        std::vector<std::string> texts;
        // This takes the whole record, calls other than questdlg included, so a later look for cd
        // or orvrun would find nothing from before.
        for (const HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
            if (call.name == "questdlg")
                texts.push_back(mexhost::CharRows(call.arguments[0].get())[0]);
        }
        return texts;
    }

    // The list's two empty option cells, which the dialog gets and gives
    // back, are each reported.
    static void ExpectOnlyEmptyOptionWarnings() {
        EXPECT_EQ(DialogTexts(), std::vector<std::string>(2, "Passed an empty cell"));
    }

    // Each test has a folder of its own name, so tests do not find each other's files. The next
    // two members are built from this one and members are initialised in the order of declaration,
    // so the order must stay.
    const std::string dir_ = std::string(ORVASMBEDIT_SCRATCH) + "/" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string install_ = dir_ + "/install";
    const std::string assemblies_ = install_ + "/matlab/input/assembly";
    std::unique_ptr<mexhost::Plugin> plugin_;
};

TEST_F(AssemblyEditorSession, UsageAndIllegalCommand) {
    // A call without arguments prints the usage and succeeds, but the editor is made even then, so
    // the installation directory must be set.
    const CallResult usage = plugin_->Call(0, {});
    EXPECT_FALSE(usage.Failed());
    EXPECT_NE(
        usage.printed.find("ORVO Assembly Editor. Valid calls include :\n\nNew ()\nEdit ()\n"),
        std::string::npos);
    // Commands are compared with their case: new is not New, and ends in the usage followed by the
    // error.
    const CallResult wrong = Call("new");
    EXPECT_EQ(wrong.error, "Assembly Editor Error");
    EXPECT_NE(wrong.printed.find("Illegal command 'new' for assembly editor.\n"
                                 "See list above for valid commands.\n\n"),
              std::string::npos);
}

// The fault: a missing installation directory ended the host process.
TEST_F(AssemblyEditorSession, MissingInstallationDirectoryIsAnErrorOfTheCall) {
    // A fresh plug-in has no editor yet, so its first call must look for the variable and finds it
    // gone.
    plugin_.reset();
    unsetenv("VAZEDIRIZ2");
    plugin_ = std::make_unique<mexhost::Plugin>(ORVASMBEDIT_PLUGIN);
    const CallResult refused = Call("ChangeToWorkingDir");
    // rfind with position 0 matches at the start alone, so this checks the beginning of the
    // message and leaves its advice free.
    EXPECT_EQ(refused.error.rfind("Environment variable VAZEDIRIZ2 is not set.", 0), 0u)
        << refused.error;
    EXPECT_TRUE(DialogTexts().empty()) << "the error alone: Octave may have no dialogs";
    // The refused call left no editor behind, so the next one reads the environment again and
    // succeeds on the same loaded plug-in.
    setenv("VAZEDIRIZ2", install_.c_str(), 1);
    AnswerDirectories(1);
    EXPECT_FALSE(Call("ChangeToWorkingDir").Failed()) << "the plug-in stays usable";
    const std::vector<HostFunctionCall> calls = MexSession::Instance().TakeFunctionCalls();
    ASSERT_EQ(calls.back().name, "cd");
    EXPECT_EQ(mexhost::CharRows(calls.back().arguments[0].get())[0], assemblies_);
}

// An installation directory without its assembly folder is named as such,
// and MATLAB's directory stays where it was.
TEST_F(AssemblyEditorSession, IncompleteInstallationDirectoryIsNamed) {
    // Takes away the folder that SetUp made but keeps the installation directory itself, so the
    // variable is set and the directory exists, yet the part below it is missing.
    std::system(("rm -rf " + install_ + "/matlab").c_str());
    // The commands run one after the other on the same plug-in: a refusal must not make the next
    // command pass.
    for (const char* command : {"New", "Edit", "ChangeToWorkingDir"}) {
        const CallResult refused = Call(command);
        EXPECT_EQ(refused.error,
                  "The installation directory (VAZEDIRIZ2) is incomplete: it has no folder "
                  "matlab/input/assembly <" + assemblies_ + ">")
            << command;
        for (const HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls())
            EXPECT_NE(call.name, "cd") << command;
    }
}

// Write, read back: every field of the dialog's struct comes back equal;
// the user's section stays as the user left it; the file runs in Octave.
TEST_F(AssemblyEditorSession, AssemblyComesBackEqualFromItsMFile) {
    const std::string path = dir_ + "/dipole.m";
    std::remove(path.c_str());
    // The two answers are for the warnings about the empty option cells of the list.
    AnswerDialogs(2);
    const CallResult created = New(DipoleStruct("dipole"), "dipole.m");
    ASSERT_FALSE(created.Failed()) << created.error;
    ExpectOnlyEmptyOptionWarnings();
    // The last line has no line end and an empty line stands in the middle, so a save that adds a
    // line end or drops blank lines changes the file.
    const std::string userLines =
        "  % the user's own lines\n  asmb = struct ('segments', {{}});\n\n  % end";
    {
        // The inner block closes the stream, so the lines are on disk before the file is read
        // again.
        std::ofstream file(path, std::ios::app);
        file << userLines;
    }
    const std::string written = ReadAll(path);
    // The file has the matrix row by row, though the struct was filled column by column: the
    // values 1.5, 3.25e-7, -2, 123456.789 become the rows 1.5, -2 and 3.25e-07, 123456.789.
    EXPECT_NE(written.find("obj.span = [1.5, -2; 3.25e-07, 123456.789]; \n"), std::string::npos);
    // A negative imaginary part keeps its own sign after the plus, which MATLAB evaluates to 3 -
    // 4.5e-09i.
    EXPECT_NE(written.find("obj.feed = [1 + 2i, 3 + -4.5e-09i]; \n"), std::string::npos);
    EXPECT_NE(written.find("obj.title = '  it''s  a ''test''; end  '; \n"), std::string::npos);

    // Re-saved through the dialog: the user's section kept word for word.
    AnswerDialogs(2);
    // The dialog answers with an equal struct, so the save has nothing to change, while shown
    // holds what the reader made of the file.
    ArrayPtr shown = Edit("dipole.m", DipoleStruct("dipole"));
    ASSERT_NE(shown, nullptr);
    const std::string resaved = ReadAll(path);
    EXPECT_EQ(resaved, written) << "the same assembly writes the same file";

    // The struct is built anew because the earlier ones were handed to the host as answers.
    ArrayPtr expected = DipoleStruct("dipole");
    for (const std::string& name : mexhost::FieldNamesOf(expected.get())) {
        ExpectSameValue(mexhost::FieldOf(expected.get(), name), mexhost::FieldOf(shown.get(), name),
                        name);
    }

#ifdef OCTAVE_CLI
    // Octave runs the generated function itself, with the stubs in its path recording what the
    // parameter dialog would get. A failed assert ends Octave with a status other than 0, which
    // the last check sees. The values are compared after evaluation, so quoting and number formats
    // are tested as MATLAB code and not just as text.
    const std::string check = dir_ + "/check_dipole.m";
    std::ofstream script(check);
    script << "addpath('" << ORVASMBEDIT_OCTAVE_STUBS << "', '" << dir_ << "');\n"
           << "global shownParameters;\n"
           << "a = dipole (300);\n"
           << "assert (strcmp (a.name, 'dipole'));\n"
           << "assert (isequal ({a.properties.name}, {'location', 'segLength', 'orientation', "
              "'freqScale', 'span', 'turns', 'feed', 'ground', 'mode', 'title'}));\n"
           << "assert (isequal ({a.properties.value}, {[0.1 2.5e-3 -7], 0.05, [0 90 45.5], 1.25, "
              "[1.5 -2; 3.25e-7 123456.789], [1 -2 3], [1+2i, 3-4.5e-9i], 1, 2, "
              "'  it''s  a ''test''; end  '}));\n"
           << "assert (isequal ({shownParameters.dlgStruc.prompt}, {'Prompt of ''span'' {x}', "
              "'Prompt of ''turns'' {x}', 'Prompt of ''feed'' {x}', 'Prompt of ''ground'' {x}', "
              "'Prompt of ''mode'' {x}', 'Prompt of ''title'' {x}'}));\n"
           << "assert (strcmp (shownParameters.dlgStruc(5).range{2}, 'it''s open'));\n"
           << "assert (isequal (shownParameters.dlgStruc(1).range, [0.000123456789 inf]));\n";
    // Closing writes out the buffered script; Octave would otherwise find it incomplete.
    script.close();
    EXPECT_EQ(
        std::system(
            (std::string(OCTAVE_CLI) + " --norc --quiet --no-window-system " + check).c_str()),
        0);
#endif
}

// The fault: fixed buffers of 128 and 256 characters cut file names and
// directories; texts of any length come back whole.
TEST_F(AssemblyEditorSession, LongTextsAndPathsAreKeptWhole) {
    // Two folder names of 120 characters bring the path above 240, while each stays within the
    // usual limit of 255 for a single name.
    const std::string folder = dir_ + "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    std::system(("mkdir -p " + folder).c_str());
    // 1 + 62 = 63 characters is the longest name that IsValidAssemblyName accepts; with .m the
    // file name has 65.
    const std::string name = "a" + std::string(62, 'b');
    const std::string file = name + ".m";
    const std::string description(9000, 'x');
    std::vector<ArrayPtr> variables;
    // The value has 5000 + 1 + 4000 + 1 = 9002 characters, and the run of blanks between its
    // quotes must come back at full length.
    variables.push_back(
        Variable("note", "string", -1e10, 1e10, 1, 5000,
                 Text(std::string(5000, 'n') + "'" + std::string(4000, ' ') + "'")));
    std::vector<Field> fields;
    fields.emplace_back("assemblyName", Text(name));
    fields.emplace_back("description", Text(description));
    fields.emplace_back("location", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("segLength", Number(0.1));
    fields.emplace_back("orientation", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("frequencyScale", Number(1));
    fields.emplace_back("variable", Cells(std::move(variables)));
    ArrayPtr assembly = Struct(std::move(fields));
    // The copy is taken before the struct is moved into the scripted answer, after which assembly
    // is empty.
    ArrayPtr expected(mexhost::CopyArray(assembly.get()));
    MexSession::Instance().Adopt(expected.get());
    AnswerDirectories(2);
    Answer("orvrun", std::move(assembly));
    Answer("uiputfile", Text(file), Text(folder + "/"));
    ASSERT_FALSE(Call("New").Failed());
    ASSERT_TRUE(Exists(folder + "/" + file));
    // New calls orvrun too. Dropping its calls here leaves the one of Edit to be counted below.
    MexSession::Instance().TakeFunctionCalls();

    AnswerDirectories(1);
    Answer("uigetfile", Text(file), Text(folder + "/"));
    Answer("orvrun", Empty());
    ASSERT_FALSE(Call("Edit").Failed());
    int shown = 0;
    for (HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
        if (call.name != "orvrun") continue;
        // The count makes sure that the comparison took place: without an orvrun call the loop
        // would compare nothing and still succeed.
        ++shown;
        for (const std::string& field : mexhost::FieldNamesOf(expected.get())) {
            ExpectSameValue(mexhost::FieldOf(expected.get(), field),
                            mexhost::FieldOf(call.arguments[1].get(), field), field);
        }
    }
    EXPECT_EQ(shown, 1) << "the file was read back and shown";
}

// A gain assembly with one real variable.
ArrayPtr GainStruct() {
    // The smallest assembly of these tests: one variable, and no description field. Its bounds of
    // -1e10 and 1e10 are written as -inf and inf, the range line that the damaged cases replace.
    std::vector<ArrayPtr> variables;
    variables.push_back(Variable("gain", "real", -1e10, 1e10, 1, 1, Number(2.5)));
    std::vector<Field> fields;
    fields.emplace_back("assemblyName", Text("gain"));
    fields.emplace_back("location", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("segLength", Number(0.1));
    fields.emplace_back("orientation", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("frequencyScale", Number(1));
    fields.emplace_back("variable", Cells(std::move(variables)));
    return Struct(std::move(fields));
}

// Replaces the first occurrence alone and gives the text back unchanged when from is not in it, so
// a test that depends on the change should make sure that from occurs.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

void WriteAll(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // plug-in opens it.
    std::ofstream(path, std::ios::binary) << text;
}

// A save into a folder that does not exist fails with its warning and
// leaves the working directory where it was: the fault was a working
// directory pointing there, so that every later New, Edit and
// ChangeToWorkingDir failed in its cd.
TEST_F(AssemblyEditorSession, FailedSaveKeepsTheWorkingDirectory) {
    // The folder is not made on purpose. The trailing slash belongs to it, since the warning joins
    // folder and file name directly.
    const std::string missing = dir_ + "/missing/";
    AnswerDirectories(2);
    Answer("orvrun", GainStruct());
    Answer("uiputfile", Text("gain.m"), Text(missing));
    AnswerDialogs(1);
    ASSERT_FALSE(Call("New").Failed());
    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{"Unable to open " + missing + "gain.m for saving"});
    // The failed save must leave no trace: the next command still changes to the assembly folder
    // of the installation.
    AnswerDirectories(1);
    ASSERT_FALSE(Call("ChangeToWorkingDir").Failed());
    const std::vector<HostFunctionCall> calls = MexSession::Instance().TakeFunctionCalls();
    ASSERT_EQ(calls.back().name, "cd");
    EXPECT_EQ(mexhost::CharRows(calls.back().arguments[0].get())[0], assemblies_);
}

// The user's lines before the Segment function and after its parameter
// list stay; a file that is not a generated one is refused.
TEST_F(AssemblyEditorSession, UserLinesStayAndForeignFilesAreRefused) {
    const std::string path = dir_ + "/gain.m";
    ASSERT_FALSE(New(GainStruct(), "gain.m").Failed());
    // One comment line goes in front of the Segment function and further lines, an empty one among
    // them, to the end of the file. Both places are outside the generated text, and the save must
    // write them back where they were.
    const std::string edited = Replaced(ReadAll(path), "function asmb = Segment",
                                        "% helper notes\nfunction asmb = Segment") +
                               "  asmb = struct ();\n\n";
    WriteAll(path, edited);
    ASSERT_NE(Edit("gain.m", GainStruct()), nullptr);
    EXPECT_EQ(ReadAll(path), edited);

    // One letter less in the word that the reader looks for is enough to refuse the file. The
    // first dialog names the word, the second the file; no orvrun answer is queued, because
    // nothing should be shown.
    WriteAll(path, Replaced(edited, "COMPUTER", "COMPUTR"));
    AnswerDirectories(1);
    Answer("uigetfile", Text("gain.m"), Text(dir_ + "/"));
    AnswerDialogs(2);
    ASSERT_FALSE(Call("Edit").Failed());
    EXPECT_EQ(DialogTexts(), (std::vector<std::string>{
                                 "Failed to find COMPUTER string",
                                 "Unable to parse " + path +
                                     " - is it a valid (computer generated) assembly file"}));
}

// The identifiers in text: runs of letters, digits and underscores.
std::set<std::string> Identifiers(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    // The added blank ends a word that reaches to the end of the text, which would otherwise be
    // left out.
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

// The header lists the fields of the assembly's translines as the model
// editor reads them (the fault: it listed segments, plates, cylinders and
// assemblies only), and a segment's loads and excitation as the struct
// arrays or cell arrays the editor takes (the fault: cell arrays alone). A
// file written with an earlier header, or the first layout, is read all the
// same and saved with today's.
TEST_F(AssemblyEditorSession, HeaderListsTranslinesAndEarlierHeadersAreRead) {
    const std::string path = dir_ + "/gain.m";
    ASSERT_FALSE(New(GainStruct(), "gain.m").Failed());
    const std::string written = ReadAll(path);
    // The header reaches from this mark to the first line of code that checks nargin. It is cut
    // out of a file just written, so that the older headers can be put in exactly its place.
    const std::size_t outputs = written.find("% OUTPUTS:");
    const std::size_t code = written.find("  if (nargin < 1)");
    // A missing mark gives npos, the largest value, so the comparison also fails when the outputs
    // mark is not there.
    ASSERT_LT(outputs, code);
    const std::string header = written.substr(outputs, code - outputs);
    const std::size_t lines = header.find("translines:");
    ASSERT_NE(lines, std::string::npos) << header;
    // The search is limited to the translines entry, which ends where the sentence about the model
    // editor begins. Comparing whole identifiers keeps len from being found inside a word such as
    // length.
    const std::set<std::string> listed =
        Identifiers(header.substr(lines, header.find("The model editor", lines) - lines));
    for (const char* field : {"port1Seg", "port2Seg", "zo", "len", "crossed", "admit1", "admit2"})
        EXPECT_EQ(listed.count(field), 1u) << field << " in\n" << header;
    const std::size_t segments = header.find("segments:");
    // The entry is cut off before plates, and the forms are looked for after the words on loads
    // and excitation. Both forms could also stand in the general sentence above the entries, which
    // would hide their absence here.
    const std::string segmentEntry = header.substr(segments, header.find("plates:") - segments);
    const std::size_t lists = segmentEntry.find("loads and excitation");
    ASSERT_NE(lists, std::string::npos) << header;
    for (const char* form : {"struct array", "cell array"})
        EXPECT_NE(segmentEntry.find(form, lists), std::string::npos) << form << " in\n" << header;

    // Three headers: one with translines but with cell arrays alone for loads and excitation, one
    // without translines, and the first layout with its braces.
    const std::string earlier[] = {
        "% OUTPUTS: \n"
        "%   asmb, the struct that Segment answers (name and properties are set \n"
        "%   below). Each field holds a struct array, or a cell array of structs, \n"
        "%   one struct an element; lengths in metres, angles in degrees: \n"
        "%     segments:   end1 and end2 (3 x 1), radius; optional conductivity \n"
        "%                 (S/m), loads and excitation (cell arrays) \n"
        "%     plates:     vertices (n x 3, n at least 3); optional activeEdges \n"
        "%                 (1 x n of 0 or 1), transparent (0 or 1), layer \n"
        "%     cylinders:  location and orientation (1 x 3), length, xRadius, \n"
        "%                 yRadius; top and bottom (each with active, elevation) \n"
        "%     assemblies: structs like asmb \n"
        "%     translines: port1Seg and port2Seg (the segments at the line's two \n"
        "%                 ends, numbered over the assembly's own segments, then \n"
        "%                 its sub-assemblies'), zo (ohm), len, crossed (not 0 \n"
        "%                 for a crossed line), admit1 and admit2 (the shunt \n"
        "%                 admittances at the two ends, S) \n"
        "%   The model editor refuses an element that is no struct or lacks one of \n"
        "%   the fields before the semicolon, and names it. \n"
        "%   Segment places the geometry at location, turned by orientation (about \n"
        "%   x, then y, then z): the editor keeps both in step with its Translate \n"
        "%   and Rotate and runs Segment again at each rebuild (a new model \n"
        "%   frequency, an Edit), so geometry placed otherwise moves back. \n\n",
        "% OUTPUTS: \n"
        "%   asmb, the struct that Segment answers (name and properties are set \n"
        "%   below). Each field holds a struct array, or a cell array of structs, \n"
        "%   one struct an element; lengths in metres, angles in degrees: \n"
        "%     segments:   end1 and end2 (3 x 1), radius; optional conductivity \n"
        "%                 (S/m), loads and excitation (cell arrays) \n"
        "%     plates:     vertices (n x 3, n at least 3); optional activeEdges \n"
        "%                 (1 x n of 0 or 1), transparent (0 or 1), layer \n"
        "%     cylinders:  location and orientation (1 x 3), length, xRadius, \n"
        "%                 yRadius; top and bottom (each with active, elevation) \n"
        "%     assemblies: structs like asmb \n"
        "%   The model editor refuses an element that is no struct or lacks one of \n"
        "%   the fields before the semicolon, and names it. \n"
        "%   Segment places the geometry at location, turned by orientation (about \n"
        "%   x, then y, then z): the editor keeps both in step with its Translate \n"
        "%   and Rotate and runs Segment again at each rebuild (a new model \n"
        "%   frequency, an Edit), so geometry placed otherwise moves back. \n\n",
        "% OUTPUTS: \n%   struct assembly \n%   { \n"
        "%      name       // the name of the assembly             \n"
        "%      properties // array of structs                     \n"
        "%      segments   // cell array of startPt, endPt, radius \n"
        "%      plates     // cell array of plate data             \n"
        "%      cylinders  // cell array of cylinder data          \n"
        "%      assemblies // cell array of structs like this      \n"
        "%   }    \n\n",
    };
    for (const std::string& outputsBefore : earlier) {
        SCOPED_TRACE(outputsBefore);
        // The cut header is a part of written, so the replacement always takes place and the file
        // differs from today's in its header alone.
        WriteAll(path, Replaced(written, header, outputsBefore));
        ASSERT_NE(Edit("gain.m", GainStruct()), nullptr) << "the file was read and shown";
        // Equality with the whole first file shows that the old header is gone and that nothing
        // else was changed by the save.
        EXPECT_EQ(ReadAll(path), written);
    }
}

// A chosen name without .m saves an m-file: the fault was a file without
// an extension, which MATLAB cannot run.
TEST_F(AssemblyEditorSession, NameWithoutExtensionSavesAnMFile) {
    // The chooser answers gain, and the file must appear as gain.m and not under both names.
    ASSERT_FALSE(New(GainStruct(), "gain").Failed());
    EXPECT_TRUE(Exists(dir_ + "/gain.m"));
    EXPECT_FALSE(Exists(dir_ + "/gain"));
}

// A folder, a device or a pipe chosen as the file to edit is not opened:
// the fault was a parse of /dev/zero that never ended and an open of a
// pipe that never returned.
TEST_F(AssemblyEditorSession, ChosenFileThatIsNoFileIsNotOpened) {
    // Each case makes its object at the given path; the names all end in .m, so the refusal has to
    // come from the kind of the object and not from its name. The link is included because it
    // leads to a device.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"folder.m", [](const std::string& path) { std::system(("mkdir -p " + path).c_str()); }},
        {"device.m",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
        {"pipe.m", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "/" + c.name;
        c.make(path);
        AnswerDirectories(1);
        Answer("uigetfile", Text(c.name), Text(dir_ + "/"));
        // One warning is expected and no orvrun answer is queued: the edit ends before there is a
        // struct to show.
        AnswerDialogs(1);
        ASSERT_FALSE(Call("Edit").Failed());
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Unable to open " + path});
        // Works for a folder, a link and a pipe alike; for the link it removes the link and not
        // the device behind it.
        std::system(("rm -rf '" + path + "'").c_str());
    }
}

// A damaged range line: bounds that are not two numbers are warned about
// and give no bounds (the fault was bounds made up silently, "1O" read as
// 1), and a list whose end word is damaged warns once, not once a word.
TEST_F(AssemblyEditorSession, DamagedRangeLinesAreWarnedAbout) {
    const std::string path = dir_ + "/gain.m";
    ASSERT_FALSE(New(GainStruct(), "gain.m").Failed());
    MexSession::Instance().TakeFunctionCalls();
    const std::string good = ReadAll(path);
    const std::string range = "'range', {[ -inf inf ]}";
    // Makes sure that the range line is there, as Replaced would otherwise leave the file whole
    // and the cases would test nothing.
    ASSERT_NE(good.find(range), std::string::npos);
    // Each case gives the line put into the file, the warnings in their order, whether the file
    // still parses, and the bounds then shown. The second has the letter O in place of a zero, and
    // 1e999 is too large for a double. Refused bounds come back as -1e10 and 1e10, the same as no
    // limits; only the last case makes the whole file unreadable.
    const struct {
        const char* line;
        std::vector<std::string> dialogs;
        bool parsed;
        double minimum;
        double maximum;
    } cases[] = {
        {"'range', {[ 0.5 7 ]}", {}, true, 0.5, 7},
        {"'range', {[ 0.5 1O ]}",
         {"Expected two numbers for the range of gain, got <0.5 1O>"},
         true,
         -1e10,
         1e10},
        {"'range', {[ abc def ]}",
         {"Expected two numbers for the range of gain, got <abc def>"},
         true,
         -1e10,
         1e10},
        {"'range', {[ 1 2 3 ]}",
         {"Expected two numbers for the range of gain, got <1 2 3>"},
         true,
         -1e10,
         1e10},
        {"'range', {[ 1 1e999 ]}",
         {"Expected two numbers for the range of gain, got <1 1e999>"},
         true,
         -1e10,
         1e10},
        {"'rXnge', {[ 0.5 7 ]}",
         {"Reading more rows than there are fields", "Failed to find { string",
          "Unable to parse " + path + " - is it a valid (computer generated) assembly file"},
         false,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteAll(path, Replaced(good, range, c.line));
        AnswerDialogs(static_cast<int>(c.dialogs.size()));
        AnswerDirectories(1);
        Answer("uigetfile", Text("gain.m"), Text(dir_ + "/"));
        // A file that does not parse shows no dialog.
        if (c.parsed) Answer("orvrun", Empty());
        ASSERT_FALSE(Call("Edit").Failed());
        std::vector<std::string> dialogs;
        ArrayPtr shown;
        // Warnings and struct are gathered in a single pass, because taking the calls a second
        // time would find them gone.
        for (HostFunctionCall& call : MexSession::Instance().TakeFunctionCalls()) {
            if (call.name == "questdlg")
                dialogs.push_back(mexhost::CharRows(call.arguments[0].get())[0]);
            if (call.name == "orvrun") shown = std::move(call.arguments[1]);
        }
        EXPECT_EQ(dialogs, c.dialogs);
        // A file that was refused has no struct, so its case ends with the comparison of the
        // warnings.
        if (!shown) continue;
        const mxArray* variables = mexhost::FieldOf(shown.get(), "variable");
        ASSERT_NE(variables, nullptr);
        ASSERT_EQ(mxGetNumberOfElements(variables), 1u);
        const mxArray* gain = mxGetCell(variables, 0);
        EXPECT_EQ(mexhost::FieldOf(gain, "minimum")->real, std::vector<double>{c.minimum});
        EXPECT_EQ(mexhost::FieldOf(gain, "maximum")->real, std::vector<double>{c.maximum});
    }
}

// The faults: a name that is no MATLAB function name became code of the
// file and of clear; nothing is saved now.
TEST_F(AssemblyEditorSession, NamesThatAreNoFunctionNamesAreRefused) {
    // Each name fails for its own reason: a blank, an option of clear, a keyword, a digit in
    // front, two names from the list of called names, a hyphen, and quotes and brackets that would
    // become code.
    for (const char* name :
         {"clear all", "all", "end", "2dipole", "exit", "Segment", "a-b", "x'); delete('y"}) {
        const std::string file = "refused.m";
        std::remove((dir_ + "/" + file).c_str());
        // The dipole's two empty option cells are reported first, so the refusal of the name is
        // the third dialog, the one with index 2.
        AnswerDialogs(3);
        const CallResult result = New(DipoleStruct(name), file);
        EXPECT_FALSE(result.Failed()) << name << ": " << result.error;
        // The call itself does not fail; the refusal shows in the dialog and in the file that is
        // not written.
        EXPECT_FALSE(Exists(dir_ + "/" + file)) << name;
        const std::vector<std::string> dialogs = DialogTexts();
        ASSERT_EQ(dialogs.size(), 3u) << name;
        EXPECT_NE(dialogs[2].find("is not a valid MATLAB function name"), std::string::npos);
    }
}

TEST_F(AssemblyEditorSession, VariableNamesThatAreNoMatlabNamesAreLeftOut) {
    std::vector<ArrayPtr> variables;
    // Three of the four are left out: the first is no identifier, obj is a variable of the
    // generated code, and the second gain repeats a name already used. The two gains have the
    // values 1 and 2.
    variables.push_back(Variable("x; delete('y')", "real", -1e10, 1e10, 1, 1, Number(1)));
    variables.push_back(Variable("obj", "real", -1e10, 1e10, 1, 1, Number(1)));
    variables.push_back(Variable("gain", "real", -1e10, 1e10, 1, 1, Number(1)));
    variables.push_back(Variable("gain", "real", -1e10, 1e10, 1, 1, Number(2)));
    std::vector<Field> fields;
    fields.emplace_back("assemblyName", Text("probe"));
    fields.emplace_back("location", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("segLength", Number(0.1));
    fields.emplace_back("orientation", mexhost::Matrix(1, 3, {0, 0, 0}));
    fields.emplace_back("frequencyScale", Number(1));
    fields.emplace_back("variable", Cells(std::move(variables)));
    AnswerDialogs(3);
    ASSERT_FALSE(New(Struct(std::move(fields)), "probe.m").Failed());
    const std::vector<std::string> dialogs = DialogTexts();
    ASSERT_EQ(dialogs.size(), 3u);
    // Each of the three left out has its own warning that quotes the name.
    for (const std::string& text : dialogs)
        EXPECT_NE(text.find("The variable name <"), std::string::npos) << text;
    const std::string written = ReadAll(dir_ + "/probe.m");
    // The refused name must not appear in the file at all, not even in a comment or a prompt.
    EXPECT_EQ(written.find("delete"), std::string::npos);
    // The numbers count the variables that were kept: gain was third in the dialog's list but is
    // the first entry here, and the next check shows that no second entry follows.
    EXPECT_NE(written.find("    gain = obj.dlgStruc(1).value; \n"), std::string::npos);
    EXPECT_EQ(written.find("dlgStruc(2)"), std::string::npos);
}

}  // namespace
