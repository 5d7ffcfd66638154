// The easing curves at the points that tell their branches and end points apart.

#include "jucekelvoralib/src/actions/animation/Easing.h"

#include <gtest/gtest.h>

namespace
{
using namespace JuceKelvoraLib;

TEST(EasingTest, NamesAreExact)
{
    // Compared with plain numbers rather than enumerators, so inserting or reordering curves in
    // the enum fails here.
    EXPECT_EQ(EasingTypeFromName("BounceEaseInOut"), 30);
    EXPECT_EQ(EasingTypeFromName("InQuad"), 1);
    // Any name without an exact match falls back to kLinear. The last one begins with a valid
    // name, so comparing only a prefix would be noticed.
    for (const char* other : {"bounceeaseinout", "", "Linear ", "BounceEaseInOutX"})
        EXPECT_EQ(EasingTypeFromName(other), kLinear) << other;
}

// 30 % into an animation: each curve's value from its formula, which tells In from Out.
TEST(EasingTest, EveryCurveThirtyPercentIn)
{
    // 0.3 lies in the first half, so the InOut rows cover only their first branch.
    // BounceEaseInOut, for example, uses 1 - 2 * 0.3 = 0.4 as the point on the bounce.
    const struct
    {
        EasingType mType;
        float mExpected;
    } rows[] = {
        {kLinear, 0.3f},
        {kInQuad, 0.09f},                    // p²
        {kOutQuad, 0.51f},                   // (2 − p)·p
        {kInOutQuad, 0.18f},                 // 2p²
        {kInCubic, 0.027f},                  // p³
        {kOutCubic, 0.657f},                 // (p − 1)³ + 1
        {kInOutCubic, 0.108f},               // 4p³
        {kInQuart, 0.0081f},                 // p⁴
        {kOutQuart, 0.7599f},                // 1 − 0.7⁴
        {kInOutQuart, 0.0648f},              // 8p⁴
        {kInQuint, 0.00243f},                // p⁵
        {kOutQuint, 0.83193f},               // 1 − 0.7⁵
        {kInOutQuint, 0.03888f},             // 16p⁵
        {kSineEaseIn, 0.1089935f},           // 1 − cos(0.15π)
        {kSineEaseOut, 0.4539905f},          // sin(0.15π)
        {kSineEaseInOut, 0.2061074f},        // (1 − cos(0.3π))/2
        {kCircularEaseIn, 0.0460608f},       // 1 − √0.91
        {kCircularEaseOut, 0.7141428f},      // √0.51
        {kCircularEaseInOut, 0.1f},          // (1 − √0.64)/2
        {kExponentialEaseIn, 0.0078125f},    // 2⁻⁷
        {kExponentialEaseOut, 0.875f},       // 1 − 2⁻³
        {kExponentialEaseInOut, 0.03125f},   // 2⁻⁴/2
        {kElasticEaseIn, -0.0012221f},       // sin(1.95π)·2⁻⁷
        {kElasticEaseOut, 0.8765389f},       // sin(−4.225π)·2⁻³ + 1
        {kElasticEaseInOut, -0.0096568f},    // sin(3.9π)·2⁻⁴/2
        {kBackEaseIn, -0.0134509f},          // 0.027 − 0.3·sin(0.3π)/6
        {kBackEaseOut, 0.7513853f},          // 1 − (0.343 − 0.7·sin(0.7π)/6)
        {kBackEaseInOut, -0.177317f},        // (0.216 − 0.6·sin(0.6π))/2
        {kBounceEaseIn, 0.08325f},           // 1 − bounce(0.7)
        {kBounceEaseOut, 0.680625f},         // 7.5625·0.09
        {kBounceEaseInOut, 0.054f},          // (1 − bounce(0.4))/2
    };
    // The expected values are rounded decimals, hence a tolerance instead of equality. The type
    // printed on failure tells which row it was.
    for (const auto& row : rows)
        EXPECT_NEAR(ApplyEasing(row.mType, 0.3f), row.mExpected, 1e-5f) << row.mType;
}

TEST(EasingTest, BranchesAndExactEnds)
{
    struct SPoint
    {
        // An int rather than EasingType, so that the table can also hold numbers outside the enum.
        int mType;
        float mP;
        float mExpected;
    };
    // At 0.5 the two halves of an InOut curve meet, so both must give 0.5. BounceEaseInOut at 0.25
    // uses the bounce at 0.5: (1 - 0.71875) / 2 = 0.140625. The types 31 and -1 belong to no curve
    // and return the position unchanged.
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
    // The formula alone stops short of the end: 1 - 2^-10 is about 0.99902. An animation would
    // never quite arrive, so the end point needs its own case.
    EXPECT_EQ(ApplyEasing(kExponentialEaseOut, 1.0f), 1.0f);
    // Here the formula would give 2^-10 / 2, about 0.0005, instead of 0.
    EXPECT_EQ(ApplyEasing(kExponentialEaseInOut, 0.0f), 0.0f);
    // By symmetry the second half would end at about 0.9995.
    EXPECT_EQ(ApplyEasing(kExponentialEaseInOut, 1.0f), 1.0f);
}
} // namespace
