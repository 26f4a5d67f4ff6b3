#include <gtest/gtest.h>

#include "ComplexVector.h"
#include "Vector3.h"

namespace {

TEST(ComplexVector, ZeroFromRealAndImaginaryPartsAndScaling) {
    const ComplexVector zero;
    EXPECT_TRUE(zero.x == Complex() && zero.y == Complex() && zero.z == Complex());

    ComplexVector v(Vector3(1.0, 2.0, 3.0), Vector3(-1.0, 0.5, 0.0));
    EXPECT_TRUE(v.x == Complex(1.0, -1.0));
    EXPECT_TRUE(v.y == Complex(2.0, 0.5));
    EXPECT_TRUE(v.z == Complex(3.0, 0.0));

    // Multiplying by j turns every component by 90 degrees: (re, im) -> (-im, re).
    const ComplexVector turned = v * Complex(0.0, 1.0);
    EXPECT_TRUE(turned.x == Complex(1.0, 1.0));
    EXPECT_TRUE(turned.y == Complex(-0.5, 2.0));
    EXPECT_TRUE(turned.z == Complex(0.0, 3.0));

    v *= Complex(2.0, 0.0);
    EXPECT_TRUE(v.x == Complex(2.0, -2.0));
    EXPECT_TRUE(v.z == Complex(6.0, 0.0));
}

}  // namespace
