#include "LinearSystemCB.h"

#include <cmath>
#include <cstdio>

#include "Console.h"
#include "Constants.h"
#include "LookupTable.h"
#include "ReportError.h"
#include "MatrixOutput.h"

namespace orvo {

namespace {

std::size_t TableSize(int cells) { return cells > 0 ? static_cast<std::size_t>(cells) : 0; }

}  // namespace

LinearSystemCB::LinearSystemCB(int dimension, std::int64_t, int cells, int cyclic,
                               std::unique_ptr<Solver> solver,
                               std::vector<std::unique_ptr<Matrix>> blocks, int printFlag,
                               const String&, const String& name)
    : BaseLinearSystem(dimension, name),
      transformTable_(TableSize(cells), TableSize(cells)),
      transformed_(0),
      cells_(0),
      blockDimension_(0) {
    printFlag_ = printFlag;
    if (!CheckConstruction(dimension, cells, solver.get(), blocks)) return;
    cells_ = cells;
    blockDimension_ = dimension / cells;
    if (cyclic == 0) {
        PlaneSymmetryTransform();
    } else {
        CyclicSymmetryTransform();
    }
    blocks_ = std::move(blocks);
    solver_ = std::move(solver);
}

bool LinearSystemCB::CheckConstruction(int dimension, int cells, Solver* solver,
                                       const std::vector<std::unique_ptr<Matrix>>& blocks) const {
    if (cells < 1 || dimension < 0 || dimension % cells != 0) {
        ReportError("LinearSystemCB", "%s: %i unknowns cannot be split into %i equal cells",
                    name_.Text(), dimension, cells);
        return false;
    }
    if (blocks.size() != static_cast<std::size_t>(cells)) {
        ReportError("LinearSystemCB", "%s: %zu block storages given for %i cells", name_.Text(),
                    blocks.size(), cells);
        return false;
    }
    for (const auto& block : blocks) {
        if (!block || block->Dimension() != dimension / cells) {
            ReportError("LinearSystemCB", "%s: every block storage must be %i by %i", name_.Text(),
                        dimension / cells, dimension / cells);
            return false;
        }
    }
    if (solver == nullptr) {
        ReportError("LinearSystemCB", "%s: no solver given", name_.Text());
        return false;
    }
    // An iterative solver would need each block's own part of the initial
    // guess and of the preconditioner, and a dimension of one block.
    if (solver->IsDirect() == 0) {
        ReportError("LinearSystemCB",
                    "%s: the blocks of a structure with symmetry need a direct solver; choose "
                    "one (LUSolver) in the configuration file or remove the symmetry",
                    name_.Text());
        return false;
    }
    return true;
}

Matrix* LinearSystemCB::GetMatrix(int index) {
    if (index < 0 || index >= cells_) {
        ReportError("LinearSystemCB", "Trying to get illegal matrix");
        return nullptr;
    }
    return blocks_[static_cast<std::size_t>(index)].get();
}

void LinearSystemCB::Clear() {
    transformed_ = 0;
    for (auto& block : blocks_) block->Clear();
}

void LinearSystemCB::SetPreconditioner(std::unique_ptr<BaseLinearSystem> system) {
    preconditioner_ = std::move(system);
}

void LinearSystemCB::Factor() {
    if (!solver_) return;
    factorWatch_.Start();
    int singularBlock = 0;
    int zeroPivotColumn = 0;
    if (solver_->IsDirect() != 0) {
        TransformBlocks();
        for (int k = 1; k <= cells_ && zeroPivotColumn == 0; ++k) {
            zeroPivotColumn = blocks_[static_cast<std::size_t>(k - 1)]->Factor();
            singularBlock = k;
        }
    }
    factorWatch_.Stop();
    if (zeroPivotColumn != 0) {
        ReportError("LinearSystemCB", "%s is singular: zero pivot in column %i of block %i",
                    name_.Text(), zeroPivotColumn, singularBlock);
    }
}

Complex& LinearSystemCB::Element(int row, int column) {
    const int m = blockDimension_;
    if (row < 1 || row > m || column < 1 || column > dimension_) {
        std::fprintf(MatrixOutput(), "LinearSystemCB::Illegal matrix elem[%i][%i] \n", row, column);
        ReportError("LinearSystemCB", "Illegal matrix elem[%i][%i]", row, column);
        static Complex scratch;
        scratch = Complex();
        return scratch;
    }
    return blocks_[static_cast<std::size_t>((column - 1) / m)]->Element(row, (column - 1) % m + 1);
}

Complex* LinearSystemCB::ColumnElements(int column) {
    const int m = blockDimension_;
    if (column < 1 || column > dimension_) {
        ReportError("LinearSystemCB", "Illegal matrix column %i", column);
        return nullptr;
    }
    const std::size_t block = static_cast<std::size_t>((column - 1) / m);
    return blocks_[block]->ColumnElements((column - 1) % m + 1);
}

ArrayComplex LinearSystemCB::Multiply(const ArrayComplex& x) {
    ArrayComplex product(x);
    if (!CheckVector("Multiply", x)) return product;
    if (transformed_ == 0 && !blocks_.empty() && blocks_.front()->StorageFlag() == 0) {
        TransformBlocks();
    }
    BackwardTransform(product);
    const int m = blockDimension_;
    ArrayComplex piece(static_cast<std::size_t>(m));
    for (int k = 1; k <= cells_; ++k) {
        const int offset = (k - 1) * m;
        for (int q = 1; q <= m; ++q) piece[q] = product[offset + q];
        const ArrayComplex blockProduct = blocks_[static_cast<std::size_t>(k - 1)]->Multiply(piece);
        for (int q = 1; q <= m; ++q) product[offset + q] = blockProduct[q];
    }
    ForwardTransform(product);
    return product;
}

ArrayComplex LinearSystemCB::Solve(const ArrayComplex& rightHandSide,
                                   const ArrayComplex& initialGuess) {
    ArrayComplex solution(rightHandSide);
    if (!solver_ || !CheckVector("Solve", rightHandSide)) return solution;
    solveWatch_.Start();
    BackwardTransform(solution);
    for (auto& block : blocks_) block->FinishFill();
    const int m = blockDimension_;
    ArrayComplex piece(static_cast<std::size_t>(m));
    for (int k = 1; k <= cells_; ++k) {
        const int offset = (k - 1) * m;
        for (int q = 1; q <= m; ++q) piece[q] = solution[offset + q];
        const ArrayComplex blockSolution = solver_->Solve(
            *blocks_[static_cast<std::size_t>(k - 1)], preconditioner_.get(), piece, initialGuess);
        for (int q = 1; q <= m; ++q) solution[offset + q] = blockSolution[q];
    }
    ForwardTransform(solution);
    solveWatch_.Stop();
    ReportSolveTime();
    return solution;
}

void LinearSystemCB::CopySelected(const LookupTable& mask, BaseLinearSystem& source,
                                  int clearSource) {
    transformed_ = 1;
    const int m = blockDimension_;
    std::vector<Complex> a(static_cast<std::size_t>(cells_));
    for (int i = 1; i <= m; ++i) {
        for (int q = 1; q <= m; ++q) {
            bool selected = false;
            for (int l = 1; l <= cells_; ++l) {
                const int column = q + (l - 1) * m;
                a[static_cast<std::size_t>(l - 1)] = Complex();
                if (!mask.Get(i, column)) continue;
                selected = true;
                Complex& sourceElement = source.Element(i, column);
                a[static_cast<std::size_t>(l - 1)] = sourceElement;
                if (clearSource != 0) sourceElement = Complex();
            }
            if (selected) StoreTransformed(i, q, a);
        }
    }
}

void LinearSystemCB::Read(const char*) { ConsolePrint("LinearSystemCB method not implemented \n"); }

void LinearSystemCB::Read(std::FILE*) { ConsolePrint("LinearSystemCB method not implemented \n"); }

void LinearSystemCB::BinaryRead(const char*) {
    ConsolePrint("LinearSystemCB method not implemented \n");
}

void LinearSystemCB::Write(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "wt");
    if (file == nullptr) {
        ReportError("LinearSystemCB", "Error in opening the file %s for writing", fileName);
        return;
    }
    Print(file);
    std::fclose(file);
}

