// set and get: mapped, normalized and item values, one reply line per item.

#include "ConsoleFixture.h"

#include "enginelib/src/Params/IParamManager.h"

#include <clocale>
#include <cstring>
#include <optional>

using ConsoleTest::ConsoleFixture;

namespace
{
const std::string kSetUsage =
    "Error: incorrect number of arguments in command 'set'.\nusage: set param value [param value ...] :";

// Cutoff maps 20..900 linearly, so 240 gives (240 - 20) / 880 = 0.25. A trailing `n` marks a value
// as already normalized; its reply shows no mapped value and has no line break at the end.
TEST_F(ConsoleFixture, SetRepliesOneLinePerPairAndSetsWhatItReads)
{
    // One console line, its exact reply and the normalized value the host must receive; an empty
    // mSet means that the host must not be called.
    struct SCase
    {
        const char* mLine;
        std::string mReply;
        std::optional<float> mSet; // the value Cutoff or Mode received
    };
    // Mode has three items, so an item's value is index / 2. The fraction is cut toward zero
    // first: 1.9 becomes item 1 and sets 0.5, and -0.5 becomes item 0. The reply still shows the
    // number as it was read.
    const SCase cases[] = {
        {"set Cutoff 240", "\"Cutoff\" -> 240.000000 (0.250000n)\n", 0.25f},
        {"set Cutoff 0.5n", "\"Cutoff\" -> 0.500000n", 0.5f},
        {"set Cutoff 0x1B8", "\"Cutoff\" -> 440.000000 (0.477273n)\n", 0.477273f},
        {"set Cutoff n", "Error: incorrect value for param Cutoff: n\n", std::nullopt},
        {"set Cutoff nan", "Error: incorrect value for param Cutoff: nan\n", std::nullopt},
        {"set Cutoff inf", "Error: incorrect value for param Cutoff: inf\n", std::nullopt},
        {"set Cutoff 1.5n", "Error: bad normalized value for param Cutoff: 1.5n\n", std::nullopt},
        {"set Cutoff -inf", "Error: bad mapped value for param Cutoff: -inf.\nShould be between 20.000000 and 900.000000.\n",
         std::nullopt},
        {"set Cutoff 0.5x", "Error: bad mapped value for param Cutoff: 0.5x.\nShould be between 20.000000 and 900.000000.\n",
         std::nullopt},
        {"set Mode 2", "\"Mode\" -> 2.000000 (1.000000n)\n", 1.0f},
        {"set Mode 1.9", "\"Mode\" -> 1.900000 (0.500000n)\n", 0.5f},
        {"set Mode -0.5", "\"Mode\" -> -0.500000 (0.000000n)\n", 0.0f},
        {"set Mode 3", "Error: bad discrete value for param Mode: 3.\nParam has 3 values.\n", std::nullopt},
        // Beyond the 32-bit range: refused, never truncated.
        {"set Mode 3e9", "Error: bad discrete value for param Mode: 3e9.\nParam has 3 values.\n", std::nullopt},
        {"set Mode -3e9", "Error: bad discrete value for param Mode: -3e9.\nParam has 3 values.\n", std::nullopt},
        {"set Unknown 1", "Error: invalid parameter name: Unknown\n", std::nullopt},
        {"set \"\" 1", "Error: empty argument.\n", std::nullopt},
        {"set Cutoff", kSetUsage, std::nullopt},
        {"set a 1 b", kSetUsage, std::nullopt},
        {"get", "Error: incorrect number of arguments in command 'get'.\nusage: get param [param ...] :", std::nullopt},
    };
    for (const SCase& item : cases)
    {
        // Without this the sets of earlier rows would stay in the list and the counts below would
        // be wrong.
        mHost.mSets.clear();
        EXPECT_EQ(Run(item.mLine), item.mReply) << item.mLine;
        if (!item.mSet)
        {
            EXPECT_TRUE(mHost.mSets.empty()) << item.mLine;
            continue;
        }
        // An ASSERT, because the next lines read the first element, which an empty list does not
        // have.
        ASSERT_EQ(mHost.mSets.size(), 1u) << item.mLine;
        EXPECT_EQ(mHost.mSets[0].mSource, WrapperLib::kSourceProgrammatic);
        // The expected values are written with six decimals, for instance 0.477273 for 420 / 880,
        // so an exact comparison would fail.
        EXPECT_NEAR(mHost.mSets[0].mValue, *item.mSet, 1e-6) << item.mLine;
    }
}

TEST_F(ConsoleFixture, AFailingPairLeavesTheOthersToRun)
{
    // The refusal of Data ends without a line break, so the next pair's reply follows on the same
    // line.
    EXPECT_EQ(Run("set Data 1 Cutoff 240"), "Error: Data is a data parameter.\"Cutoff\" -> 240.000000 (0.250000n)\n");
    ASSERT_EQ(mHost.mSets.size(), 1u);
    EXPECT_EQ(mHost.mSets[0].mId, mHost.IdOf(0, "Cutoff"));
}

TEST_F(ConsoleFixture, GetShowsMappedAndNormalizedValues)
{
    // The first number shown is the mapped one: 20 + 0.5 * 880 = 460.
    mHost.mValues[mHost.IdOf(0, "Cutoff")] = 0.5f;
    mHost.mValues[mHost.IdOf(0, "Mode")] = 1.0f;
    const float stored = 0.75f;
    // An internal parameter holds the raw bytes of a float here. It has no range to map to, so
    // both numbers shown are the same.
    mHost.mValues[mHost.IdOf(0, "Internal")] = WrapperLib::ParamValue(&stored, sizeof(stored));
    EXPECT_EQ(Run("get Cutoff Unknown"), "Cutoff: 460.000000 (0.500000)\nError: invalid parameter name: Unknown\n");
    // A value of 1 shows the last item, not the item count.
    EXPECT_EQ(Run("get Mode"), "Mode: 2.000000 (1.000000)\n");
    EXPECT_EQ(Run("get Internal"), "Internal: 0.750000 (0.750000)\n");
    EXPECT_EQ(Run("get Data \"\""), "Error: Data is a data parameter.Error: empty argument.\n");

    // An internal parameter that does not hold four bytes reads -1.
    const double eight = 0.5;
    // The variable is named for its size: 0.5 stored as a double takes eight bytes, not four.
    mHost.mValues[mHost.IdOf(0, "Internal")] = WrapperLib::ParamValue(&eight, sizeof(eight));
    EXPECT_EQ(Run("get Internal"), "Internal: 0.000000 (-1.000000)\n");
}

TEST_F(ConsoleFixture, NumberedCommandsUseTheirPartsNames)
{
    const uint32_t level = mHost.IdOf(1, "Level");
    // Part 1's Level maps 0..1 to 0..10, so 5 is stored as 0.5.
    EXPECT_EQ(Run("set1 Level 5"), "\"Level\" -> 5.000000 (0.500000n)\n");
    // The plain command reaches the same parameter by its full name, as the equal ids below show.
    EXPECT_EQ(Run("set _Slot1_Level 0.25n"), "\"_Slot1_Level\" -> 0.250000n");
    // A numbered command does not fall back to names outside its part, and the plain one does not
    // search the parts.
    EXPECT_EQ(Run("set1 Cutoff 240"), "Error: invalid parameter name: Cutoff\n");
    EXPECT_EQ(Run("get Level"), "Error: invalid parameter name: Level\n");
    EXPECT_EQ(Run("get1 Level"), "Level: 2.500000 (0.250000)\n");
    ASSERT_EQ(mHost.mSets.size(), 2u);
    EXPECT_EQ(mHost.mSets[0].mId, level);
    EXPECT_EQ(mHost.mSets[1].mId, level);
    EXPECT_EQ(Run("get2 Level"), "Error: invalid parameter name: Level\n");
}

// Sets LC_NUMERIC for the test's length, as a host does from the user's locale.
class ScopedNumericLocale
{
public:
    explicit ScopedNumericLocale(const char* name)
    {
        // A null name asks for the current locale without changing it. The text returned may be
        // overwritten by the next setlocale call, so it is copied before the switch.
        const char* before = std::setlocale(LC_NUMERIC, nullptr);
        mBefore = before != nullptr ? before : "C";
        // When the locale is not installed, setlocale returns null and changes nothing, so the
        // destructor is harmless in that case too.
        mActive = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    // The locale belongs to the whole process. Restoring it here also covers a test that skips or
    // returns early, so later tests do not inherit the comma.
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, mBefore.c_str()); }
    bool IsActive() const { return mActive; }

private:
    std::string mBefore;
    bool mActive = false;
};

