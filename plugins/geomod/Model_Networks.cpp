// The model's network commands: networks between the selected segments,
// a port attached to a segment, a network picked by number.
#include <memory>
#include <utility>
#include <vector>

#include "FrontEnd.h"
#include "FrontEndStructs.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "Model.h"
#include "ModelEditorCalls.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Model";

// The linking the user picks: 0 pairs, 1 linked, 2 circularly linked; -1
// when the dialog was closed.
int AskNetworkLinking() {
    const std::vector<MatlabValue> answer = plugin::CallHostForOutputs(
        "questdlg",
        {MatlabValue::Text("How should the segments be linked ?"),
         MatlabValue::Text("Orvane Question"), MatlabValue::Text("Pairs"),
         MatlabValue::Text("Linked"), MatlabValue::Text("Circularly Linked"),
         MatlabValue::Text("Pairs")},
        1);
    const std::string reply =
        answer[0].GetKind() == MatlabValue::Kind::kChar ? plugin::ExtractString(answer[0]) : "";
    if (reply == "Pairs") return 0;
    if (reply == "Linked") return 1;
    if (reply == "Circularly Linked") return 2;
    return -1;
}

// The pairs of positions (1-based, in selection order) that the linking
// joins among count segments.
std::vector<std::pair<int, int>> LinkedPairs(int linking, int count) {
    std::vector<std::pair<int, int>> pairs;
    const int step = linking == 0 ? 2 : 1;
    for (int i = 1; i + 1 <= count; i += step) pairs.emplace_back(i, i + 1);
    if (linking == 2 && count > 2) pairs.emplace_back(1, count);
    return pairs;
}

}  // namespace

void Model::AddNetwork(const MatlabValue& value, int linking) {
    const int count = selection_->CountSelectedSegments();
    if (count < 2) {
        ReportWarning(kContext, "Not enough segments selected for adding network");
        return;
    }
    const MatlabValue answer = RunEditor(value);
    std::vector<std::unique_ptr<NetworkElement>> networks =
        MakeEach(answer, "network", "AddNetwork", CreateNetwork);
    if (networks.empty()) return;
    if (linking < 0 || linking > 2) linking = AskNetworkLinking();
    if (linking < 0) return;
    // Each network of the answer joins every pair: the first pair takes
    // the network made, the later ones copies.
    for (std::unique_ptr<NetworkElement>& network : networks) {
        const NetworkElement* first = network.get();
        std::unique_ptr<NetworkElement> made = std::move(network);
        for (const auto& [one, two] : LinkedPairs(linking, count)) {
            NetworkElement* added = made ? made.release() : first->Clone();
            added->GetPort(1)->Connect(selection_->GetSelectedSegment(one));
            added->GetPort(2)->Connect(selection_->GetSelectedSegment(two));
            added->UpdatePorts();
            Assembly::AddNetwork(added);
        }
    }
    SaveState();
}

void Model::ConnectPort() {
    if (plugin::AskQuestion("%s", "Would you like to connect network port to segment ?") != 1)
        return;
    NetworkPort* port = selection_->LastPort();
    Segment* segment = selection_->LastSegment();
    if (port == nullptr || segment == nullptr) return;
    port->Connect(segment);
    port->UpdatePosition();
    DisplayNetworks();
    SaveState();
}

void Model::SelectNetwork(int index, int newSelection) {
    if (newSelection != 0) UnselectAll(0);
    if (NetworkElement* network = GetNetworkByIndex(index)) {
        selection_->AddNetwork(network);
        network->ToggleSelected();
    }
    UpdateControls();
}

}  // namespace geomod
