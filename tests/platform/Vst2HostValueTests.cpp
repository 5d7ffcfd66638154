// A VST2 host's value read back from its session file's 6-digit text is the value the instance
// holds; a value that moved further is new.
#include "platform/vst2/Vst2HostValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
using Steinberg::Vst::SameHostValue;

// What a host that stores values with %g reads back.
float Printed(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return std::strtof(text, nullptr);
}

TEST(Vst2HostValueTest, AValuesSixDigitPrintReadBackIsTheSameValue)
{
    // The first two print one unit of the 6th digit up and read back 5.03e-6 away.
    std::vector<float> held = {0.0100000501f, 0.0001000004995f};
    // Each decade's first float: the smallest at or above its power of ten.
    for (int exponent = -6; exponent <= 0; ++exponent)
    {
        const double decade = std::pow(10.0, exponent);
        const float first = static_cast<float>(decade);
        held.push_back(first < decade ? std::nextafter(first, 1.0f) : first);
    }
    for (const float value : held)
    {
        SCOPED_TRACE(testing::Message() << std::hexfloat << value);
        const float printed = Printed(value);
        EXPECT_TRUE(SameHostValue(printed, value)) << "read back " << printed;
        EXPECT_TRUE(SameHostValue(value, printed));
    }
}

TEST(Vst2HostValueTest, AValueThatMovedFurtherThanTheRoundingIsNew)
{
    for (const float value : {1e-6f, 0.0100000501f, 0.3f, 1.0f})
    {
        SCOPED_TRACE(value);
        EXPECT_FALSE(SameHostValue(value * (1.0f + 2e-5f), value));
        EXPECT_FALSE(SameHostValue(value * (1.0f - 2e-5f), value));
    }
    EXPECT_FALSE(SameHostValue(1e-5f, 0.0f));
    EXPECT_TRUE(SameHostValue(0.0f, 0.0f));
}
} // namespace
