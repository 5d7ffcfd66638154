// Word completion: command names, a slot's parameter names (gathered once per reload), a
// parameter's range, preset lists, note actions and channels.

#include "ConsoleFixture.h"

#include <gtest/gtest.h>

using ConsoleTest::ConsoleFixture;
using ConsoleTest::FakeConsoleHost;

namespace
{
const char* const kCommands = "cc\nget\nget1\nget2\nhelp\nload\nload1\nload2\nmidi\nnote\nset\nset1\nset2";
const char* const kCreating = "Creating param names set.";
const char* const kChannelsFrom1 = "1\n10\n11\n12\n13\n14\n15";
const char* const kCompletionError = "Error: internal autocompletion error.";

class CompletionTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        mHost.mBrowser->mPresets = {{"Saw", "Alpha", 51, "/p/Saw.kvp"}};
        mHost.mBrowser->mPresetNames = {"Saw", "Saw Lead"};
        mHost.mBrowser->mPackNames = {"Alpha"};
        ASSERT_EQ(Run("set Cutoff 0.5n Mode 0.5n"), "\"Cutoff\" -> 0.500000n\"Mode\" -> 0.500000n");
    }
};

TEST_F(CompletionTest, EachCommandCompletesItsOwnWords)
{
    testing::internal::CaptureStdout();
    ExpectReplies({
        {"--complete 0", kCommands},
        {"se --complete 0", "set\nset1\nset2"},
        {"help g --complete 1", "get\nget1\nget2"},
        {"help x --complete 1", ""},
        {"help get --complete 2", ""},
        // Host parameters and internal ones alike, sorted without regard to case.
        {"set c --complete 1", "Cutoff"},
        {"set CUT --complete 1", "Cutoff"},
        {"get Cutoff i --complete 2", "Internal"},
        {"set Cutoff 0.5 --complete 3", "Cutoff\nData\nInternal\nMode"},
        {"set1 --complete 1 D", "Depth"},
        {"set1 Level 1 d --complete 3", "Depth"},
        {"set Cutoff --complete 2", "Range:20.000000...900.000000\nCurrent:460.000000"},
        {"set Mode --complete 2", "Range:0...2\nCurrent:1"},
        {"set Data --complete 2", ""},
        {"set Nothing --complete 2", ""},
        {"note o --complete 1", "on\noff"},
        {"note x --complete 1", "on\noff"},
        {"note on 1 --complete 2", kChannelsFrom1},
        {"note on 1 C3 --complete 3", ""},
        {"cc 1 --complete 1", kChannelsFrom1},
        {"cc 0 7 --complete 2", ""},
        {"midi 9 --complete 1", ""},
        {"set Cutoff --complete", kCompletionError},
        {"set --complete 5", kCompletionError},
        {"get --complete x", kCompletionError},
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mHost.mSets.size(), 2u) << "completion sets nothing";
}

TEST_F(CompletionTest, LoadListsAskTheBrowserWithTheNamesItConfirms)
{
    struct SCase
    {
        const char* mLine;
        const char* mReply;
        const char* mAsked;
    };
    const SCase cases[] = {
        {"load Sa Alpha --complete 1", "Saw\nSaw Lead", "presets Sa|Alpha|0"},
        {"load Sa Nowhere --complete 1", "Saw\nSaw Lead", "presets Sa||0"},
        {"load1 Saw A --complete 2", "Alpha", "packs A|Saw|0"},
        {"load2 Sa A --complete 2", "Alpha", "packs A||0"},
        {"load Saw Alpha --complete 3", "", "instruments |Saw|Alpha"},
    };
    for (const SCase& item : cases)
    {
        mHost.mBrowser->mListCalls.clear();
        EXPECT_EQ(Run(item.mLine), item.mReply) << item.mLine;
        EXPECT_EQ(mHost.mBrowser->mListCalls, std::vector<std::string>{item.mAsked}) << item.mLine;
    }
    mHost.mBrowser->mListCalls.clear();
    EXPECT_EQ(Run("load Saw Alpha x --complete 4"), "");
    EXPECT_TRUE(mHost.mBrowser->mListCalls.empty());

    mHost.mBrowser.reset();
    EXPECT_EQ(Run("load Sa --complete 1"), "Error: The preset Browser Controller hasn't been created yet");
    EXPECT_EQ(Run("get Cutoff"), "Cutoff: 460.000000 (0.500000)\n") << "serving goes on";
}

TEST_F(CompletionTest, ASlotsNamesAreGatheredOnceUntilItIsReloaded)
{
    testing::internal::CaptureStdout();
    Run("get C --complete 1");
    Run("set Cutoff 1 M --complete 3");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kCreating);

    testing::internal::CaptureStdout();
    Run("get1 L --complete 1");
    Run("get C --complete 1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kCreating) << "slot 1 has its own list";

    mConsole.ClearParameterNames(0);
    mConsole.ClearParameterNames(7); // no such slot: nothing happens
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run("get C --complete 1"), "Cutoff");
    Run("get1 L --complete 1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kCreating);
}

TEST_F(CompletionTest, AnEmptySlotAnswersItsErrorAndServingGoesOn)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(Run("get2 C --complete 1"), "Error: empty slot");
    EXPECT_EQ(Run("set2 C --complete 1"), "Error: empty slot") << "still nothing to build";
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Run("get Cutoff"), "Cutoff: 460.000000 (0.500000)\n");
}

// An instrument without parameters: its list stays empty once built.
class NoParametersHost : public FakeConsoleHost
{
public:
    const WrapperLib::InstrumentParamDesc& GetInstrumentParamDesc(uint32_t slot) const override
    {
        return slot == 1 ? mEmpty : FakeConsoleHost::GetInstrumentParamDesc(slot);
    }
    WrapperLib::InstrumentParamDesc mEmpty;
};

TEST(CompletionOfAnEmptyInstrument, GathersItsNamesOnce)
{
    NoParametersHost host;
    WrapperLib::RemoteController console(&host, "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(console.ExecuteCommand("get1 --complete 1"), "");
    EXPECT_EQ(console.ExecuteCommand("get1 x --complete 1"), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kCreating);
}
} // namespace
