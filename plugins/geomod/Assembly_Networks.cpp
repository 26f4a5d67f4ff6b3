// The networks of an assembly's subtree: two-port networks and transmission
// lines whose ports refer to segments anywhere in the model.
#include <algorithm>

#include "Assembly.h"
#include "FrontEndStructs.h"
#include "MatlabNumbers.h"
#include "ORVOFile.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

// Lists count from 1, hence the increment before the store. Display runs at once, so connect the
// ports first, as AddNetworks does.
void Assembly::AddNetwork(NetworkElement* network) {
    networks_[++networkCount_] = network;
    network->Display();
}

int Assembly::CountNetworks() const {
    int count = networkCount_;
    for (int i = 1; i <= subAssemblyCount_; ++i) count += subAssemblies_[i]->CountNetworks();
    return count;
}

// n is a running remainder shared by the recursion: each assembly without a hit takes its own
// count off it. With 2 networks here and 3 in the first sub-assembly, n = 6 becomes 4, then 1, and
// the second sub-assembly returns its first network. The caller's variable is changed too, so pass
// a copy if the number is needed later.
NetworkElement* Assembly::GetNetworkByIndex(int& n) {
    if (n < 1) return nullptr;
    if (n <= networkCount_) return networks_[n];
    n -= networkCount_;
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        if (NetworkElement* network = subAssemblies_[i]->GetNetworkByIndex(n)) return network;
    }
    return nullptr;
}

NetworkElement* Assembly::FindNetworkByHandle(double handle) {
    for (int i = 1; i <= networkCount_; ++i) {
        if (networks_[i]->OwnsHandle(handle) == 1) return networks_[i];
    }
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        if (NetworkElement* network = subAssemblies_[i]->FindNetworkByHandle(handle))
            return network;
    }
    return nullptr;
}

NetworkPort* Assembly::FindPortByHandle(double handle) {
    NetworkPort* found = nullptr;
    // The callback returns nothing and so cannot end the walk; the test on found keeps the first
    // match and skips the ports after it.
    ForEachNetwork([&found, handle](NetworkElement& network) {
        for (int port = 1; port <= 2 && found == nullptr; ++port) {
            if (network.GetPort(port)->OwnsHandle(handle) == 1) found = network.GetPort(port);
        }
    });
    return found;
}

// One unselected network in the subtree settles the answer. Without networks it rests on
// IsAllSelected alone.
bool Assembly::IsAllSelectedWithNetworks() const {
    for (int i = 1; i <= networkCount_; ++i) {
        if (networks_[i]->IsSelected() != 1) return false;
    }
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        if (!subAssemblies_[i]->IsAllSelectedWithNetworks()) return false;
    }
    return IsAllSelected();
}

// The number is the place in CollectAllSegments order, from 1: with 2 segments here, the first one
// of the first sub-assembly is 3. It is 0 for null or a segment outside this subtree. Adding or
// removing segments shifts the numbers, so don't keep them.
int Assembly::FindSegmentNumber(const Segment* segment) {
    std::vector<Segment*> segments;
    CollectAllSegments(segments);
    const auto at = std::find(segments.begin(), segments.end(), segment);
    return segment == nullptr || at == segments.end() ? 0
                                                      : static_cast<int>(at - segments.begin()) + 1;
}

void Assembly::AddTransmissionLine(const MatlabValue& list) {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // AddNetworks takes.
    AddNetworks(
        list, "Add transmission line", "transmission line",
        [](const MatlabValue& line) -> NetworkElement* { return new TransmissionLine(line); });
}

void Assembly::AddTwoPortNetwork(const MatlabValue& list) {
    AddNetworks(
        list, "Add two port network", "two-port network",
        [](const MatlabValue& network) -> NetworkElement* { return new TwoPortNetwork(network); });
}

void Assembly::AddNetworks(const MatlabValue& list, const char* what, const char* use,
                           NetworkElement* (*make)(const MatlabValue&)) {
    ForEachEntry(list, use, std::string("Assembly ") + name_.Text(),
                 [&](const MatlabValue& networkStruct) {
                     // Both segments are looked up before make allocates the network, because
                     // PortSegment throws on a bad number and a network made earlier would leak.
                     Segment* segment1 = PortSegment(networkStruct, 1, what, use);
                     Segment* segment2 = PortSegment(networkStruct, 2, what, use);
                     NetworkElement* network = make(networkStruct);
                     network->GetPort(1)->Connect(segment1);
                     network->GetPort(2)->Connect(segment2);
                     AddNetwork(network);
                 });
}

