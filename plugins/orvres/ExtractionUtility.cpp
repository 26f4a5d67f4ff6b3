/*
 * Dispatches each call of the plug-in: the first argument names a command, a table maps it to a
 * handler, and the handler's value goes back to the host. The query handlers are all built on one
 * results store, which extract fills and delete thins out, so a query has something to answer only
 * after an extract. Both of those commands answer with the summary, so the caller sees what the
 * store holds after the change. Argument faults leave as HostCallError.
 */
#include "ExtractionUtility.h"

#include <functional>
#include <string>

#include "HostCalls.h"
#include "ReportError.h"

namespace orvres {

namespace {

const char* const kUsage[] = {
    "ORVRES Extraction utility for Orvane\n",
    "   obj = orvres ('extract', 'fileName')\n",
    "   orvres ('delete', modelNos)\n",
    "   orvres ('summary')\n",
    "   str = orvres ('structure', modelNo)\n",
    "   [current, freq] = orvres ('currents', modelNo [, freq])\n",
    "   [charge, freq] = orvres ('charges', modelNo, [, freq])\n",
    "   imped = orvres ('impedance', modelNo, exciteNo, [, freq])\n",
    "   couple = orvres ('coupling', modelNo, coupleNo, [, freq])\n",
    "   avPower = orvres ('ARPower', modelNo[, freq])\n",
    "   data = orvres ('power', modelNo, [, freq])\n",
    "   radpat = orvres ('rpGains', modelNo[, patNo])\n",
    "   radpat = orvres ('rpGainsByNo', modelNo, simNo, patNo)\n",
    "   radpat = orvres ('rpGainsByFreq', modelNo, freqArray)\n",
    "   fields = orvres ('rpFields', modelNo[, patNo])\n",
    "   fields = orvres ('surFields', modelNo[, patNo])\n",
    "   ne = orvres ('nearEField', modelNo[, patNo])\n",
    "   nh = orvres ('nearHField', modelNo[, patNo])\n",
    "\n",
};

// The message buffer of an unknown command: 80 characters with the
// terminator; a longer message is cut.
constexpr std::size_t kCommandMessageLength = 79;

}  // namespace

// Each handler is given the address of database_, so that member has to stay declared ahead of
// them: it is then constructed first and destroyed last. The same addresses are why the class
// cannot be copied, as a copy's handlers would still refer to the first object's store.
ExtractionUtility::ExtractionUtility()
    : structure_(&database_),
      summary_(&database_),
      charges_(&database_),
      currents_(&database_),
      radiationPattern_(&database_),
      groundField_(&database_),
      nearField_(&database_),
      power_(&database_),
      coupling_(&database_),
      impedance_(&database_) {}

std::optional<MatlabValue> ExtractionUtility::Run(const std::vector<MatlabValue>& arguments) {
    // A call without arguments is a request for help rather than a fault, and it has to be caught
    // before arguments[0] is read.
    if (arguments.empty()) {
        for (const char* line : kUsage) HostPrint(line);
        return std::nullopt;
    }
    if (arguments[0].GetKind() != MatlabValue::Kind::kChar) {
        throw HostCallError("Could not extract command from prhs[0] !");
    }
    using Handler = std::function<MatlabValue(const std::vector<MatlabValue>&)>;
    // Names are compared whole and with their case, so the order of the entries does not matter:
    // "rpGains" does not catch "rpGainsByNo". Handlers get the full argument list, command text
    // included, so their own arguments start at index 1.
    const std::pair<const char*, Handler> commands[] = {
        {"extract", [this](const auto& a) { return Extract(a); }},
        {"delete", [this](const auto& a) { return Delete(a); }},
        {"summary", [this](const auto&) { return summary_.Execute(); }},
        {"rpGains", [this](const auto& a) { return radiationPattern_.GetGains(a); }},
        {"ARPower", [this](const auto& a) { return radiationPattern_.GetAveragePower(a); }},
        {"rpGainsByNo", [this](const auto& a) { return radiationPattern_.GetGainsByNo(a); }},
        {"rpGainsByFreq", [this](const auto& a) { return radiationPattern_.GetGainsByFreq(a); }},
        {"rpFields", [this](const auto& a) { return radiationPattern_.GetFields(a); }},
        {"surFields", [this](const auto& a) { return groundField_.Execute(a); }},
        {"structure", [this](const auto& a) { return structure_.Execute(a); }},
        {"currents", [this](const auto& a) { return currents_.Execute(a); }},
        {"charges", [this](const auto& a) { return charges_.Execute(a); }},
        {"impedance", [this](const auto& a) { return impedance_.Execute(a); }},
        {"nearEField", [this](const auto& a) { return nearField_.Execute(a, true); }},
        {"nearHField", [this](const auto& a) { return nearField_.Execute(a, false); }},
        {"power", [this](const auto& a) { return power_.Execute(a); }},
        {"coupling", [this](const auto& a) { return coupling_.Execute(a); }},
    };
    const std::string command = arguments[0].Characters();
    // Exit stays outside the table because a handler there must return a value, and Exit has none.
    if (command == "Exit") {
        Exit();
        return std::nullopt;
    }
    for (const auto& [name, handler] : commands) {
        if (command == name) return handler(arguments);
    }
    // The fixed text before the command takes 28 characters, which leaves 51 of the 79. A command
    // of 50 characters still shows its closing parenthesis; a longer one loses it.
    throw HostCallError(
        ("Illegal command for orvres (" + command + ")").substr(0, kCommandMessageLength));
}

MatlabValue ExtractionUtility::Extract(const std::vector<MatlabValue>& arguments) {
    // The count includes the command text, so 2 means exactly one file name.
    if (arguments.size() != 2) throw HostCallError("Use : orvres ('extractData', 'fileName')");
    if (arguments[1].GetKind() != MatlabValue::Kind::kChar) {
        throw HostCallError("Illegal file name in extractData command");
    }
    const String name(arguments[1].Characters().c_str());
    if (!database_.ExtractFile(name))
        throw HostCallError("Could not open ORVO file for extracting data");
    return summary_.Execute();
}

MatlabValue ExtractionUtility::Delete(const std::vector<MatlabValue>& arguments) {
    const std::string usage = "Use : orvres ('delete', modelNos)";
    if (arguments.size() != 2) throw HostCallError(usage);
    // The same usage text serves a wrong argument count and a list that does not convert to
    // integers. The list is converted in full before the store is touched.
    const std::vector<int> numbers =
        ResultsCommand::IntegerList(arguments[1], ResultsCommand::ListCount::kLarger, usage);
    database_.DeleteModels(numbers);
    return summary_.Execute();
}

void ExtractionUtility::Exit() { plugin::CallHost("pause", {MatlabValue::Scalar(0.1)}); }

}  // namespace orvres
