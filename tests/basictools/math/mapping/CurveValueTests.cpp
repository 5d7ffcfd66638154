/*
 * Pins the numeric behaviour of the curves selected by type number, mostly through tables of
 * cases. Apply turns a CurveCase into a PotardMapping and runs one operation, either through the
 * record with its range and flip or on the curve alone. The round-trip cases send positions to
 * plain values and back, both unflipped and flipped. The plain tests at the end cover symmetry,
 * the defaults of the record and NaN handling.
 */
#include "basictools/math/mapping/PotardMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using MappingTools::PotardMapping;

namespace
{
// ToPlain and ToNormalized go through the record and so depend on min, max and flipped. Map and
// InverseMap are called on the curve itself, where these fields have no effect.
enum class Op
{
    ToPlain,
    ToNormalized,
    Map,
    InverseMap,
};

struct CurveCase
{
    const char* name;
    uint32_t type;
    // The meaning depends on the type. It is the exponent for type 2 (0.5^2 = 0.25), the growth
    // for type 4, the value at position 0.75 for type 14 and the lowest frequency for type 16.
    // Type 4 with growth 0 would be 0 / 0 in its formula, so a straight line is expected there.
    float p1;
    // The centre for type 7, the upper bound for type 15 and the number of notes for type 16,
    // where 13 notes span 12 semitones: 440 becomes 880 at position 1.
    float p2;
    // The range may fall or be empty. From 10 down to 0, the value 12 gives (12 - 10) / (0 - 10) =
    // -0.2, which is clamped to 0. With min equal to max the position is 0, or 1 when flipped.
    // Types 0 and 12 ignore the range given here.
    float min;
    float max;
    // A flipped record mirrors the position: 0.2 over 0..10 becomes 0.8 and gives 8.
    bool flipped;
    Op op;
    float input;
    // Type 4 with growth 3 gives (e^1.5 - 1) / (e^3 - 1) = 0.182426 at 0.5. Type 7 with power 2
    // and centre 0.3 gives 0.3 * (0.15 / 0.3)^2 = 0.075 at 0.15, and 1 - 0.7 * (0.35 / 0.7)^2 =
    // 0.825 at 0.65. Type 15 over 2..8 stands at 5 in the middle, and (1/5 - 1/8) / (1/2 - 1/8) =
    // 0.2.
    float expected;
    // Zero demands exact equality, used where clamping or an end point leaves no room for
    // rounding.
    float tolerance;
};

// Lets the test library print the case name in a failure. It has to be in the namespace of
// CurveCase to be found.
std::ostream& operator<<(std::ostream& out, const CurveCase& c)
{
    return out << c.name;
}

float Apply(const CurveCase& c)
{
    // The constructor takes precision and range before the parameters, unlike the order of the
    // fields in CurveCase.
    PotardMapping mapping(c.type, -1, c.min, c.max, c.p1, c.p2);
    // The constructor has no argument for the flip, so it is set afterwards.
    mapping.flipped = c.flipped;
    switch (c.op)
    {
    case Op::ToPlain:
        return mapping.ToPlain(c.input);
    case Op::ToNormalized:
        return mapping.ToNormalized(c.input);
    case Op::Map:
        return mapping.curve->Map(c.input);
    case Op::InverseMap:
        return mapping.curve->InverseMap(c.input);
    }
    // NaN fails EXPECT_NEAR at whatever tolerance, so an operation added without a branch above
    // cannot pass unnoticed.
    return NAN;
}

// Neighbouring points of the type 9 curve, at positions 0.5 and 0.55. Between points the curve is
// linear, so 0.525 is expected to give their mean, about 0.043687.
constexpr float kT10 = 0.0378354043f;
constexpr float kT11 = 0.0495386235f;

// name, type, p1, p2, min, max, flipped, operation, input, expected, tolerance
const CurveCase kCases[] = {
    {"Type0ForcesUnitRange", 0, 1, 0.5f, 20, 20000, false, Op::ToPlain, 0.5f, 0.5f, 0},
    {"Type0ForcesUnitRangeAtTop", 0, 1, 0.5f, 20, 20000, false, Op::ToPlain, 1, 1, 0},
    {"LinearBottom", 1, 1, 0.5f, 20, 20000, false, Op::ToPlain, 0, 20, 0},
    {"LinearTop", 1, 1, 0.5f, 20, 20000, false, Op::ToPlain, 1, 20000, 0},
    {"LinearMiddle", 1, 1, 0.5f, 20, 20000, false, Op::ToPlain, 0.5f, 10010, 1e-3f},
    {"LinearMiddleBack", 1, 1, 0.5f, 20, 20000, false, Op::ToNormalized, 10010, 0.5f, 1e-6f},
    {"LinearAboveRange", 1, 1, 0.5f, 20, 20000, false, Op::ToNormalized, 30000, 1, 0},
    {"FlippedLinear", 1, 1, 0.5f, 0, 10, true, Op::ToPlain, 0.2f, 8, 1e-6f},
    {"FlippedLinearClamped", 1, 1, 0.5f, 0, 10, true, Op::ToPlain, 1.5f, 0, 0},
    {"FlippedLinearBack", 1, 1, 0.5f, 0, 10, true, Op::ToNormalized, 8, 0.2f, 1e-6f},
    {"DescendingRangeAbove", 1, 1, 0.5f, 10, 0, false, Op::ToNormalized, 12, 0, 0},
    {"DescendingRangeBelow", 1, 1, 0.5f, 10, 0, false, Op::ToNormalized, -3, 1, 0},
    {"EmptyRange", 1, 1, 0.5f, 5, 5, false, Op::ToNormalized, 5, 0, 0},
    {"EmptyRangeFlipped", 1, 1, 0.5f, 5, 5, true, Op::ToNormalized, 5, 1, 0},
    {"Polynomial", 2, 2, 0.5f, 0, 1, false, Op::Map, 0.5f, 0.25f, 1e-7f},
    {"PolynomialBack", 2, 2, 0.5f, 0, 1, false, Op::InverseMap, 0.25f, 0.5f, 1e-7f},
    {"InvPolynomial", 3, 2, 0.5f, 0, 1, false, Op::Map, 0.5f, 0.75f, 1e-7f},
    {"InvPolynomialBack", 3, 2, 0.5f, 0, 1, false, Op::InverseMap, 0.75f, 0.5f, 1e-7f},
    {"ExponentialZero", 4, 3, 0.5f, 0, 1, false, Op::Map, 0, 0, 0},
    {"ExponentialOne", 4, 3, 0.5f, 0, 1, false, Op::Map, 1, 1, 1e-6f},
    {"ExponentialMiddle", 4, 3, 0.5f, 0, 1, false, Op::Map, 0.5f, 0.18242552f, 1e-6f},
    {"ExponentialMiddleBack", 4, 3, 0.5f, 0, 1, false, Op::InverseMap, 0.18242552f, 0.5f, 1e-6f},
    {"ExponentialWithoutGrowthIsStraight", 4, 0, 0.5f, 0, 10, false, Op::ToPlain, 0.3f, 3, 1e-6f},
    {"BipolarExpCentre", 5, 3, 0.5f, 0, 1, false, Op::Map, 0.5f, 0.5f, 1e-7f},
    {"BipolarExpBack", 5, 3, 0.5f, 0, 1, false, Op::InverseMap, 0.5f, 0.5f, 1e-7f},
    {"BipolarPolynomialCentre", 6, 2.5f, 0.5f, 0, 1, false, Op::Map, 0.5f, 0.5f, 0},
    {"BipolarPolynomialLow", 6, 2.5f, 0.5f, 0, 1, false, Op::Map, 0.25f, 0.41161165f, 1e-6f},
    {"BipolarPolynomialLowBack", 6, 2.5f, 0.5f, 0, 1, false, Op::InverseMap, 0.41161165f, 0.25f,
     1e-6f},
    {"VariableCentreAtCentre", 7, 2, 0.3f, 0, 1, false, Op::Map, 0.3f, 0.3f, 1e-7f},
    {"VariableCentreLower", 7, 2, 0.3f, 0, 1, false, Op::Map, 0.15f, 0.075f, 1e-7f},
    {"VariableCentreUpper", 7, 2, 0.3f, 0, 1, false, Op::Map, 0.65f, 0.825f, 1e-6f},
    {"VariableCentreUpperBack", 7, 2, 0.3f, 0, 1, false, Op::InverseMap, 0.825f, 0.65f, 1e-6f},
    {"FixedExponentialMiddle", 8, 1, 0.5f, 0, 1, false, Op::Map, 0.5f, 0.0984342f, 1e-6f},
    {"EnvelopeMiddle", 9, 1, 0.5f, 0, 1, false, Op::Map, 0.5f, kT10, 1e-9f},
    {"EnvelopeBetweenPoints", 9, 1, 0.5f, 0, 1, false, Op::Map, 0.525f, (kT10 + kT11) / 2, 1e-6f},
    {"EnvelopeMiddleBack", 9, 1, 0.5f, 0, 1, false, Op::InverseMap, kT10, 0.5f, 1e-6f},
    {"EnvelopeTop", 9, 1, 0.5f, 0, 1, false, Op::Map, 1, 1, 0},
    {"EnvelopeAboveTop", 9, 1, 0.5f, 0, 1, false, Op::Map, 1.5f, 1, 0},
    {"EnvelopeBelowBottom", 9, 1, 0.5f, 0, 1, false, Op::Map, -0.2f, 0, 0},
    {"EnvelopeBackBelowBottom", 9, 1, 0.5f, 0, 1, false, Op::InverseMap, -0.2f, 0, 0},
    {"MixerPoint", 10, 1, 0.5f, 0, 1, false, Op::Map, 4.0f / 9, 0.0192227028f, 1e-7f},
    {"MixerPointBack", 10, 1, 0.5f, 0, 1, false, Op::InverseMap, 0.0384207293f, 5.0f / 9, 1e-6f},
    {"MeterLawSilence", 11, 1, 0.5f, 0, 1, false, Op::InverseMap, 0, 0, 1e-7f},
    {"MeterLawFullScale", 11, 1, 0.5f, 0, 1, false, Op::InverseMap, 1, 0.95f, 1e-6f},
    {"MeterForward", 11, 1, 0.5f, 0, 1, false, Op::Map, 0.95f, 1, 1e-5f},
    {"MeterForwardBottom", 11, 1, 0.5f, 0, 1, false, Op::Map, 0, 0, 1e-7f},
    {"HarmonicBottomIgnoresRange", 12, 8, 0.5f, 100, 200, false, Op::ToPlain, 0, 0.125f, 1e-7f},
    {"HarmonicCentre", 12, 8, 0.5f, 100, 200, false, Op::ToPlain, 0.5f, 1, 0},
    {"HarmonicTop", 12, 8, 0.5f, 100, 200, false, Op::ToPlain, 1, 8, 1e-6f},
    {"HarmonicTopBack", 12, 8, 0.5f, 100, 200, false, Op::ToNormalized, 8, 1, 1e-6f},
    {"HarmonicLowBack", 12, 8, 0.5f, 100, 200, false, Op::ToNormalized, 0.25f, 2.0f / 7, 1e-6f},
    {"Reverse", 13, 1, 0.5f, 0, 10, false, Op::ToPlain, 0.3f, 7, 1e-6f},
    {"PiecewiseBelowKnee", 14, 0.2f, 0.5f, 0, 1, false, Op::Map, 0.375f, 0.1f, 1e-7f},
    {"PiecewiseAtKnee", 14, 0.2f, 0.5f, 0, 1, false, Op::Map, 0.75f, 0.2f, 1e-7f},
    {"PiecewiseTop", 14, 0.2f, 0.5f, 0, 1, false, Op::Map, 1, 1, 1e-7f},
    {"PiecewiseAboveKneeBack", 14, 0.2f, 0.5f, 0, 1, false, Op::InverseMap, 0.6f, 0.875f, 1e-6f},
    {"InverseBottom", 15, 2, 8, 0, 1, false, Op::Map, 0, 1, 1e-6f},
    {"InverseTop", 15, 2, 8, 0, 1, false, Op::Map, 1, 0, 1e-6f},
    {"InverseMiddle", 15, 2, 8, 0, 1, false, Op::Map, 0.5f, 0.2f, 1e-6f},
    {"InverseMiddleBack", 15, 2, 8, 0, 1, false, Op::InverseMap, 0.2f, 0.5f, 1e-6f},
    {"InverseNegativeRange", 15, -5, -2, 0, 1, false, Op::Map, 1, 0, 1e-6f},
    {"SemitoneBottom", 16, 440, 13, 0, 1, false, Op::ToPlain, 0, 440, 1e-4f},
    {"SemitoneOctave", 16, 440, 13, 0, 1, false, Op::ToPlain, 1, 880, 1e-3f},
    {"SemitoneFifthBack", 16, 440, 13, 0, 1, false, Op::ToNormalized, 660, 0.5849625f, 1e-5f},
};

class CurveValues : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(CurveValues, GivesTheExpectedValue)
{
    const CurveCase& c = GetParam();
    EXPECT_NEAR(Apply(c), c.expected, c.tolerance);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Curves, CurveValues, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CurveCase>& info)
                         { return std::string(info.param.name); });

