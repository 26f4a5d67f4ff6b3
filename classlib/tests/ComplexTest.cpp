/*
 * Checks the complex number type, mostly by running the same operation on it and on
 * std::complex<double> and comparing the results. Tables pair each operation with its reference,
 * and a shared helper sets the error bound from the size of the expected value. Where the type has
 * rules of its own, such as the zero angle of tiny numbers or exact equality, the tests use worked
 * values.
 */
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

// Results against std::complex<double>: relative to the reference's modulus
// (at least 1), a few roundings of 1.1e-16 each.
void ExpectClose(const Complex& actual, const Reference& expected, double tolerance = 2e-15) {
    // Both parts share one scale. For an expected 3 + 4j the modulus is 5, so the default bound is
    // 1e-14 for each part; below modulus 1 the bound is absolute, which keeps results near zero
    // from needing an impossible relative accuracy.
    const double scale = std::max(1.0, std::abs(expected));
    EXPECT_NEAR(actual.Real(), expected.real(), tolerance * scale);
    EXPECT_NEAR(actual.Imag(), expected.imag(), tolerance * scale);
}

// One operation in both number types. Each entry takes two operands so that all fit one table: the
// forms with a real operand use the real part of b, and the negation ignores b.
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
        {Complex(1.5, -2.0), Complex(-0.25, 3.0)},
        {Complex(376.73, 0.0), Complex(2.0, -7.5)},
        {Complex(0.0, 1.0), Complex(-2.0, 1.0)},
        {Complex(-1e-3, 4e3), Complex(3e2, 1e-2)},
    };
    for (const BinaryCase& c : cases) {
        for (const auto& pair : operands) {
            // Adds the operation's name to a failure, since the check itself sits in the shared
            // helper.
            SCOPED_TRACE(c.name);
            ExpectClose(c.ours(pair[0], pair[1]),
                        c.reference(ToReference(pair[0]), ToReference(pair[1])));
        }
    }
}

// Squares of these parts overflow or underflow a double; the quotients,
// moduli and roots do not.
TEST(Complex, ExtremePartsKeepTheirQuotientsModuliAndRoots) {
    // 1e200 squared is beyond the largest double, about 1.8e308, and 1e-200 squared underflows to
    // 0, so the textbook formula with re^2 + im^2 in the divisor would fail at both scales.
    for (const double scale : {1e200, 1e-200}) {
        const Complex a(3.0 * scale, 4.0 * scale);
        const Complex b(1.0 * scale, -2.0 * scale);
        // The scale cancels: (3 + 4j) / (1 - 2j) = (3 + 4j)(1 + 2j) / 5 = (-5 + 10j) / 5.
        ExpectClose(a / b, Reference(-1.0, 2.0));
        // 2 / (1 - 2j) = 2 (1 + 2j) / 5 = 0.4 + 0.8j, again with the scale cancelled.
        ExpectClose((2.0 * scale) / b, Reference(0.4, 0.8));
        EXPECT_NEAR(Abs(a) / scale, 5.0, 4e-15);
    }
    // (Parts below 1e-20 have no argument: their root is real.)
    ExpectClose(Sqrt(Complex(0.0, 2e200)) / 1e100, Reference(1.0, 1.0));
}

TEST(Complex, RealDividedByComplex) {
    // 1 / (2j) = -j / 2; the sign of the imaginary part shows that the divisor is conjugated.
    const Complex quotient = 1.0 / Complex(0.0, 2.0);
    EXPECT_DOUBLE_EQ(quotient.Real(), 0.0);
    EXPECT_DOUBLE_EQ(quotient.Imag(), -0.5);
}

TEST(Complex, DivisionByZeroIsNotGuarded) {
    // The quotient is returned with a real part that is infinite or not a number; a caller that
    // may divide by zero has to test for it beforehand.
    const Complex quotient = Complex(1.0, 1.0) / Complex(0.0, 0.0);
    EXPECT_FALSE(std::isfinite(quotient.Real()));
}

// The counterpart of BinaryCase for functions of one argument.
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
    // Covers both signs of each part, the origin, and a real number for which an imaginary part
    // should stay 0.
    const Complex arguments[] = {Complex(0.5, -1.25), Complex(-2.0, 0.75), Complex(3.0, 4.0),
                                 Complex(-0.1, -6.0), Complex(0.0, 0.0),   Complex(1e-3, 0.0)};
    for (const FunctionCase& c : cases) {
        for (const Complex& a : arguments) {
            SCOPED_TRACE(c.name);
            // The library's exp, sin and cos round once more each.
            ExpectClose(c.ours(a), c.reference(ToReference(a)), 1e-14);
        }
    }
}

