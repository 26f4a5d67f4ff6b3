#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ExpectFatalError.h"
#include "SomTestSupport.h"
#include "SommerfeldGridGeneration.h"

namespace orvo {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;
const DoubleComplex kJ(0.0, 1.0);

// The ground of the tests: eps_r = 10, sigma = 0.01 S/m at 10 MHz.
constexpr double kRelativePermittivity = 10.0;
constexpr double kConductivity = 0.01;
constexpr double kFrequency = 10.0;

// eps = eps_r - j 59.96 lambda sigma with the grids' wavelength 299.8 / f.
DoubleComplex Permittivity(double relativePermittivity, double conductivity, double frequency) {
    return DoubleComplex(relativePermittivity, -59.96 * (299.8 / frequency) * conductivity);
}

// The largest magnitude of the elements of grid g with R > 0 (all but grid
// 1's first column).
double LargestAwayFromZeroDistance(const SommerfeldGrid& grid, int g) {
    double largest = 0.0;
    for (int ir = (g == 1) ? 2 : 1; ir <= grid.distanceCount[g]; ++ir) {
        for (int ith = 1; ith <= grid.angleCount[g]; ++ith) {
            for (int c = 1; c <= SommerfeldGrid::kComponents; ++c) {
                largest = std::max(largest, Abs(grid.Table(g)(ir, ith, c)));
            }
        }
    }
    return largest;
}

// The grids of the test ground, computed once for all tests.
class SommerfeldGridTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        grid_ = std::make_unique<SommerfeldGrid>();
        Somnec(kRelativePermittivity, kConductivity, kFrequency, *grid_);
    }
    static void TearDownTestSuite() { grid_.reset(); }

    // The four components at distance R and angle THET, evaluated directly and
    // normalised as the grids store them (times -j 4.77147 R e^(j 2 pi R)).
    static void Direct(double r, double thet, DoubleComplex components[4]) {
        SommerfeldState state;
        SetGroundConstants(Permittivity(kRelativePermittivity, kConductivity, kFrequency), state);
        // As Somnec places its points: rho at least 1e-8, zh 0 on the ground.
        state.rho = std::max(r * std::cos(thet), 1e-8);
        state.zh = r * std::sin(thet);
        if (state.zh < 1e-7) state.zh = 0.0;
        Evlua(state, components[0], components[1], components[2], components[3]);
        const DoubleComplex factor = -kJ * 4.77147 * r * std::exp(kJ * (SommerfeldState::k2 * r));
        for (int c = 0; c < 4; ++c) components[c] *= factor;
    }

    static std::unique_ptr<SommerfeldGrid> grid_;
};

std::unique_ptr<SommerfeldGrid> SommerfeldGridTest::grid_;

// The cubic through four equally spaced values p[0..3] at offset u (in steps)
// from p[0].
DoubleComplex Cubic(const DoubleComplex p[4], double u) {
    DoubleComplex value = 0.0;
    for (int a = 0; a < 4; ++a) {
        double weight = 1.0;
        for (int b = 0; b < 4; ++b) {
            if (b != a) weight *= (u - b) / (a - b);
        }
        value += weight * p[a];
    }
    return value;
}

TEST_F(SommerfeldGridTest, DescriptionCoversTheThreeRegions) {
    const struct {
        int g;
        double lastDistance;  // wavelengths
        double lastAngle;     // degrees
    } regions[] = {{1, 0.2, 90.0}, {2, 1.0, 20.0}, {3, 1.0, 90.0}};
    for (const auto& region : regions) {
        SCOPED_TRACE(testing::Message() << "grid " << region.g);
        const int g = region.g;
        EXPECT_NEAR(
            grid_->firstDistance[g] + (grid_->distanceCount[g] - 1) * grid_->distanceStep[g],
            region.lastDistance, 1e-6);
        EXPECT_NEAR(grid_->firstAngle[g] + (grid_->angleCount[g] - 1) * grid_->angleStep[g],
                    region.lastAngle * kDegree, 1e-6);
    }
    // Grid 1 starts at the image, grids 2 and 3 where grid 1 ends, and grid 3
    // where grid 2's angles end.
    EXPECT_EQ(grid_->firstDistance[1], 0.0);
    EXPECT_EQ(grid_->firstDistance[2], grid_->firstDistance[3]);
    EXPECT_NEAR(grid_->firstDistance[2], 0.2, 1e-7);
    EXPECT_NEAR(grid_->firstAngle[3], 20.0 * kDegree, 1e-7);
}

