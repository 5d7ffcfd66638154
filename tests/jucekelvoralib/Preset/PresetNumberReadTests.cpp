// The archive's number reading against the stream's own: stored files and sessions were read
// with `stream >> value`, so every text gives the same value bits, stream state and rest.

#include "jucekelvoralib/src/Preset/Records/PresetNumberRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

namespace
{
// What one read leaves behind: the value's bytes, the stream state and the unread text. Two
// readers agree only if all three match.
struct SRead
{
    std::string mBits;
    std::ios::iostate mState = std::ios::goodbit;
    std::string mRest;
};

// Bytes are compared instead of values, so -0 differs from 0, which == would call equal.
template <class Floating>
std::string Bits(Floating value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return std::string(bytes, sizeof bytes);
}

// The state is cleared first, since a failed stream's leftover text is wanted too. This loses the
// state, so callers must save it beforehand.
std::string Rest(std::istream& stream)
{
    stream.clear();
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// The stream's own reading, or the archive's.
template <class Number>
SRead Read(const std::string& text, std::ios::fmtflags unset, bool archiveReader)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream.unsetf(unset);
    // A start value shows whether the reader stored anything. With blanks skipped, "abc" makes the
    // stream store 0, while "" fails before parsing and leaves 42.25, or 42 for a count.
    Number value = static_cast<Number>(42.25);
    if (archiveReader)
    {
        // The returned bool must agree with the stream's fail state, for failed reads as well as
        // good ones.
        const bool read = JuceKelvoraLib::ReadClassicNumber(stream, value);
        EXPECT_EQ(read, !stream.fail()) << text;
    }
    else
        stream >> value;
    // The state is taken before Rest clears it.
    SRead read{Bits(value), stream.rdstate(), {}};
    read.mRest = Rest(stream);
    return read;
}

const char* const kTexts[] = {
    // What the writer writes.
    "0", "-0", "1", "-1", "0.5", "0.25", "-3.75", "100", "12345678", "0.1", "0.33333334", "1e-05",
    "1.1754944e-38", "3.4028235e+38", "4.9406565e-324", "1.7976931348623157e+308", "0.10000000000000001",
    // Signs, points and exponents in every place.
    "+1", "+-1", "-+1", ".5", "5.", "-.5", "+.5e1", "1e5", "1E5", "1e+5", "1e-5", "1E-05", "1e", "1e+", "1e-",
    "e5", ".e1", "0.e1", "-e1", ".", "-", "+", "1..2", "1.5.5", "1e5e5", "1e5.5", "1e.5", "00012", "000",
    "-000.000e000", "0e0", "0.000001e6",
    // Leading blanks, trailing text and nothing at all.
    "   0.25", "\t\n\v\f\r 3", "4.2\n", "0.1 0.2", "12abc", "1,5", "0x1p3", "", "   ",
    // Texts the reader never took as numbers.
    "nan", "NaN", "inf", "-inf", "infinity",
    // Out of range for a float or for both; below the smallest normal and subnormal values.
    "1e40", "-1e40", "1e-40", "1e-46", "-1e-50", "3.40282357e+38", "3.4028236e38", "1e309", "1e-330",
    "1e0000000000000000000001", "1e-99999999999999999999",
    // Long digit runs, past the reader's short buffer, and at the rounding boundaries.
    "123456789012345678901234567890",
    "0.000000000000000000000000000000000000000000000000000000000000000000000000000000123",
    "1.00000005960464477539062500000000000000000000000000000000000000000000000000000001",
    "16777217", "9007199254740993", "0.5000000000000000000000000000000000000000000000000000000000000000001",
};

// Lengths and counts.
const char* const kCountTexts[] = {
    "0", "7", "123", "00012", "000", " 42", "\n9 8", "4294967296", "18446744073709551615",
    "18446744073709551616", "99999999999999999999999", "184467440737095516150", "-0", "-1", "+5", "+-5",
    "-18446744073709551615", "-18446744073709551616", "0x1f", "1.5", "1e5", "12abc", "", "  ", "abc", "-", "+",
};

// The array is taken by reference so that its length is deduced and a text added to a list is
// tested without further change. The expected result is computed by the stream at run time, not
// written down, so it follows the standard library in use.
template <class Number, size_t Count>
void ExpectSameReads(const char* const (&texts)[Count], std::ios::fmtflags unset)
{
    for (const char* text : texts)
    {
        const SRead expected = Read<Number>(text, unset, false);
        const SRead actual = Read<Number>(text, unset, true);
        EXPECT_EQ(actual.mBits, expected.mBits) << '"' << text << '"';
        EXPECT_EQ(actual.mState, expected.mState) << '"' << text << '"';
        EXPECT_EQ(actual.mRest, expected.mRest) << '"' << text << '"';
    }
}

TEST(PresetNumberReadTest, FloatsReadAsTheStreamReadsThem)
{
    ExpectSameReads<float>(kTexts, std::ios::fmtflags());
}

TEST(PresetNumberReadTest, DoublesReadAsTheStreamReadsThem)
{
    ExpectSameReads<double>(kTexts, std::ios::fmtflags());
}

TEST(PresetNumberReadTest, CountsReadAsTheStreamReadsThem)
{
    // unsigned long has 32 bits on some platforms and 64 on others, so "4294967296" overflows on
    // the former and reads normally on the latter. The comparison holds either way.
    ExpectSameReads<unsigned long>(kCountTexts, std::ios::fmtflags());
    ExpectSameReads<unsigned long long>(kCountTexts, std::ios::fmtflags());
}

TEST(PresetNumberReadTest, WithoutBlankSkippingBlanksFailAsInTheStream)
{
    // The flags passed are the ones to unset. With skipws off, " 42" fails at its blank and the
    // whole text is left unread.
    ExpectSameReads<float>(kTexts, std::ios::skipws);
    ExpectSameReads<unsigned long>(kCountTexts, std::ios::skipws);
}

TEST(PresetNumberReadTest, AStreamThatFailedAlreadyReadsNothing)
{
    // With failbit set beforehand the value keeps its 3.0, not even becoming 0, and no character
    // is taken; the full "0.5" is still there after clear().
    std::istringstream stream("0.5");
    stream.setstate(std::ios::failbit);
    float value = 3.0f;
    EXPECT_FALSE(JuceKelvoraLib::ReadClassicNumber(stream, value));
    EXPECT_EQ(value, 3.0f);
    stream.clear();
    EXPECT_EQ(Rest(stream), "0.5");
}

TEST(PresetNumberReadTest, ConsecutiveNumbersReadOneAfterTheOther)
{
    // A read stops at the blank or line break after its number, and the next one skips it.
    std::istringstream stream("0.5 -2e3\n7");
    stream.imbue(std::locale::classic());
    float first = 0.0f, second = 0.0f, third = 0.0f;
    ASSERT_TRUE(JuceKelvoraLib::ReadClassicNumber(stream, first));
    ASSERT_TRUE(JuceKelvoraLib::ReadClassicNumber(stream, second));
    ASSERT_TRUE(JuceKelvoraLib::ReadClassicNumber(stream, third));
    EXPECT_EQ(first, 0.5f);
    EXPECT_EQ(second, -2000.0f);
    EXPECT_EQ(third, 7.0f);
    // The 7 is ended by the end of the text, which sets eofbit without failing the read. The
    // fourth read then finds nothing and fails.
    EXPECT_TRUE(stream.eof());
    float none = 1.0f;
    EXPECT_FALSE(JuceKelvoraLib::ReadClassicNumber(stream, none));
}
} // namespace
