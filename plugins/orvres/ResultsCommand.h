#pragma once
// The common base of the results plug-in's query handlers: the store they
// answer from, the checks of their arguments and the answer of a query that
// finds nothing.

#include <string>
#include <vector>

#include "MatlabValue.h"
#include "ResultsDatabase.h"

namespace orvres {

using plugin::MatlabValue;

class ResultsCommand {
public:
    // database: the command object's store, not owned.
    explicit ResultsCommand(ResultsDatabase* database) : database_(database) {}

    // True for a numeric, real, full double 1 x 1 value.
    static bool IsRealScalar(const MatlabValue& value);
    // The 1 x 1 zero: the answer of a query that finds nothing.
    static MatlabValue CreateZeroResult();
    // The frequencies (MHz) of gathered records as an n x 1 column.
    static MatlabValue FrequencyColumn(const std::vector<float>& frequencies);

    // How many entries of a list argument are taken: its column count, or
    // the larger of its row and column counts (never more than it holds).
    enum class ListCount { kColumns, kLarger };

    // The entries of a list argument as ints, truncated. It must be a real,
    // full double array whose entries an int holds; otherwise the call ends
    // with usage.
    static std::vector<int> IntegerList(const MatlabValue& value, ListCount count,
                                        const std::string& usage);

protected:
    // A real scalar argument as an int, truncated toward zero. A value that
    // is no real scalar, or none that an int holds, ends the call with
    // usage.
    static int IntegerArgument(const MatlabValue& value, const std::string& usage);
    // The entries of a list argument as floats (frequencies in MHz), on the
    // same terms.
    static std::vector<float> FloatList(const MatlabValue& value, ListCount count,
                                        const std::string& usage);
    // Ends the call with message.
    [[noreturn]] static void Fail(const std::string& message);
    // Prints text on the host's console.
    static void Print(const std::string& text);

    // The model numbered in the argument, or null (a number that names no
    // model is no error).
    const Model* ModelOf(int modelNo) const { return database_->GetModel(modelNo); }

    ResultsDatabase* database_;
};

}  // namespace orvres
