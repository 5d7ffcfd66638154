// The short exact decimals a state's text writes without the general conversion: byte for byte
// what "%.8g" (floats) and "%.17g" (doubles) write, since stored sessions hold those bytes.

#include "jucekelvoralib/src/Preset/Records/PresetNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace
{
using JuceKelvoraLib::WriteExactGeneral;

std::string Printed(double value, int precision)
{
    char text[64];
    const int size = std::snprintf(text, sizeof text, "%.*g", precision, value);
    return std::string(text, static_cast<size_t>(size));
}

// Empty where the value is left to the general conversion.
std::string Written(double value, int precision)
{
    char text[64];
    return std::string(text, WriteExactGeneral(value, precision, text));
}

// Every text written is the one printf gives; returns whether one was written.
bool WritesWhatPrintfWrites(double value, int precision)
{
    const std::string written = Written(value, precision);
    if (written.empty())
        return false;
    EXPECT_EQ(written, Printed(value, precision)) << Printed(value, 17);
    return true;
}

float FloatOfBits(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(PresetNumberTextTest, ShortExactDecimalsAreWrittenAsPrintfWritesThem)
{
    const struct
    {
        float mValue;
        const char* mText;
    } cases[] = {
        {0.0f, "0"},         {-0.0f, "-0"},       {1.0f, "1"},         {-1.0f, "-1"},
        {0.5f, "0.5"},       {0.25f, "0.25"},     {-3.75f, "-3.75"},   {100.0f, "100"},
        {12345678.0f, "12345678"}, {0.00048828125f, "0.00048828125"}, {1.5f, "1.5"},
        {0.001953125f, "0.001953125"}, {1234.5f, "1234.5"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Written(c.mValue, 8), c.mText) << c.mText;
        EXPECT_EQ(Printed(c.mValue, 8), c.mText) << c.mText;
    }
}

TEST(PresetNumberTextTest, ValuesThatRoundOrTakeAnExponentAreLeftToTheGeneralConversion)
{
    const float cases[] = {0.3f,
                           0.1f,
                           1.0f / 3.0f,
                           0.80000001f,
                           100000000.0f,      // nine digits: an exponent at eight
                           123456792.0f,
                           0.000244140625f,   // nine significant digits
                           0.0000152587890625f, // exponent below -4
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (const float value : cases)
        EXPECT_EQ(Written(value, 8), "") << Printed(value, 8);
}

TEST(PresetNumberTextTest, EveryWrittenFloatMatchesPrintfAcrossTheRange)
{
    // Bit patterns spread over every exponent and sign, and the dyadic values a state is
    // full of (steps of 1/4096 over a wide range), where the short path is taken most.
    size_t written = 0;
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 4093)
        written += WritesWhatPrintfWrites(FloatOfBits(static_cast<uint32_t>(bits)), 8) ? 1 : 0;
    for (int step = -(1 << 20); step <= (1 << 20); ++step)
        written += WritesWhatPrintfWrites(static_cast<float>(step) / 4096.0f, 8) ? 1 : 0;
    // The short path is taken: a sweep that wrote nothing would show nothing.
    EXPECT_GT(written, size_t(40000));
}

TEST(PresetNumberTextTest, DoublesAtSeventeenDigitsMatchPrintf)
{
    for (const double value : {0.0, -0.0, 1.0, 0.5, 0.1, 1.0 / 3.0, 12345678901234567.0,
                               99999999999999999.0, 0.0001220703125, 1e-5, 2251799813685248.5})
        WritesWhatPrintfWrites(value, 17);
    for (int step = -(1 << 16); step <= (1 << 16); ++step)
        WritesWhatPrintfWrites(std::ldexp(static_cast<double>(step), -20), 17);
    EXPECT_EQ(Written(2251799813685248.5, 17), "2251799813685248.5");
}
} // namespace
