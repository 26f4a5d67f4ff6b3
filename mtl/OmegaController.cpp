#include "OmegaController.h"

#include <cstdio>

#include "RunOutput.h"

namespace orvo {

namespace {

constexpr float kNoImprovement = 9999.0f;

std::size_t Size(int value) { return static_cast<std::size_t>(value > 0 ? value : 0); }

}  // namespace

OmegaController::OmegaController(int dimension, int historySize, float startingOmega,
                                 float deltaOmega)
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

void OmegaController::Append(float error, float improvement) {
    ++count_;
    history_[count_] = new Record{error, improvement, omega_};
}

void OmegaController::Save(const ArrayComplex& residual, const ArrayComplex& excitation) {
    savedErrorFields_ = residual;
    savedExcitation_ = excitation;
}

float OmegaController::Update(ArrayComplex& residual, ArrayComplex& excitation, float error,
                              int& counted) {
    if (count_ == 0) {
        Append(error, kNoImprovement);
        omega_ -= deltaOmega_;
        direction_ = -1;
        Save(residual, excitation);
        counted = 1;
    } else {
        const float previousError = history_[count_]->error;
        Append(error, (previousError - error) / previousError);
        if (Judge(history_[count_]->improvement)) {
            Save(residual, excitation);
            counted = 1;
            if (omega_ == 0.0f) omega_ = deltaOmega_;
        } else {
            if (deltaOmega_ != 0.0f) {
                history_.Remove(count_);
                --count_;
                residual = savedErrorFields_;
                excitation = savedExcitation_;
            } else {
                std::printf(
                    "Warning - not reinstating previous error fields or excitation - "
                    "deltaOmega = 0 \n");
                std::fprintf(OutputFile(),
                             "\t\tWarning - not reinstating previous error fields or excitation "
                             "- deltaOmega = 0 \n");
            }
            counted = 0;
        }
    }
    std::printf("Omega = %f \n", omega_);
    std::fprintf(OutputFile(), "\t\tOmega = %f \n", omega_);
    return omega_;
}

bool OmegaController::Judge(float improvement) {
    if (improvement <= 0.0f) {
        std::printf("Omega being reduced - solution was diverging\n");
        std::fprintf(OutputFile(), "\t\tOmega being reduced - solution was diverging\n");
        Adjust(direction_ == -1);
        return false;
    }
    const float previousImprovement = history_[count_ - 1]->improvement;
    if (previousImprovement <= 0.0f) {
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
    if (omega_ <= 0.0f) omega_ = 0.0f;
    if (omega_ >= 2.0f) omega_ = 2.0f - deltaOmega_;
}

}  // namespace orvo
