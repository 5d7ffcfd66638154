/*
 * Checks when PotardMapping records built from a type number share one curve object held by
 * PotardMappingCache. Sharing is seen by comparing the curve pointers, storing by comparing Size()
 * before and after. The cache is one instance that keeps its curves from test to test, so sizes
 * are compared with an earlier reading and not with a fixed number.
 */
#include "basictools/math/mapping/PotardMapping.h"
#include "basictools/math/mapping/PotardMappingCache.h"

#include "MappingTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using MappingTest::MessageOf;
using MappingTest::ThrownText;
using MappingTools::PotardMapping;
using MappingTools::PotardMappingCache;

namespace
{
TEST(CurveCache, TheSameKeyGivesTheSameCurveObject)
{
    const PotardMapping first(4, -1, 0, 1, 3, 0.5f);
    // Differs from the first only in precision and range, which belong to the record and are not
    // part of the curve's key.
    const PotardMapping second(4, 2, 20, 20000, 3, 0.5f);
    const PotardMapping other(4, -1, 0, 1, 3.5f, 0.5f);
    EXPECT_EQ(first.curve, second.curve);
    EXPECT_NE(first.curve, other.curve);
}

TEST(CurveCache, BothZerosAreOneKey)
{
    const PotardMapping positive(4, -1, 0, 1, 2, 0.0f);
    // -0.0f equals 0.0f but has other bits, so a key compared by its bits would create a second
    // curve.
    const PotardMapping negative(4, -1, 0, 1, 2, -0.0f);
    EXPECT_EQ(positive.curve, negative.curve);
}

// A NaN would equal no key: every construction added a curve that lived until exit.
TEST(CurveCache, ANotANumberParameterFindsItsCurveAgain)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PotardMapping first(0, -1, 0, 1, nan, 0.5f);
    const size_t after = PotardMappingCache::Instance().Size();
    // The negated NaN has another sign bit and must still find the first curve.
    const PotardMapping second(0, 2, 20, 20000, -nan, 0.5f);
    const PotardMapping both(0, -1, 0, 1, nan, nan);
    const PotardMapping bothAgain(0, -1, 0, 1, nan, nan);
    EXPECT_EQ(first.curve, second.curve);
    EXPECT_EQ(both.curve, bothAgain.curve);
    EXPECT_NE(first.curve, both.curve);
    // The size was read after the first curve was stored, so the one addition is the key with NaN
    // in both parameters; the other two records found existing curves.
    EXPECT_EQ(PotardMappingCache::Instance().Size(), after + 1);
}

TEST(CurveCache, UnknownTypeIsRefusedAndNothingIsStored)
{
    const size_t before = PotardMappingCache::Instance().Size();
    // The construction runs once here and once for MessageOf below, so the size check at the end
    // covers two refusals.
    const std::string text = ThrownText([] { PotardMapping(17, -1, 0, 1, 1, 0.5f); });
    EXPECT_EQ(MessageOf([] { PotardMapping(17, -1, 0, 1, 1, 0.5f); }), "Potard Mapping not found.");
    EXPECT_NE(text.find("math/mapping/PotardMappingUtils.cpp:"), std::string::npos) << text;
    EXPECT_EQ(PotardMappingCache::Instance().Size(), before);
}

struct InverseRangeCase
{
    float lo;
    float hi;
    const char* message; // empty when accepted
};

// A bound of exactly 0 counts as crossing, since the curve needs the reciprocal of both bounds.
// Equal bounds are refused like reversed ones, while a range that is negative throughout is
// accepted.
TEST(CurveCache, InverseCurveRangeChecks)
{
    const InverseRangeCase cases[] = {
        {-1, 1, "Inverse Mapping range should not cross 0 value"},
        {0, 5, "Inverse Mapping range should not cross 0 value"},
        {-5, 0, "Inverse Mapping range should not cross 0 value"},
        {5, 2, "Max value must be bigger than min value"},
        {3, 3, "Max value must be bigger than min value"},
        {-5, -2, ""},
    };
    for (const InverseRangeCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        const size_t before = PotardMappingCache::Instance().Size();
        const auto build = [&c] { PotardMapping(15, -1, 0, 1, c.lo, c.hi); };
        if (*c.message == '\0')
        {
            EXPECT_NO_THROW(build());
            // An accepted range may add a curve, so the size is compared only for refused ones.
            continue;
        }
        EXPECT_EQ(MessageOf(build), c.message);
        EXPECT_NE(ThrownText(build).find("math/mapping/InversePotardMapping.cpp:"),
                  std::string::npos);
        EXPECT_EQ(PotardMappingCache::Instance().Size(), before);
    }
}
} // namespace
