/*
 * Builds linked parameter lists from layout text, changes one parameter and checks which values
 * the link writes to the rest. The first fixture covers the plain link: its modes, its
 * configuration errors, and the slots that switch it, mute it or deactivate single entries. The
 * second derives from it and covers a link switched by a separate controlling parameter. Tests
 * read the writes in order from mModel, where "notify" marks some writes and is absent from
 * others, so both the sequence and the kind of write are compared. Taking the log empties it,
 * which keeps successive checks independent.
 */
#include "LinkedParamsTestSupport.h"

#include "jucekelvoralib/src/actions/links/ViewLinked.h"

namespace LinkedParamsTest
{
namespace
{
using DispatchersTest::Invoke;
using JuceKelvoraLib::ViewLinked;
using JuceKelvoraLib::ViewLinkedControlled;
using namespace JuceKelvoraLib::DeclarativeUI;

class ViewLinkedTest : public LinkedParamsTestBase
{
protected:
    // Parameters 40, 41, 42 at these values (defaults 0.1, 0.2, 0.3).
    void Three(float a, float b, float c)
    {
        // The third argument is the default, the value a reset writes back. The three differ so
        // that a reset can be told from a copy.
        Continuous(40, a, 0.1f);
        Continuous(41, b, 0.2f);
        Continuous(42, c, 0.3f);
    }
    // A "view_linked" titled "V" over the ids with these attributes.
    bool BuildLink(const std::string& attributes, const std::vector<uint32_t>& ids = {40, 41, 42})
    {
        return BuildActions("<view_linked title=\"V\" " + attributes + ">" + Params(ids) + "</view_linked>");
    }
    ViewLinked& Link() const { return Action<ViewLinked>("V"); }
};

TEST_F(ViewLinkedTest, AListOfOneParameterPropagatesNowhere)
{
    Continuous(40, 0.2f);
    ASSERT_TRUE(BuildLink("", {40})) << Error();
    mModel.Change(40, 0.7f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(ViewLinkedTest, NotifiedCopiesTheChangeToEveryActiveEntry)
{
    Three(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(BuildLink("mode=\"notified\"")) << Error();
    // The sender is left out, and the two writes made by the link start no further round.
    mModel.Change(41, 0.4f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 40 0.4 notify", "set 42 0.4 notify"})) << "one write each, no echo";

    // The arguments are a position in the list and a state, so this deactivates parameter 41. An
    // inactive entry neither sends nor receives.
    Invoke<e_void_int_int>(Link(), "Parameter_NotifyIdx", 1, 0);
    mModel.Change(41, 0.9f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "a change of an inactive entry";
    mModel.Change(40, 0.6f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 42 0.6 notify"})) << "an inactive target keeps its value";
    // Position 3 is one past the last entry; the call is ignored and entry 2 stays active.
    Invoke<e_void_int_int>(Link(), "Parameter_NotifyIdx", 3, 0);
    EXPECT_TRUE(Link().IsParamActive(2));
}

TEST_F(ViewLinkedTest, IncreasingKeepsTheListInOrder)
{
    struct SCase
    {
        float mMiddle;
        const char* mValues;
    };
    // From 0.2, 0.5, 0.8: raising the middle to 0.9 lifts the one after it, and lowering it to 0.1
    // pulls down the one before it. The neighbour already in order is not written, hence one write
    // per case.
    for (const SCase& test : {SCase{0.9f, "0.2 0.9 0.9"}, SCase{0.1f, "0.1 0.1 0.8"}})
    {
        Three(0.2f, 0.5f, 0.8f);
        ASSERT_TRUE(BuildLink("mode=\"increasing\"")) << Error();
        mModel.Change(41, test.mMiddle);
        EXPECT_EQ(Values({40, 41, 42}), test.mValues) << test.mMiddle;
        EXPECT_EQ(mModel.TakeWrites().size(), 1u);
    }
}

TEST_F(ViewLinkedTest, DiscreteIncreasingOrdersTheItems)
{
    Discrete(50, 5, 1);
    Discrete(51, 5, 2);
    Discrete(52, 5, 3);
    ASSERT_TRUE(BuildLink("mode=\"discrete-increasing\"", {50, 51, 52})) << Error();
    // Item 4 of 5 is the value 4 / 5 = 0.8. The later parameters stood at items 2 and 3, below the
    // new item, so both are raised to it.
    mModel.ChangeItem(50, 4);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 51 0.8 notify", "set 52 0.8 notify"}));
    // The cast truncates, so a written value slightly under 0.8 would read back as item 3 and fail
    // here.
    for (uint32_t id : {51u, 52u})
        EXPECT_EQ(static_cast<int>(mModel.Param(id).mValue * 5.0f), 4) << id;
    mModel.ChangeItem(52, 0);
    EXPECT_EQ(Values({50, 51, 52}), "0 0 0") << "the ones before are lowered to item 0";
}

TEST_F(ViewLinkedTest, ConfigurationErrorsStopTheBuildWithTheirText)
{
    Three(0.0f, 0.0f, 0.0f);
    Discrete(50, 5, 0);
    struct SCase
    {
        std::string mAttributes;
        std::vector<uint32_t> mIds;
        std::string mError;
    };
    // Reset positions are zero-based and separated by semicolons, so two parameters allow 0 and 1
    // only. A negative number and one too large for an integer end in the same error as a position
    // past the end. The condition attribute needs an idx even when its value is 0.
    const SCase cases[] = {
        {"mode=\"discrete-increasing\"", {50, 40}, "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {"mode=\"linear\"", {40, 41}, "Unknown mode linear for ViewLinked"},
        {"link-affinity=\"first\"", {40, 41}, "Unknown affinity first for ViewLinked"},
        {"rst-on-unlink=\"0;2\"", {40, 41}, "[ViewLinked] Resettable idx bigger than param list size."},
        {"rst-on-unlink=\"-1\"", {40, 41}, "[ViewLinked] Resettable idx bigger than param list size."},
        {"rst-on-unlink=\"99999999999999999999999\"", {40, 41}, "[ViewLinked] Resettable idx bigger than param list size."},
        // More pieces than parameters are refused before they are read.
        {"rst-on-unlink=\"0;1;0\"", {40, 41}, "[ViewLinked] Resettable idx bigger than param list size."},
        {"ignore-updates-condition=\"0\"", {40, 41},
         "[ViewLinked] V have ignore-updates-condition attribute set to 1 but no idx is set."},
        {"start-as-unlinked=\"yes\"", {40, 41}, "Invalid argument for attribute start-as-unlinked"},
    };
    for (const SCase& test : cases)
    {
        EXPECT_FALSE(BuildLink(test.mAttributes, test.mIds)) << test.mAttributes;
        // Only a part of the cause has to match; the text around it is not checked here.
        EXPECT_NE(Cause().find(test.mError), std::string::npos) << test.mAttributes << ": " << Cause();
        EXPECT_NE(Find("E0"), nullptr) << "the components are built";
    }
}

TEST_F(ViewLinkedTest, ResetPositionsAndTheConditionAreRead)
{
    Three(0.0f, 0.0f, 0.0f);
    // With an idx present, the value 0 builds and leaves the condition off, yet the idx is still
    // kept.
    ASSERT_TRUE(BuildLink("rst-on-unlink=\"\" ignore-updates-condition=\"0\" idx=\"4\"")) << Error();
    EXPECT_EQ(Link().GetResetOnUnlink(), (std::vector<uint8_t>{0, 0, 0})) << "an empty text sets nothing";
    EXPECT_FALSE(Link().HasIgnoreUpdatesCondition());
    EXPECT_EQ(Link().GetConditionIdx(), 4);
    ASSERT_TRUE(BuildLink("rst-on-unlink=\"2;0\"")) << Error();
    // The result has one flag per parameter, so the order in the text does not matter: "2;0" marks
    // the first and the third.
    EXPECT_EQ(Link().GetResetOnUnlink(), (std::vector<uint8_t>{1, 0, 1}));
}

TEST_F(ViewLinkedTest, SwitchingOffResetsTheChosenThenEveryParameter)
{
    // Both 0 and -1 mean off.
    for (int off : {0, -1})
    {
        Three(0.5f, 0.5f, 0.5f);
        ASSERT_TRUE(BuildLink(R"(link-affinity="reset" rst-on-unlink="0;2" ignore-updates-condition="1" idx="7")"))
            << Error();
        std::vector<std::string> signals;
        ActionTest::SignalLog log(signals);
        log.Listen(Link(), "IsLinkedAlready");
        Invoke<e_void_int>(Link(), "ToggleLinkedViewActive", off);
        EXPECT_FALSE(Link().IsLinkActive());
        // Two passes, in this order: rst-on-unlink writes the defaults of positions 0 and 2
        // without notify, then the "reset" affinity writes all three defaults with notify. The
        // signal carries the configured idx, 7, and is sent once.
        EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 40 0.1", "set 42 0.3", "set 40 0.1 notify", "set 41 0.2 notify",
                                               "set 42 0.3 notify"}))
            << off;
        EXPECT_EQ(signals, (std::vector<std::string>{"IsLinkedAlready 7"}));
        mModel.Change(40, 0.9f);
        EXPECT_TRUE(mModel.TakeWrites().empty()) << "the link is off";
        // Switching off again must not repeat the resets, because they belong to the change of
        // state.
        Invoke<e_void_int>(Link(), "ToggleLinkedViewActive", off);
        EXPECT_TRUE(mModel.TakeWrites().empty()) << "no change of state";
    }
}

TEST_F(ViewLinkedTest, SwitchingOnRealignsByTheAffinity)
{
    struct SCase
    {
        const char* mAffinity;
        const char* mValues;
    };
    // The values are 0.4, 0.1 and 0.7: "min" picks 0.1, "max" picks 0.7, and without an affinity
    // the first parameter's 0.4 is taken, which is neither the lowest nor the highest.
    for (const SCase& test : {SCase{"link-affinity=\"min\"", "0.1 0.1 0.1"}, SCase{"link-affinity=\"max\"", "0.7 0.7 0.7"},
                              SCase{"", "0.4 0.4 0.4"}})
    {
        Three(0.4f, 0.1f, 0.7f);
        // Starting unlinked makes the toggle below a real change of state, and it leaves the three
        // values apart until then.
        ASSERT_TRUE(BuildLink(std::string("start-as-unlinked=\"1\" ") + test.mAffinity)) << Error();
        EXPECT_EQ(Values({40, 41, 42}), "0.4 0.1 0.7") << "creation aligns nothing";
        Invoke<e_void_int>(Link(), "ToggleLinkedViewActive", 1);
        EXPECT_EQ(Values({40, 41, 42}), test.mValues) << test.mAffinity;
    }
}

TEST_F(ViewLinkedTest, TheConditionSlotAndAPresetLoadStopThePropagation)
{
    Three(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(BuildLink(R"(ignore-updates-condition="1" idx="3")")) << Error();
    // The first argument is compared with the link's idx, 3, so this call is ignored and the
    // change still reaches both other parameters.
    Invoke<e_void_int_int>(Link(), "CheckLink", 2, 1);
    mModel.Change(40, 0.2f);
    EXPECT_EQ(mModel.TakeWrites().size(), 2u) << "another index changes nothing";
    // The index matches and the value equals the configured condition, 1, so propagation stops
    // until the same index reports 0.
    Invoke<e_void_int_int>(Link(), "CheckLink", 3, 1);
    mModel.Change(40, 0.3f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
    Invoke<e_void_int_int>(Link(), "CheckLink", 3, 0);
    mModel.Change(40, 0.4f);
    EXPECT_EQ(mModel.TakeWrites().size(), 2u);

    mLoadingPresets.mLoading = true;
    mModel.Change(41, 0.8f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "while a preset loads";
    mLoadingPresets.mLoading = false;
    // The change made during the load is not caught up afterwards; the next change copies its own
    // value as usual.
    mModel.Change(41, 0.9f);
    EXPECT_EQ(Values({40, 41, 42}), "0.9 0.9 0.9");
}

// Reuses the three parameters and the link helpers, and adds a builder that takes the parameter
// elements as text, so a case can pass its own list.
class ViewLinkedControlledTest : public ViewLinkedTest
{
protected:
    bool BuildControlled(const std::string& attributes, const std::string& params)
    {
        return BuildActions("<view_linked_controlled title=\"C\" " + attributes + ">" + params +
                            "</view_linked_controlled>");
    }
    ViewLinkedControlled& Controlled() const { return Action<ViewLinkedControlled>("C"); }
};

TEST_F(ViewLinkedControlledTest, TheControllingParameterSwitchesTheLink)
{
    Three(0.3f, 0.6f, 0.0f);
    Continuous(45, 0.0f);
    // The link starts off while 45 is at 0. Position 1 in rst-on-unlink is parameter 41, counted
    // among the linked parameters only.
    ASSERT_TRUE(BuildControlled(R"(param="45" start-as-unlinked="1" rst-on-unlink="1")", Params({40, 41}))) << Error();
    EXPECT_EQ(Controlled().GetLinkedParamIds(), (std::vector<uint32_t>{40, 41}));
    EXPECT_EQ(Controlled().GetControlParamId(), 45u);
    mModel.Change(45, 1.0f);
    EXPECT_TRUE(Controlled().IsLinkActive());
    // Reaching 1 switches the link on. The undo entry comes before the realignment, which writes
    // the first parameter's 0.3 to 41 and leaves 40 alone.
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"undo reverse 0", "set 41 0.3 notify"})) << "the first parameter prevails";
    mModel.Change(40, 0.5f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 41 0.5 notify"}));
    mModel.Change(45, 0.0f);
    EXPECT_FALSE(Controlled().IsLinkActive());
    // Returning to 0 switches the link off, and 41 gets its default, 0.2, without notify.
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"undo reverse 0", "set 41 0.2"}));
}

TEST_F(ViewLinkedControlledTest, TheControllingParameterMustStandApart)
{
    Three(0.0f, 0.0f, 0.0f);
    Continuous(45, 0.0f);
    struct SCase
    {
        std::string mAttributes;
        std::string mParams;
        std::string mError;
    };
    // Naming 40, the first linked parameter, gives the same error as naming none, while 41 is
    // reported as being linked too.
    const SCase cases[] = {
        {"", Params({40, 41}), "ViewLinkedControlled requires a paramId"},
        {"param=\"40\"", Params({40, 41}), "ViewLinkedControlled requires a paramId"},
        {"param=\"41\"", Params({40, 41}), "ViewLinkedControlled C: the controlling parameter is also linked"},
        // Two linked parameters: position 2 would be the controlling one.
        {"param=\"45\" rst-on-unlink=\"2\"", Params({40, 41}), "[ViewLinked] Resettable idx bigger than param list size."},
    };
    for (const SCase& test : cases)
    {
        EXPECT_FALSE(BuildControlled(test.mAttributes, test.mParams)) << test.mAttributes;
        // Here the whole cause must match, not just a part of it.
        EXPECT_EQ(Cause(), test.mError) << test.mAttributes;
        EXPECT_NE(Find("Pr1"), nullptr) << "the rest of the layout is built";
    }
}
} // namespace
} // namespace LinkedParamsTest
