// Interface: the request cards and the stages of the solution. The solution
// (kernels, matrix fill and solve, field evaluation) is not part of the
// engine yet: a request ends the run with a fatal error that names its card.
// EN still prints the structure as the engine understood it.
#include <cstdio>

#include "Interface.h"
#include "NECSegST.h"
#include "PathFinder.h"
#include "RunOutput.h"
#include "UTDStructure.h"

namespace orvo {

void Interface::SetUpSolution() { NotAvailable("The solution is"); }

void Interface::Simulate(int, int) { NotAvailable("The solution is"); }

void Interface::SimulateUTD() { NotAvailable("The UTD solution is"); }

void Interface::OutputResults() { NotAvailable("The field evaluation is"); }

void Interface::RequestRadiationPattern(int, int, int, int, int, int, int, float, float, float,
                                        float, float, float) {
    NotAvailable("Radiation patterns are");
}

void Interface::RequestNearEField(int, int, int, int, float, float, float, float, float, float) {
    NotAvailable("Near electric fields are");
}

void Interface::RequestNearHField(int, int, int, int, float, float, float, float, float, float) {
    NotAvailable("Near magnetic fields are");
}

void Interface::Execute() { NotAvailable("The solution is"); }

void Interface::RequestCoupling(int tag1, int segment1, int tag2, int segment2) {
    // A port with segment 0 is not given; the others must exist.
    if (segment1 != 0 && FindCardSegment(tag1, segment1) == 0) return;
    if (segment2 != 0 && FindCardSegment(tag2, segment2) == 0) return;
    NotAvailable("Coupling is");
}

void Interface::EndRun() {
    std::FILE* out = OutputFile();
    if (stage_ <= 1) {
        // Nothing was solved: the structure is still printed as the engine
        // understood it.
        pathFinder_->ConnectToUTD(0);
        structure_->PrintSegmentation();
        utd_->Print(out);
    }
    std::fputs("\n\n\n\t******************* Simulation by Orvane *********************** \n", out);
}

}  // namespace orvo