Segment* Assembly::PortSegment(const MatlabValue& networkStruct, int port, const char* what,
                               const char* use) {
    const char* field = port == 1 ? "port1Seg" : "port2Seg";
    const int number = plugin::ExtractInteger(networkStruct, field, use);
    // The lookup works on the copy n, so number still holds the value read from the struct for the
    // message. Zero and negative numbers skip the lookup and end in the same error as numbers that
    // are too large.
    int n = number;
    Segment* segment = number >= 1 ? GetSegmentByIndex(n) : nullptr;
    if (segment == nullptr) {
        throw HostCallError(std::string(what) + " could not find port " + std::to_string(port) +
                            " segment: the " + use + " struct's field '" + field + "' holds " +
                            std::to_string(number) + ", but the assembly <" + name_.Text() +
                            "> holds " + std::to_string(CountSegments()) + " segments");
    }
    return segment;
}

// Appends in the order GetNetworkByIndex counts, so index k is found at position k - 1 when the
// vector starts empty.
void Assembly::CollectAllNetworks(std::vector<NetworkElement*>& networks) {
    for (int i = 1; i <= networkCount_; ++i) networks.push_back(networks_[i]);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->CollectAllNetworks(networks);
}

// Only networks of this subtree let go of the segment. A port elsewhere in the model may stand on
// it too, so call this on the root to reach them all.
void Assembly::DisconnectSegment(const Segment* segment) {
    for (int i = 1; i <= networkCount_; ++i) networks_[i]->Disconnect(segment);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->DisconnectSegment(segment);
}

void Assembly::UpdateNetworkPorts() {
    for (int i = 1; i <= networkCount_; ++i) networks_[i]->UpdatePorts();
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->UpdateNetworkPorts();
}

void Assembly::DisplayNetworks() {
    for (int i = 1; i <= networkCount_; ++i) networks_[i]->Display();
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->DisplayNetworks();
}

// The deck gets an assembly's own networks before those of its sub-assemblies, the same order as
// CollectAllNetworks.
void Assembly::WriteNetworks(ORVOFile& deck) const {
    for (int i = 1; i <= networkCount_; ++i) networks_[i]->WriteGeometry(deck);
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->WriteNetworks(deck);
}

// The first hit in tree order wins where segments overlap or meet at the point; the depth that
// Contains takes is not used.
Segment* Assembly::FindSegmentContaining(const Vector3& point) {
    double depth = 0.0;
    for (int i = 1; i <= segmentCount_; ++i) {
        if (segments_[i]->Contains(point, depth) == 1) return segments_[i];
    }
    for (int i = 1; i <= subAssemblyCount_; ++i) {
        if (Segment* segment = subAssemblies_[i]->FindSegmentContaining(point)) return segment;
    }
    return nullptr;
}

// Ports are carried over by segment number: a port on segment 4 of the source's subtree is
// connected to segment 4 of this one. That needs the segments and sub-assemblies to be copied
// already, in the same order. Only this level's networks are copied here.
void Assembly::CopyNetworks(const Assembly& source) {
    Assembly& original = const_cast<Assembly&>(source);
    for (int i = 1; i <= source.networkCount_; ++i) {
        NetworkElement* copy = source.networks_[i]->Clone();
        for (int port = 1; port <= 2; ++port) {
            int number =
                original.FindSegmentNumber(source.networks_[i]->GetPort(port)->GetSegment());
            // A port without a wire in the copied subtree stays loose.
            if (number == 0) {
                ReportWarning("Assembly Copy Constructor",
                              "Could not find seg number of port segment");
                // Skips this port only; the other port is still tried and the network is stored
                // either way.
                continue;
            }
            copy->GetPort(port)->Connect(GetSegmentByIndex(number));
        }
        networks_[++networkCount_] = copy;
    }
}

// The root is handed down unchanged, so that a network deep in the tree can find a segment in any
// branch. The segments must all be in place before the call, which is why Read makes it only from
// the assembly without a parent.
void Assembly::ReconnectNetworks(Assembly& root) {
    for (int i = 1; i <= networkCount_; ++i) {
        networks_[i]->Reconnect(
            [&root](const Vector3& point) { return root.FindSegmentContaining(point); });
    }
    for (int i = 1; i <= subAssemblyCount_; ++i) subAssemblies_[i]->ReconnectNetworks(root);
}

}  // namespace geomod
