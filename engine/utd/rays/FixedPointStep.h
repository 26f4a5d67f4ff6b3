#pragma once
// Moves the estimates of N points, each on a line of its own, towards the
// fixed point of a map of those lines onto themselves (a search's pass from
// one set of estimates to the next, as between the Keller cones of
// successive edges). Broyden's method on the misses, mapped minus estimate
// along each line: the first pass, and any pass whose slope matrix cannot be
// solved, steps to the mapped points themselves (the plain iteration); the
// later passes step to where the misses, as the secants through the passes
// so far predict them, vanish. For one point this is the secant method. The
// plain iteration alone converges only linearly, slowly where edges see each
// other nearly end on, and leaves the points off the path after its
// passes. Lengths in wavelengths; no allocation.

#include <array>
#include <cmath>

#include "Line.h"
#include "Vector3.h"

namespace orvo {

template <int N>
class FixedPointStep {
public:
    // lines[k]: the line point k lies on (its start and unit direction are
    // copied).
    explicit FixedPointStep(const std::array<const Line*, N>& lines) {
        for (int k = 0; k < N; ++k) {
            origins_[k] = lines[k]->Start();
            directions_[k] = lines[k]->Direction();
            for (int m = 0; m < N; ++m) slopes_[k][m] = k == m ? -1.0 : 0.0;
        }
    }

    // Replaces estimates, mapped to mapped in the last pass, by the next
    // estimates.
    void Next(std::array<Vector3, N>& estimates, const std::array<Vector3, N>& mapped) {
        Vec position;
        Vec miss;
        for (int k = 0; k < N; ++k) {
            position[k] = (estimates[k] - origins_[k]).Dot(directions_[k]);
            miss[k] = (mapped[k] - origins_[k]).Dot(directions_[k]) - position[k];
        }
        if (!first_) UpdateSlopes(position, miss);
        first_ = false;
        lastPosition_ = position;
        lastMiss_ = miss;
        Vec step = miss;
        Solve(step);
        for (int k = 0; k < N; ++k) {
            estimates[k] = origins_[k] + directions_[k] * (position[k] + step[k]);
        }
    }

private:
    using Vec = std::array<double, N>;

    // Broyden's update: the slopes along the last step become the secant's.
    void UpdateSlopes(const Vec& position, const Vec& miss) {
        Vec dx;
        double length2 = 0.0;
        for (int k = 0; k < N; ++k) {
            dx[k] = position[k] - lastPosition_[k];
            length2 += dx[k] * dx[k];
        }
        if (length2 == 0.0) return;
        for (int k = 0; k < N; ++k) {
            double predicted = 0.0;
            for (int m = 0; m < N; ++m) predicted += slopes_[k][m] * dx[m];
            const double error = (miss[k] - lastMiss_[k]) - predicted;
            for (int m = 0; m < N; ++m) slopes_[k][m] += error * dx[m] / length2;
        }
    }

    // Replaces rhs, the misses, by the step s with slopes s = -misses;
    // leaves the plain step (the misses) when the slopes are singular.
    void Solve(Vec& rhs) const {
        std::array<Vec, N> a = slopes_;
        Vec b;
        for (int k = 0; k < N; ++k) b[k] = -rhs[k];
        for (int col = 0; col < N; ++col) {
            int pivot = col;
            for (int r = col + 1; r < N; ++r) {
                if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
            }
            if (std::fabs(a[pivot][col]) < 1e-12) return;
            std::swap(a[pivot], a[col]);
            std::swap(b[pivot], b[col]);
            for (int r = col + 1; r < N; ++r) {
                const double factor = a[r][col] / a[col][col];
                for (int m = col; m < N; ++m) a[r][m] -= factor * a[col][m];
                b[r] -= factor * b[col];
            }
        }
        for (int col = N - 1; col >= 0; --col) {
            double sum = b[col];
            for (int m = col + 1; m < N; ++m) sum -= a[col][m] * b[m];
            b[col] = sum / a[col][col];
        }
        rhs = b;
    }

    std::array<Vector3, N> origins_;
    std::array<Vector3, N> directions_;
    std::array<Vec, N> slopes_;
    bool first_ = true;
    Vec lastPosition_{};
    Vec lastMiss_{};
};

}  // namespace orvo
