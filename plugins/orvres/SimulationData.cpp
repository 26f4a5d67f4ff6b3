/*
 * Gathers the blocks of one simulation from the print-out into records, and decides at which line
 * the simulation is over. Extract takes the file line by line: card echoes go to the deck and then
 * to EndsAtCard, other lines to ExtractBlock by their heading, and a nonzero result from either
 * stops the loop. The outcome depends on order, since started_, skipFrequency_, frequency_ and the
 * presence of excitation_ record what has been met so far. Pattern and near-field blocks also take
 * their card from the deck, so its echo has to be read before them.
 */
#include "SimulationData.h"

#include "DataCard.h"
#include "ReportError.h"

namespace orvres {

namespace {

// The frequency of a coupling request's isolation block when its
// simulation has none (MHz).
constexpr float kIsolationFrequency = 299.8f;

// The record, created at the first block of its kind with the arguments.
template <typename Record, typename... Arguments>
Record& Once(std::unique_ptr<Record>& record, Arguments... arguments) {
    // The arguments count only at creation. A later block of the same kind is extracted into the
    // existing record, which keeps the frequency it was created with.
    if (!record) record = std::make_unique<Record>(arguments...);
    return *record;
}

template <typename Record>
const Record* Element(const PVector<Record>& list, int count, int n) {
    // The range test comes first, so the list is never indexed outside 1 to count.
    return n >= 1 && n <= count ? list[n] : nullptr;
}

}  // namespace

SimulationData::SimulationData(const SectionHeaderTable* headers, const CardTable* cards,
                               CardDeck* deck)
    : headers_(headers),
      cards_(cards),
      deck_(deck),
      nearElectric_(3),
      nearMagnetic_(3),
      patterns_(3),
      normalizedGains_(3),
      groundFields_(3) {}

// With started_ set, the next frequency block ends this simulation instead of setting its
// frequency, unless a coupling request comes first.
void SimulationData::StartAt(float frequency) {
    frequency_ = frequency;
    started_ = 1;
}

int SimulationData::Extract(File& file) {
    extracted_ = 1;
    String line;
    while (NextLine(file, line)) {
        const HeadingId heading = headers_->GetHeadingId(line);
        if (heading == kDataCard) {
            // The card is stored before the end test, so the deck also holds the card that ends
            // the simulation.
            deck_->AddCard(line);
            if (EndsAtCard(file, line) != 0) return 1;
        } else if (ExtractBlock(file, heading) != 0) {
            return 1;
        }
    }
    return 0;
}

int SimulationData::ExtractBlock(File& file, HeadingId heading) {
    switch (heading) {
        case kComments:
            ReportWarning("SimulationData",
                          "Error in NEC file - comments found in middle of simulation");
            break;
        case kSegmentation:
        case kStructureHeading:
            ReportWarning("SimulationData",
                          "Error in NEC file - structure found in middle of simulation");
            break;
        case kFrequency:
            return ExtractFrequency(file);
        case kLoading:
            Once(loads_).Extract(file);
            break;
        case kNetworks:
            Once(networks_).Extract(file);
            break;
        case kEnvironment:
            Once(environment_).Extract(file);
            break;
        case kFarFieldGround:
            Once(farFieldGround_).Extract(file);
            break;
        case kCurrents:
            // The record takes the frequency known at this moment, so the frequency must have been
            // set before the block is reached.
            Once(currents_, frequency_).Extract(file);
            break;
        case kCharges:
            Once(charges_, frequency_).Extract(file);
            break;
        case kPowerBudget:
            Once(power_, frequency_).Extract(file);
            break;
        case kInputParameters:
            ExtractInputParameters(file);
            break;
        case kExcitation:
            return ExtractExcitation(file);
        case kRadiationPatterns: {
            RadiationPatternData* pattern = new RadiationPatternData;
            // The count is raised before indexing, so the first pattern lands at 1, matching the
            // 1-based getters.
            patterns_[++patternCount_] = pattern;
            pattern->ExtractCard(deck_->GetCard(kRP));
            pattern->Extract(file);
            break;
        }
        case kAverageGain:
            ExtractAverageGain(file);
            break;
        case kGroundFields: {
            GroundFieldData* fields = new GroundFieldData;
            groundFields_[++groundFieldCount_] = fields;
            fields->ExtractCard(deck_->GetCard(kRP));
            fields->Extract(file);
            break;
        }
        case kNormalizedGain: {
            NormalizedGainData* gains = new NormalizedGainData;
            normalizedGains_[++normalizedGainCount_] = gains;
            gains->Extract(file);
            break;
        }
        case kNearElectric:
            ExtractNearField(file, kNE, nearElectric_, nearElectricCount_);
            break;
        case kNearMagnetic:
            ExtractNearField(file, kNH, nearMagnetic_, nearMagneticCount_);
            break;
        case kIsolation:
            ExtractIsolation(file);
            break;
        // Headings without a case, such as matrix timing or kNone, are passed over and the loop
        // goes on with the next line.
        default:
            break;
    }
    return 0;
}

int SimulationData::ExtractFrequency(File& file) {
    String& w = scratch_;
    float frequency = 0.0f;
    if (skipFrequency_ != 0) {
        // The frequency block of a coupling request. At the simulation's own
        // frequency it belongs to it; a sweep prints one for each of its
        // frequencies, and another frequency starts a simulation of its own.
        skipFrequency_ = 0;
        file.MoveDown(1);
        // With frequency_ 14.0, a block of 14.2 ends the simulation and 14.2 is carried; a block
        // of 14.0 lets it go on. While frequency_ is 0 there is nothing to compare with, so it
        // goes on too. The block's lines are used up here, hence no rewind and the need for the
        // carried value.
        if (file.Read("%s %f %s", &w, &frequency, &w) == 3 && frequency_ != 0.0f &&
            frequency != frequency_) {
            carriedFrequency_ = frequency;
            return 1;
        }
        return 0;
    }
    if (started_ != 0) {
        // Puts the heading back so that the next simulation finds its own frequency block.
        file.RewindLine();
        return 1;
    }
    started_ = 1;
    const float previous = frequency_;
    file.MoveDown(1);
    // On a failed read the simulation still counts as started and keeps the frequency it had.
    if (file.Read("%s %f %s", &w, &frequency, &w) < 3) {
        ReportWarning("Simulation", "Warning could not read frequency");
        return 0;
    }
    frequency_ = frequency;
    // The printed frequency wins over the one set earlier; a difference only gives a warning.
    if (previous != 0.0f && previous != frequency_) {
        ReportWarning("Simulation", "Frequency from card not equal to frequency of simulation");
    }
    return 0;
}

int SimulationData::EndsAtCard(File& file, const String& line) {
    switch (cards_->GetCardId(line)) {
        case kEN:
        case kNX:
            file.RewindLine();
            return 1;
        case kEK:
        case kGN:
        case kKH:
        case kLD:
        case kNT:
        case kTL:
        case kEX:
            // Before the start these cards are still part of this simulation's setup; afterwards
            // they belong to the next one, so the echo is put back.
            if (started_ == 0) return 0;
            file.RewindLine();
            return 1;
        case kFR: {
            if (started_ != 0) {
                file.RewindLine();
                return 1;
            }
            const DataCard card = DataCard::Decode(line);
            // A card with fewer than five numbers leaves the frequency as it was.
            if (card.numberCount >= 5) frequency_ = card.reals[0];
            return 0;
        }
        case kCP:
            // The next frequency block is then compared instead of ending the simulation outright.
            // Setting started_ makes a following model-changing card end it.
            skipFrequency_ = 1;
            started_ = 1;
            return 0;
        default:
            return 0;
    }
}

void SimulationData::ExtractInputParameters(File& file) {
    InputParameterData& inputs = Once(inputs_, frequency_);
    inputs.Extract(file);
    // Runs after the rows are read, so the row count includes them. It also creates excitation_ if
    // absent, so an excitation block that follows ends the simulation.
    Once(excitation_, frequency_).Extract(inputs, inputs.GetRowCount());
}

int SimulationData::ExtractExcitation(File& file) {
    // Put back unread, the heading opens the next simulation's excitation.
    if (excitation_) {
        file.RewindLine();
        return 1;
    }
    Once(excitation_, frequency_).Extract(file);
    started_ = 1;
    return 0;
}

// An average-gain line belongs to the pattern before it. Without one the
// print-out is not the engine's: the call ends with its error (the host
// process once ended here).
void SimulationData::ExtractAverageGain(File& file) {
    // The value stands on the heading line itself, so the pattern has to read that line again.
    file.RewindLine();
    if (patternCount_ == 0) throw HostCallError("Programming error for average gain");
    patterns_[patternCount_]->ExtractAverageGain(file);
}

void SimulationData::ExtractIsolation(File& file) {
    // Changes frequency_ itself, so records created later carry this value as well.
    if (!isolation_ && frequency_ == 0.0f) frequency_ = kIsolationFrequency;
    Once(isolation_, frequency_).Extract(file);
}

// The list and its count are passed together by reference, so electric and magnetic fields share
// this code yet are numbered separately.
void SimulationData::ExtractNearField(File& file, CardId card, PVector<NearFieldData>& list,
                                      int& count) {
    NearFieldData* fields = new NearFieldData;
    list[++count] = fields;
    fields->ExtractCard(deck_->GetCard(card));
    fields->Extract(file);
}

const RadiationPatternData* SimulationData::GetRadiationPattern(int n) const {
    return Element(patterns_, patternCount_, n);
}

const NormalizedGainData* SimulationData::GetNormalizedGain(int n) const {
    return Element(normalizedGains_, normalizedGainCount_, n);
}

const NearFieldData* SimulationData::GetNearElectric(int n) const {
    return Element(nearElectric_, nearElectricCount_, n);
}

const NearFieldData* SimulationData::GetNearMagnetic(int n) const {
    return Element(nearMagnetic_, nearMagneticCount_, n);
}

const GroundFieldData* SimulationData::GetGroundField(int n) const {
    return Element(groundFields_, groundFieldCount_, n);
}

}  // namespace orvres
