#include <gtest/gtest.h>

#include <complex>

#include "LapackBlas.h"

// A 2 x 2 complex system solved through zgetrf_/zgetrs_ proves the link and
// the calling convention (column-major, pivots 1-based, hidden length).
TEST(LapackLink, FactorsAndSolvesSmallComplexSystem) {
    using C = std::complex<double>;
    // A = [[0, 1+j], [2, 1]] (column-major), x = [1, -j], b = A x.
    C a[4] = {C(0, 0), C(2, 0), C(1, 1), C(1, 0)};
    const C x[2] = {C(1, 0), C(0, -1)};
    C b[2] = {a[0] * x[0] + a[2] * x[1], a[1] * x[0] + a[3] * x[1]};
    const FortranInt n = 2, nrhs = 1;
    FortranInt ipiv[2] = {0, 0};
    FortranInt info = -1;
    zgetrf_(&n, &n, a, &n, ipiv, &info);
    ASSERT_EQ(info, 0);
    EXPECT_EQ(ipiv[0], 2);  // the zero pivot forces a row swap
    zgetrs_("N", &n, &nrhs, a, &n, ipiv, b, &n, &info, 1);
    ASSERT_EQ(info, 0);
    for (int i = 0; i < 2; ++i) {
        // A few roundings of values of order 1.
        EXPECT_NEAR(b[i].real(), x[i].real(), 4e-15);
        EXPECT_NEAR(b[i].imag(), x[i].imag(), 4e-15);
    }
}

TEST(LapackLink, SingularMatrixReportsItsZeroPivot) {
    using C = std::complex<double>;
    C a[4] = {C(1, 0), C(2, 0), C(2, 0), C(4, 0)};
    const FortranInt n = 2;
    FortranInt ipiv[2];
    FortranInt info = 0;
    zgetrf_(&n, &n, a, &n, ipiv, &info);
    EXPECT_EQ(info, 2);
}
