#include "RepeatedWarning.h"

#include <cstdio>
#include <vector>

#include "Console.h"

namespace {

// Every repeated warning of the program. Built on first use, so that the
// warnings may register from their static initialisers in any order.
std::vector<RepeatedWarning*>& Registry() {
    static std::vector<RepeatedWarning*> warnings;
    return warnings;
}

}  // namespace

RepeatedWarning::RepeatedWarning(const char* summary) : summary_(summary) {
    Registry().push_back(this);
}

bool RepeatedWarning::Occur() { return count_.fetch_add(1) == 0; }

void RepeatedWarning::ResetAll() {
    for (RepeatedWarning* warning : Registry()) warning->count_.store(0);
}

void RepeatedWarning::PrintCounts() {
    for (const RepeatedWarning* warning : Registry()) {
        const long long count = warning->Count();
        if (count > 1) ConsolePrint(" %s : %lld times in this run \n", warning->summary_, count);
    }
}
