/*
 * Approximates wire currents by filling a dense interaction matrix and solving it, with a sparse
 * copy of its marked elements as preconditioner. The constructor reads the settings and builds the
 * full system, whose absence makes both the fill and the solve return at once. A fill runs in a
 * fixed order: interaction distance, full matrix with pair marking, sparse copies, factors, then
 * handover of the preconditioners. Solving afterwards turns the right-hand side vector into the
 * solution and derives the segment currents from it. The stopwatches and the interaction table are
 * shared between these steps.
 */
#include "IterativeMOM.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "Console.h"
#include "ElecField.h"
#include "FieldStore.h"
#include "LinearSystem.h"
#include "LinearSystemCB.h"
#include "NECSeg.h"
#include "NECSegST.h"
#include "ProgressLine.h"
#include "ReportError.h"
#include "RunOutput.h"
#include "SimulationControl.h"

namespace orvo {

namespace {

// The rows of the interaction table: the first symmetric cell's segments.
int TableRows(const NECSegST& structure) {
    // A cell size of zero or less falls back to the full segment count, so the table still has a
    // row for every segment.
    const int cellSize = structure.CellSize();
    return cellSize > 0 ? cellSize : structure.SegmentCount();
}

}  // namespace

IterativeMOM::IterativeMOM(NECSegST* structure, PathFinder* pathFinder, Excitation* excitation,
                           BoundaryCondition* boundaryCondition, SimulationControl& settings)
    : MOMBase(structure, pathFinder, excitation, boundaryCondition, structure->SegmentCount()),
      interactionTable_(HasSymmetry() ? TableRows(*structure) : structure->SegmentCount(),
                        structure->SegmentCount()),
      settings_(&settings) {
    // Refused settings leave the object without a linear system, which FillAndFactor and Solve
    // test for before doing any work.
    if (!ReadSettings(settings)) return;
    // Held in 64 bits because n * n overflows a 32-bit int above 46340 unknowns: 50000 segments
    // give 2500000000 elements.
    const std::int64_t n = Unknowns();
    if (!HasSymmetry()) {
        if (nesting_ != 0) nestedTable_ = std::make_unique<LookupTable>(Unknowns(), Unknowns());
        SetLinearSystem(MakePlainSystem("FULL", "FullMatrix", n * n));
        return;
    }
    // The solver works on one block at a time, so it is sized as its blocks.
    const int block = Unknowns() / Cells();
    // With 120 unknowns in 4 cells, block is 30 and each cell's storage takes 900 elements, while
    // the system as a whole is told 14400.
    const std::int64_t blockElements = static_cast<std::int64_t>(block) * block;
    SetLinearSystem(MakeBlockSystem("FULL", "DenseCBMatrix", blockElements, block, n * n));
    if (nesting_ != 0) {
        ReportError("IterativeMOM", "Iterative MOM with nested preconditioning not implemented");
    }
}

// Defaulted here, where BaseLinearSystem is a complete type, as deleting through the owning
// pointers requires.
IterativeMOM::~IterativeMOM() = default;

// The test for a positive cell size comes before the division it protects. A single cell does not
// count as symmetry: 120 unknowns with 30 per cell qualify, 30 with 30 do not.
bool IterativeMOM::HasSymmetry() const {
    return SymmetryWord() != 0 && CellUnknowns() > 0 && Unknowns() / CellUnknowns() > 1;
}

int IterativeMOM::Cells() const { return HasSymmetry() ? Unknowns() / CellUnknowns() : 1; }

bool IterativeMOM::ReadSettings(SimulationControl& settings) {
    fillMethod_ = settings.GetFillMethod();
    nestedFillMethod_ = settings.GetFillMethod2();
    interactionDistance_ = settings.GetInteraction();
    nesting_ = settings.GetUseNestedPrecon();
    if (nesting_ != 0) nestedDistance_ = settings.GetInteraction2();
    if (fillMethod_ == 1) {
        minimumDensity_ = settings.GetMinDensity();
        maximumDensity_ = settings.GetMaxDensity();
    }
    // The same setting that was read above as a distance serves here as a fraction of the row; 0.1
    // keeps about a tenth of its elements.
    if (fillMethod_ == 3) magnitudeFraction_ = settings.GetInteraction();
    // The nested fill method matters only when nesting is on, so a value of 2 there is harmless
    // without it.
    if (fillMethod_ == 2 || (nesting_ != 0 && nestedFillMethod_ == 2)) {
        ReportError("IterativeMOM", "FindEFieldForSparse needs work");
        return false;
    }
    return true;
}

std::unique_ptr<BaseLinearSystem> IterativeMOM::MakePlainSystem(const char* systemType,
                                                                const char* name,
                                                                std::int64_t elements) {
    const String type(systemType);
    const String matrixName(name);
    const int n = Unknowns();
    const int printControl = settings_->GetPrintControl(type);
    std::unique_ptr<Solver> solver = settings_->GetSolver(type, matrixName, n, elements);
    std::unique_ptr<Matrix> storage = settings_->GetStorage(type, matrixName, n, elements, 0);
    // The null tests must come first, since the combination check dereferences both pointers.
    if (!solver || !storage || settings_->CheckCombination(*solver, *storage) == 0) return nullptr;
    // The namespace is spelled out because inside this class the plain name finds the inherited
    // accessor LinearSystem() instead of the type.
    return std::make_unique<orvo::LinearSystem>(n, elements, std::move(solver), std::move(storage),
                                                printControl, type, matrixName);
}

std::unique_ptr<BaseLinearSystem> IterativeMOM::MakeBlockSystem(const char* systemType,
                                                                const char* name,
                                                                std::int64_t blockElements,
                                                                int solverRows,
                                                                std::int64_t nonZeros) {
    const String type(systemType);
    const String matrixName(name);
    const int cells = Cells();
    std::vector<std::unique_ptr<Matrix>> storages;
    for (int k = 0; k < cells; ++k) {
        // Storages are requested with the zero-based cell index k and stay in cell order; one
        // failure abandons the whole system.
        storages.push_back(
            settings_->GetStorage(type, matrixName, Unknowns() / cells, blockElements, k));
        if (!storages.back()) return nullptr;
    }
    std::unique_ptr<Solver> solver =
        settings_->GetSolver(type, matrixName, solverRows, blockElements);
    if (!solver) return nullptr;
    const int printControl = settings_->GetPrintControl(type);
    // The sign of the symmetry word selects the kind of symmetry: negative sets the cyclic flag,
    // positive clears it.
    const int cyclic = SymmetryWord() < 0 ? 1 : 0;
    return std::make_unique<LinearSystemCB>(Unknowns(), nonZeros, cells, cyclic, std::move(solver),
                                            std::move(storages), printControl, type, matrixName);
}

void IterativeMOM::FillAndFactor() {
    if (!HasLinearSystem()) return;
    ResetSegmentCurrents();
    // Marks and matrix elements are only added during a fill, so whatever the previous frequency
    // left must be cleared first.
    interactionTable_.Clear();
    if (nestedTable_) nestedTable_->Clear();
    LinearSystem().Clear();
    ConsolePrint("Starting to find interaction distance : IterativeMOM\n");
    // Must precede FillMatrix, which compares each pair with this distance while it marks.
    interactionDistance_ = FindInteractionDist(minimumDensity_, maximumDensity_);
    ConsolePrint("Got interaction distance : IterativeMOM\n");
    ConsolePrint("Starting to fill interaction matrix : IterativeMOM\n");
    fillWatch_.Start();
    FillMatrix();
    // Needs the finished full matrix, because the sparse systems copy their elements from it.
    FillSparse();
    fillWatch_.Stop();
    // The pointers are null when the configuration refused a system or the sparse fill stopped
    // early; the factoring below dereferences them unchecked.
    if (!newSparse_ || (nesting_ != 0 && !newNested_)) return;
    ConsolePrint("Starting to factor sparse matrix : IterativeMOM\n");
    factorWatch_.Start();
    FactorSystems();
    factorWatch_.Stop();
    PrintSettings();
    AttachPreconditioners();
}

void IterativeMOM::FactorSystems() {
    // A direct full solver (LUSolver, the configuration's default) needs the
    // factors of the full matrix; with an iterative one this does nothing.
    LinearSystem().Factor();
    if (nesting_ != 0) {
        newNested_->Factor();
        // The nested preconditioner serves an iterative sparse solver, whose
        // Factor does nothing; a direct one (SparseLUSolver, ILUSolver)
        // solves with its own factors and leaves the nested one unused.
        newSparse_->Factor();
        return;
    }
    ConsolePrint("about to factor sparse matrix \n");
    newSparse_->Factor();
    ConsolePrint("factored sparse matrix \n");
}

void IterativeMOM::AttachPreconditioners() {
    // The nested system has to move first: once newSparse_ is moved from, it is null and can no
    // longer accept a preconditioner. The raw pointers used for printing remain valid, since only
    // ownership changes.
    if (newNested_) newSparse_->SetPreconditioner(std::move(newNested_));
    LinearSystem().SetPreconditioner(std::move(newSparse_));
}

void IterativeMOM::FillMatrix() {
    BoundaryCondition& terms = MutableTerms();
    ConsolePrint("\n");
    for (int source = 1; source <= Unknowns(); ++source) {
        PrintProgressMark('*');
        // Refills the shared terms object for this source, so FillSourceSegment must use it before
        // the next pass.
        terms.ComputeSegmentTerms(source);
        FillSourceSegment(source, terms);
    }
    EndProgressLine();
}

void IterativeMOM::FillSourceSegment(int source, const BoundaryCondition& terms) {
    // Symmetry: only the rows of the first cell are filled.
    for (int observation = 1; observation <= CellUnknowns(); ++observation) {
        const LentField<ElecField> field(InteractionField(observation, source));
        MarkInteraction(observation, source);
        for (int t = 1; t <= terms.GetTermCount(); ++t) {
            const BasisTermCSC& term = terms.GetTerm(t);
            // One source can reach several columns, one per basis term, and different sources may
            // meet in the same element, hence the addition. The pair mark above uses the source
            // number, not the term's.
            LinearSystem().Element(observation, term.SegmentNumber()) += field->TestBasisTerm(term);
        }
    }
    // A load belongs to the row of its own segment, and rows beyond the first cell do not exist:
    // with 30 rows, source 31 has none.
    if (source <= CellUnknowns()) SubtractLoad(source, terms);
}

void IterativeMOM::SubtractLoad(int source, const BoundaryCondition& terms) {
    // This technique leaves out the dielectric coating of a wire.
    const Complex load = Structure().GetSegment(source)->LoadImpedance();
    if (load == Complex()) return;
    for (int t = 1; t <= terms.GetTermCount(); ++t) {
        const BasisTermCSC& term = terms.GetTerm(t);
        // A load acts through the current at the segment centre, A + C.
        LinearSystem().Element(source, term.SegmentNumber()) += -(term.Value(0.0) * load);
    }
}

void IterativeMOM::Solve(int includeNetworks) {
    if (!HasLinearSystem()) return;
    // Runs before the vector is solved, and is skipped when the caller passes 0.
    if (includeNetworks != 0) Networks().Prepare();
    ConsolePrint("About to solve matrix equation \n");
    ArrayComplex& vector = MutableVector();
    solveWatch_.Start();
    // The array is right-hand side, starting guess and result at once, so afterwards the
    // right-hand side is gone.
    vector = LinearSystem().Solve(vector, vector);
    solveWatch_.Stop();
    PrintTiming();
    // Sources are updated from the new currents, so a failure to build them ends the solve here.
    if (!BuildCurrents(vector)) return;
    UpdateSources();
}

void IterativeMOM::PrintSettings() {
    if (settingsPrinted_ == 0) {
        settings_->Print();
        settingsPrinted_ = 1;
    }
    LinearSystem().PrintSettings();
    if (sparsePreconditioner_ != nullptr) sparsePreconditioner_->PrintSettings();
    if (nestedPreconditioner_ == nullptr) return;
    std::FILE* out = OutputFile();
    std::fprintf(out, "\n");
    std::fprintf(out, "\t----------------------- Nested Preconditioner ------------------\n");
    std::fprintf(out, "\n");
    nestedPreconditioner_->PrintSettings();
}

void IterativeMOM::PrintTiming() {
    std::FILE* out = OutputFile();
    std::fprintf(out, "\n");
    std::fprintf(out, "\t----------------------- MATRIX TIMING RESULTS ------------------\n");
    std::fprintf(out, "\n");
    std::fprintf(out, "\t\tTime spent filling matrix = %f seconds\n", fillWatch_.Read());
    LinearSystem().PrintTiming();
    if (sparsePreconditioner_ != nullptr) sparsePreconditioner_->PrintTiming();
    // Factoring and solving are summed and filling is left out: 1.5 s of factoring and 4 s of
    // solving print as 5.5 s.
    std::fprintf(out, "\t\tTotal matrix equation solution time = %f seconds\n",
                 solveWatch_.Read() + factorWatch_.Read());
    std::fprintf(out, "\n");
    std::fprintf(out, "\t----------------------------------------------------------------\n");
    LinearSystem().PrintSolverTiming();
}

}  // namespace orvo
