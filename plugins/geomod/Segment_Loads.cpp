// The loads and sources of a wire segment: the lists it owns, their LD and
// EX cards, their markers on the drawn wire, their cells in the segment
// struct and their part of the segment's record.
#include "DisplayToggles.h"
#include "FrontEndStructs.h"
#include "ORVOFile.h"
#include "RecordFile.h"
#include "ReportError.h"
#include "Segment.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

// Conductivities from this value up are perfect conductors.
constexpr double kPerfectConductor = 1e10;

bool Shown(int DisplayToggles::*flag) {
    return displayToggles != nullptr && displayToggles->*flag != 0;
}

// The elements of list, slots 1 to count, as a 1 x count cell array of
// their structs.
template <typename T>
MatlabValue Cells(const PVector<T>& list, int count) {
    MatlabValue cells = MatlabValue::Cells({1, static_cast<std::size_t>(count)});
    for (int i = 1; i <= count; ++i)
        cells.Cell(static_cast<std::size_t>(i - 1)) = list[i]->GetMatlabValues();
    return cells;
}

// Places the first element of list (slots 1 to count) between the points
// at fractions start and end of the way from end1 to end2 and draws it, or
// deletes the drawings of all while shown is false.
template <typename T>
void DisplayFirst(PVector<T>& list, int count, bool shown, const Vector3& end1, const Vector3& end2,
                  double start, double end) {
    if (!shown) {
        for (int i = 1; i <= count; ++i) list[i]->DeleteGraphics();
        return;
    }
    if (count == 0) return;
    const Vector3 along = end2 - end1;
    list[1]->SetEnd1(end1 + along * start);
    list[1]->SetEnd2(end1 + along * end);
    list[1]->Display();
}

template <typename T>
void WriteList(std::FILE* file, const PVector<T>& list, int count) {
    std::fprintf(file, "%i\n", count);
    for (int i = 1; i <= count; ++i) {
        std::fprintf(file, "%i\n", list[i]->GetType());
        list[i]->Write(file);
    }
}

// Reads a list's count and entries, appending each through add; false at a
// broken or unknown entry (make reports it).
template <typename T, typename Make, typename Add>
bool ReadList(std::FILE* file, Make make, Add add) {
    int count = 0;
    if (!ReadRecordInt(file, count)) {
        ReportError("Segment", "Could not read the segment record");
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        int type = -1;
        ReadRecordInt(file, type);
        T* element = make(type, file);
        if (element == nullptr) return false;
        add(element);
    }
    return true;
}

}  // namespace

void Segment::AddLoad(Load* load) { loads_[++loadCount_] = load; }

void Segment::RemoveLoads() {
    loads_.DeleteAll();
    loadCount_ = 0;
}

void Segment::AddSource(SegmentExcitation* source) {
    sources_[++sourceCount_] = source;
    if (sourceCount_ == 1) DisplaySources();
}

void Segment::RemoveSources() {
    sources_.DeleteAll();
    sourceCount_ = 0;
}

int Segment::IsLoaded() const {
    return loadCount_ != 0 || conductivity_ < kPerfectConductor ? 1 : 0;
}

int Segment::HasSameLoads(const Segment& other) const {
    if (conductivity_ != other.conductivity_ || loadCount_ != other.loadCount_) return 0;
    for (int i = 1; i <= other.loadCount_; ++i) {
        bool matched = false;
        for (int j = 1; j <= loadCount_ && !matched; ++j)
            matched = loads_[j]->IsEqual(*other.loads_[i]) != 0;
        if (!matched) return 0;
    }
    return 1;
}

bool Segment::HasDeckTag() const { return GetTag() > 0 && Length() > 0.0; }

void Segment::WriteLoads(int cellSegments, ORVOFile& deck) const {
    if (IsImage() != 0 || writeLoads_ == 0 || !HasDeckTag()) return;
    if (conductivity_ < kPerfectConductor)
        deck.WriteWireConductivity(GetTag(), cellSegments, conductivity_);
    for (int i = 1; i <= loadCount_; ++i) loads_[i]->WriteCard(GetTag(), cellSegments, deck);
}

void Segment::WriteSources(ORVOFile& deck) const {
    if (!HasDeckTag()) return;
    for (int i = 1; i <= sourceCount_; ++i) sources_[i]->WriteCard(GetTag(), deck);
}

void Segment::DisplayLoads() {
    DisplayFirst(loads_, loadCount_, Shown(&DisplayToggles::showLoads), end1_, end2_, 1.0 / 3.0,
                 2.0 / 3.0);
}

void Segment::DisplaySources() {
    DisplayFirst(sources_, sourceCount_, Shown(&DisplayToggles::showSources), end1_, end2_,
                 1.0 / 2.4, 0.5833333);
}

int Segment::OwnsHandle(double handle) const {
    if (Primitive::OwnsHandle(handle) != 0) return 1;
    for (int i = 1; i <= loadCount_; ++i) {
        if (loads_[i]->OwnsHandle(handle) != 0) return 1;
    }
    for (int i = 1; i <= sourceCount_; ++i) {
        if (sources_[i]->OwnsHandle(handle) != 0) return 1;
    }
    return 0;
}

std::vector<std::unique_ptr<Load>> Segment::ExtractLoads(const MatlabValue& list) {
    return MakeEach(list, "load", "The segment's loads", ExtractLoad);
}

std::vector<std::unique_ptr<SegmentExcitation>> Segment::ExtractExcitation(
    const MatlabValue& list) {
    return MakeEach(list, "source", "The segment's excitation", ExtractSegmentExcitation);
}

MatlabValue Segment::LoadCells() const { return Cells(loads_, loadCount_); }

MatlabValue Segment::SourceCells() const { return Cells(sources_, sourceCount_); }

void Segment::WriteLoadsAndSources(std::FILE* file) const {
    WriteList(file, loads_, loadCount_);
    WriteList(file, sources_, sourceCount_);
}

bool Segment::ReadLoadsAndSources(std::FILE* file) {
    if (!ReadList<Load>(file, ReadLoad, [this](Load* load) { AddLoad(load); })) return false;
    // Not AddSource: a segment being read is not drawn yet.
    return ReadList<SegmentExcitation>(
        file, ReadSegmentExcitation,
        [this](SegmentExcitation* source) { sources_[++sourceCount_] = source; });
}

}  // namespace geomod
