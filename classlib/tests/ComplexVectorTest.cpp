#include <gtest/gtest.h>

#include "ComplexVector.h"
#include "Vector3.h"

namespace {

TEST(ComplexVector, ZeroFromRealAndImaginaryPartsAndScaling) {
    const ComplexVector zero;
    EXPECT_TRUE(zero.x == Complex() && zero.y == Complex() && zero.z == Complex());

    ComplexVector v(Vector3(1.0f, 2.0f, 3.0f), Vector3(-1.0f, 0.5f, 0.0f));
    EXPECT_TRUE(v.x == Complex(1.0f, -1.0f));
    EXPECT_TRUE(v.y == Complex(2.0f, 0.5f));
    EXPECT_TRUE(v.z == Complex(3.0f, 0.0f));

    // Multiplying by j turns every component by 90 degrees: (re, im) -> (-im, re).
    const ComplexVector turned = v * Complex(0.0f, 1.0f);
    EXPECT_TRUE(turned.x == Complex(1.0f, 1.0f));
    EXPECT_TRUE(turned.y == Complex(-0.5f, 2.0f));
    EXPECT_TRUE(turned.z == Complex(0.0f, 3.0f));

    v *= Complex(2.0f, 0.0f);
    EXPECT_TRUE(v.x == Complex(2.0f, -2.0f));
    EXPECT_TRUE(v.z == Complex(6.0f, 0.0f));
}

}  // namespace
