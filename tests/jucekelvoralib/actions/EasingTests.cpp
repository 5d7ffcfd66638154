// The easing curves at the points that tell their branches and end points apart.

#include "jucekelvoralib/src/actions/animation/Easing.h"

#include <gtest/gtest.h>

namespace
{
using namespace JuceKelvoraLib;

TEST(EasingTest, NamesAreExact)
{
    EXPECT_EQ(EasingTypeFromName("BounceEaseInOut"), 30);
    EXPECT_EQ(EasingTypeFromName("InQuad"), 1);
    for (const char* other : {"bounceeaseinout", "", "Linear ", "BounceEaseInOutX"})
        EXPECT_EQ(EasingTypeFromName(other), kLinear) << other;
}

TEST(EasingTest, EveryCurveRunsFromZeroToOne)
{
    for (int type = 0; type < kEasingTypeCount; ++type)
    {
        EXPECT_NEAR(ApplyEasing(static_cast<EasingType>(type), 0.0f), 0.0f, 1e-6f) << type;
        EXPECT_NEAR(ApplyEasing(static_cast<EasingType>(type), 1.0f), 1.0f, 1e-6f) << type;
    }
}

TEST(EasingTest, BranchesAndExactEnds)
{
    struct SPoint
    {
        int mType;
        float mP;
        float mExpected;
    };
    const SPoint points[] = {
        {kInOutQuad, 0.5f, 0.5f},     {kBounceEaseOut, 0.5f, 0.71875f}, {kInOutCubic, 0.25f, 0.0625f},
        {kOutQuart, 0.5f, 0.9375f},   {kBounceEaseIn, 0.5f, 0.28125f},  {kBounceEaseInOut, 0.25f, 0.140625f},
        {kSineEaseInOut, 0.5f, 0.5f}, {kCircularEaseInOut, 0.5f, 0.5f}, {kBackEaseInOut, 0.5f, 0.5f},
        {31, 0.3f, 0.3f},             {-1, 0.7f, 0.7f},                 {kLinear, 0.4f, 0.4f},
    };
    for (const SPoint& point : points)
        EXPECT_NEAR(ApplyEasing(static_cast<EasingType>(point.mType), point.mP), point.mExpected, 1e-6f)
            << point.mType << " at " << point.mP;
    // Exact, not near.
    EXPECT_EQ(ApplyEasing(kExponentialEaseIn, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEasing(kExponentialEaseOut, 1.0f), 1.0f);
    EXPECT_EQ(ApplyEasing(kExponentialEaseInOut, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEasing(kExponentialEaseInOut, 1.0f), 1.0f);
}
} // namespace