// As R goes to 0 the correction field takes its quasi-static form, which
// grid 1 holds in closed form at R = 0; the integrals must approach it
// linearly in R, at every angle (Bessel form above 63.4 degrees, Hankel form
// below).
TEST_F(SommerfeldGridTest, IntegralsApproachTheClosedFormAtZeroDistance) {
    const DoubleComplex eps = Permittivity(kRelativePermittivity, kConductivity, kFrequency);
    const double scale = std::abs(188.37 * (eps - 1.0) / (eps + 1.0));  // |L2|
    for (int ith = 1; ith <= grid_->angleCount[1]; ++ith) {
        const double thet = (ith - 1) * grid_->angleStep[1];
        for (const double r : {1e-3, 1e-4}) {
            SCOPED_TRACE(testing::Message() << "THET " << thet / kDegree << " R " << r);
            DoubleComplex components[4];
            Direct(r, thet, components);
            for (int c = 1; c <= 4; ++c) {
                EXPECT_TRUE(
                    Near(components[c - 1], Widen(grid_->grid1(1, ith, c)), 25.0 * r * scale, 0.0))
                    << "component " << c;
            }
        }
    }
}

// Where two grids meet they hold the same points: grid 1's last column and
// grid 2's first at 0, 10 and 20 degrees, grid 2's last row and grid 3's
// first at 20 degrees for R = 0.2, 0.3, ..., 1.
TEST_F(SommerfeldGridTest, PointsSharedByTwoGridsAgree) {
    struct Shared {
        int g1, ir1, ith1, g2, ir2, ith2;
    };
    std::vector<Shared> shared = {
        {1, 11, 1, 2, 1, 1}, {1, 11, 2, 2, 1, 3}, {1, 11, 3, 2, 1, 5}, {1, 11, 3, 3, 1, 1}};
    for (int ir3 = 1; ir3 <= 9; ++ir3) shared.push_back({2, 2 * ir3 - 1, 5, 3, ir3, 1});
    for (const Shared& s : shared) {
        SCOPED_TRACE(testing::Message()
                     << "grid " << s.g1 << " (" << s.ir1 << ", " << s.ith1 << ") and grid " << s.g2
                     << " (" << s.ir2 << ", " << s.ith2 << ")");
        for (int c = 1; c <= 4; ++c) {
            EXPECT_TRUE(Near(Widen(grid_->Table(s.g1)(s.ir1, s.ith1, c)),
                             Widen(grid_->Table(s.g2)(s.ir2, s.ith2, c)), 1e-4, 1e-4));
        }
    }
}

// Cubics through four grid points reproduce the field between them on both
// sides of the boundaries between the grids: across R = 0.2 (grid 1 to
// grid 2) and across THET = 20 degrees (grid 2 to grid 3), so the
// interpolated field has no jump there.
TEST_F(SommerfeldGridTest, InterpolationIsSmoothAcrossGridBoundaries) {
    const struct {
        const char* where;
        int g;
        int ir, ith;     // the first of the four points
        bool alongR;     // the four points run along R, else along THET
        double r, thet;  // the point between them (THET in degrees)
        double u;        // its offset from the first point, in steps
    } cases[] = {
        {"grid 1 below R = 0.2", 1, 8, 2, true, 0.195, 10.0, 2.75},
        {"grid 2 above R = 0.2", 2, 1, 3, true, 0.2125, 10.0, 0.25},
        {"grid 1 below R = 0.2 on the ground", 1, 8, 1, true, 0.195, 0.0, 2.75},
        {"grid 2 above R = 0.2 on the ground", 2, 1, 1, true, 0.2125, 0.0, 0.25},
        {"grid 2 below 20 degrees", 2, 3, 2, false, 0.3, 19.0, 2.8},
        {"grid 3 above 20 degrees", 3, 2, 1, false, 0.3, 21.0, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        DoubleComplex direct[4];
        Direct(c.r, c.thet * kDegree, direct);
        const double largest = std::max(
            {std::abs(direct[0]), std::abs(direct[1]), std::abs(direct[2]), std::abs(direct[3])});
        for (int k = 1; k <= 4; ++k) {
            DoubleComplex p[4];
            for (int a = 0; a < 4; ++a) {
                p[a] = Widen(c.alongR ? grid_->Table(c.g)(c.ir + a, c.ith, k)
                                      : grid_->Table(c.g)(c.ir, c.ith + a, k));
            }
            EXPECT_TRUE(Near(Cubic(p, c.u), direct[k - 1], 2e-3 * largest, 0.0))
                << "component " << k;
        }
    }
}

// The two integration paths of Evlua, Bessel form (2 rho <= zh) and Hankel
// form, are different contours for the same integrals: at the switch they
// must give the same field. So must the two continuations of the Hankel path,
// between the branch cuts or below both branch points, where the choice
// changes at rho (Re k1 - k2) = 2 k2.
TEST_F(SommerfeldGridTest, IntegrationPathsAgreeWhereEvluaSwitchesBetweenThem) {
    SommerfeldState state;
    SetGroundConstants(Permittivity(kRelativePermittivity, kConductivity, kFrequency), state);
    const double branchSwitch = 2.0 * SommerfeldState::k2 / (state.k1Real - SommerfeldState::k2);
    const struct {
        const char* where;
        double rho, zh;
    } switches[] = {
        {"form switch near the image", 0.02, 0.04},
        {"form switch at R = 0.3", 0.3 / std::sqrt(5.0), 0.6 / std::sqrt(5.0)},
        {"form switch at R = 0.9", 0.9 / std::sqrt(5.0), 1.8 / std::sqrt(5.0)},
        {"branch-path switch on the ground", branchSwitch, 0.0},
        {"branch-path switch above the ground", branchSwitch, 0.01},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.where);
        DoubleComplex below[4];
        DoubleComplex above[4];
        state.rho = s.rho * (1.0 - 1e-7);
        state.zh = s.zh;
        Evlua(state, below[0], below[1], below[2], below[3]);
        state.rho = s.rho * (1.0 + 1e-7);
        Evlua(state, above[0], above[1], above[2], above[3]);
        const double largest = std::max(
            {std::abs(below[0]), std::abs(below[1]), std::abs(below[2]), std::abs(below[3])});
        for (int c = 0; c < 4; ++c) {
            EXPECT_TRUE(Near(above[c], below[c], 1e-4 * largest, 0.0)) << "component " << c + 1;
        }
    }
}

