/*
 * Passes gridding requests on to an ordered stack of cross-sections. The order of adding is the
 * order in which wires are written and neighbours are linked. A stack interpolated within a gap is
 * also joined to the sections on either side of it, which the caller hands in.
 */
#include "SubStructure.h"

#include <cstdio>

#include "ReportError.h"
#include "Settings.h"

namespace orvsig {

void SubStructure::AddXSection(std::unique_ptr<XSection> section) {
    sections_.push_back(std::move(section));
}

XSection* SubStructure::GetXSection(int i) const {
    if (i < 0 || i >= Count()) {
        ReportError("XSection", "GetXSection - index out of range");
        return nullptr;
    }
    return sections_[i].get();
}

void SubStructure::JunctionSummary() {
    LogText("\n---------------- Junction Summary ----------------- \n");
    for (const std::unique_ptr<XSection>& section : sections_) {
        char text[80];
        std::snprintf(text, sizeof text, "Junctions for cross-section %i \n", section->Tag());
        LogText(text);
        section->FindJunctions();
    }
}

void SubStructure::SegmentTransverse(SegStructure& list) {
    for (const std::unique_ptr<XSection>& section : sections_) section->SegmentTransverse(list);
}

void SubStructure::SegmentLongitudinal(XSection& before, XSection& after, SegStructure& list) {
    // front() and back() below need at least one section.
    if (sections_.empty()) {
        ReportError("SubStructure::SegmentLongitudinal", "with no cross-sections !");
        return;
    }
    // Sections a and b give the links before-a, a-b and b-after; the wires of a link take their
    // tag from its first section.
    before.SegmentLongitudinal(*sections_.front(), list);
    for (std::size_t k = 0; k + 1 < sections_.size(); ++k) {
        sections_[k]->SegmentLongitudinal(*sections_[k + 1], list);
    }
    sections_.back()->SegmentLongitudinal(after, list);
}

void SubStructure::SegmentGridFaces(SegStructure& list) {
    for (const std::unique_ptr<XSection>& section : sections_) section->SegmentGridFace(list);
}

}  // namespace orvsig
