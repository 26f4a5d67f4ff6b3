#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>

#include "Complex.h"

namespace {

using Reference = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;

Reference ToReference(const Complex& c) { return Reference(c.Real(), c.Imag()); }

// Float results against a double reference: relative to the reference's
// modulus, a few float roundings.
void ExpectClose(const Complex& actual, const Reference& expected, double tolerance = 4e-7) {
    const double scale = std::max(1.0, std::abs(expected));
    EXPECT_NEAR(actual.Real(), expected.real(), tolerance * scale);
    EXPECT_NEAR(actual.Imag(), expected.imag(), tolerance * scale);
}

struct BinaryCase {
    const char* name;
    std::function<Complex(Complex, Complex)> ours;
    std::function<Reference(Reference, Reference)> reference;
};

TEST(Complex, ArithmeticMatchesStdComplex) {
    const BinaryCase cases[] = {
        {"a + b", [](Complex a, Complex b) { return a + b; },
         [](Reference a, Reference b) { return a + b; }},
        {"a - b", [](Complex a, Complex b) { return a - b; },
         [](Reference a, Reference b) { return a - b; }},
        {"a * b", [](Complex a, Complex b) { return a * b; },
         [](Reference a, Reference b) { return a * b; }},
        {"a / b", [](Complex a, Complex b) { return a / b; },
         [](Reference a, Reference b) { return a / b; }},
        {"-a", [](Complex a, Complex) { return -a; }, [](Reference a, Reference) { return -a; }},
        {"a += b", [](Complex a, Complex b) { return a += b; },
         [](Reference a, Reference b) { return a += b; }},
        {"x + a", [](Complex a, Complex b) { return b.Real() + a; },
         [](Reference a, Reference b) { return b.real() + a; }},
        {"a + x", [](Complex a, Complex b) { return a + b.Real(); },
         [](Reference a, Reference b) { return a + b.real(); }},
        {"a - x", [](Complex a, Complex b) { return a - b.Real(); },
         [](Reference a, Reference b) { return a - b.real(); }},
        {"x - a", [](Complex a, Complex b) { return b.Real() - a; },
         [](Reference a, Reference b) { return b.real() - a; }},
        {"a * x", [](Complex a, Complex b) { return a * b.Real(); },
         [](Reference a, Reference b) { return a * b.real(); }},
        {"x * a", [](Complex a, Complex b) { return b.Real() * a; },
         [](Reference a, Reference b) { return b.real() * a; }},
        {"a / x", [](Complex a, Complex b) { return a / b.Real(); },
         [](Reference a, Reference b) { return a / b.real(); }},
        {"x / a", [](Complex a, Complex b) { return b.Real() / a; },
         [](Reference a, Reference b) { return b.real() / a; }},
    };
    const Complex operands[][2] = {
        {Complex(1.5f, -2.0f), Complex(-0.25f, 3.0f)},
        {Complex(376.73f, 0.0f), Complex(2.0f, -7.5f)},
        {Complex(0.0f, 1.0f), Complex(-2.0f, 1.0f)},
        {Complex(-1e-3f, 4e3f), Complex(3e2f, 1e-2f)},
    };
    for (const BinaryCase& c : cases) {
        for (const auto& pair : operands) {
            SCOPED_TRACE(c.name);
            ExpectClose(c.ours(pair[0], pair[1]),
                        c.reference(ToReference(pair[0]), ToReference(pair[1])));
        }
    }
}

TEST(Complex, QuotientsOfPartsWhoseSquaresOverflowAFloat) {
    const Complex a(3e20f, 4e20f);
    const Complex b(1e20f, -2e20f);
    ExpectClose(a / b, ToReference(a) / ToReference(b));
    ExpectClose(2e20f / b, 2e20 / ToReference(b));
}

TEST(Complex, RealDividedByComplex) {
    const Complex quotient = 1.0f / Complex(0.0f, 2.0f);
    EXPECT_FLOAT_EQ(quotient.Real(), 0.0f);
    EXPECT_FLOAT_EQ(quotient.Imag(), -0.5f);
}

TEST(Complex, DivisionByZeroIsNotGuarded) {
    const Complex quotient = Complex(1.0f, 1.0f) / Complex(0.0f, 0.0f);
    EXPECT_FALSE(std::isfinite(quotient.Real()));
}

struct FunctionCase {
    const char* name;
    std::function<Complex(Complex)> ours;
    std::function<Reference(Reference)> reference;
};

TEST(Complex, ElementaryFunctionsMatchStdComplex) {
    const FunctionCase cases[] = {
        {"Exp", [](Complex a) { return Exp(a); }, [](Reference a) { return std::exp(a); }},
        {"Sin", [](Complex a) { return Sin(a); }, [](Reference a) { return std::sin(a); }},
        {"Cos", [](Complex a) { return Cos(a); }, [](Reference a) { return std::cos(a); }},
        {"Sqrt", [](Complex a) { return Sqrt(a); }, [](Reference a) { return std::sqrt(a); }},
        {"Conj", [](Complex a) { return Conj(a); }, [](Reference a) { return std::conj(a); }},
    };
    const Complex arguments[] = {Complex(0.5f, -1.25f), Complex(-2.0f, 0.75f),
                                 Complex(3.0f, 4.0f),   Complex(-0.1f, -6.0f),
                                 Complex(0.0f, 0.0f),   Complex(1e-3f, 0.0f)};
    for (const FunctionCase& c : cases) {
        for (const Complex& a : arguments) {
            SCOPED_TRACE(c.name);
            ExpectClose(c.ours(a), c.reference(ToReference(a)), 1e-6);
        }
    }
}

TEST(Complex, AbsAndArgMatchPolarForm) {
    const Complex values[] = {Complex(3.0f, 4.0f), Complex(-1.0f, -1.0f), Complex(0.0f, -2.0f),
                              Complex(-5.0f, 1e-3f), Complex(3e20f, 4e20f)};
    for (const Complex& value : values) {
        const Reference reference = ToReference(value);
        EXPECT_NEAR(Abs(value), std::abs(reference), 1e-6 * std::abs(reference));
        EXPECT_NEAR(Arg(value), std::arg(reference), 1e-6);
    }
}

TEST(Complex, ArgIsZeroWhenBothPartsAreBelow1em20) {
    const struct {
        Complex value;
        float expected;
    } cases[] = {
        {Complex(0.0f, 0.0f), 0.0f},
        {Complex(1e-21f, -1e-21f), 0.0f},
        {Complex(-9e-21f, 9e-21f), 0.0f},
        // One part at the threshold is a direction again.
        {Complex(0.0f, 2e-20f), static_cast<float>(kPi / 2)},
        {Complex(-1.0f, 0.0f), static_cast<float>(kPi)},
        {Complex(-1e-21f, 0.0f), 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Arg(c.value), c.expected) << c.value.Real() << " " << c.value.Imag();
    }
}

TEST(Complex, SqrtIsThePrincipalRoot) {
    const Complex minusFour = Sqrt(Complex(-4.0f, 0.0f));
    EXPECT_NEAR(minusFour.Real(), 0.0f, 1e-6f);
    EXPECT_GE(minusFour.Real(), 0.0f);
    EXPECT_FLOAT_EQ(minusFour.Imag(), 2.0f);

    const Complex twoJ = Sqrt(Complex(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(twoJ.Real(), 1.0f);
    EXPECT_FLOAT_EQ(twoJ.Imag(), 1.0f);

    // The root's real part is never negative and its square is the value.
    const Complex values[] = {Complex(-3.0f, -4.0f), Complex(-3.0f, 4.0f), Complex(-1e3f, 1e-3f),
                              Complex(2.0f, -0.5f)};
    for (const Complex& value : values) {
        const Complex root = Sqrt(value);
        EXPECT_GE(root.Real(), 0.0f);
        ExpectClose(root * root, ToReference(value), 1e-6);
    }
    // Below the Arg threshold the angle is 0.
    const Complex tiny = Sqrt(Complex(-1e-21f, 0.0f));
    EXPECT_GT(tiny.Real(), 0.0f);
    EXPECT_EQ(tiny.Imag(), 0.0f);
}

TEST(Complex, ExpOfJPiIsMinusOne) {
    const Complex value = Exp(Complex(0.0f, static_cast<float>(kPi)));
    EXPECT_NEAR(value.Real(), -1.0f, 1e-7f);
    EXPECT_NEAR(value.Imag(), 0.0f, 1e-6f);
}

TEST(Complex, EqualityIsExact) {
    EXPECT_TRUE(Complex(1.0f, -2.0f) == Complex(1.0f, -2.0f));
    EXPECT_FALSE(Complex(1.0f, -2.0f) == Complex(1.0f, std::nextafter(-2.0f, 0.0f)));
    EXPECT_FALSE(Complex(1.0f, 0.0f) == Complex(0.0f, 1.0f));
    EXPECT_TRUE(Complex() == Complex(0.0f, 0.0f));
}

}  // namespace
