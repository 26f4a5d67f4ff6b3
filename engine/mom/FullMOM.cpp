/*
 * Builds a dense linear system for the structure at construction, then fills, factors and solves
 * it. Symmetry with more than one cell selects a block system that stores the first cell's rows,
 * otherwise the whole square matrix is stored. FillAndFactor must run before Solve, which turns
 * the shared right-hand side vector into segment currents. Without a system, both return at once.
 */
#include "FullMOM.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "BaseLinearSystem.h"
#include "BoundaryCondition.h"
#include "Console.h"
#include "LinearSystem.h"
#include "LinearSystemCB.h"
#include "NECSegST.h"
#include "SimulationControl.h"

namespace orvo {

FullMOM::FullMOM(NECSegST* structure, PathFinder* pathFinder, Excitation* excitation,
                 BoundaryCondition* boundaryCondition, SimulationControl& settings)
    : MOMBase(structure, pathFinder, excitation, boundaryCondition, structure->SegmentCount()) {
    CreateSystem(settings);
}

void FullMOM::CreateSystem(SimulationControl& settings) {
    // 120 unknowns with 30 per cell give 4 cells; a cell size of 0 counts as one cell and takes
    // the plain system.
    const int cells = CellUnknowns() > 0 ? Unknowns() / CellUnknowns() : 1;
    if (SymmetryWord() != 0 && cells > 1) {
        CreateBlockSystem(settings);
    } else {
        CreatePlainSystem(settings);
    }
}

void FullMOM::CreatePlainSystem(SimulationControl& settings) {
    const String type("FULL");
    const String name("DenseMatrix");
    const int n = Unknowns();
    // Widened before multiplying: 50000 unknowns give 2.5e9 elements, beyond a 32-bit int.
    const std::int64_t elements = static_cast<std::int64_t>(n) * n;
    const int printControl = settings.GetPrintControl(type);
    std::unique_ptr<Solver> solver = settings.GetSolver(type, name, n, elements);
    std::unique_ptr<Matrix> storage = settings.GetStorage(type, name, n, elements, 1);
    if (!solver || !storage || settings.CheckCombination(*solver, *storage) == 0) return;
    SetLinearSystem(std::make_unique<orvo::LinearSystem>(
        n, elements, std::move(solver), std::move(storage), printControl, type, name));
}

void FullMOM::CreateBlockSystem(SimulationControl& settings) {
    const String type("FULL");
    const String name("DenseCBMatrix");
    const int n = Unknowns();
    const int cells = n / CellUnknowns();
    const int block = n / cells;
    // Each block holds the m x m coupling of the first cell with one cell:
    // N x NP elements in all.
    const std::int64_t elements = static_cast<std::int64_t>(cells) * block * block;
    std::vector<std::unique_ptr<Matrix>> storages;
    for (int k = 1; k <= cells; ++k) {
        storages.push_back(settings.GetStorage(type, name, block, elements, k));
        if (!storages.back()) return;
    }
    std::unique_ptr<Solver> solver = settings.GetSolver(type, name, block, elements);
    if (!solver) return;
    const int printControl = settings.GetPrintControl(type);
    // Only the sign of the symmetry word counts here: negative sets the cyclic flag.
    const int cyclic = SymmetryWord() < 0 ? 1 : 0;
    SetLinearSystem(std::make_unique<LinearSystemCB>(n, static_cast<std::int64_t>(n) * n, cells,
                                                     cyclic, std::move(solver), std::move(storages),
                                                     printControl, type, name));
}

void FullMOM::FillAndFactor() {
    if (!HasLinearSystem()) return;
    ResetSegmentCurrents();
    // The fill adds into the elements, so values left from an earlier frequency would stay in the
    // sums.
    LinearSystem().Clear();
    ConsolePrint("Filling the matrix \n");
    FillMatrix();
    ConsolePrint("Factoring the matrix \n");
    LinearSystem().Factor();
}

void FullMOM::Solve(int includeNetworks) {
    if (!HasLinearSystem()) return;
    if (includeNetworks != 0) Networks().Prepare();
    ArrayComplex& vector = MutableVector();
    // The solution overwrites the right-hand side, so another Solve needs the vector set again.
    vector = SolveSystem(vector);
    if (!BuildCurrents(vector)) return;
    UpdateSources();
}

}  // namespace orvo
