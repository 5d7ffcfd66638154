// The mouse dispatcher: which targets a gesture on the mask reaches, in which order, its
// layout errors, and its lifetime against the mask and the targets.

#include "ActionsTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/MouseDispatcher.h"

#include <gtest/gtest.h>

namespace ActionTest
{
namespace
{
using UI::MouseDispatcher;

// The left target stands between the two right ones. An expected order of R1, R2, L1 thus shows
// that targets are served by kind and not simply in layout order.
constexpr const char* kTwoRightOneLeft =
    R"(<mouse_dispatcher title="D" mask-name="mask"><smartcomponent title="R1" event_type="right_click"/>)"
    R"(<smartcomponent title="L1" event_type="left_click"/>)"
    R"(<smartcomponent title="R2" event_type="right_click"/></mouse_dispatcher>)";

// Components and parent write to one event list, so the tests can check how mouse events and
// changes of the front component interleave.
class MouseDispatcherTest : public ActionTestBase
{
protected:
    // The targets and the mask side by side in one parent, the mask in front.
    void SetUp() override
    {
        ActionTestBase::SetUp();
        for (const char* name : {"R1", "R2", "L1", "mask"})
            mParent.addAndMakeVisible(Make(name));
        // Recording starts once the children are in place, so adding them leaves no front events
        // in the list.
        mParent.mRecording = true;
    }
    void TearDown() override
    {
        // Empties the parent first, so that no component still has it as parent when the base
        // fixture is torn down.
        mParent.removeAllChildren();
        ActionTestBase::TearDown();
    }
    // The parsed element dies on return while the dispatcher lives on. The title passed is D
    // whatever the XML says, which is why the messages and log lines below name D.
    std::unique_ptr<MouseDispatcher> Build(const std::string& xml)
    {
        Element element(xml);
        return std::unique_ptr<MouseDispatcher>(MouseDispatcher::Create(element.Root(), "D", mShared));
    }
    // Usable as long as the mask exists; tests that destroy it must not call this afterwards.
    RecordingComponent& Mask() { return *static_cast<RecordingComponent*>(mShared.mComponents.at("mask")); }

    FrontRecordingParent mParent{mEvents};
};

TEST_F(MouseDispatcherTest, ARightButtonDragReachesTheRightClickTargetsEachRaisedBeforeItAndTheMaskAfter)
{
    auto dispatcher = Build(kTwoRightOneLeft);
    Mask().mouseDrag(MouseWith(Mask(), kRight));
    // The mask handles its own drag first. Then every right target is raised, gets the drag and is
    // covered by the mask again before the next one has its turn, so the mask ends in front. L1 is
    // left out.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"drag mask", "front R1", "drag R1", "front mask", "front R2",
                                                 "drag R2", "front mask"}));
}

TEST_F(MouseDispatcherTest, TheButtonsAndKeysChooseTheTargetsOfAPressAndRelease)
{
    // Ctrl with the left button counts as a right click and still as a left one, so both kinds are
    // reached, the right targets first. The presses go to all chosen targets before the first
    // release. With no button the mask alone reacts.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {kLeft, {"up mask", "down L1", "up L1"}},
        {kRight, {"up mask", "down R1", "down R2", "up R1", "up R2"}},
        {kCtrl | kLeft, {"up mask", "down R1", "down R2", "down L1", "up R1", "up R2", "up L1"}},
        {0, {"up mask"}},
    };
    auto dispatcher = Build(kTwoRightOneLeft);
    for (const auto& [modifiers, expected] : cases)
    {
        // One dispatcher serves all the cases, so the events of the previous one have to go.
        mEvents.clear();
        // The mask reports its click with its release.
        Mask().mouseUp(MouseWith(Mask(), modifiers));
        EXPECT_EQ(mEvents, expected) << "modifiers " << modifiers;
    }
}

TEST_F(MouseDispatcherTest, AMaskThatClicksOnPressHandsThePressOnAtOnce)
{
    auto dispatcher = Build(kTwoRightOneLeft);
    Mask().SetClickOnMouseDown(true);
    Mask().mouseDown(MouseWith(Mask(), kLeft));
    // The targets get their press from the mask's click, which now comes with the press. No
    // release has happened yet, so there is no up event for L1.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"down mask", "down L1"}));
}

TEST_F(MouseDispatcherTest, OnlyRightClickExactlyMakesARightClickTarget)
{
    // The comparison is exact and case-sensitive, and any other text, even an empty one, falls
    // back to a left-click target. Leaving the attribute out is different: that is a layout error,
    // tested below.
    const std::pair<const char*, MouseDispatcher::ETargetKind> cases[] = {
        {"right_click", MouseDispatcher::kRightClick},
        {"RIGHT_CLICK", MouseDispatcher::kLeftClick},
        {"", MouseDispatcher::kLeftClick},
        {"middle", MouseDispatcher::kLeftClick},
    };
    for (const auto& [type, kind] : cases)
    {
        // The root element is called d here, which Create accepts: it does not insist on the name
        // mouse_dispatcher.
        auto dispatcher = Build(std::string(R"(<d mask-name="mask"><smartcomponent title="R1" event_type=")") + type +
                                R"("/></d>)");
        ASSERT_EQ(dispatcher->GetTargets().size(), 1u);
        EXPECT_EQ(dispatcher->GetTargets()[0].mKind, kind) << '"' << type << '"';
    }
}

TEST_F(MouseDispatcherTest, WithoutChildrenItDoesNothing)
{
    auto dispatcher = Build(R"(<mouse_dispatcher title="D" mask-name="mask"/>)");
    // Both buttons are held, so a target of either kind would show up in the events if there were
    // one.
    Mask().mouseDrag(MouseWith(Mask(), kRight | kLeft));
    Mask().mouseUp(MouseWith(Mask(), kRight | kLeft));
    EXPECT_EQ(mEvents, (std::vector<std::string>{"drag mask", "up mask"}));
}

