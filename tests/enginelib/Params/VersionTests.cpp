/*
 * Checks that version text is split into three numbers and that versions are ordered by those
 * numbers.
 */
#include "enginelib/src/Params/Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using WrapperLib::Version;

TEST(VersionTest, ParsesLeadingNumbersOfUpToThreeParts)
{
    struct SCase
    {
        std::string mText;
        Version mExpected;
    };
    // A part without a leading number counts as 0 but keeps its place, so "1..2" gives 1, 0, 2. A
    // space or sign before the digits is accepted.
    const std::vector<SCase> cases = {
        {"1.2", {1, 2, 0}},   {"", {0, 0, 0}},        {"1.2.3.4", {1, 2, 3}},
        {"7", {7, 0, 0}},     {" 3.x.5", {3, 0, 5}},  {"-1.+2.3b", {-1, 2, 3}},
        {"1..2", {1, 0, 2}},  {"a.b.c", {0, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        const Version parsed(c.mText);
        EXPECT_EQ(parsed, c.mExpected) << '"' << c.mText << "\" gave " << parsed.mMajor << '.'
                                       << parsed.mMinor << '.' << parsed.mBugfix;
    }
}

TEST(VersionTest, ComparesNumbersNotTexts)
{
    EXPECT_TRUE(Version::IsOlderThan("1.2", Version(1, 2, 1)));
    // As text, 1.10.0 would sort before 1.9.0; as numbers, 10 is above 9.
    EXPECT_FALSE(Version::IsOlderThan("1.10.0", Version(1, 9, 0)));
    EXPECT_FALSE(Version::IsOlderThan("1.2.0", Version(1, 2, 0)));
    EXPECT_TRUE(Version::IsOlderThan("1.9.9", "1.10"));
    EXPECT_FALSE(Version::IsOlderThan("2", "1.99.99"));
}
} // namespace
