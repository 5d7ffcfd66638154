// load, load1 and load2 against the browser's scripted presets.

#include "ConsoleFixture.h"

#include <gmock/gmock.h>

using ConsoleTest::ConsoleFixture;
using ConsoleTest::FakeBrowser;
using testing::ElementsAre;

namespace
{
class LoadTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        // Keys: 2 and 51 are instruments of the catalogue, 60 the preset host.
        mBrowser.mPresets = {{"Mystic Pluck", "Factory", 51, "/p/Mystic Pluck.kvp"},
                             {"Saw", "Factory", 51, "/p/a/Saw.kvp"},
                             {"Saw", "Beta", 2, "/p/b/Saw.kvp"},
                             {"Saw", "Gamma", 51, "/p/c/Saw.kvp"},
                             {"Host Set", "Factory", 60, "/p/Host Set.kvp"}};
    }

    FakeBrowser& mBrowser = *mHost.mBrowser;
};

TEST_F(LoadTest, OneMatchLoadsIntoTheCommandsSlot)
{
    EXPECT_EQ(Run("load \"Mystic Pluck\""), "");
    EXPECT_EQ(Run("load1 Saw Beta"), "");
    EXPECT_EQ(Run("load2 Saw \"\" Arvelin"), "");
    EXPECT_EQ(Run("load Host\\ Set"), "");
    EXPECT_THAT(mBrowser.mLoads, ElementsAre(FakeBrowser::SLoad{0, "/p/Mystic Pluck.kvp"},
                                             FakeBrowser::SLoad{1, "/p/b/Saw.kvp"}, FakeBrowser::SLoad{2, "/p/b/Saw.kvp"},
                                             FakeBrowser::SLoad{0, "/p/Host Set.kvp"}));
}

TEST_F(LoadTest, RefusalsLoadNothing)
{
    const std::string usage =
        "Error: incorrect number of arguments in command 'load'.\nusage: load preset [bank] [instrument]";
    ExpectReplies({
        {"load Saw", "Error: ambiguous preset. Could be:\n/p/a/Saw.kvp\n/p/b/Saw.kvp\n/p/c/Saw.kvp"},
        {"load Saw \"\" Vexo", "Error: ambiguous preset. Could be:\n/p/a/Saw.kvp\n/p/c/Saw.kvp"},
        {"load Saw NoSuchBank", "Error: unknown bank NoSuchBank"},
        {"load Saw NoSuchBank NoSuchInstrument", "Error: unknown instrument NoSuchInstrument"},
        {"load Saw Beta Vexo", "Error: preset not found."},
        {"load \"\"", "Error: preset not found."},
        {"load2 \"Host Set\"", "Error: can't load an Quodeck preset in a part."},
        {"load", usage},
        {"load a b c d", usage},
        {"load1", "Error: incorrect number of arguments in command 'load1'.\nusage: load1 preset [bank] [instrument]"},
    });
    EXPECT_TRUE(mBrowser.mLoads.empty());
}

TEST_F(LoadTest, AnEmptyRequestResetsAPartAndARefusedResetIsAnError)
{
    EXPECT_EQ(Run("load1 \"\""), "");
    mBrowser.mLoadAnswer = false;
    EXPECT_EQ(Run("load2 \"\" \"\""), "Error: failed to load preset");
    EXPECT_THAT(mBrowser.mLoads, ElementsAre(FakeBrowser::SLoad{1, ""}, FakeBrowser::SLoad{2, ""}));
}

TEST_F(LoadTest, ARefusedLoadAndAMissingBrowserAreErrors)
{
    mBrowser.mLoadAnswer = false;
    EXPECT_EQ(Run("load \"Mystic Pluck\""), "Error: failed to load preset");
    mHost.mBrowser.reset();
    EXPECT_EQ(Run("load \"Mystic Pluck\""), "Error: The preset Browser Controller hasn't been created yet");
}
} // namespace
