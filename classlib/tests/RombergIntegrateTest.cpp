#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RepeatedWarning.h"
#include "RombergIntegrate.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// An integrand of n components given by a function of (component, z); it
// counts its evaluations.
class FunctionIntegrand : public Integrand {
public:
    FunctionIntegrand(int n, std::function<Complex(int, double)> f) : n_(n), f_(std::move(f)) {}
    void evaluate(double z, ArrayComplex& values) override {
        ++evaluations;
        for (int k = 1; k <= n_; ++k) values[static_cast<std::size_t>(k)] = f_(k, z);
    }
    int evaluations = 0;

private:
    int n_;
    std::function<Complex(int, double)> f_;
};

TEST(RombergIntegrate, KnownIntegrals) {
    const struct {
        const char* name;
        std::function<Complex(int, double)> f;
        double a;
        double b;
        Complex exact;
    } cases[] = {
        // The integral of exp(jx) over [0, pi] is -j (e^(j pi) - 1) = 2j.
        {"exp(jx)", [](int, double x) { return Complex(std::cos(x), std::sin(x)); }, 0.0, kPi,
         Complex(0.0, 2.0)},
        {"x^2", [](int, double x) { return Complex(x * x, 0.0); }, 0.0, 3.0, Complex(9.0, 0.0)},
        {"1/(1+x^2)", [](int, double x) { return Complex(1.0 / (1.0 + x * x), 0.0); }, 0.0, 1.0,
         Complex(kPi / 4.0, 0.0)},
        // j / sqrt(x) from 0.01 to 4: 2j (2 - 0.1), sharply peaked at the start.
        {"j/sqrt(x)", [](int, double x) { return Complex(0.0, 1.0 / std::sqrt(x)); }, 0.01, 4.0,
         Complex(0.0, 3.8)},
        {"sin(20x)", [](int, double x) { return Complex(std::sin(20.0 * x), 0.0); }, 0.0, 1.0,
         Complex((1.0 - std::cos(20.0)) / 20.0, 0.0)},
    };
    for (const auto& c : cases) {
        FunctionIntegrand integrand(1, c.f);
        const Complex result = RombergIntegrate(integrand, c.a, c.b, 0.0, 1)[1];
        EXPECT_NEAR(result.re, c.exact.re, 1e-4 * (1.0 + std::fabs(c.exact.re))) << c.name;
        EXPECT_NEAR(result.im, c.exact.im, 1e-4 * (1.0 + std::fabs(c.exact.im))) << c.name;
    }
}

TEST(RombergIntegrate, ConstantConvergesInOneStep) {
    FunctionIntegrand integrand(1, [](int, double) { return Complex(1.0, 0.0); });
    const ArrayComplex& result = RombergIntegrate(integrand, 0.0, 2.0, 0.0, 1);
    EXPECT_DOUBLE_EQ(result[1].re, 2.0);
    EXPECT_DOUBLE_EQ(result[1].im, 0.0);
    // z = 0, 1 and 2 only.
    EXPECT_EQ(integrand.evaluations, 3);
}

TEST(RombergIntegrate, ManyComponentsGrowTheWorkArrays) {
    // Component k is (1 - 2j) x^(12 - k): the hardest one, x^11, decides
    // convergence.
    constexpr int kComponents = 12;
    FunctionIntegrand integrand(kComponents, [](int k, double x) {
        return std::pow(x, static_cast<double>(kComponents - k)) * Complex(1.0, -2.0);
    });
    const ArrayComplex& result = RombergIntegrate(integrand, 0.0, 1.0, 0.0, kComponents);
    for (int k = 1; k <= kComponents; ++k) {
        const double exact = 1.0 / static_cast<double>(kComponents - k + 1);
        EXPECT_NEAR(result[static_cast<std::size_t>(k)].re, exact, 1e-4 * exact) << k;
        EXPECT_NEAR(result[static_cast<std::size_t>(k)].im, -2.0 * exact, 2e-4 * exact) << k;
    }
}

TEST(RombergIntegrate, ReversedLimitsNegate) {
    FunctionIntegrand integrand(1, [](int, double x) { return Complex(x, -x); });
    const Complex result = RombergIntegrate(integrand, 2.0, 0.0, 0.0, 1)[1];
    // The trapezoidal rule is exact for a straight line.
    EXPECT_DOUBLE_EQ(result.re, -2.0);
    EXPECT_DOUBLE_EQ(result.im, 2.0);
}

