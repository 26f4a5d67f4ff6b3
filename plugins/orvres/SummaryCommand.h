#pragma once
// The query summary, also the answer of extract and delete: the print-outs
// read and, for each model, its comments, frequencies, distinct excitations
// and coupling pairs, which simulations hold currents and charges, and one
// row per pattern, ground-field and near-field block with its grid.

#include "ResultsCommand.h"

namespace orvres {

class SummaryCommand : public ResultsCommand {
public:
    using ResultsCommand::ResultsCommand;

    // Takes no arguments of its own (any given are passed over).
    MatlabValue Execute() const;

private:
    // Element m (0-based) of the "model" struct array.
    void FillModel(MatlabValue& models, std::size_t m, const Model& model) const;
};

}  // namespace orvres
