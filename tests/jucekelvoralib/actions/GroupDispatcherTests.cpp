// The group dispatcher: clicks that move elements between groups, the borders it draws, its
// slots and signals, its layout errors, and its lifetime against its components.

#include "GroupDispatcherTestSupport.h"

#include <gtest/gtest.h>

namespace ActionTest
{
namespace
{
using UI::GroupDispatcher;
using UI::e_void_int;
using UI::e_void_void;
using Lines = std::vector<std::string>;

// The border colour a component still has while the dispatcher has not coloured it; tests use it
// to prove that nothing was drawn.
constexpr uint32_t kUnset = 0x00FFFFFFu;
// Border of an element in no group, outside edit mode.
constexpr uint32_t kGrey = 0xff5e5e62u;
// Border of an element in no group while edit mode is on.
constexpr uint32_t kWhite = 0xffffffffu;

// Two elements: node "first" on parameter 7 with components a1 and a2, node "second" on
// parameter 8 with b1.
constexpr const char* kTwoNodes = R"(<group_dispatcher title="G">
    <node name="first" param="7"><component name="a1"/><component name="a2"/></node>
    <node name="second" param="8"><component name="b1"/></node></group_dispatcher>)";

class GroupDispatcherTest : public GroupDispatcherTestBase
{
protected:
    std::unique_ptr<GroupDispatcher> BuildTwo(int firstItems, int firstIndex, int secondIndex = 0)
    {
        // A node that names an unregistered component makes Create throw, so the three exist
        // before Build.
        for (const char* title : {"a1", "a2", "b1"})
            Bordered(title);
        Discrete(7, firstItems, firstIndex);
        Discrete(8, 5, secondIndex);
        return Build(kTwoNodes);
    }
    // Calls the dispatcher's listener method directly, which passes by the component's enabled
    // state: clicks made this way also act outside edit mode, where a real click is not reported.
    void Click(GroupDispatcher& dispatcher, const std::string& title)
    {
        dispatcher.onSmartComponentClicked(&Get(title), MouseWith(Get(title), kLeft));
    }
};

// The first four fields set up parameter 7, the current group and the mode; the rest is what a
// click on a2 must leave behind.
struct SClickCase
{
    int mItems;
    int mIndex;
    int mCurrent;
    bool mEditMode;
    float mValue;
    uint32_t mColour;
    // -1 for a solid border, 0.02 for a dashed one; on a component 100 wide, 0.02 reads back as a
    // dash of 2 pixels.
    float mStoredDash;
    Lines mSignals;
};

TEST_F(GroupDispatcherTest, AClickMovesTheElementIntoTheCurrentGroupOrBackToNone)
{
    // A line is the signal's name followed by its arguments: GroupChanged has the element's index,
    // then its group. The recount follows the change and runs over groups 1 to 4; group 0 means no
    // group and is left out.
    const Lines emptyExceptThree = {"GroupChanged 0 3", "GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsNonEmpty 3",
                                    "GroupIsEmpty 4"};
    const Lines allEmpty = {"GroupChanged 0 0", "GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsEmpty 3",
                            "GroupIsEmpty 4"};
    // From group 2 with group 3 current, the click writes 3 / 4 = 0.75. An element already in
    // group 3 goes back to 0. With a single item the value ends at 0, for current group 3 as well
    // as for 0.
    const SClickCase cases[] = {
        {5, 2, 3, false, 0.75f, 0xff46c6f5u, -1.0f, emptyExceptThree},
        {5, 3, 3, false, 0.0f, kGrey, 0.02f, allEmpty},
        {5, 3, 3, true, 0.0f, kWhite, 0.02f, allEmpty},
        {1, 0, 3, false, 0.0f, kGrey, 0.02f, allEmpty},
        {1, 0, 0, true, 0.0f, kWhite, 0.02f, allEmpty},
    };
    for (const SClickCase& each : cases)
    {
        SCOPED_TRACE("items " + std::to_string(each.mItems) + " at " + std::to_string(each.mIndex) + ", current " +
                     std::to_string(each.mCurrent) + (each.mEditMode ? ", edit mode" : ""));
        // The last round's dispatcher went with its scope; its components go next, then the titles
        // that pointed at them, before the same titles are made again.
        mOwned.clear();
        mShared.mComponents.clear();
        auto dispatcher = BuildTwo(each.mItems, each.mIndex);
        Call<e_void_int>(*dispatcher, "EditModeChanged", each.mEditMode ? 1 : 0);
        Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", each.mCurrent);
        mEmitted.clear();
        Click(*dispatcher, "a2");
        EXPECT_FLOAT_EQ(mModel.Value(7), each.mValue);
        // Both components belong to the element, so the click on a2 recolours a1 too.
        for (const char* title : {"a1", "a2"})
        {
            EXPECT_EQ(Get(title).BorderColour(), each.mColour) << title;
            EXPECT_FLOAT_EQ(Get(title).StoredDashLength(), each.mStoredDash) << title;
        }
        EXPECT_EQ(mEmitted, each.mSignals);
    }
}

TEST_F(GroupDispatcherTest, InEditModeARealClickOnAComponentReachesTheDispatcher)
{
    auto dispatcher = BuildTwo(5, 0);
    Call<e_void_int>(*dispatcher, "EditModeChanged", 1);
    Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", 4);
    // This one goes through the component's own mouse handling, so it works only if the dispatcher
    // is registered as a listener and the component is enabled.
    Get("b1").mouseUp(MouseWith(Get("b1"), kLeft));
    EXPECT_FLOAT_EQ(mModel.Value(8), 1.0f);
    EXPECT_EQ(Get("b1").BorderColour(), 0xffff9187u);

    // Out of edit mode the components are disabled and report no click.
    Call<e_void_int>(*dispatcher, "EditModeChanged", 0);
    // Group 4 is still current, so a click that got through would raise parameter 7 to 1.0.
    Get("a1").mouseUp(MouseWith(Get("a1"), kLeft));
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.0f);
}