void LinearSystemCB::Print(std::FILE* stream) {
    for (int i = 1; i <= blockDimension_; ++i) {
        for (int j = 1; j <= dimension_; ++j) {
            const Complex value = Element(i, j);
            std::fprintf(stream, "matrix(%i, %i) = %f %f \n", i, j, value.re, value.im);
        }
        std::fprintf(stream, "\n");
    }
}

void LinearSystemCB::WriteMatlab(std::FILE*) {
    ConsolePrint("LinearSystemCB method not implemented \n");
}

void LinearSystemCB::BinaryWrite(const char*) {
    ConsolePrint("LinearSystemCB method not implemented \n");
}

void LinearSystemCB::PrintSettings() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\n\t************** %s Cyclic Block Matrix ***************\n\n",
                 name_.Text());
    std::fprintf(out, "\t\tNumber of Planes = %i \n", cells_);
    if (solver_) solver_->PrintSettings();
    for (int k = 1; k <= cells_; ++k) {
        std::fprintf(out, "\n\t*********************** Block Matrix %i *************************\n",
                     k);
        blocks_[static_cast<std::size_t>(k - 1)]->PrintStorage();
    }
    if (preconditioner_) preconditioner_->PrintSettings();
}

void LinearSystemCB::PrintTiming() {
    std::FILE* out = MatrixOutput();
    std::fprintf(out, "\t\tTotal solution time for %s = %f \n", name_.Text(), solveWatch_.ReadIfRun());
    if (solver_ && solver_->IsDirect() != 0) {
        std::fprintf(out, "\t\tTotal factoring time for %s = %f \n", name_.Text(),
                     factorWatch_.Read());
    }
}