TEST(Complex, AbsAndArgMatchPolarForm) {
    // The values include points left of the imaginary axis, where the arctangent of im / re alone
    // would give the wrong quadrant. The last has squares near 1e41, too large for a float but not
    // for a double.
    const Complex values[] = {Complex(3.0, 4.0), Complex(-1.0, -1.0), Complex(0.0, -2.0),
                              Complex(-5.0, 1e-3), Complex(3e20, 4e20)};
    for (const Complex& value : values) {
        const Reference reference = ToReference(value);
        // A few double roundings.
        EXPECT_NEAR(Abs(value), std::abs(reference), 1e-15 * std::abs(reference));
        // The bound is absolute, as an angle is at most pi in size.
        EXPECT_NEAR(Arg(value), std::arg(reference), 1e-15);
    }
}

TEST(Complex, ArgIsZeroWhenBothPartsAreBelow1em20) {
    const struct {
        Complex value;
        double expected;
    } cases[] = {
        {Complex(0.0, 0.0), 0.0},
        {Complex(1e-21, -1e-21), 0.0},
        {Complex(-9e-21, 9e-21), 0.0},
        // One part at the threshold is a direction again.
        {Complex(0.0, 2e-20), kPi / 2},
        {Complex(-1.0, 0.0), kPi},
        {Complex(-1e-21, 0.0), 0.0},
    };
    // Both parts must be below the limit in magnitude. (-1e-21, 0) gives 0 although it points
    // along the negative axis, while (-1, 0) gives pi because its real part is large enough.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Arg(c.value), c.expected) << c.value.Real() << " " << c.value.Imag();
    }
}

TEST(Complex, SqrtIsThePrincipalRoot) {
    const Complex minusFour = Sqrt(Complex(-4.0, 0.0));
    // cos(pi / 2) of the double nearest pi / 2, times 2: 1.2e-16.
    EXPECT_NEAR(minusFour.Real(), 0.0, 1e-15);
    // A rounding error in the real part may only fall on the positive side, or the root would no
    // longer count as the principal one.
    EXPECT_GE(minusFour.Real(), 0.0);
    EXPECT_DOUBLE_EQ(minusFour.Imag(), 2.0);

    // Modulus 2 and angle pi / 2 give sqrt(2) at pi / 4, which is 1 + j.
    const Complex twoJ = Sqrt(Complex(0.0, 2.0));
    EXPECT_DOUBLE_EQ(twoJ.Real(), 1.0);
    EXPECT_DOUBLE_EQ(twoJ.Imag(), 1.0);

    // The root's real part is never negative and its square is the value.
    const Complex values[] = {Complex(-3.0, -4.0), Complex(-3.0, 4.0), Complex(-1e3, 1e-3),
                              Complex(2.0, -0.5)};
    for (const Complex& value : values) {
        const Complex root = Sqrt(value);
        // For -3 - 4j the root is 1 - 2j: its square is 1 - 4 - 4j. The other root, -1 + 2j, would
        // pass the square check, so the sign is checked as well.
        EXPECT_GE(root.Real(), 0.0);
        ExpectClose(root * root, ToReference(value), 1e-14);
    }
    // Below the Arg threshold the angle is 0.
    const Complex tiny = Sqrt(Complex(-1e-21, 0.0));
    // With angle 0 the root is sqrt(1e-21), about 3.2e-11, on the real axis, where the principal
    // root of a negative number would be imaginary.
    EXPECT_GT(tiny.Real(), 0.0);
    EXPECT_EQ(tiny.Imag(), 0.0);
}

TEST(Complex, ExpOfJPiIsMinusOne) {
    const Complex value = Exp(Complex(0.0, kPi));
    // sin of the double nearest pi is 1.2e-16.
    EXPECT_NEAR(value.Real(), -1.0, 1e-15);
    EXPECT_NEAR(value.Imag(), 0.0, 1e-15);
}

TEST(Complex, EqualityIsExact) {
    EXPECT_TRUE(Complex(1.0, -2.0) == Complex(1.0, -2.0));
    // nextafter gives the neighbouring double of -2 towards 0, so a difference in the last bit
    // already makes two numbers unequal. Computed results therefore need a tolerance and not ==.
    EXPECT_FALSE(Complex(1.0, -2.0) == Complex(1.0, std::nextafter(-2.0, 0.0)));
    EXPECT_FALSE(Complex(1.0, 0.0) == Complex(0.0, 1.0));
    // A default-constructed number is zero, which the array tests rely on when they compare
    // cleared elements with Complex().
    EXPECT_TRUE(Complex() == Complex(0.0, 0.0));
}

}  // namespace