TEST_F(GroupDispatcherTest, ACurrentGroupThatTheParameterHasNoValueForWritesNothing)
{
    // With 5 values the groups 0 to 4 can be written: 5 is the first past the end, 7 lies beyond
    // it and -1 below.
    for (const int current : {7, 5, -1})
    {
        mOwned.clear();
        mShared.mComponents.clear();
        auto dispatcher = BuildTwo(5, 1);
        Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", current);
        mEmitted.clear();
        Click(*dispatcher, "a1");
        EXPECT_FLOAT_EQ(mModel.Value(7), 0.25f) << current;
        EXPECT_TRUE(mEmitted.empty()) << current;
        EXPECT_EQ(CountLogged("gui", "error",
                              "[Group Dispatcher] G : the current group " + std::to_string(current) +
                                  " is outside the 5 values of node first: nothing written"),
                  1);
    }
}

TEST_F(GroupDispatcherTest, AClickOnAComponentNamedInTwoElementsActsOnTheFirst)
{
    // Different titles, one toolkit name: the layout finds each by title, while a click is traced
    // back by name and meets n1 first.
    Bordered("x1", "same");
    Bordered("x2", "same");
    Discrete(7, 5, 0);
    Discrete(8, 5, 0);
    auto dispatcher = Build(R"(<group_dispatcher title="G"><node name="n1" param="7"><component name="x1"/></node>
        <node name="n2" param="8"><component name="x2"/></node></group_dispatcher>)");
    Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", 2);
    Click(*dispatcher, "x2");
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.5f);
    EXPECT_FLOAT_EQ(mModel.Value(8), 0.0f);
}

TEST_F(GroupDispatcherTest, AParameterInTwoNodesRecoloursOnlyTheFirst)
{
    Bordered("a");
    Bordered("b");
    Discrete(7, 5, 1);
    auto dispatcher = Build(R"(<group_dispatcher title="G"><node name="n1" param="7"><component name="a"/></node>
        <node name="n2" param="7"><component name="b"/></node></group_dispatcher>)");
    // The search by parameter id stops at the first node, so b is not drawn and only element 0
    // reports a group.
    dispatcher->OnParamValueChanged(7);
    EXPECT_EQ(Get("a").BorderColour(), 0xff28c897u);
    EXPECT_EQ(Get("b").BorderColour(), kUnset);
    EXPECT_EQ(mEmitted, (Lines{"GroupChanged 0 1", "GroupIsNonEmpty 1", "GroupIsEmpty 2", "GroupIsEmpty 3",
                               "GroupIsEmpty 4"}));
}