// A vacuum "ground" reflects nothing: every correction term vanishes.
TEST(Somnec, VacuumGroundHasNoCorrection) {
    SommerfeldGrid grid;
    Somnec(1.0, 0.0, kFrequency, grid);
    for (int g = 1; g <= SommerfeldGrid::kGrids; ++g) {
        SCOPED_TRACE(testing::Message() << "grid " << g);
        for (int ir = 1; ir <= grid.distanceCount[g]; ++ir) {
            for (int ith = 1; ith <= grid.angleCount[g]; ++ith) {
                for (int c = 1; c <= SommerfeldGrid::kComponents; ++c) {
                    EXPECT_LT(Abs(grid.Table(g)(ir, ith, c)), 1e-6);
                }
            }
        }
    }
}

// Over a perfect conductor the image alone is the reflected field, so the
// correction vanishes wherever R > 0; for a good conductor it falls off as
// 1 / |k1|, that is as 1 / sqrt(sigma).
TEST(Somnec, HugeConductivityApproachesThePerfectGround) {
    SommerfeldGrid good;
    SommerfeldGrid better;
    Somnec(kRelativePermittivity, 1e4, kFrequency, good);
    Somnec(kRelativePermittivity, 1e6, kFrequency, better);
    for (int g = 1; g <= SommerfeldGrid::kGrids; ++g) {
        SCOPED_TRACE(testing::Message() << "grid " << g);
        const double goodLargest = LargestAwayFromZeroDistance(good, g);
        const double betterLargest = LargestAwayFromZeroDistance(better, g);
        // 188.37 is the scale of the static correction over any conductor.
        EXPECT_LT(betterLargest, 1e-3 * 188.37);
        EXPECT_NEAR(goodLargest / betterLargest, 10.0, 1.0);
    }
}

// The same limit up to the largest values a card holds (3.4e38): the
// correction keeps falling as 1 / sqrt(eps), and every element stays finite.
// The ratio holds to the quadrature's tolerances on integrals that nearly
// cancel, well within 1 %.
TEST(Somnec, LargestCardValuesStayOnTheConductorLimit) {
    SommerfeldGrid large;
    SommerfeldGrid larger;
    Somnec(1e36, 0.0, kFrequency, large);
    Somnec(1e38, 0.0, kFrequency, larger);
    for (int g = 1; g <= SommerfeldGrid::kGrids; ++g) {
        SCOPED_TRACE(testing::Message() << "grid " << g);
        EXPECT_NEAR(LargestAwayFromZeroDistance(large, g) / LargestAwayFromZeroDistance(larger, g),
                    10.0, 0.1);
    }
    SommerfeldGrid lossiest;
    Somnec(kRelativePermittivity, 3.4e38, 1e-3, lossiest);
    for (int g = 1; g <= SommerfeldGrid::kGrids; ++g) {
        EXPECT_LT(LargestAwayFromZeroDistance(lossiest, g), 1e-18) << "grid " << g;
    }
}

// A ground whose constants leave the double range (k1^6 overflows), or that
// is not a number, is refused before a single integral is taken.
TEST(Somnec, GroundOutOfRangeIsFatal) {
    struct Case {
        double permittivity;
        double conductivity;
        const char* message;
    };
    const Case cases[] = {
        {1e300, 0.0,
         "The ground of relative permittivity 1e+300 and conductivity 0 S/m at 10 MHz is out of "
         "the range of the Sommerfeld integrals"},
        {std::nan(""), 0.01,
         "The ground of relative permittivity nan and conductivity 0.01 S/m at 10 MHz is out of "
         "the range of the Sommerfeld integrals"},
        {10.0, INFINITY,
         "The ground of relative permittivity 10 and conductivity inf S/m at 10 MHz is out of "
         "the range of the Sommerfeld integrals"},
    };
    for (const Case& c : cases) {
        SommerfeldGrid grid;
        ExpectFatalError([&] { Somnec(c.permittivity, c.conductivity, kFrequency, grid); },
                         "Somnec", c.message);
    }
}

}  // namespace
}  // namespace orvo