struct RoundTripCase
{
    const char* name;
    uint32_t type;
    float p1;
    float p2;
    float min;
    float max;
    // Type 11 already reaches 1 at 0.95; a higher position would leave the range and could not be
    // recovered from its clamped value.
    float lastPosition; // where the plain range ends
};

// name, type, p1, p2, min, max, last position that maps inside the range
const RoundTripCase kRoundTrips[] = {
    {"Linear", 1, 1, 0.5f, 20, 20000, 1},
    {"Polynomial", 2, 3, 0.5f, 20, 20000, 1},
    {"InvPolynomial", 3, 0.5f, 0.5f, -5, 5, 1},
    {"Exponential", 4, 5, 0.5f, 20, 20000, 1},
    {"BipolarExp", 5, 4, 0.5f, -1, 1, 1},
    {"BipolarPolynomial", 6, 2.5f, 0.5f, 0, 100, 1},
    {"VariableCentre", 7, 2, 0.3f, 0, 1, 1},
    {"FixedExponential", 8, 1, 0.5f, 0, 10, 1},
    {"Envelope", 9, 1, 0.5f, 0, 20, 1},
    {"Mixer", 10, 1, 0.5f, 0, 4, 1},
    {"Meter", 11, 1, 0.5f, 0, 1, 0.95f},
    {"Harmonic", 12, 8, 0.5f, 0, 1, 1},
    {"Reverse", 13, 1, 0.5f, 20, 20000, 1},
    {"Piecewise", 14, 0.2f, 0.5f, 0, 1, 1},
    {"Inverse", 15, 2, 8, 2, 8, 1},
    {"Semitone", 16, 440, 13, 0, 1, 1},
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c)
{
    return out << c.name;
}

class CurveRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(CurveRoundTrip, PlainValueLeadsBackToThePosition)
{
    const RoundTripCase& c = GetParam();
    for (bool flipped : {false, true})
    {
        PotardMapping mapping(c.type, -1, c.min, c.max, c.p1, c.p2);
        mapping.flipped = flipped;
        for (int i = 0; i <= 100; ++i)
        {
            const float position = c.lastPosition * static_cast<float>(i) / 100.0f;
            // The record mirrors x again, so the curve still receives a position up to
            // lastPosition. For type 11 flipped, x therefore runs from 1 down to 0.05.
            const float x = flipped ? 1.0f - position : position;
            // The tolerance is wider than for single values because the way back magnifies
            // rounding where a curve is flat: there a tiny change in value is a large change in
            // position.
            EXPECT_NEAR(mapping.ToNormalized(mapping.ToPlain(x)), x, 2e-4f)
                << "flipped " << flipped << " at " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info)
                         { return std::string(info.param.name); });

TEST(BipolarCurves, AreSymmetricAboutTheCentre)
{
    for (const PotardMapping& mapping :
         {PotardMapping(5, -1, 0, 1, 3, 0.5f), PotardMapping(6, -1, 0, 1, 2.5f, 0.5f)})
        for (int i = 0; i <= 50; ++i)
        {
            // Half of the travel is enough, since the mirrored position covers the other half.
            // Type 6 gives 0.41161 at 0.25, so 0.58839 is due at 0.75.
            const float x = static_cast<float>(i) / 100.0f;
            EXPECT_NEAR(mapping.curve->Map(1.0f - x), 1.0f - mapping.curve->Map(x), 1e-6f) << x;
        }
}

TEST(PotardMappingRecord, DefaultIsLinearOverTheUnitRange)
{
    const PotardMapping mapping;
    EXPECT_EQ(mapping.min, 0.0f);
    EXPECT_EQ(mapping.max, 1.0f);
    EXPECT_EQ(mapping.precision, -1);
    EXPECT_EQ(mapping.precisionFineTune, -1);
    EXPECT_FALSE(mapping.flipped);
    EXPECT_EQ(mapping.ToPlain(0.3f), 0.3f);
}

TEST(PotardMappingRecord, PrecisionFillsBothFields)
{
    const PotardMapping mapping(1, 3, 0, 1, 1, 0.5f);
    EXPECT_EQ(mapping.precision, 3);
    EXPECT_EQ(mapping.precisionFineTune, 3);
}

TEST(PotardMappingRecord, NeverGivesNotANumberAsAPosition)
{
    // A centre of 0 divides 0 by 0 at the bottom of the curve.
    const PotardMapping degenerate(7, -1, 0, 1, 2, 0);
    // Comparisons with NaN are false, so a clamp alone may let it through. The record has to turn
    // it into position 0.
    EXPECT_EQ(degenerate.ToNormalized(0), 0.0f);
    const PotardMapping linear;
    EXPECT_EQ(linear.ToNormalized(NAN), 0.0f);
    EXPECT_EQ(linear.ToPlain(NAN), 0.0f);
}
} // namespace
