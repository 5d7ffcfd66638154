/*
 * Checks the text form of a curve, such as Exp(3), in two stages. ParseMappingTag extracts the
 * order and the centre, and GetPotardMapping finds or creates the curve for the tag and fills a
 * record with it. Curves are shared through NamedCurveRegistry, which persists between tests, so
 * its size is compared with an earlier reading. Failures are expected to leave outputs, record and
 * registry as they were.
 */
#include "basictools/math/mapping/NamedCurveRegistry.h"
#include "basictools/math/mapping/PotardMapping.h"
#include "basictools/math/mapping/PotardMappingUtils.h"

#include "MappingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace MT = MappingTools;
using MappingTest::MessageOf;
using MappingTest::ThrownText;

namespace
{
// The fixed end of the message for a malformed tag, shared by the parser test and the record test.
const std::string kExpected = " - Expected: Type(Order,Center), where order is a float and type "
                              "can be X,InvX,Exp,BipolarExp,BipolarX";

struct TagCase
{
    const char* tag;
    float order;
    float centre;
};

TEST(MappingTag, ReadsOrderAndCentre)
{
    // A missing order defaults to 1 and a missing centre to 0.5. Spaces around a number and a
    // leading plus sign are accepted.
    const TagCase cases[] = {
        {"Exp", 1, 0.5f},
        {"Exp(3)", 3, 0.5f},
        {"BipolarVariableCenterInvPow(2,0.3)", 2, 0.3f},
        {"BipolarVariableCenterInvPow(2)", 2, 0.5f},
        {"X( 2.5 )", 2.5f, 0.5f},
        {"Exp(35", 3, 0.5f},      // the last character is dropped unchecked
        {"Inverse(2,3,4)", 2, 4}, // the last comma splits; the order ignores ",3"
        {"StToFreq(+440,-13)", 440, -13},
    };
    for (const TagCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        // Start values that no case expects, so a result that was not written shows up.
        float order = -7;
        float centre = -7;
        MT::ParseMappingTag(c.tag, order, centre);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(centre, c.centre);
    }
}

TEST(MappingTag, RefusesNumbersItCannotRead)
{
    // Exp(3 fails because its last character is dropped as if it were the bracket, which leaves no
    // number. 1e99 is well formed but too large for a float.
    for (const std::string tag : {"Exp(abc)", "Exp(3", "Exp(", "BipolarVariableCenterInvPow(2,abc)",
                                  "BipolarVariableCenterInvPow(,2)", "Exp(1e99)"})
    {
        SCOPED_TRACE(tag);
        float order = -7;
        float centre = -7;
        const auto parse = [&] { MT::ParseMappingTag(tag, order, centre); };
        EXPECT_EQ(MessageOf(parse), "Not well formed mapping tag " + tag + kExpected);
        EXPECT_NE(ThrownText(parse).find("math/mapping/PotardMappingUtils.cpp:"),
                  std::string::npos);
        // Both numbers must be read before either is stored: in the case with 2,abc the order is
        // readable and still must not be written.
        EXPECT_EQ(order, -7);
        EXPECT_EQ(centre, -7);
    }
}

struct NamedCurveCase
{
    const char* tag;
    float position;
    // The curve value scaled by 10: X(2) gives 0.5^2 * 10 = 2.5. Exp without an argument has
    // growth 1, so (e^0.5 - 1) / (e - 1) = 0.377541 before scaling.
    float expectedPlain; // over the range 0..10 (absolute curves ignore it)
    float tolerance;
};

TEST(NamedCurves, TagsGiveTheirCurves)
{
    // Curves without parameters do not read their argument: linear(7) acts as linear, and
    // VuMeter(abc) is accepted although abc is not a number.
    const NamedCurveCase cases[] = {
        {"linear", 0.3f, 3, 1e-6f},
        {"linear(7)", 0.3f, 3, 1e-6f},
        {"reverse", 0.3f, 7, 1e-6f},
        {"X(2)", 0.5f, 2.5f, 1e-6f},
        {"InvX(2)", 0.5f, 7.5f, 1e-6f},
        {"Exp", 0.5f, 10 * 0.37754067f, 1e-5f},
        {"Exp(3)", 0.5f, 1.8242552f, 1e-5f},
        {"BipolarExp(3)", 0.5f, 5, 1e-6f},
        {"BipolarX(2.5)", 0.25f, 4.1161165f, 1e-5f},
        {"BipolarVariableCenterInvPow(2,0.3)", 0.15f, 0.75f, 1e-6f},
        {"PotA", 0.5f, 0.984342f, 1e-5f},
        {"EnveloppeTime", 0.5f, 0.378354043f, 1e-6f},
        {"MixerTime", 1, 10, 0},
        {"VuMeter", 0, 0, 1e-6f},
        {"VuMeter(abc)", 0, 0, 1e-6f},
        {"Harmonic(8)", 1, 8, 1e-6f},
        {"PiecewiseLinear(0.2)", 0.75f, 2, 1e-6f},
        {"Inverse(2,8)", 0.5f, 2, 1e-5f},
        {"StToFreq(440,13)", 1, 880, 1e-3f},
        {"StToFreq(440,13)", 0, 440, 1e-4f},
    };
    for (const NamedCurveCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        MT::PotardMapping mapping;
        MT::GetPotardMapping(mapping, c.tag, -1, 0, 10);
        EXPECT_NEAR(mapping.ToPlain(c.position), c.expectedPlain, c.tolerance);
    }
}

TEST(NamedCurves, FillTheRecordWithoutForcingTheRange)
{
    // Starts with another curve, range and precision and with the flip set, so a field left over
    // from before would be noticed.
    MT::PotardMapping mapping(8, 4, 1, 2, 1, 0.5f);
    mapping.flipped = true;
    MT::GetPotardMapping(mapping, "X(3)", 2, 20, 20000);
    EXPECT_EQ(mapping.min, 20.0f);
    EXPECT_EQ(mapping.max, 20000.0f);
    EXPECT_EQ(mapping.precision, 2);
    EXPECT_EQ(mapping.precisionFineTune, 2);
    // The call resets the flip, so a caller that wants it must set it afterwards.
    EXPECT_FALSE(mapping.flipped);
    EXPECT_NEAR(mapping.curve->Map(0.5f), 0.125f, 1e-7f);
}

TEST(NamedCurves, EachTagTextIsOneSharedCurve)
{
    MT::PotardMapping first;
    MT::PotardMapping again;
    MT::PotardMapping spelledOtherwise;
    MT::GetPotardMapping(first, "Exp(3)", -1, 0, 1);
    // Another range still finds the same curve, as the range is kept in the record.
    MT::GetPotardMapping(again, "Exp(3)", -1, 5, 6);
    MT::GetPotardMapping(spelledOtherwise, "Exp(3.0)", -1, 0, 1);
    EXPECT_EQ(first.curve, again.curve);
    // The key is the text of the tag, not its numbers, so another spelling makes a second curve
    // with equal values.
    EXPECT_NE(first.curve, spelledOtherwise.curve);
    EXPECT_EQ(first.curve->Map(0.4f), spelledOtherwise.curve->Map(0.4f));
    // A curve from a type number is never the one from a tag.
    EXPECT_NE(first.curve, MT::PotardMapping(4, -1, 0, 1, 3, 0.5f).curve);
}

struct BadTagCase
{
    std::string tag;
    std::string message;
};

TEST(NamedCurves, RefusedTagsStoreNothingAndLeaveTheRecord)
{
    // The name is the text before the bracket taken as it is, so the space in the second case
    // makes it unknown. The Inverse cases have readable numbers and are refused only when the
    // curve is built.
    const BadTagCase cases[] = {
        {"Linear", "Potard Mapping not found Linear"},
        {"Exp (3)", "Potard Mapping not found Exp (3)"},
        {"Sine(2)", "Potard Mapping not found Sine(2)"},
        {"Inverse(-1,1)", "Inverse Mapping range should not cross 0 value"},
        {"Inverse(5,2)", "Max value must be bigger than min value"},
        {"Exp(abc)", "Not well formed mapping tag Exp(abc)" + kExpected},
    };
    for (const BadTagCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        const size_t before = MT::NamedCurveRegistry::Instance().Size();
        // Range and precision differ from the arguments of the call below, so a record changed
        // before the exception would be detected.
        MT::PotardMapping mapping(1, 3, 7, 9, 1, 0.5f);
        const MT::IPotardMapping* curve = mapping.curve;
        EXPECT_EQ(MessageOf([&] { MT::GetPotardMapping(mapping, c.tag, -1, 0, 1); }), c.message);
        EXPECT_EQ(MT::NamedCurveRegistry::Instance().Size(), before);
        EXPECT_EQ(mapping.curve, curve);
        EXPECT_EQ(mapping.min, 7.0f);
        EXPECT_EQ(mapping.precision, 3);
    }
}
} // namespace
