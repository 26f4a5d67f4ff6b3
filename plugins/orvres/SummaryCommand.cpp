/*
 * Builds the summary answer: the names of the files read and a struct array with one element per
 * model. Execute sizes the array and calls FillModel for each model, which fills the fields from
 * the helpers above it. Excitations and Couplings first gather records over all simulations and
 * then merge equal ones, while the row helpers write one matrix row per block. Simulation numbers
 * in the answer are 1-based, so they also index the model's frequency column.
 */
#include "SummaryCommand.h"

#include <functional>

#include "GroupRecords.h"

namespace orvres {

namespace {

// Turns a group's record indices into simulation numbers through simNos, which must run parallel
// to the list that was grouped. A number repeats when two members of the group come from the same
// simulation.
MatlabValue SimulationColumn(const std::vector<std::size_t>& group,
                             const std::vector<int>& simNos) {
    std::vector<double> sims;
    for (const std::size_t i : group) sims.push_back(simNos[i]);
    return MatlabValue::Column(sims);
}

// A rows x columns matrix from its rows, or [] without any.
MatlabValue RowsMatrix(const std::vector<std::vector<double>>& rows) {
    if (rows.empty()) return MatlabValue();
    // The first row sets the width, so each row must hold at least that many values. The callers
    // here push rows of one fixed length: 8 for patterns and ground fields, 11 for near fields.
    const std::size_t columns = rows[0].size();
    MatlabValue matrix = MatlabValue::Zeros({rows.size(), columns});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns; ++c) matrix.Real(r + c * rows.size()) = rows[r][c];
    }
    return matrix;
}

// One struct per distinct source, with the simulations that use it. The sources are collected as
// pointers into the model, in simulation order, and GroupIndices then sorts their positions into
// groups by IsEqual. A source found once in each of simulations 1, 2 and 3 gives one element whose
// sim is [1; 2; 3].
MatlabValue Excitations(const Model& model) {
    std::vector<const SourceData*> sources;
    std::vector<int> simNos;
    for (int s = 1; s <= model.GetSimulationCount(); ++s) {
        const ExcitationData* excitation = model.GetSimulation(s)->GetExcitation();
        if (excitation == nullptr) continue;
        for (int i = 1; i <= excitation->GetExcitationCount(); ++i) {
            // The two lists grow together, so that position i names both a source and its
            // simulation.
            sources.push_back(excitation->GetExcitation(i));
            simNos.push_back(s);
        }
    }
    if (sources.empty()) return MatlabValue();
    const auto groups = GroupIndices(sources.size(), [&sources](std::size_t i, std::size_t j) {
        return sources[i]->IsEqual(*sources[j]);
    });
    MatlabValue answer = MatlabValue::Structs({groups.size(), 1}, {"sim", "type", "parameters"});
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Members of a group are equal under IsEqual, so the first one stands for all of them in
        // type and parameters.
        const SourceData& first = *sources[groups[g][0]];
        double parameters[7] = {0, 0, 0, 0, 0, 0, 0};
        // Relies on the order of the type values in SourceData. For a type outside this range the
        // seven zeros remain, so the parameters column has 7 rows for each source.
        if (first.GetType() >= SourceData::kAppliedField &&
            first.GetType() <= SourceData::kSlopeDiscontinuity) {
            first.GetParameters(parameters);
        }
        answer.Field(g, "sim") = SimulationColumn(groups[g], simNos);
        answer.Field(g, "type") = MatlabValue::Scalar(first.GetType());
        answer.Field(g, "parameters") =
            MatlabValue::Column(std::vector<double>(parameters, parameters + 7));
    }
    return answer;
}

