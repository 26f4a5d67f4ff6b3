/*
 * Checks and converts query arguments, and builds the small answers that the handlers share.
 * Scalars pass IsRealScalar and FitsInt, and lists pass ListValues before each entry is tested.
 * Range tests come before the casts, because converting a double that the target type cannot hold
 * is undefined behaviour. A failed check throws HostCallError with the usage text, which leaves
 * the query before it gathers anything.
 */
#include "ResultsCommand.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "ReportError.h"

namespace orvres {

namespace {

// The doubles of a list argument, after its class check.
std::vector<double> ListValues(const MatlabValue& value, bool larger, const std::string& usage) {
    if (value.GetKind() != MatlabValue::Kind::kDouble || value.IsComplex() || value.IsSparse()) {
        throw HostCallError(usage);
    }
    // For a 3 x 2 array this takes 2 entries, or 3 when larger is set, from the front of the
    // stored values; the rest are ignored.
    std::size_t count = value.Columns();
    if (larger && value.Rows() > count) count = value.Rows();
    // A list of no elements may still name columns (a 0 x 5 array).
    if (count > value.Count()) count = value.Count();
    return std::vector<double>(value.RealPart().begin(),
                               value.RealPart().begin() + static_cast<std::ptrdiff_t>(count));
}

// The bounds lie one beyond the int range because the cast drops the fraction: 2147483647.5 passes
// and becomes 2147483647, while 2147483648 is refused.
bool FitsInt(double value) {
    return std::isfinite(value) && value > static_cast<double>(INT_MIN) - 1.0 &&
           value < static_cast<double>(INT_MAX) + 1.0;
}

}  // namespace

bool ResultsCommand::IsRealScalar(const MatlabValue& value) {
    return value.GetKind() == MatlabValue::Kind::kDouble && value.IsNumeric() &&
           !value.IsComplex() && !value.IsSparse() && value.Dimensions().size() == 2 &&
           value.Rows() == 1 && value.Columns() == 1;
}

MatlabValue ResultsCommand::CreateZeroResult() { return MatlabValue::Scalar(0.0); }

int ResultsCommand::IntegerArgument(const MatlabValue& value, const std::string& usage) {
    if (!IsRealScalar(value) || !FitsInt(value.Real(0))) Fail(usage);
    return static_cast<int>(value.Real(0));
}

std::vector<int> ResultsCommand::IntegerList(const MatlabValue& value, ListCount count,
                                             const std::string& usage) {
    std::vector<int> numbers;
    for (const double entry : ListValues(value, count == ListCount::kLarger, usage)) {
        if (!FitsInt(entry)) Fail(usage);
        numbers.push_back(static_cast<int>(entry));
    }
    return numbers;
}

std::vector<float> ResultsCommand::FloatList(const MatlabValue& value, ListCount count,
                                             const std::string& usage) {
    std::vector<float> numbers;
    for (const double entry : ListValues(value, count == ListCount::kLarger, usage)) {
        // A finite double can still exceed the float range, for example 1e39, so both tests are
        // needed.
        if (!std::isfinite(entry) || std::fabs(entry) > FLT_MAX) Fail(usage);
        numbers.push_back(static_cast<float>(entry));
    }
    return numbers;
}

MatlabValue ResultsCommand::FrequencyColumn(const std::vector<float>& frequencies) {
    return MatlabValue::Column(std::vector<double>(frequencies.begin(), frequencies.end()));
}

void ResultsCommand::Fail(const std::string& message) { throw HostCallError(message); }

void ResultsCommand::Print(const std::string& text) { HostPrint(text.c_str()); }

}  // namespace orvres
