/*
 * Checks that mapping an array in place gives the results that Map gives one value at a time.
 * VectorCurves builds fresh curves that have a vector and a scalar block form, and Positions
 * supplies their inputs. The first two tests run those curves through both forms and then against
 * Map. The remaining tests cover unaligned arrays, counts that are not a multiple of four, table
 * positions outside 0..1, and curves reached only through IPotardMapping.
 */
#include "basictools/math/mapping/BipolarPolynomialPotardMapping.h"
#include "basictools/math/mapping/ExponentialPotardMapping.h"
#include "basictools/math/mapping/HarmonicMapping.h"
#include "basictools/math/mapping/InversePotardMapping.h"
#include "basictools/math/mapping/LinearPotardMapping.h"
#include "basictools/math/mapping/PiecewiseLinearPotardMapping.h"
#include "basictools/math/mapping/PolynomialPotardMapping.h"
#include "basictools/math/mapping/SemiToneToFreqMapping.h"
#include "basictools/math/mapping/TablePotardMapping.h"
#include "basictools/math/mapping/TimeTableMapping.h"
#include "basictools/math/mapping/VuMeterMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MT = MappingTools;

namespace
{
// Must stay a multiple of four: the block forms of the vector curves leave an incomplete last
// group unmapped, which would fail FollowsTheCurve.
constexpr uint32_t kBlock = 512;

struct VectorCurve
{
    std::string name;
    std::shared_ptr<MT::IVectorPotardMapping> curve;
    // Units in the last place by which the two block forms may differ: only the
    // reciprocal estimate of the vector form makes them differ at all.
    int32_t ulps;
};

std::vector<VectorCurve> VectorCurves()
{
    return {
        {"Reverse", std::make_shared<MT::ReversePotardMapping>(), 0},
        {"Polynomial", std::make_shared<MT::PolynomialPotardMapping>(2.5f), 0},
        {"InvPolynomial", std::make_shared<MT::InvPolynomialPotardMapping>(1.7f), 0},
        {"Exponential", std::make_shared<MT::ExponentialPotardMapping>(3.0f), 0},
        {"ExponentialFalling", std::make_shared<MT::ExponentialPotardMapping>(-2.0f), 0},
        {"BipolarExp", std::make_shared<MT::BipolarExpPotardMapping>(4.0f), 0},
        {"VariableCentre",
         std::make_shared<MT::BipolarVariableCenterInvPowPotardMapping>(2.0f, 0.3f), 0},
        {"Harmonic", std::make_shared<MT::HarmonicMapping>(8.0f), 4},
        {"Table", std::make_shared<MT::TablePotardMapping>(std::vector<float>{0, 0.5f, 2, 10, 11}),
         0},
    };
}

// Positions over the whole travel, both ends and the centre included.
std::vector<float> Positions(uint32_t count)
{
    std::vector<float> values(count);
    // Dividing by count - 1 puts the last position at exactly 1 (511 / 511). The count must be at
    // least 3, or the centre written below replaces an end.
    for (uint32_t i = 0; i < count; ++i)
        values[i] = static_cast<float>(i) / static_cast<float>(count - 1);
    // With 512 values no step falls on the centre: 255/511 is about 0.499 and 256/511 about 0.501,
    // so the latter is replaced by an exact 0.5.
    values[count / 2] = 0.5f;
    return values;
}

// Reads the bits of both floats as integers, where neighbouring floats of one sign differ by 1:
// 1.0f is 0x3F800000 and the next float 0x3F800001.
int32_t UlpDistance(float a, float b)
{
    int32_t ia;
    int32_t ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    // Integers of opposite sign do not measure a distance, and subtracting them could overflow.
    // Only +0 and -0 still count as equal here.
    if ((ia < 0) != (ib < 0))
        return a == b ? 0 : INT32_MAX;
    return std::abs(ia - ib);
}

TEST(BlockMapping, VectorAndScalarFormsGiveTheSameValues)
{
    for (const VectorCurve& c : VectorCurves())
    {
        SCOPED_TRACE(c.name);
        std::vector<float> sse = Positions(kBlock);
        std::vector<float> scalar = sse;
        // Both forms overwrite their input, so the scalar copy has to be taken before this call.
        c.curve->MapBlockSse(sse.data(), kBlock);
        c.curve->MapBlockScalar(scalar.data(), kBlock);
        for (uint32_t i = 0; i < kBlock; ++i)
            ASSERT_LE(UlpDistance(sse[i], scalar[i]), c.ulps)
                << "value " << i << ": " << sse[i] << " against " << scalar[i];
    }
}

TEST(BlockMapping, FollowsTheCurve)
{
    const std::vector<float> positions = Positions(kBlock);
    for (const VectorCurve& c : VectorCurves())
    {
        SCOPED_TRACE(c.name);
        std::vector<float> values = positions;
        c.curve->MapBlock(values.data(), kBlock);
        for (uint32_t i = 0; i < kBlock; ++i)
        {
            // The allowed error grows with the result, because the curves do not all end at 1: at
            // 8 it is 2e-6 + 1.6e-5 = 1.8e-5.
            const float expected = c.curve->Map(positions[i]);
            ASSERT_NEAR(values[i], expected, 2e-6f + 2e-6f * std::fabs(expected))
                << "at " << positions[i];
        }
    }
}

TEST(BlockMapping, WorksOnArraysThatAreNotAligned)
{
    const MT::ExponentialPotardMapping curve(3.0f);
    std::vector<float> storage(kBlock + 1, 0.5f);
    // One float past the start of the storage: if that start is on a 16-byte boundary, this
    // pointer is 4 bytes off it, where a load that demands alignment would fault.
    float* values = storage.data() + 1;
    curve.MapBlock(values, kBlock);
    EXPECT_NEAR(values[0], curve.Map(0.5f), 1e-6f);
    EXPECT_NEAR(values[kBlock - 1], curve.Map(0.5f), 1e-6f);
}

TEST(BlockMapping, VectorFormsLeaveTheLastValuesOfAnIncompleteGroup)
{
    const MT::ExponentialPotardMapping curve(3.0f);
    std::vector<float> six = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    // Six values hold one full group of four. The last two keep their positions, so a caller with
    // such a count has to map the rest itself.
    curve.MapBlock(six.data(), 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(six[i], curve.Map(0.1f * (i + 1)), 1e-6f);
    EXPECT_EQ(six[4], 0.5f);
    EXPECT_EQ(six[5], 0.6f);

    // With fewer than four values there is no full group, and the call changes nothing.
    std::vector<float> three = {0.1f, 0.2f, 0.3f};
    curve.MapBlock(three.data(), 3);
    EXPECT_EQ(three, (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST(BlockMapping, TableClampsPositionsOutsideTheTravel)
{
    const MT::TablePotardMapping table({0, 0.5f, 2, 10});
    // Four entries make three segments, so 0.5 lands at 0.5 * 3 = 1.5, halfway between 0.5 and 2,
    // which is 1.25. NaN must give the first entry; used unchecked, it would yield a meaningless
    // index.
    std::vector<float> values = {-1.0f, 2.0f, NAN, 0.5f};
    table.MapBlock(values.data(), 4);
    EXPECT_EQ(values, (std::vector<float>{0, 10, 0, 1.25f}));
    EXPECT_EQ(table.Map(7.0f), 10.0f);
    EXPECT_EQ(table.Map(-3.0f), 0.0f);
}

TEST(BlockMapping, OtherCurvesMapEveryValue)
{
    const std::vector<std::pair<std::string, std::shared_ptr<MT::IPotardMapping>>> curves = {
        {"BipolarPolynomial", std::make_shared<MT::BipolarPolynomialPotardMapping>(2.5f)},
        {"Envelope", std::make_shared<MT::EnveloppeTimeMapping>()},
        {"Mixer", std::make_shared<MT::MixerTimeMapping>()},
        {"Meter", std::make_shared<MT::VuMeterMapping>()},
        {"Piecewise", std::make_shared<MT::PiecewiseLinearPotardMapping>(0.2f)},
        {"Inverse", std::make_shared<MT::InversePotardMapping>(2.0f, 8.0f)},
        {"Semitone", std::make_shared<MT::SemiToneToFreqMapping>(440.0f, 12.0f)},
        {"Linear", std::make_shared<MT::LinearPotardMapping>()},
    };
    // Seven positions, so these curves must also map the three values after the first group of
    // four, unlike the vector curves above.
    const std::vector<float> positions = {0.0f, 0.1f, 0.35f, 0.5f, 0.8f, 1.0f, 0.65f};
    for (const auto& [name, curve] : curves)
    {
        SCOPED_TRACE(name);
        std::vector<float> values = positions;
        curve->MapBlock(values.data(), static_cast<uint32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(values[i], curve->Map(positions[i])) << "at " << positions[i];
    }
}
} // namespace