TEST_F(ConsoleFixture, ADecimalCommaLocaleChangesNeitherReadingNorReplies)
{
    ScopedNumericLocale german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    // With a decimal comma in force, strtod would stop at the point and read 440, and printf would
    // write 440,500000. The right result is 420.5 / 880 = 0.477841.
    EXPECT_EQ(Run("set Cutoff 440.5"), "\"Cutoff\" -> 440.500000 (0.477841n)\n");
    mHost.mValues[mHost.IdOf(0, "Cutoff")] = 0.5f;
    EXPECT_EQ(Run("get Cutoff"), "Cutoff: 460.000000 (0.500000)\n");
}

TEST(ConsoleWithoutHost, CommandsThatNeedTheControllerSaySo)
{
    // The null controller stands for a console that is not connected to a plug-in instance.
    WrapperLib::RemoteController console(nullptr, "test.control");
    for (const char* line : {"set Cutoff 1", "get Cutoff", "note on 0 60 1", "cc 0 1 2", "midi 90 3c 40", "load X",
                             "set Cut --complete 1", "load X --complete 1"})
        EXPECT_EQ(console.ExecuteCommand(line), "Error: no access to controller.") << line;
    // Completing a `midi` line gives an empty reply instead of the error, while completing `set`
    // or `load` above needs the controller.
    EXPECT_EQ(console.ExecuteCommand("midi 90 --complete 1"), "");
    EXPECT_NE(console.ExecuteCommand("help").find("Available commands"), std::string::npos);
}
} // namespace