void LinearSystemCB::PrintSolverTiming() {
    if (solver_) solver_->PrintTiming();
    if (preconditioner_) preconditioner_->PrintSolverTiming();
}

int LinearSystemCB::IsDefined() {
    ConsolePrint("LinearSystemCB method not implemented \n");
    return 0;
}

int LinearSystemCB::Rows() {
    ConsolePrint("LinearSystemCB method not implemented \n");
    return 0;
}

int LinearSystemCB::Columns() {
    ConsolePrint("LinearSystemCB method not implemented \n");
    return 0;
}

// Sylvester's construction: each doubling copies the h x h table H into
// [[H, H], [H, -H]].
void LinearSystemCB::PlaneSymmetryTransform() {
    transformTable_(1, 1) = Complex(1.0, 0.0);
    const int n = cells_;
    if (n != 2 && n != 4 && n != 8) {
        ReportError("LinearSystemCB", "Number of planes not 2, 4 or 8 in plane symmetry \n");
        return;
    }
    const int doublings = n == 8 ? 3 : n / 2;
    int h = 1;
    for (int doubling = 0; doubling < doublings; ++doubling) {
        for (int i = 1; i <= h; ++i) {
            for (int j = 1; j <= h; ++j) {
                const Complex e = transformTable_(i, j);
                transformTable_(i, h + j) = e;
                transformTable_(h + i, h + j) = -e;
                transformTable_(h + i, j) = e;
            }
        }
        h *= 2;
    }
}

// T(i, j) = exp(j 2 pi (i - 1)(j - 1) / n); row 1 and column 1 are all 1 and
// are not stored.
void LinearSystemCB::CyclicSymmetryTransform() {
    const int n = cells_;
    const double step = (2.0 * PI) / n;
    for (int i = 2; i <= n; ++i) {
        for (int j = i; j <= n; ++j) {
            const long double angle = static_cast<long double>(j - 1) * step *
                                      static_cast<long double>(static_cast<double>(i - 1));
            const Complex value(static_cast<double>(std::cos(angle)),
                                static_cast<double>(std::sin(angle)));
            transformTable_(i, j) = value;
            transformTable_(j, i) = value;
        }
    }
}

void LinearSystemCB::TransformBlocks() {
    if (transformed_ != 0) return;
    transformed_ = 1;
    const int m = blockDimension_;
    std::vector<Complex> a(static_cast<std::size_t>(cells_));
    for (int i = 1; i <= m; ++i) {
        for (int q = 1; q <= m; ++q) {
            for (int l = 1; l <= cells_; ++l) {
                a[static_cast<std::size_t>(l - 1)] =
                    blocks_[static_cast<std::size_t>(l - 1)]->Element(i, q);
            }
            StoreTransformed(i, q, a);
        }
    }
}

Complex LinearSystemCB::Transform(int k, int l) const {
    if (k == 1 || l == 1) return Complex(1.0, 0.0);
    return transformTable_(static_cast<std::size_t>(k), static_cast<std::size_t>(l));
}

void LinearSystemCB::StoreTransformed(int i, int q, const std::vector<Complex>& a) {
    for (int k = 1; k <= cells_; ++k) {
        Complex sum;
        for (int l = 1; l <= cells_; ++l)
            sum += Transform(k, l) * a[static_cast<std::size_t>(l - 1)];
        blocks_[static_cast<std::size_t>(k - 1)]->Element(i, q) = sum;
    }
}

void LinearSystemCB::ForwardTransform(ArrayComplex& v) const { ApplyTransform(v, false); }

void LinearSystemCB::BackwardTransform(ArrayComplex& v) const { ApplyTransform(v, true); }

void LinearSystemCB::ApplyTransform(ArrayComplex& v, bool backward) const {
    const int m = blockDimension_;
    std::vector<Complex> a(static_cast<std::size_t>(cells_));
    for (int q = 1; q <= m; ++q) {
        for (int l = 1; l <= cells_; ++l) a[static_cast<std::size_t>(l - 1)] = v[(l - 1) * m + q];
        for (int k = 1; k <= cells_; ++k) {
            Complex sum;
            for (int l = 1; l <= cells_; ++l) {
                const Complex t = backward ? Conj(Transform(k, l)) : Transform(k, l);
                sum += t * a[static_cast<std::size_t>(l - 1)];
            }
            v[(k - 1) * m + q] = backward ? sum / static_cast<double>(cells_) : sum;
        }
    }
}

bool LinearSystemCB::CheckVector(const char* operation, const ArrayComplex& v) const {
    if (v.Size() >= static_cast<std::size_t>(dimension_)) return true;
    ReportError("LinearSystemCB", "%s: %s of a vector of %zu elements for %i unknowns",
                name_.Text(), operation, v.Size(), dimension_);
    return false;
}

}  // namespace orvo