TEST_F(GroupDispatcherTest, AGroupThatDoesNotExistIsLoggedAndNothingEscapes)
{
    Bordered("a");
    Bordered("b");
    Discrete(7, 5, 0);
    // Seven items at index 6 store 6 / 6 = 1.0, which reads back as item 6, past the last group,
    // 4. The build warns about such a parameter but goes on.
    Discrete(8, 7, 6);
    auto dispatcher = Build(R"(<group_dispatcher title="G"><node name="five" param="7"><component name="a"/></node>
        <node name="seven" param="8"><component name="b"/></node></group_dispatcher>)");
    EXPECT_EQ(CountLogged("gui", "warning",
                          "[Group Dispatcher] G : The parameter of node seven has 7 values, more than the 5 groups"),
              1);
    const std::string outside = "[Group Dispatcher] G : the node seven is in group 6, which does not exist";

    // The recount inside a click skips the element of group 6 and still reports the others.
    Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", 3);
    mEmitted.clear();
    EXPECT_NO_THROW(Click(*dispatcher, "a"));
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.75f);
    EXPECT_EQ(mEmitted, (Lines{"GroupChanged 0 3", "GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsNonEmpty 3",
                               "GroupIsEmpty 4"}));
    EXPECT_EQ(CountLogged("gui", "error", outside), 1);

    // A refresh of the element itself leaves its look and reports its group.
    mEmitted.clear();
    const uint32_t before = Get("b").BorderColour();
    dispatcher->OnParamValueChanged(8);
    EXPECT_EQ(Get("b").BorderColour(), before);
    EXPECT_EQ(mEmitted.front(), "GroupChanged 1 6");

    // Clearing group 6 still sets its elements to none, then stops.
    mEmitted.clear();
    // The elements are reset before the group number is refused: parameter 8 drops to 0 and the
    // recount runs, but the closing GroupIsEmpty and SelectGroup of a normal clear do not follow.
    // Group 3 stays filled by the click above.
    Call<e_void_int>(*dispatcher, "ClearGroupInt", 6);
    EXPECT_FLOAT_EQ(mModel.Value(8), 0.0f);
    EXPECT_EQ(mEmitted, (Lines{"GroupChanged 1 0", "GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsNonEmpty 3",
                               "GroupIsEmpty 4"}));
    EXPECT_EQ(CountLogged("gui", "error", "[Group Dispatcher] G : cannot clear group 6, which does not exist"), 1);
}

TEST_F(GroupDispatcherTest, ClearingTheCurrentGroupResetsItsElementsThenSelectsNone)
{
    auto dispatcher = BuildTwo(5, 0, 2);
    // No current group was set, so it is 0 and the clear acts on the elements in no group: element
    // 0 is set to none again and reports it, while element 1 keeps item 2 of 5, which is 0.5.
    Call<e_void_void>(*dispatcher, "ClearGroup");
    EXPECT_EQ(mEmitted, (Lines{"GroupChanged 0 0", "GroupIsEmpty 1", "GroupIsNonEmpty 2", "GroupIsEmpty 3",
                               "GroupIsEmpty 4", "GroupIsEmpty 0", "SelectGroup 0"}));
    EXPECT_FLOAT_EQ(mModel.Value(8), 0.5f);

    mEmitted.clear();
    Call<e_void_int>(*dispatcher, "ClearGroupInt", 2);
    EXPECT_FLOAT_EQ(mModel.Value(8), 0.0f);
    // GroupIsEmpty 2 comes twice: from the recount after element 1 is reset, and from the clear
    // itself, which ends by selecting group 0.
    EXPECT_EQ(mEmitted, (Lines{"GroupChanged 1 0", "GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsEmpty 3",
                               "GroupIsEmpty 4", "GroupIsEmpty 2", "SelectGroup 0"}));
}