// Works as Excitations does, with coupling pairs compared by their == operator. Tag and seg are
// two-row columns, the first end of the pair above the second, so row 1 of both describes the same
// segment.
MatlabValue Couplings(const Model& model) {
    std::vector<const CouplingPair*> pairs;
    std::vector<int> simNos;
    for (int s = 1; s <= model.GetSimulationCount(); ++s) {
        const IsolationData* isolation = model.GetSimulation(s)->GetIsolation();
        if (isolation == nullptr) continue;
        for (int i = 1; i <= isolation->GetPairCount(); ++i) {
            pairs.push_back(isolation->GetPair(i));
            simNos.push_back(s);
        }
    }
    if (pairs.empty()) return MatlabValue();
    const auto groups = GroupIndices(
        pairs.size(), [&pairs](std::size_t i, std::size_t j) { return *pairs[i] == *pairs[j]; });
    MatlabValue answer = MatlabValue::Structs({groups.size(), 1}, {"sim", "tag", "seg"});
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const CouplingPair& first = *pairs[groups[g][0]];
        answer.Field(g, "sim") = SimulationColumn(groups[g], simNos);
        answer.Field(g, "tag") = MatlabValue::Column(
            {static_cast<double>(first.firstTag), static_cast<double>(first.secondTag)});
        answer.Field(g, "seg") = MatlabValue::Column(
            {static_cast<double>(first.firstSegment), static_cast<double>(first.secondSegment)});
    }
    return answer;
}

// The numbers of the simulations that hold the record, or [] when none does.
MatlabValue SimulationsWith(const Model& model,
                            const std::function<bool(const SimulationData&)>& holds) {
    std::vector<double> sims;
    for (int s = 1; s <= model.GetSimulationCount(); ++s) {
        // The predicate decides by record presence alone; with records in simulations 1 and 3 the
        // answer is [1; 3].
        if (holds(*model.GetSimulation(s))) sims.push_back(s);
    }
    return sims.empty() ? MatlabValue() : MatlabValue::Column(sims);
}

// Eight columns per pattern: simulation, then start, step and count for phi and for theta, then a
// flag that is 1 when the average gain is not zero. A simulation with several patterns gives
// several rows with the same first column.
MatlabValue PatternRows(const Model& model) {
    std::vector<std::vector<double>> rows;
    for (int s = 1; s <= model.GetSimulationCount(); ++s) {
        const SimulationData& simulation = *model.GetSimulation(s);
        for (int i = 1; i <= simulation.GetRadiationPatternCount(); ++i) {
            const RadiationPatternData& p = *simulation.GetRadiationPattern(i);
            rows.push_back({static_cast<double>(s), p.GetPhi0(), p.GetPhiStep(),
                            static_cast<double>(p.GetPhiCount()), p.GetTheta0(), p.GetThetaStep(),
                            static_cast<double>(p.GetThetaCount()),
                            p.GetAverageGain() != 0.0f ? 1.0 : 0.0});
        }
    }
    return RowsMatrix(rows);
}

// One row of eight columns per ground-field block. The getter numbers are out of sequence on
// purpose of the column order: columns 2 to 8 take reals 5, 2 and 4, count 2, reals 1 and 3, and
// count 1.
MatlabValue GroundRows(const Model& model) {
    std::vector<std::vector<double>> rows;
    for (int s = 1; s <= model.GetSimulationCount(); ++s) {
        const SimulationData& simulation = *model.GetSimulation(s);
        for (int i = 1; i <= simulation.GetGroundFieldCount(); ++i) {
            const GroundFieldData& g = *simulation.GetGroundField(i);
            rows.push_back({static_cast<double>(s), g.GetReal(5), g.GetReal(2), g.GetReal(4),
                            static_cast<double>(g.GetCount2()), g.GetReal(1), g.GetReal(3),
                            static_cast<double>(g.GetCount1())});
        }
    }
    return RowsMatrix(rows);
}

