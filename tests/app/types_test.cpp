#include <gtest/gtest.h>

#include "app/helpers.h"
#include "app/types.h"

TEST(Vec3, ZeroVectorStaysZeroWhenNormalised) {
    Vec3 v;
    EXPECT_EQ(v.length(), 0.0f);
    // Plain division by the length would be 0 / 0 here and fill the vector with NaN.
    v.normalize();
    EXPECT_EQ(v, Vec3(0, 0, 0));
}