TEST_F(GroupDispatcherTest, TheEditModeEnablesAndRedrawsOnlyWhenRefreshed)
{
    auto dispatcher = BuildTwo(5, 0, 3);
    // Turning edit mode on enables the components but does not redraw them; turning it off does
    // both. The border therefore still shows its untouched colour and dash here.
    Call<e_void_int>(*dispatcher, "EditModeChanged", 1);
    EXPECT_TRUE(Get("a1").isEnabled());
    EXPECT_EQ(Get("a1").BorderColour(), kUnset);
    EXPECT_FLOAT_EQ(Get("a1").StoredDashLength(), -1.0f);

    Call<e_void_int>(*dispatcher, "EditModeChanged", 0);
    for (const char* title : {"a1", "a2", "b1"})
    {
        // Each flag starts as the opposite of what is expected, so the check holds only if the
        // getter wrote it.
        bool self = true;
        bool children = false;
        Get(title).getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(Get(title).isEnabled()) << title;
        EXPECT_FALSE(self) << title;
        EXPECT_TRUE(children) << title;
    }
    EXPECT_EQ(Get("a1").BorderColour(), kGrey);
    EXPECT_FLOAT_EQ(Get("a1").StoredDashLength(), 0.02f);
    EXPECT_FLOAT_EQ(Get("a1").GetBorderDashLength(), 2.0f);
    // Grouped elements turn solid and keep their colour.
    EXPECT_EQ(Get("b1").BorderColour(), kUnset);
    EXPECT_FLOAT_EQ(Get("b1").StoredDashLength(), -1.0f);

    Call<e_void_int>(*dispatcher, "EditModeChanged", 1);
    // This call is the refresh that draws the white border of edit mode.
    Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", 2);
    for (const char* title : {"a1", "a2", "b1"})
    {
        bool self = false;
        bool children = true;
        Get(title).getInterceptsMouseClicks(self, children);
        EXPECT_TRUE(Get(title).isEnabled()) << title;
        EXPECT_TRUE(self) << title;
        EXPECT_FALSE(children) << title;
    }
    EXPECT_EQ(Get("a1").BorderColour(), kWhite);
    // Changes of mode and of the current group redraw without a signal.
    EXPECT_TRUE(mEmitted.empty());
}

TEST_F(GroupDispatcherTest, RefreshesReportGroupsAndEmptiness)
{
    Bordered("a");
    Discrete(7, 5, 0);
    Discrete(8, 5, 0);
    Discrete(9, 5, 4);
    auto dispatcher = Build(R"(<group_dispatcher title="G"><node name="n1" param="7"><component name="a"/></node>
        <node name="n2" param="8"/><node name="bare" param="9"/></group_dispatcher>)");
    for (const int index : {-1, 3})
        Call<e_void_int>(*dispatcher, "RefreshGroup", index);
    EXPECT_TRUE(mEmitted.empty());
    Call<e_void_int>(*dispatcher, "RefreshGroup", 2);
    EXPECT_EQ(mEmitted, Lines{"GroupChanged 2 4"});

    mEmitted.clear();
    Call<e_void_void>(*dispatcher, "RefreshEmptyness");
    EXPECT_EQ(mEmitted, (Lines{"GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsEmpty 3", "GroupIsNonEmpty 4"}));

    // The model is changed without a notification, so only the recount that follows can notice
    // that group 4 is now empty. Node bare has no component and is counted all the same.
    Discrete(9, 5, 0);
    mEmitted.clear();
    Call<e_void_void>(*dispatcher, "RefreshEmptyness");
    EXPECT_EQ(mEmitted, (Lines{"GroupIsEmpty 1", "GroupIsEmpty 2", "GroupIsEmpty 3", "GroupIsEmpty 4"}));
}

TEST_F(GroupDispatcherTest, LayoutErrorsNameTheirCauseAndLeaveNothingBehind)
{
    Bordered("a");
    // Each expected text is the start of the message; what follows it is not compared.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<g><node name="n" param="7"><component name="a"/></node><node name="m"/></g>)",
         "[Group Dispatcher] G : The node m does not have a parameter (jucekelvoralib/src/actions/GroupDispatcher:262)"},
        {R"(<g><node name="n" param="7"><component name="a"/><component name="c"/></node></g>)",
         "[Group Dispatcher] G : Child component c of node n does not exist."
         "(jucekelvoralib/src/actions/GroupDispatcher:255)"},
        {R"(<g><node name="n" param="7"><component/></node></g>)",
         "[Group Dispatcher] G : Child component  of node n does not exist."
         "(jucekelvoralib/src/actions/GroupDispatcher:255)"},
        {R"(<g><other/></g>)", "Init failed, no param id defined for component"},
    };
    for (const auto& [xml, expected] : cases)
    {
        Element element(xml);
        // If Create does not throw, the delete frees the dispatcher it returned.
        const std::string text = Thrown([&] { delete GroupDispatcher::Create(element.Root(), "G", mShared); });
        EXPECT_EQ(text.substr(0, std::string(expected).size()), expected) << xml;
    }
    // The first two layouts name a before the faulty entry. No listener was added to it, so the
    // fault has to be found before registration starts.
    EXPECT_EQ(CountLogged("gui", "debug", "Add Listeners for widget a : G"), 0);

    mShared.mBuilder = nullptr;
    Element element(R"(<g><node name="n" param="7"/></g>)");
    EXPECT_EQ(Thrown([&] { delete GroupDispatcher::Create(element.Root(), "G", mShared); })
                  .rfind("Init failed, ParameterController Generator is null for component ", 0),
              0u);
}

