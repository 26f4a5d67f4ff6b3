// The deck: the model's geometry section, then the control cards from the
// settings. Each field excitation is solved on its own, with one XQ per
// plane wave and per elementary current source; the segment excitations are
// solved together. The deck is written beside the file it replaces and put
// in its place whole.
#include <cstdio>

#include "ORVOFile.h"
#include "ReportError.h"
#include "Simulation.h"

namespace geomod {

namespace {

// The 1-based card writer's array of values.
void Fill(ArrayInt& array, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) array[i + 1] = values[i];
}

// The six FC cards of one use of the components.
void WriteComponents(ORVOFile& deck, int direct, const Simulation::Components& components) {
    ArrayInt plates(components.plates.size());
    ArrayInt cylinders(components.cylinders.size());
    ArrayInt endCaps(components.endCaps.size());
    ArrayInt combined(components.combined.size());
    Fill(plates, components.plates);
    Fill(cylinders, components.cylinders);
    Fill(endCaps, components.endCaps);
    Fill(combined, components.combined);
    deck.WriteUTDComponents(
        direct, plates, cylinders, endCaps, combined, static_cast<int>(components.plates.size()),
        static_cast<int>(components.cylinders.size()), static_cast<int>(components.endCaps.size()),
        static_cast<int>(components.combined.size()));
}

// The NEC tags of the coupled segments into tags 1..count, in tree order
// (after the geometry numbered them).
void CollectCouplingTags(Model& model, ArrayInt& tags, int& count) {
    std::vector<Segment*> segments;
    model.CollectAllSegments(segments);
    count = 0;
    for (const Segment* segment : segments) {
        if (segment->IsCoupled() == 1) tags[static_cast<std::size_t>(++count)] = segment->GetTag();
    }
}

// The RP, NE and NH cards of every request.
void WriteRequests(ORVOFile& deck, const Simulation::Settings& settings) {
    for (const RadiationPattern& request : settings.radiationPatterns) request.WriteCard(deck);
    for (const NearField& request : settings.nearEFields) request.WriteCard(deck);
    for (const NearField& request : settings.nearHFields) request.WriteCard(deck);
}

}  // namespace

bool Simulation::WriteNECFile() {
    const FileNames old = GetFileNames();
    if (name_ == "Untitled" && AskSaveName("*.nec") == 0) return false;
    RefuseDeckReadByModel(old);
    const std::string path = DeckPath();
    plugin::ReplacementFile file = ReplaceFile(path);
    if (!file.IsOpen()) {
        ReportWarning("Simulation", "Unable to open Orvane file for writing <%s>", path.c_str());
        // A name whose deck could not be made is not the model's.
        RestoreNames(old);
        return false;
    }
    if (!WriteDeck(file, path)) return false;
    if (file.Place()) return true;
    ReportWarning("Simulation", "Unable to write Orvane file <%s>", path.c_str());
    return false;
}

bool Simulation::WriteDeck(plugin::ReplacementFile& file, const std::string& path) {
    ORVOFile deck;
    deck.WriteInto(file.Stream());
    // A deck cut short is never put in place: a run would solve it.
    if (!model_.WriteNECGeometry(deck)) return false;
    WriteControlCards(deck, model_.CountPlates() > 0 || model_.CountCylinders() > 0);
    deck.WriteEnd();
    if (deck.Close() == 1 && file.Finish()) return true;
    ReportWarning("Simulation", "Unable to write Orvane file <%s>", path.c_str());
    return false;
}

void Simulation::WriteControlCards(ORVOFile& deck, bool utdObjects) {
    const Settings& s = settings_;
    int couplingCount = 0;
    ArrayInt couplingTags(static_cast<std::size_t>(model_.CountSegments()) + 1);
    CollectCouplingTags(model_, couplingTags, couplingCount);
    deck.WriteKernel(s.normalKernel);
    deck.WriteInteractionRange(s.interactionRange);
    deck.WritePrintCurrents(s.printCurrents);
    deck.WritePrintCharges(s.printCharges);
    if (s.integrateOverSource != 0) deck.WriteIntegrateOverSource(s.integrateOverSource);
    if (settings_.frequencies.empty())
        settings_.frequencies.push_back(static_cast<float>(model_.GetFrequency()));
    const bool segmentSources = model_.CountSegmentSources() > 0;
    for (float frequency : s.frequencies) {
        if (utdObjects) WriteComponents(deck, 1, s.fill);
        deck.WriteFrequency(frequency);
        deck.WriteCoupling(couplingTags, couplingCount);
        for (const PlaneWave& wave : s.planeWaves) {
            wave.WriteCard(deck);
            WriteRequests(deck, s);
            deck.WriteExecute();
        }
        for (const ElementaryCurrentSource& source : s.currentSources) {
            source.WriteCard(deck);
            WriteRequests(deck, s);
            deck.WriteExecute();
        }
        if (!segmentSources) continue;
        model_.WriteSources(deck);
        if (utdObjects) {
            deck.WriteExecute();
            WriteComponents(deck, s.patternDirect, s.pattern);
        }
        WriteRequests(deck, s);
        deck.WriteExecute();
    }
}

}  // namespace geomod
