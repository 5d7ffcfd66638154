// The configuration lists: renaming a reserved configuration on its first edit, deleting,
// selecting, storing, names, and the reverse index of a configuration.
#include "MidiTestSupport.h"

#include <gmock/gmock.h>

using namespace JuceKelvoraLib;
using namespace MidiTest;

namespace
{
// Checks how a manager's list of named configurations and its current working copy affect each
// other: what an edit, a selection, a deletion or a store changes in one and must leave alone in
// the other. The fixture lists "Default", which maps controller 74 on channel 0 to parameter 4,
// and "Empty", which maps nothing, then selects "Default". Tests built on it therefore start with
// a working copy that answers for controller 74. The MidiConfigTest cases need no manager and work
// on a bare configuration.
class ListsTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        AddConfig("Default", {{{74, 0, 4}}});
        AddConfig("Empty", {});
        mManager.SelectConfig("Default");
    }
};

struct SRenameCase
{
    // Names listed beside "Default" before the edit; they decide which number is free.
    std::vector<std::string> mExisting;
    std::string mRenamed;
};

TEST_F(ListsTest, FirstEditOfAReservedConfigurationMakesTheNextFreeUserConfiguration)
{
    const SRenameCase cases[] = {{{}, "User1"}, {{"User1"}, "User2"}, {{"User1", "User2"}, "User3"}};
    for (const SRenameCase& c : cases)
    {
        // A new manager for each case, because the user names left by one case would shift the
        // number expected in the next.
        Manager manager;
        JuceKelvoraLib::MidiConfig factory("Default");
        factory.AssignCC(74, 0, 4);
        manager.AddConfig("Default", factory, false);
        for (const std::string& name : c.mExisting)
        {
            JuceKelvoraLib::MidiConfig user(name);
            manager.AddConfig(name, user, false);
        }
        manager.SelectConfig("Default");
        // The edit goes to the working copy, which takes the new name first; controller 1 must
        // therefore be missing from the listed "Default" below.
        ASSERT_TRUE(manager.SetMIDICCAssigned(7, 1, 0, false, false));
        EXPECT_EQ(manager.GetCurrentConfigName(), c.mRenamed);
        EXPECT_EQ(manager.GetCurrentConfig(false).GetName(), c.mRenamed);
        // The factory entry keeps its own assignments.
        EXPECT_EQ(manager.GetConfig("Default").FindCC(1), nullptr);
        EXPECT_NE(manager.GetConfig("Default").FindCC(74), nullptr);
        // A second edit renames nothing.
        ASSERT_TRUE(manager.SetMIDICCAssigned(8, 2, 0, false, false));
        EXPECT_EQ(manager.GetCurrentConfigName(), c.mRenamed);
    }
}

TEST_F(ListsTest, DeletingTheCurrentConfigurationSelectsEmptyAndAnUnlistedNameChangesNothing)
{
    AddConfig("Mine", {{{1, 0, 9}}});
    mManager.SelectConfig("Mine");
    mManager.DeleteConfig("Nowhere");
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Default", "Empty", "Mine"}));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Mine");
    // Deleting a listed configuration that isn't current leaves the selection alone; only the
    // deletion of "Mine" falls back to "Empty".
    mManager.DeleteConfig("Default");
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Mine");
    mManager.DeleteConfig("Mine");
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Empty"}));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Empty");
    // The working copy was replaced along with the name: controller 1 gave parameter 9 under
    // "Mine" and now gives -1, unassigned.
    EXPECT_EQ(AssignedId(1, 0), -1);
}

TEST_F(ListsTest, SelectingTheSameNameKeepsTakeoverStatesAndAnotherNameResetsThem)
{
    float value = 0.5f;
    mManager.ApplyTakeover(0, 74, 0, e_hook, value, 0.2f);
    ASSERT_FLOAT_EQ(mManager.GetTakeoverState(0, 74).mLastInputValue, 0.2f);
    mManager.SelectConfig("Default");
    EXPECT_FLOAT_EQ(mManager.GetTakeoverState(0, 74).mLastInputValue, 0.2f);
    mManager.SelectConfig("Empty");
    // -1 lies outside the 0 to 1 input values used here, so a reset state can't pass for a
    // received value.
    EXPECT_FLOAT_EQ(mManager.GetTakeoverState(0, 74).mLastInputValue, -1.0f);
}

TEST_F(ListsTest, AnUnknownNameBecomesCurrentAndStoringAppendsItWithOneWarning)
{
    mManager.SelectConfig("Brand new");
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Brand new");
    // The working copy keeps what it held.
    EXPECT_EQ(AssignedId(74, 0), 4);
    mManager.MarkCurrentConfigModified(false);
    mManager.StoreCurrentConfig();
    // The first store has put the name in the list, so this one finds it and the warning count
    // stays at 1.
    mManager.StoreCurrentConfig();
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Default", "Empty", "Brand new"}));
    EXPECT_NE(mManager.GetConfig("Brand new").FindCC(74), nullptr);
    EXPECT_EQ(Logged("Cannot find current midi config in list. A new one will be created.").size(), 1u);
}

TEST_F(ListsTest, NamesAreCutTo127Bytes)
{
    const std::string longName(200, 'n');
    AddConfig(longName, {});
    const std::vector<std::string> names = mManager.GetConfigNames();
    EXPECT_EQ(names.back(), std::string(127, 'n'));
    EXPECT_TRUE(mManager.HasConfig(std::string(127, 'n')));
    // Never inside a character: the name must stay writable.
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xC3\xA9";
    // Each accented letter takes two bytes, so a cut at 127 would split the 64th. The name stops
    // after 63 whole letters, 126 bytes.
    EXPECT_EQ(MidiConfig(accents).GetName(), accents.substr(0, 126));
}

