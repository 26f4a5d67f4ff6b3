// The commands that put loads, sources and a wire conductivity on the
// selected segments, or take them off. A cancelled editor changes nothing;
// a struct array (or a cell array of structs) puts every load or source
// it holds on each segment, or, where one cannot be read, none.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "FrontEndStructs.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "Model.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

// The console line of the source count after a change.
void PrintSourceCount(const char* format, int count) {
    char text[128];
    std::snprintf(text, sizeof text, format, count);
    HostPrint(text);
}

}  // namespace

std::vector<Segment*> Model::SelectedSegments(const char* nothingSelected) {
    std::vector<Segment*> selected;
    ForEachElement([&selected](Primitive& element) {
        auto* segment = dynamic_cast<Segment*>(&element);
        if (segment != nullptr && segment->IsSelected() != 0) selected.push_back(segment);
    });
    if (selected.empty()) ReportWarning("Model", "%s", nothingSelected);
    return selected;
}

void Model::FinishLoadChange() {
    if (!IsAllSelected()) UpdateSymmetry();
    SaveState();
}

void Model::AddLoad(const MatlabValue& value) {
    const std::vector<Segment*> segments = SelectedSegments("Nothing selected to load ?");
    if (segments.empty()) return;
    const MatlabValue answer = RunEditor(value);
    if (IsEmptyAnswer(answer)) return;
    const std::vector<std::unique_ptr<Load>> loads =
        MakeEach(answer, "load", "AddLoad", ExtractLoad);
    for (Segment* segment : segments) {
        for (const auto& load : loads) segment->AddLoad(load->Clone());
    }
    FinishLoadChange();
    DisplaySegmentMarkers(&Segment::DisplayLoads);
}

void Model::DisplaySegmentMarkers(void (Segment::*display)()) {
    ForEachElement([display](Primitive& element) {
        if (auto* segment = dynamic_cast<Segment*>(&element)) (segment->*display)();
    });
}

void Model::SetWireConductivity(const MatlabValue& value) {
    const std::vector<Segment*> segments = SelectedSegments("Nothing selected to set ?");
    if (segments.empty()) return;
    const MatlabValue answer = RunEditor(value);
    plugin::WarnOfUnknownFields(answer, {"conductivity"}, "Model");
    const double conductivity =
        IsEmptyAnswer(answer) ? -1.0
                              : plugin::ExtractFloat(answer, "conductivity", "wire conductivity");
    if (conductivity <= 0.0) return;
    for (Segment* segment : segments) segment->SetConductivity(conductivity);
    FinishLoadChange();
}

void Model::AddSource(const MatlabValue& value) {
    const std::vector<Segment*> segments = SelectedSegments("Nothing selected to excite ?");
    if (segments.empty()) return;
    const MatlabValue answer = RunEditor(value);
    if (!IsEmptyAnswer(answer)) {
        const std::vector<std::unique_ptr<SegmentExcitation>> sources =
            MakeEach(answer, "source", "AddSource", ExtractSegmentExcitation);
        for (Segment* segment : segments) {
            for (const auto& source : sources) segment->AddSource(source->Clone());
        }
        SaveState();
    }
    PrintSourceCount("Number of sources (After adding) on structure is %i \n",
                     CountSegmentSources());
}

void Model::RemoveLoads() {
    const std::vector<Segment*> segments =
        SelectedSegments("Nothing selected from which to remove load?");
    if (segments.empty()) return;
    for (Segment* segment : segments) segment->RemoveLoads();
    FinishLoadChange();
}

void Model::RemoveSources() {
    const std::vector<Segment*> segments =
        SelectedSegments("Nothing selected from which to remove sources?");
    if (segments.empty()) return;
    for (Segment* segment : segments) {
        segment->RemoveSources();
        segment->UpdateColour();
    }
    PrintSourceCount("Number of sources on structure is %i\n", CountSegmentSources());
    SaveState();
}

void Model::SetCoupling() {
    const std::vector<Segment*> segments = SelectedSegments("Nothing selected for coupling ?");
    for (Segment* segment : segments) segment->SetCoupling(1);
    if (!segments.empty()) SaveState();
}

void Model::RemoveCoupling() {
    const std::vector<Segment*> segments =
        SelectedSegments("Nothing selected from which to remove coupling ?");
    for (Segment* segment : segments) segment->SetCoupling(0);
    if (!segments.empty()) SaveState();
}

}  // namespace geomod