TEST_F(MouseDispatcherTest, LayoutErrorsNameTheirCause)
{
    // The texts are compared whole, including the part in parentheses, so a change to that part of
    // a message needs a change here. In the unknown node case a valid target comes first, so
    // Create fails after part of its work is done.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<d mask-name="m"/>)", "Maskcomponent m not found for MouseDispatcher D(Create:151)"},
        {R"(<d/>)", "Attribute (mask-name) required not defined(jucekelvoralib/src/actions/MouseDispatcher:146)"},
        {R"(<d mask-name="mask"><smartcomponent title="R1" event_type="right_click"/><x/></d>)",
         "[MOUSE DISPATCHER] Unknown node x(GetDispatcherTargets:133)"},
        {R"(<d mask-name="mask"><smartcomponent title="Z" event_type="right_click"/></d>)",
         "The MouseDispatcher target component Z has not been found.(jucekelvoralib/src/actions/MouseDispatcher:116)"},
        {R"(<d mask-name="mask"><smartcomponent event_type="right_click"/></d>)",
         "Attribute (title) required not defined(jucekelvoralib/src/actions/MouseDispatcher:112)"},
        {R"(<d mask-name="mask"><smartcomponent title="R1"/></d>)",
         "Attribute (event_type) required not defined(jucekelvoralib/src/actions/MouseDispatcher:121)"},
    };
    for (const auto& [xml, expected] : cases)
    {
        Element element(xml);
        // The delete frees the dispatcher should Create succeed against expectation; the
        // comparison then fails without a leak.
        EXPECT_EQ(Thrown([&] { delete MouseDispatcher::Create(element.Root(), "D", mShared); }), expected);
    }
}

TEST_F(MouseDispatcherTest, TitlesGoThroughTheSharedConstants)
{
    // Both attributes are looked up: MASK leads to the component mask and TARGET to L1.
    mShared.mStringConstants = {{"MASK", "mask"}, {"TARGET", "L1"}};
    auto dispatcher =
        Build(R"(<d mask-name="MASK"><smartcomponent title="TARGET" event_type="left_click"/></d>)");
    EXPECT_EQ(dispatcher->GetMask(), &Mask());
    ASSERT_EQ(dispatcher->GetTargets().size(), 1u);
    EXPECT_EQ(dispatcher->GetTargets()[0].mComponent->getName(), "L1");
}

// Under AddressSanitizer a mask that still listed the freed dispatcher fails here.
TEST_F(MouseDispatcherTest, AFailedCreateLeavesNoListenerOnTheMask)
{
    // R1 is found before Missing fails, so the dispatcher already has a target when it is given
    // up.
    Element element(R"(<d mask-name="mask"><smartcomponent title="R1" event_type="right_click"/>)"
                    R"(<smartcomponent title="Missing" event_type="right_click"/></d>)");
    EXPECT_NE(Thrown([&] { delete MouseDispatcher::Create(element.Root(), "D", mShared); }), "no exception");
    // Exactly one removal is logged: the dispatcher had joined the mask by the time of the failure
    // and left it again. The drag and the destruction that follow would call it if it were still
    // listed.
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget mask : D"), 1);
    Mask().mouseDrag(MouseWith(Mask(), kRight));
    mParent.removeAllChildren();
    mOwned.clear();
    EXPECT_EQ(mEvents, std::vector<std::string>{"drag mask"});
}

TEST_F(MouseDispatcherTest, AfterTheMaskIsDestroyedTheDispatcherForgetsEverything)
{
    auto dispatcher = Build(kTwoRightOneLeft);
    Destroy("mask");
    EXPECT_EQ(dispatcher->GetMask(), nullptr);
    EXPECT_TRUE(dispatcher->GetTargets().empty());
    mEvents.clear();
    dispatcher.reset();
    // With the mask gone there is nothing left to leave. A removal logged here would mean that the
    // destructor had used the dead mask.
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget mask : D"), 0);
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(MouseDispatcherTest, ATargetDestroyedBeforeTheMaskIsSkippedByTheNextGesture)
{
    auto dispatcher = Build(kTwoRightOneLeft);
    Destroy("R1");
    mEvents.clear();
    Mask().mouseDrag(MouseWith(Mask(), kRight));
    // R1 vanishes from the sequence together with its raise and the mask's return to the front,
    // while R2 still gets the full round.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"drag mask", "front R2", "drag R2", "front mask"}));
}

TEST_F(MouseDispatcherTest, ATargetThatDestroysTheMaskEndsTheGesture)
{
    auto dispatcher = Build(kTwoRightOneLeft);
    // The order of the children does not matter here. With the parent silent the list holds mouse
    // events alone.
    mParent.mRecording = false;
    auto& first = *static_cast<RecordingComponent*>(mShared.mComponents.at("R1"));
    std::vector<std::string> heard;
    SmartTest::RecordingListener killer(heard);
    first.AddListener(&killer);
    killer.mOnDown = [&](SmartComponent*) { Destroy("mask"); };
    // R1's press destroys the mask: R2 and L1 get nothing and nothing touches the mask.
    Mask().mouseUp(MouseWith(Mask(), kRight | kLeft));
    // R1 does not get its release either: the gesture ends inside its press, although the targets
    // had been chosen for both buttons.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"up mask", "down R1"}));
    EXPECT_TRUE(dispatcher->GetTargets().empty());
}
} // namespace
} // namespace ActionTest
