// The command interface of orvres in the test host: the usage text, the
// checks of the arguments, Exit, delete and the life of the store.
#include <gtest/gtest.h>

#include "HostSession.h"

namespace orvres {
namespace test {
namespace {

using mexhost::ArrayPtr;
using mexhost::CallResult;
using mexhost::ComplexNumber;
using mexhost::Matrix;
using mexhost::Number;
using mexhost::NumericOfClass;
using mexhost::Text;

using CommandInterface = HostSession;

// Counts the elements of the "model" struct array, which has one per model. It serves the answers
// of summary, extract and delete alike, since all three carry that field.
std::size_t ModelCount(const CallResult& summary) {
    return mxGetNumberOfElements(mexhost::FieldOf(summary.Answer(), "model"));
}

TEST_F(CommandInterface, CallWithoutArgumentsPrintsTheUsage) {
    const CallResult result = plugin_->Call(0, {});
    EXPECT_FALSE(result.Failed());
    EXPECT_EQ(result.Answer(), nullptr);
    // The 38 characters are the 36 of the banner, its newline and the first blank of the next
    // line, so the test also fixes that the usage lines are indented.
    EXPECT_EQ(result.printed.substr(0, 38), "ORVRES Extraction utility for Orvane\n ");
    // The double newline ties the nearHField line to the empty line after it, which makes it the
    // last usage line.
    EXPECT_NE(result.printed.find("   nh = orvres ('nearHField', modelNo[, patNo])\n\n"),
              std::string::npos);
    int lines = 0;
    for (const char c : result.printed) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 19) << "the banner, 17 usage lines and an empty line";
}

// Each call fails with its message, and the plug-in goes on answering.
TEST_F(CommandInterface, ArgumentsThatFailEndTheCallWithTheirMessage) {
    // The arguments are held as a function, not as arrays, so that each case builds its own just
    // before its call. The lambdas capture nothing, which lets them convert to a plain function
    // pointer.
    struct Case {
        const char* what;
        std::vector<ArrayPtr> (*arguments)();
        std::string error;
    };
    // Messages are compared letter by letter, including those whose command name differs from the
    // one called, such as 'extractData' for extract. In the long-command case the prefix takes 28
    // characters, so the cut at 79 leaves 51 of the 100 x's and no closing bracket. The store is
    // empty throughout, so a query with a bad argument has to fail on that argument before the
    // missing model is noticed.
    const Case cases[] = {
        {"case-sensitive command", [] { return mexhost::Arguments(Text("Extract")); },
         "Illegal command for orvres (Extract)"},
        {"long command cut to the message buffer",
         [] { return mexhost::Arguments(Text(std::string(100, 'x'))); },
         ("Illegal command for orvres (" + std::string(100, 'x')).substr(0, 79)},
        {"command that is no text", [] { return mexhost::Arguments(Number(3)); },
         "Could not extract command from prhs[0] !"},
        {"extract without a name", [] { return mexhost::Arguments(Text("extract")); },
         "Use : orvres ('extractData', 'fileName')"},
        {"extract with two names",
         [] { return mexhost::Arguments(Text("extract"), Text("a"), Text("b")); },
         "Use : orvres ('extractData', 'fileName')"},
        {"extract of a number", [] { return mexhost::Arguments(Text("extract"), Number(1)); },
         "Illegal file name in extractData command"},
        {"extract of a missing file",
         [] { return mexhost::Arguments(Text("extract"), Text("/no/such.out")); },
         "Could not open ORVO file for extracting data"},
        {"currents without a model", [] { return mexhost::Arguments(Text("currents")); },
         "Use : orvres ('currents', modelNo[, simNo])"},
        {"complex model number",
         [] { return mexhost::Arguments(Text("currents"), ComplexNumber(1, 1)); },
         "Use : orvres ('currents', modelNo[, simNo]), modelNo should be integer"},
        {"model number that no int holds",
         [] { return mexhost::Arguments(Text("charges"), Number(1e300)); },
         "Use : orvres ('charges', modelNo[, simNo]), modelNo should be integer"},
        {"model number of class int32",
         [] { return mexhost::Arguments(Text("power"), NumericOfClass(mxINT32_CLASS, 1, 1)); },
         "Use : orvres ('power', modelNo [, simNo]), modelNo should be integer"},
        {"pattern numbers of class int32",
         [] {
             // The model number is a plain double, so the failure comes from the class of the
             // third argument, not from its values.
             return mexhost::Arguments(Text("rpGains"), Number(1),
                                       NumericOfClass(mxINT32_CLASS, 1, 2));
         },
         "Use : orvres ('rpGain', modelNo, [, patNos])"},
        {"pattern numbers as text",
         [] { return mexhost::Arguments(Text("rpFields"), Number(1), Text("12")); },
         "Use : orvres ('rpField', modelNo, [, patNos])"},
        {"simulation number that is no number",
         [] {
             // This query takes a single simulation number, so a 1 x 2 matrix is refused although
             // both elements are whole numbers.
             return mexhost::Arguments(Text("rpGainsByNo"), Number(1), Matrix(1, 2, {1, 2}),
                                       Number(1));
         },
         "Use : orvres ('rpGain', modelNo, simNo, patNo)"},
        {"simulation numbers beyond an int",
         [] {
             // The first element fits and the second, 4e10, is beyond the 2147483647 of a 32-bit
             // int: one bad element is enough to refuse the whole list.
             return mexhost::Arguments(Text("currents"), Number(1), Matrix(1, 2, {1, 4e10}));
         },
         "Use : orvres ('currents', modelNo[, simNo]), modelNo should be integer"},
        {"frequency beyond a float",
         [] { return mexhost::Arguments(Text("rpGainsByFreq"), Number(1), Number(1e300)); },
         "Use : orvres ('rpGainByFreq', modelNo, freqArray)"},
        {"frequencies and more",
         [] { return mexhost::Arguments(Text("ARPower"), Number(1), Number(300), Number(1)); },
         "Use : orvres ('rpARPByFreq', modelNo, freqArray)"},
        {"model numbers to delete as text",
         [] { return mexhost::Arguments(Text("delete"), Text("1")); },
         "Use : orvres ('delete', modelNos)"},
        {"structure with a list",
         [] { return mexhost::Arguments(Text("structure"), Number(1), Number(2)); },
         "Use : orvres ('structure', modelNo)"},
        {"near fields without a model", [] { return mexhost::Arguments(Text("nearHField")); },
         "Use : orvres ('nearEField', modelNo[, patNos])"},
        {"ground fields of a text model",
         [] { return mexhost::Arguments(Text("surFields"), Text("1")); },
         "Use : orvres ('rpField', modelNo, [, patNos])"},
        {"impedance of a complex source",
         [] { return mexhost::Arguments(Text("impedance"), Number(1), ComplexNumber(1, 2)); },
         "Use : orvres ('impedance', modelNo, exciteNo [, simNo]), modelNo, exciteNo should be "
         "integer"},
        {"coupling without a pair", [] { return mexhost::Arguments(Text("coupling"), Number(1)); },
         "Use : orvres ('coupling', modelNo, coupleNo [, simNo])"},
    };
    // The cases share one loaded plug-in, so each call after the first also shows that the failure
    // before it left the plug-in able to answer.
    for (const Case& c : cases) {
        const CallResult result = plugin_->Call(1, c.arguments());
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_FALSE(result.escaped) << c.what;
        EXPECT_EQ(result.Answer(), nullptr) << c.what;
    }
    // A last valid call after the failures: it answers, and the extracts that failed have added no
    // model.
    EXPECT_EQ(ModelCount(Call(Text("summary"))), 0u);
}

// Queries of models, patterns and sources that do not exist are no error:
// they print their line and answer 0.
TEST_F(CommandInterface, QueriesThatFindNothingAnswerZero) {
    // This file gives one model with three simulations; the cases below rely on that when they ask
    // for model 2 or simulation 4.
    Extract("sweep.out");
    struct Case {
        std::vector<ArrayPtr> (*arguments)();
        std::string printed;
    };
    // The misses lie at different levels: a model past the end (2 and 7) or below the first (0), a
    // simulation, source, pair or pattern that model 1 lacks, and a frequency, 280.001, that
    // matches no pattern.
    const Case cases[] = {
        {[] { return mexhost::Arguments(Text("currents"), Number(2)); }, "No currents found \n"},
        {[] { return mexhost::Arguments(Text("charges"), Number(1), Number(4)); },
         "No charges found \n"},
        {[] { return mexhost::Arguments(Text("power"), Number(0)); }, "No power data found\n"},
        {[] { return mexhost::Arguments(Text("impedance"), Number(1), Number(3)); },
         "No impedance data found\n"},
        {[] { return mexhost::Arguments(Text("coupling"), Number(1), Number(1)); },
         "No coupling data found\n"},
        {[] { return mexhost::Arguments(Text("rpGains"), Number(1), Number(4)); },
         "No radiation patterns found\n"},
        {[] { return mexhost::Arguments(Text("rpGainsByNo"), Number(1), Number(4), Number(1)); },
         "No radiation patterns found\n"},
        {[] { return mexhost::Arguments(Text("rpGainsByFreq"), Number(1), Number(280.001)); },
         "No radiation patterns found\n"},
        {[] { return mexhost::Arguments(Text("surFields"), Number(1)); },
         "No ground field data found\n"},
        {[] { return mexhost::Arguments(Text("nearEField"), Number(1), Number(2)); },
         "No near field data found\n"},
        {[] { return mexhost::Arguments(Text("structure"), Number(7)); }, "No model number 7\n"},
    };
    for (const Case& c : cases) {
        const CallResult result = plugin_->Call(1, c.arguments());
        // An assertion, not an expectation, because the answer is read below and a failed call has
        // none.
        ASSERT_FALSE(result.Failed()) << c.printed << result.error;
        EXPECT_EQ(result.printed, c.printed);
        // Comparing the whole vector checks the size as well: the answer is exactly one element,
        // 0.
        EXPECT_EQ(mexhost::RealValues(result.Answer()), std::vector<double>{0.0}) << c.printed;
    }
}

TEST_F(CommandInterface, ExitPausesAndKeepsTheStore) {
    Extract("sweep.out");
    // Drops the calls recorded so far, so that the count below covers Exit alone.
    mexhost::MexSession::Instance().TakeFunctionCalls();
    const CallResult exit = Call(Text("Exit"));
    EXPECT_FALSE(exit.Failed());
    EXPECT_EQ(exit.Answer(), nullptr);
    const auto calls = mexhost::MexSession::Instance().TakeFunctionCalls();
    // The size must hold before calls[0] is touched, hence the assertion.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "pause");
    EXPECT_EQ(calls[0].outputCount, 0);
    ASSERT_EQ(calls[0].arguments.size(), 1u);
    EXPECT_EQ(mexhost::RealValues(calls[0].arguments[0].get()), std::vector<double>{0.1});
    // Exit returns without emptying the store: the model read before it is still counted.
    EXPECT_EQ(ModelCount(Call(Text("summary"))), 1u);
}

// Models are numbered across files; deleting closes the numbers up, a model
// listed twice is deleted once, and the file list keeps every file read.
TEST_F(CommandInterface, DeleteRenumbersTheModels) {
    // The file structures.out gives two models and sweep.out one, so the store holds 2 + 1 + 2 =
    // 5: models 1 and 2, the sweep as 3, then 4 and 5. Reading the same file again adds its models
    // again.
    Extract("structures.out");
    Extract("sweep.out");
    Extract("structures.out");
    ASSERT_EQ(ModelCount(Call(Text("summary"))), 5u);
    // An empty list is a valid argument that deletes nothing, and the answer is still a full
    // summary.
    const CallResult none = Call(Text("delete"), Matrix(0, 0, {}));
    EXPECT_EQ(ModelCount(none), 5u);
    // Of the four numbers just one deletion results: 2 is listed twice, and 9 and -1 name no model
    // and are passed over without an error. That leaves 5 - 1 = 4. Were the second 2 applied after
    // renumbering, the sweep would be lost as well.
    const CallResult deleted = Call(Text("delete"), Matrix(1, 4, {2, 2, 9, -1}));
    ASSERT_FALSE(deleted.Failed()) << deleted.error;
    const mxArray* models = mexhost::FieldOf(deleted.Answer(), "model");
    ASSERT_EQ(mxGetNumberOfElements(models), 4u);
    // The former models 1, 3, 4 and 5: the sweep's three frequencies are
    // now model 2's.
    EXPECT_EQ(mexhost::RealValues(mexhost::FieldOf(models, "frequency", 1)).size(), 3u);
    const std::vector<std::string> sources =
        mexhost::CharRows(mexhost::FieldOf(deleted.Answer(), "source"));
    // One name per file read, so structures.out stands twice, and deleting a model takes none
    // away.
    EXPECT_EQ(sources.size(), 3u);
    const CallResult all = Call(Text("delete"), Matrix(1, 4, {1, 2, 3, 4}));
    EXPECT_EQ(ModelCount(all), 0u);
    // With all models gone, numbering starts afresh at one model, while the file list goes on from
    // three names to four.
    const CallResult again = Extract("sweep.out");
    EXPECT_EQ(ModelCount(again), 1u);
    EXPECT_EQ(mexhost::CharRows(mexhost::FieldOf(again.Answer(), "source")).size(), 4u);
}

// Clearing the plug-in runs its at-exit function, which frees the store;
// loaded again, it starts empty.
TEST_F(CommandInterface, ClearingThePluginEndsTheStore) {
    Extract("sweep.out");
    // The old plug-in must be gone before the new one is loaded. With the assignment alone,
    // make_unique would run first and both would be loaded at once.
    plugin_.reset();
    plugin_ = std::make_unique<mexhost::Plugin>(ORVRES_PLUGIN);
    EXPECT_EQ(ModelCount(Call(Text("summary"))), 0u);
}

// The extra argument 5 shows that summary passes over what follows its name. The dimensions are
// checked rather than the element count, because a 1 x 0 struct array and a 0 x 0 one both have no
// elements.
TEST_F(CommandInterface, EmptyStoreSummary) {
    const CallResult summary = Call(Text("summary"), Number(5));
    ASSERT_FALSE(summary.Failed());
    EXPECT_EQ(mexhost::DimensionsOf(mexhost::FieldOf(summary.Answer(), "source"))[0], 0u);
    EXPECT_EQ(mexhost::DimensionsOf(mexhost::FieldOf(summary.Answer(), "model")),
              (std::vector<std::size_t>{1, 0}));
}

}  // namespace
}  // namespace test
}  // namespace orvres
