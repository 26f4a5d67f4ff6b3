/*
 * Reads the power budget one quantity at a time: the label words of each line go to scratch_ and
 * are dropped, and the number behind them is stored.
 */
#include "PowerBudgetData.h"

namespace orvres {

int PowerBudgetData::Extract(File& file) {
    extracted_ = 1;
    file.MoveDown(1);
    file.Read("%s %s %s %f", &scratch_, &scratch_, &scratch_, &inputPower_);
    file.Read("%s %s %f", &scratch_, &scratch_, &radiatedPower_);
    file.Read("%s %s %f", &scratch_, &scratch_, &structureLoss_);
    file.Read("%s %s %s %f", &scratch_, &scratch_, &scratch_, &networkLoss_);
    file.Read("%s %s %f", &scratch_, &scratch_, &efficiency_);
    return 1;
}

}  // namespace orvres