TEST_F(GroupDispatcherTest, TheBordersShowTheGroupsColours)
{
    const uint32_t colours[] = {0xff28c897u, 0xffec9cf9u, 0xff46c6f5u, 0xffff9187u, kGrey};
    std::string xml = R"(<group_dispatcher title="G">)";
    for (int i = 0; i < 5; ++i)
    {
        const std::string title = "c" + std::to_string(i);
        Bordered(title, title, 1.0f);
        // Components 0 to 3 go into groups 1 to 4; for i = 4, (4 + 1) % 5 = 0 leaves the last one
        // in no group.
        Discrete(static_cast<uint32_t>(10 + i), 5, (i + 1) % 5);
        xml += R"(<node name="n" param=")" + std::to_string(10 + i) + R"("><component name=")" + title +
               R"("/></node>)";
    }
    auto dispatcher = Build(xml + "</group_dispatcher>");
    // Building draws nothing yet; each notification draws one element's border.
    for (int i = 0; i < 5; ++i)
        dispatcher->OnParamValueChanged(static_cast<uint32_t>(10 + i));
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE("component " + std::to_string(i));
        const juce::Image image = Get("c" + std::to_string(i)).createComponentSnapshot({0, 0, 100, 20}, true, 1.0f);
        if (i < 4)
        {
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{50, 0}, {50, 19}, {0, 10}})
                EXPECT_EQ(SmartTest::Pixel(image, x, y), colours[i]) << x << "," << y;
            // The right edge is covered a little less than fully.
            const juce::Colour right = image.getPixelAt(99, 10);
            const juce::Colour expected(colours[i]);
            EXPECT_NEAR(right.getRed(), expected.getRed(), 3);
            EXPECT_NEAR(right.getGreen(), expected.getGreen(), 3);
            EXPECT_NEAR(right.getBlue(), expected.getBlue(), 3);
            for (int x = 0; x < 99; ++x)
                ASSERT_EQ(SmartTest::Pixel(image, x, 0), colours[i]) << x;
        }
        else
        {
            // Dashes of 2 pixels, each stroked 1 pixel thick: along the top edge every 4 pixels
            // 3 are grey and 1 is empty.
            int drawn = 0;
            // The range keeps off the corners. It spans 88 pixels, 22 periods of 4, which at 3
            // drawn pixels each gives the 66 below; x + 4 reaches 95 at most.
            for (int x = 4; x < 92; ++x)
            {
                const uint32_t pixel = SmartTest::Pixel(image, x, 0);
                ASSERT_TRUE(pixel == kGrey || image.getPixelAt(x, 0).getAlpha() == 0) << x;
                ASSERT_EQ(pixel, SmartTest::Pixel(image, x + 4, 0)) << x;
                drawn += pixel == kGrey ? 1 : 0;
            }
            EXPECT_EQ(drawn, 66);
        }
        EXPECT_EQ(image.getPixelAt(50, 10).getAlpha(), 0);
    }
}

// Under AddressSanitizer a component freed first and called later fails here.
TEST_F(GroupDispatcherTest, ADispatcherOutlivingItsComponentsSkipsThem)
{
    auto dispatcher = BuildTwo(5, 1, 2);
    // a1 goes while its element lives on; the calls below still have to reach a2.
    Destroy("a1");
    Call<e_void_int>(*dispatcher, "EditModeChanged", 0);
    Call<e_void_int>(*dispatcher, "CurrentGroupNumberChanged", 3);
    Click(*dispatcher, "a2");
    EXPECT_FLOAT_EQ(mModel.Value(7), 0.75f);
    EXPECT_EQ(Get("a2").BorderColour(), 0xff46c6f5u);
    Destroy("a2");
    Destroy("b1");
    dispatcher->OnParamValueChanged(7);
    // Group 3 is current, so this resets the element whose components are both gone.
    Call<e_void_void>(*dispatcher, "ClearGroup");
    // The components died first, so the destructor has nothing to unregister from; a log line for
    // a2 would show that it tried.
    dispatcher.reset();
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget a2 : G"), 0);
}
} // namespace
} // namespace ActionTest