TEST_F(ListsTest, NotFoundIsAnEmptyConfigurationEveryTime)
{
    // The lookup returns a writable reference even on a miss, so what is written through it must
    // not show up in the next miss.
    MidiConfig& missing = mManager.GetConfig("Nowhere");
    missing.SetName("Scribbled");
    missing.AssignCC(3, 0, 11);
    EXPECT_FALSE(mManager.GetConfig("Elsewhere").HasName());
    EXPECT_TRUE(mManager.GetConfig("Elsewhere").mCCAssignments.empty());
    EXPECT_FALSE(mManager.GetCurrentConfig(true).HasName());
}

TEST_F(ListsTest, StoringUnderAListedNameReplacesItInPlace)
{
    AddConfig("A", {});
    AddConfig("B", {});
    AddConfig("A", {{{5, 1, 12}}});
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Default", "Empty", "A", "B"}));
    // Entries are found by a key of controller and channel: on channel 0 it equals the controller
    // number, and controller 5 on channel 1 is found at 5 + 130 = 135.
    EXPECT_NE(mManager.GetConfig("A").FindCC(5 + 130), nullptr);
}

// The bool picks the side: true is the hardware controller, false the plugin.
TEST_F(ListsTest, ModifiedFlagIsNeverSetForTheHardwareControllerSide)
{
    mManager.MarkCurrentConfigModified(true);
    EXPECT_FALSE(mManager.IsCurrentConfigModified(false));
    mManager.MarkCurrentConfigModified(false);
    EXPECT_TRUE(mManager.IsCurrentConfigModified(false));
    EXPECT_FALSE(mManager.IsCurrentConfigModified(true));
}

TEST(MidiConfigTest, ACCOverAnRpnDropsTheRpnAndTakingAnotherParametersCCUnassignsIt)
{
    MidiConfig config("C");
    config.AssignParamNumber(300, 2, 7, false, false);
    // Parameter 7 moves from its parameter number to controller 1; it must not stay reachable
    // through both.
    config.AssignCC(1, 0, 7);
    EXPECT_TRUE(config.mRPNAssignments.empty());
    int32_t controller = 0;
    int32_t channel = 0;
    EXPECT_TRUE(config.FindControllerForParam(7, controller, channel));
    EXPECT_EQ(controller, 1);

    // Parameter 8 takes controller 1, so the reverse index must forget parameter 7. The variable
    // still holds 1 from the lookup above, so the -1 shows that a failed search overwrites its
    // output.
    config.AssignCC(1, 0, 8);
    EXPECT_FALSE(config.FindControllerForParam(7, controller, channel));
    EXPECT_EQ(controller, -1);
    EXPECT_EQ(config.mParamAssignments.count(7), 0u);
    EXPECT_EQ(config.FindCC(1)->mParamId, 8u);
}

TEST(MidiConfigTest, RangeEndsAreRoundedAndKeptInsideTheSevenBitRange)
{
    struct SCase
    {
        float mLow, mHigh;
        int mMin, mMax;
    };
    // Ends are scaled by 127 and rounded: 0.5 gives 63.5, so 64; 0.25 gives 31.75, so 32; 0.75
    // gives 95.25, so 95. The others land outside and are clamped: 2.0 gives 254, 3.0 gives 381
    // and -0.5 gives -63.5.
    const SCase cases[] = {{0.5f, 1.0f, 64, 127}, {0.25f, 0.75f, 32, 95}, {0.0f, 2.0f, 0, 127},
                           {0.0f, 3.0f, 0, 127},  {-0.5f, 1.0f, 0, 127}};
    for (const SCase& c : cases)
    {
        MidiConfig config("C");
        config.AssignCC(7, 0, 1);
        config.SetAssignmentRange(7, 0, c.mLow, c.mHigh);
        EXPECT_EQ(config.FindCC(7)->mMin, c.mMin) << c.mLow;
        EXPECT_EQ(config.FindCC(7)->mMax, c.mMax) << c.mHigh;
    }
}

// A listener that leaves while it is told.
class LeavingListener : public RecordingListener
{
public:
    explicit LeavingListener(MidiConfigManager& manager) : mManager(manager) {}
    void OnMidiConfigsChanged() override
    {
        RecordingListener::OnMidiConfigsChanged();
        // Changes the manager's listener list while the manager is still going through it; the
        // call is recorded first so that it counts.
        mManager.RemoveListener(this);
    }
    MidiConfigManager& mManager;
};

TEST_F(ListsTest, AListenerMayLeaveDuringItsCall)
{
    LeavingListener first(mManager);
    LeavingListener second(mManager);
    mManager.AddListener(&first);
    mManager.AddListener(&second);
    // A second registration of the same listener must not bring a second call.
    mManager.AddListener(&first);
    mManager.NotifyConfigsChanged();
    // Both have left during the first round, so this one reaches neither. The count of 1 for the
    // second listener also shows that the first one's leaving didn't make the round skip it.
    mManager.NotifyConfigsChanged();
    EXPECT_EQ(first.mCalls.size(), 1u);
    EXPECT_EQ(second.mCalls.size(), 1u);
}
} // namespace
