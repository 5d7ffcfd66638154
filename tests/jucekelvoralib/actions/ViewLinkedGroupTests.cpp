/*
 * Changes one parameter of a linked group and checks what the group writes to the others.
 * BuildGroup declares the parameters, builds the layout and only then hands out group numbers
 * through the ChangeGroupValue slot; a test then moves a value in mModel and compares the write
 * log, the parameter values or the group's own tables. TakeWrites empties the log as it returns
 * it, so each check sees only the writes since the one before. The held modifier keys are static
 * JUCE state shared by the whole process, so they are part of what a test must put back.
 */
#include "LinkedParamsTestSupport.h"

#include "jucekelvoralib/src/actions/links/ViewLinkedGroup.h"

namespace LinkedParamsTest
{
namespace
{
using DispatchersTest::Invoke;
using JuceKelvoraLib::ViewLinkedGroup;
using namespace JuceKelvoraLib::DeclarativeUI;

class ViewLinkedGroupTest : public LinkedParamsTestBase
{
protected:
    void TearDown() override
    {
        // Without this reset, a test that ends with a key held would leave it held for the next
        // one.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        LinkedParamsTestBase::TearDown();
    }
    // A "view_linked_group" titled "G" over 40, 41, 42 at these values, in these groups.
    bool BuildGroup(const std::string& attributes, std::vector<float> values, std::vector<int> groups)
    {
        // Position i in both lists stands for parameter 40 + i; with groups {2, 2, 1}, parameters
        // 40 and 41 share group 2 and 42 is alone in group 1.
        for (size_t i = 0; i < values.size(); ++i)
            Continuous(static_cast<uint32_t>(40 + i), values[i]);
        std::vector<uint32_t> ids;
        for (size_t i = 0; i < values.size(); ++i)
            ids.push_back(static_cast<uint32_t>(40 + i));
        if (!BuildActions("<view_linked_group title=\"G\" " + attributes + ">" + Params(ids) + "</view_linked_group>"))
            return false;
        for (size_t i = 0; i < groups.size(); ++i)
            Invoke<e_void_int_int>(Group(), "ChangeGroupValue", static_cast<int>(i), groups[i]);
        return true;
    }
    ViewLinkedGroup& Group() const { return Action<ViewLinkedGroup>("G"); }
    // The position is zero-based and at() throws when it is past the end. The stored value may lie
    // outside the parameter's range.
    float Stored(size_t position) const { return Group().GetOffsetTable().at(position).second; }
};

TEST_F(ViewLinkedGroupTest, GroupZeroNeverLinks)
{
    ASSERT_TRUE(BuildGroup("", {0.1f, 0.2f}, {0, 0})) << Error();
    mModel.Change(40, 0.6f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(ViewLinkedGroupTest, CopyReachesTheMembersOfTheSameGroupOnly)
{
    ASSERT_TRUE(BuildGroup("mode=\"copy\"", {0.1f, 0.2f, 0.3f}, {2, 2, 1})) << Error();
    mModel.Change(40, 0.6f);
    // A single write: 42 is in another group, and 40 gets no echo of its own change.
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 41 0.6 notify"}));
    EXPECT_EQ(Values({40, 41, 42}), "0.6 0.6 0.3");
    mModel.Change(42, 0.9f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "a group of one";
}

TEST_F(ViewLinkedGroupTest, OffsetMovesTheOthersByTheSameAmountAndRemembersBeyondTheRange)
{
    ASSERT_TRUE(BuildGroup("mode=\"offset\"", {0.2f, 0.7f}, {1, 1})) << Error();
    struct SStep
    {
        float mFirst;
        float mStored;
    };
    // The first step moves 40 by 0.3, so 41 goes from 0.7 to 1.0. The second adds 0.1 and stores
    // 1.1 while the write stops at 1. The third takes 0.1 off the stored 1.1 and lands on 1.0;
    // starting from the written 1 it would give 0.9.
    for (const SStep& step : {SStep{0.5f, 1.0f}, SStep{0.6f, 1.1f}, SStep{0.5f, 1.0f}})
    {
        mModel.Change(40, step.mFirst);
        EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 41 1 notify"})) << step.mFirst;
        EXPECT_NEAR(Stored(1), step.mStored, 1e-5) << step.mFirst;
    }
    // From the stored 1.0 to 0.9 is a move of -0.1, which takes 40 from 0.5 to 0.4.
    mModel.Change(41, 0.9f);
    EXPECT_NEAR(mModel.Param(40).mValue, 0.4f, 1e-5) << "the stored position is where the move starts";
}

TEST_F(ViewLinkedGroupTest, TheModifierSuspendsOneChangeAndTheNewOffsetHolds)
{
    ASSERT_TRUE(BuildGroup("mode=\"offset\" suspend-link=\"ctrlcmd\"", {0.2f, 0.7f}, {1, 1})) << Error();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
    mModel.Change(40, 0.4f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    // Shift is not the configured key, so the link works again. The move counts from 0.4, the
    // value set during the suspension; counted from 0.2 it would be 0.3 and push 41 to 1.0.
    mModel.Change(40, 0.5f);
    EXPECT_NEAR(mModel.Param(41).mValue, 0.8f, 1e-5) << "moved by 0.1 from where it was";

    ASSERT_TRUE(BuildGroup("mode=\"copy\" suspend-link=\"ctrlcmd\"", {0.2f, 0.7f}, {1, 1})) << Error();
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::commandModifier);
    mModel.Change(40, 0.4f);
    EXPECT_EQ(Values({40, 41}), "0.4 0.7");
}

TEST_F(ViewLinkedGroupTest, TheSuspendSlotStopsAndResumes)
{
    ASSERT_TRUE(BuildGroup("", {0.1f, 0.2f}, {3, 3})) << Error();
    struct SCase
    {
        int mResume;
        float mValue;
        const char* mWrite;
    };
    // Both 0 and -1 must end the suspension.
    for (const SCase& test : {SCase{0, 0.6f, "set 41 0.6 notify"}, SCase{-1, 0.3f, "set 41 0.3 notify"}})
    {
        Invoke<e_void_int>(Group(), "SuspendLinks", 1);
        mModel.Change(40, 0.5f);
        EXPECT_TRUE(mModel.TakeWrites().empty());
        Invoke<e_void_int>(Group(), "SuspendLinks", test.mResume);
        mModel.Change(40, test.mValue);
        EXPECT_EQ(mModel.TakeWrites(), (Writes{test.mWrite})) << test.mResume;
    }
}

TEST_F(ViewLinkedGroupTest, GroupsOutsideTheListAndOtherModeTextsChangeNothing)
{
    // The texts are case sensitive: "Offset" and "Shift" fall back to copy and no key, and the
    // build still succeeds.
    ASSERT_TRUE(BuildGroup("mode=\"Offset\" suspend-link=\"Shift\"", {0.1f, 0.2f}, {1, 1})) << Error();
    EXPECT_EQ(Group().GetLinkMode(), ViewLinkedGroup::LinkMode::kCopy);
    EXPECT_EQ(Group().GetSuspendKey(), ViewLinkedGroup::SuspendKey::kNone);
    // Two members have positions 0 and 1, so 2 and -1 both miss the list.
    Invoke<e_void_int_int>(Group(), "ChangeGroupValue", 2, 5);
    Invoke<e_void_int_int>(Group(), "ChangeGroupValue", -1, 5);
    const std::vector<std::pair<uint32_t, uint32_t>> expected{{40, 1}, {41, 1}};
    EXPECT_EQ(Group().GetGroupTable(), expected);
}

TEST_F(ViewLinkedGroupTest, APresetLoadKeepsEveryLoadedValue)
{
    for (const char* mode : {"copy", "offset"})
    {
        ASSERT_TRUE(BuildGroup(std::string("mode=\"") + mode + "\"", {0.2f, 0.2f, 0.2f}, {1, 1, 1})) << Error();
        // With the flag set, neither mode may propagate; otherwise the change of 41 would
        // overwrite the value just loaded into 40.
        mLoadingPresets.mLoading = true;
        mModel.Change(40, 0.1f);
        mModel.Change(41, 0.5f);
        mModel.Change(42, 0.9f);
        mLoadingPresets.mLoading = false;
        EXPECT_TRUE(mModel.TakeWrites().empty()) << mode;
        EXPECT_EQ(Values({40, 41, 42}), "0.1 0.5 0.9") << mode;
    }
    // Offset: the loaded values are the members' positions.
    mModel.Change(40, 0.2f);
    // The loop's last build is the offset one. Moving 40 from 0.1 to 0.2 adds 0.1 to the loaded
    // 0.5 and 0.9.
    EXPECT_NEAR(mModel.Param(41).mValue, 0.6f, 1e-5);
    EXPECT_NEAR(mModel.Param(42).mValue, 1.0f, 1e-5);
    EXPECT_NEAR(Stored(2), 1.0f, 1e-5);
}
} // namespace
} // namespace LinkedParamsTest