// A jump at 0.3: the step that holds it never converges. The line is
// printed for the first such step of the run only (an electrically huge
// segment once printed it 2.4 million times); the rest are counted.
TEST(RombergIntegrate, UnconvergedStepPrintsTheStepLimitLineOncePerRun) {
    FunctionIntegrand integrand(1, [](int, double x) { return Complex(x < 0.3 ? 1.0 : 2.0, 0.0); });
    RepeatedWarning::ResetAll();
    testing::internal::CaptureStdout();
    const Complex result = RombergIntegrate(integrand, 0.0, 1.0, 0.0, 1)[1];
    const Complex again = RombergIntegrate(integrand, 0.0, 1.0, 0.0, 1)[1];
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(result.re, 0.3 + 2.0 * 0.7, 1e-4);
    EXPECT_EQ(again, result);
    const std::string prefix = " Step size limited at z = ";
    ASSERT_EQ(printed.size(), prefix.size() + 10 + 2) << printed;
    EXPECT_EQ(printed.rfind(prefix, 0), 0u) << printed;
    EXPECT_NEAR(std::stof(printed.substr(prefix.size())), 0.3, 1e-4);
    EXPECT_EQ(printed.substr(printed.size() - 2), " \n");
}

TEST(RombergIntegrate, ConvergedTest) {
    EXPECT_TRUE(RombergConverged(Complex(), Complex(), 0.0));
    const Complex a(1.0, 0.0);
    EXPECT_TRUE(RombergConverged(a, Complex(1.00005, 0.0), 0.0));
    EXPECT_FALSE(RombergConverged(a, Complex(1.0002, 0.0), 0.0));
    EXPECT_FALSE(RombergConverged(Complex(1.0, 1.0), Complex(1.0, 1.0002), 0.0));
    // A floor larger than the values makes the difference relative to it.
    EXPECT_TRUE(RombergConverged(a, Complex(1.0002, 0.0), 10.0));
}

// A scalar integrand takes the steps a one-component Integrand takes: the
// same integrals bit for bit, the same evaluations, with the ends given or
// evaluated, forwards and backwards, and through a step left unconverged.
TEST(RombergIntegrate, ScalarIntegrandIsTheOneComponentIntegrand) {
    const struct {
        const char* name;
        std::function<Complex(double)> f;
        double a;
        double b;
    } cases[] = {
        {"exp(jx)", [](double x) { return Complex(std::cos(x), std::sin(x)); }, 0.0, kPi},
        {"j/sqrt(x)", [](double x) { return Complex(0.0, 1.0 / std::sqrt(x)); }, 0.01, 4.0},
        {"sin(20x) backwards", [](double x) { return Complex(std::sin(20.0 * x), x); }, 1.0, -0.5},
        {"jump", [](double x) { return Complex(x < 0.3 ? 1.0 : 2.0, 0.0); }, 0.0, 1.0},
    };
    RepeatedWarning::ResetAll();
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        FunctionIntegrand vector(1, [&c](int, double x) { return c.f(x); });
        int evaluations = 0;
        const auto scalar = [&](double x) {
            ++evaluations;
            return c.f(x);
        };
        const Complex ends[] = {c.f(c.a), c.f(c.b)};
        for (const Complex* atA : {static_cast<const Complex*>(nullptr), &ends[0]}) {
            const Complex* atB = atA != nullptr ? &ends[1] : nullptr;
            vector.evaluations = 0;
            evaluations = 0;
            const Complex expected = RombergIntegrate(vector, c.a, c.b, 0.0, 1, atA, atB)[1];
            const Complex integral = RombergIntegrateScalar(scalar, c.a, c.b, 0.0, atA, atB);
            EXPECT_EQ(integral, expected) << c.name;
            EXPECT_EQ(evaluations, vector.evaluations) << c.name;
            EXPECT_GT(evaluations, atA != nullptr ? 0 : 2) << c.name;
        }
    }
    testing::internal::GetCapturedStdout();
}

// The work arrays are per thread: integrals taken on several threads at once
// are bit for bit those taken one after the other (shared arrays would mix
// the threads' estimates).
TEST(RombergIntegrate, ThreadsIntegrateAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    // Thread t integrates exp(j 2w x) and exp(j w x) over [0, 1] with
    // w = 4 + 2t; each needs several adaptive steps. Convergence is judged on
    // the first, faster component.
    const auto integrandOf = [](int t) {
        const double w = 4.0 + 2.0 * static_cast<double>(t);
        return FunctionIntegrand(2, [w](int k, double x) {
            const double phase = static_cast<double>(3 - k) * w * x;
            return Complex(std::cos(phase), std::sin(phase));
        });
    };
    std::vector<Complex> serial;
    for (int t = 0; t < kThreads; ++t) {
        FunctionIntegrand integrand = integrandOf(t);
        serial.push_back(RombergIntegrate(integrand, 0.0, 1.0, 0.0, 2)[2]);
        const double w = 4.0 + 2.0 * static_cast<double>(t);
        // The second component's integral: (sin w + j (1 - cos w)) / w.
        EXPECT_NEAR(serial.back().re, std::sin(w) / w, 1e-4) << t;
        EXPECT_NEAR(serial.back().im, (1.0 - std::cos(w)) / w, 1e-4) << t;
    }
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            FunctionIntegrand integrand = integrandOf(t);
            for (int round = 0; round < kRounds; ++round) {
                const Complex result = RombergIntegrate(integrand, 0.0, 1.0, 0.0, 2)[2];
                if (result.re != serial[t].re || result.im != serial[t].im) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
