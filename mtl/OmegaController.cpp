#include "OmegaController.h"

#include <cstdio>

#include "Console.h"
#include "MatrixOutput.h"

namespace orvo {

namespace {

constexpr double kNoImprovement = 9999.0;

std::size_t Size(int value) { return static_cast<std::size_t>(value > 0 ? value : 0); }

}  // namespace

OmegaController::OmegaController(int dimension, int historySize, double startingOmega,
                                 double deltaOmega)
    : history_(Size(historySize) + 1),
      savedErrorFields_(Size(dimension)),
      savedExcitation_(Size(dimension)),
      omega_(startingOmega),
      deltaOmega_(deltaOmega),
      startingOmega_(startingOmega),
      direction_(-1) {
    Reset();
}

void OmegaController::Reset() {
    savedErrorFields_.Zero();
    savedExcitation_.Zero();
    history_.DeleteAll();
    count_ = 0;
    omega_ = startingOmega_;
}

void OmegaController::Append(double error, double improvement) {
    ++count_;
    history_[count_] = new Record{error, improvement, omega_};
}

void OmegaController::Save(const ArrayComplex& residual, const ArrayComplex& excitation) {
    savedErrorFields_ = residual;
    savedExcitation_ = excitation;
}

double OmegaController::Update(ArrayComplex& residual, ArrayComplex& excitation, double error,
                               int& counted) {
    if (count_ == 0) {
        Append(error, kNoImprovement);
        omega_ -= deltaOmega_;
        direction_ = -1;
        Save(residual, excitation);
        counted = 1;
    } else {
        const double previousError = history_[count_]->error;
        Append(error, (previousError - error) / previousError);
        if (Judge(history_[count_]->improvement)) {
            Save(residual, excitation);
            counted = 1;
            if (omega_ == 0.0) omega_ = deltaOmega_;
        } else {
            if (deltaOmega_ != 0.0) {
                history_.Remove(count_);
                --count_;
                residual = savedErrorFields_;
                excitation = savedExcitation_;
            } else {
                ConsolePrint(
                    "Warning - not reinstating previous error fields or excitation - "
                    "deltaOmega = 0 \n");
                std::fprintf(MatrixOutput(),
                             "\t\tWarning - not reinstating previous error fields or excitation "
                             "- deltaOmega = 0 \n");
            }
            counted = 0;
        }
    }
    ConsolePrint("Omega = %f \n", omega_);
    std::fprintf(MatrixOutput(), "\t\tOmega = %f \n", omega_);
    return omega_;
}

bool OmegaController::Judge(double improvement) {
    if (improvement <= 0.0) {
        ConsolePrint("Omega being reduced - solution was diverging\n");
        std::fprintf(MatrixOutput(), "\t\tOmega being reduced - solution was diverging\n");
        Adjust(direction_ == -1);
        return false;
    }
    const double previousImprovement = history_[count_ - 1]->improvement;
    if (previousImprovement <= 0.0) {
        Adjust(true);
    } else {
        Adjust(improvement >= previousImprovement);
    }
    return true;
}

void OmegaController::Adjust(bool keep) {
    if (keep) {
        omega_ += direction_ == 1 ? deltaOmega_ : -deltaOmega_;
    } else {
        omega_ += direction_ == 1 ? -deltaOmega_ : deltaOmega_;
        direction_ = -direction_;
    }
    if (omega_ <= 0.0) omega_ = 0.0;
    if (omega_ >= 2.0) omega_ = 2.0 - deltaOmega_;
}

}  // namespace orvo