MatlabValue NearRows(const Model& model, bool electric) {
    std::vector<std::vector<double>> rows;
    for (int s = 1; s <= model.GetSimulationCount(); ++s) {
        const SimulationData& simulation = *model.GetSimulation(s);
        // The flag must choose the count and the getter alike, since i is a number within that one
        // list.
        const int count =
            electric ? simulation.GetNearElectricCount() : simulation.GetNearMagneticCount();
        for (int i = 1; i <= count; ++i) {
            const NearFieldData& f =
                electric ? *simulation.GetNearElectric(i) : *simulation.GetNearMagnetic(i);
            std::vector<double> row = {static_cast<double>(s),
                                       static_cast<double>(f.IsSpherical())};
            // Appends start, step and count axis by axis after the two leading values, which makes
            // 2 + 3 * 3 = 11 columns; the start of the third axis is column 9, counted from 1.
            for (int axis = 0; axis < 3; ++axis) {
                row.push_back(f.GetStart(axis));
                row.push_back(f.GetStep(axis));
                row.push_back(f.GetCount(axis));
            }
            rows.push_back(row);
        }
    }
    return RowsMatrix(rows);
}

}  // namespace

// Reads the store without changing it. An empty store still gives both fields: source with no rows
// and model as a 1 x 0 struct array.
MatlabValue SummaryCommand::Execute() const {
    std::vector<std::string> files;
    for (int f = 1; f <= database_->GetFileCount(); ++f)
        files.push_back(database_->GetFileName(f)->Text());
    // FillModel assigns by these names, so a field added or renamed here has to be changed there
    // too.
    MatlabValue models =
        MatlabValue::Structs({1, static_cast<std::size_t>(database_->GetModelCount())},
                             {"description", "frequency", "excitations", "currents", "charges",
                              "coupling", "radpats", "gndpats", "neare", "nearh", "tagnames"});
    for (int m = 1; m <= database_->GetModelCount(); ++m) {
        // The database numbers models from 1, the struct array from 0: model 1 fills element 0.
        FillModel(models, static_cast<std::size_t>(m - 1), *database_->GetModel(m));
    }
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"source", "model"});
    answer.Field(0, "source") = MatlabValue::CharRows(files);
    answer.Field(0, "model") = models;
    return answer;
}

// Fills one element in place; the array must already have its full size and field names.
void SummaryCommand::FillModel(MatlabValue& models, std::size_t m, const Model& model) const {
    const CommentData& comments = model.GetComments();
    std::vector<std::string> lines;
    for (int i = 1; i <= comments.GetCommentCount(); ++i)
        lines.push_back(comments.GetComment(i).Text());
    // Without comment lines the description keeps the value it was created with, while tagnames
    // below is assigned even when there are none, as a 1 x 0 cell array.
    if (!lines.empty()) models.Field(m, "description") = MatlabValue::CharRows(lines);
    MatlabValue tagNames =
        MatlabValue::Cells({1, static_cast<std::size_t>(comments.GetTagNameCount())});
    for (int i = 1; i <= comments.GetTagNameCount(); ++i) {
        tagNames.Cell(static_cast<std::size_t>(i - 1)) =
            MatlabValue::Text(comments.GetTagName(i).Text());
    }
    models.Field(m, "tagnames") = tagNames;
    // One entry per simulation, repeats included, so that entry s belongs to simulation s.
    std::vector<double> frequencies;
    for (int s = 1; s <= model.GetSimulationCount(); ++s)
        frequencies.push_back(model.GetSimulation(s)->GetFrequency());
    models.Field(m, "frequency") = MatlabValue::Column(frequencies);
    models.Field(m, "excitations") = Excitations(model);
    // Currents and charges are reported just as the numbers of the simulations holding them; the
    // values themselves are not copied into the summary.
    models.Field(m, "currents") =
        SimulationsWith(model, [](const SimulationData& s) { return s.GetCurrents() != nullptr; });
    models.Field(m, "charges") =
        SimulationsWith(model, [](const SimulationData& s) { return s.GetCharges() != nullptr; });
    models.Field(m, "coupling") = Couplings(model);
    models.Field(m, "radpats") = PatternRows(model);
    models.Field(m, "gndpats") = GroundRows(model);
    models.Field(m, "neare") = NearRows(model, true);
    models.Field(m, "nearh") = NearRows(model, false);
}

}  // namespace orvres
