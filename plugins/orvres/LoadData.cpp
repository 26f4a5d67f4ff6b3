#include "LoadData.h"

namespace orvres {

namespace {

// The load that a row describes, or null for a row that ends the list.
SegmentLoadData* LoadOfRow(const String& line) {
    if (line.Contains("SERIES") || line.Contains("PARALLEL")) return new RLCLoadData;
    if (line.Contains("FIXED")) return new ImpedanceLoadData;
    if (line.Contains("WIRE")) return new ConductivityLoadData;
    return nullptr;
}

}  // namespace

int LoadData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(1);
    String line;
    NextLine(file, line);
    if (line.Contains("NOT LOADED")) return 1;
    file.MoveDown(3);
    while (NextLine(file, line)) {
        file.RewindLine();
        SegmentLoadData* load = LoadOfRow(line);
        if (load == nullptr) break;
        loads_[++count_] = load;
        load->Extract(file);
        file.MoveDown(1);
    }
    return 1;
}

}  // namespace orvres
