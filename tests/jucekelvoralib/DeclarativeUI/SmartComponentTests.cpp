// The component itself: listeners, visibility, text and colours, lookup, built-in signals
// and slots.

#include "SmartComponentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace SmartTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SignalSlotEntry;

// Opening must work with no connection made at all; the component simply becomes visible.
TEST_F(SmartComponentTest, ANewComponentHasNoSignalsAndOpeningItOnlyShowsIt)
{
    SmartComponent component("c");
    component.setVisible(false);
    EXPECT_TRUE(component.GetConnectionKeys().empty());
    component.OpenComponent("");
    EXPECT_TRUE(component.isVisible());
}

// Opening emits IsVisible and VisibilityChanged even when nothing changes, but SwitchToVisible
// only when the component was hidden before.
TEST_F(SmartComponentTest, OpeningAVisibleComponentDoesNotSwitchIt)
{
    SmartComponent component("c");
    component.setVisible(true);
    SignalRecorder recorder(mEvents);
    for (const char* signal : {"IsVisible", "VisibilityChanged", "SwitchToVisible"})
        ASSERT_TRUE(recorder.Listen(component, signal));
    component.OpenComponent("");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"IsVisible", "VisibilityChanged 1"}));

    // The list is cleared before the component is hidden, so the expected sequence also shows that
    // setVisible(false) emits none of the three signals.
    mEvents.clear();
    component.setVisible(false);
    component.OpenComponent("");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"IsVisible", "VisibilityChanged 1", "SwitchToVisible"}));
}

// One refusal is enough to keep the component visible, yet the second listener is still asked. The
// wish to hide is remembered apart from the actual state: GetRequestedVisible is false while
// isVisible stays true.
TEST_F(SmartComponentTest, ARefusingListenerKeepsTheComponentVisibleAfterAskingAll)
{
    SmartComponent component("c");
    std::vector<std::string> first;
    std::vector<std::string> second;
    RecordingListener refusing(first, "refusing");
    RecordingListener accepting(second, "accepting");
    refusing.mAcceptVisibility = false;
    // The component is made visible before the listeners are added, so that this change is not put
    // to them and the lists hold only the request to hide.
    component.setVisible(true);
    component.AddListener(&refusing);
    component.AddListener(&accepting);
    component.setVisible(false);
    EXPECT_TRUE(component.isVisible());
    EXPECT_FALSE(component.GetRequestedVisible());
    EXPECT_EQ(first, std::vector<std::string>{"asked-hide c"});
    EXPECT_EQ(second, std::vector<std::string>{"asked-hide c"});
}

// The first call emits the signal with the text and then the one without. The second finds the
// text unchanged and emits neither, which also keeps two components that pass text to each other
// from going on without end.
TEST_F(SmartComponentTest, SettingTheSameTextEmitsNothing)
{
    SmartComponent component("c");
    SignalRecorder recorder(mEvents);
    recorder.Listen(component, "TextChanged");
    recorder.Listen(component, "TextChangedVoid");
    component.SetText("hello");
    component.SetText("hello");
    EXPECT_EQ(mEvents, (std::vector<std::string>{"TextChanged hello", "TextChangedVoid"}));
}

// Only one of the two fit flags can be on, and the one set last wins. The measured string has a
// space on either side, and the width is rounded up so that no fraction of a pixel is cut off.
TEST_F(SmartComponentTest, FittingToWidthResizesToTheTextWithASpaceEachSide)
{
    SmartComponent component("c");
    component.setSize(1, 20);
    component.SetFitHeightToText(true);
    component.SetFitWidthToText(true);
    EXPECT_FALSE(component.GetFitHeightToText());
    component.SetText("wide text");
    const int expected = static_cast<int>(std::ceil(component.GetFont().getStringWidthFloat(" wide text ")));
    EXPECT_EQ(component.getWidth(), expected);
    // The width starts at 1, so an expected value above 10 shows that a real font was measured and
    // that the resize took place.
    EXPECT_GT(expected, 10);
    component.SetFitHeightToText(true);
    EXPECT_FALSE(component.GetFitWidthToText());
}

// As long as no disabled colour was chosen, the text colour fills in for it. Once one is set, the
// two are separate, and GetTextColour returns the one that fits the current enabled state.
TEST_F(SmartComponentTest, TextColourAlsoSetsAnUnsetDisabledColourAndFollowsEnablement)
{
    SmartComponent component("c");
    component.SetTextColour(juce::Colour(0xFF112233u));
    EXPECT_EQ(component.GetTextDisabledColour().getARGB(), 0xFF112233u);
    component.SetTextDisabledColour(juce::Colour(0xFF445566u));
    component.setEnabled(false);
    EXPECT_EQ(component.GetTextColour().getARGB(), 0xFF445566u);
    component.setEnabled(true);
    EXPECT_EQ(component.GetTextColour().getARGB(), 0xFF112233u);
}

TEST_F(SmartComponentTest, HoverColourComesFromTheColourTable)
{
    // The table is filled before the component is built, so the test holds whether the colour is
    // looked up at construction or on reading.
    JuceKelvoraLib::KColour::Instance()->SetColour("sc-hover", juce::Colour(0xFF00FF00u));
    SmartComponent component("c");
    EXPECT_EQ(component.GetHoverColour().getARGB(), 0xFF00FF00u);
}

TEST_F(SmartComponentTest, AChildNotFoundIsLoggedOnce)
{
    SmartComponent component("c");
    EXPECT_EQ(component.FindChild("x", false), nullptr);
    // The last figure in the message is the recursive flag, 0 for this search.
    EXPECT_EQ(CountLogged("gui", "info", "Child x not found for component c - recursive search : 0"), 1);
}

TEST_F(SmartComponentTest, FindChildSearchesNestedRelativeChildrenWhenRecursive)
{
    SmartComponent root("root");
    root.setSize(100, 100);
    // The nested children come from plain new and are released by the components they are added
    // to: leaf by middle, middle by root. No delete is needed here, and one would free them twice.
    auto* middle = new SmartComponent("middle");
    auto* leaf = new SmartComponent("leaf");
    middle->setSize(50, 50);
    middle->AddChildWithRelativeBounds(leaf);
    root.AddChildWithRelativeBounds(middle);
    EXPECT_EQ(root.FindChild("leaf", true), leaf);
    EXPECT_EQ(root.FindChild("leaf", false), nullptr);
    // The successful recursive search must not log a miss for the root on its way down to the
    // leaf. The flag at the end of the message tells the two searches apart: none for 1, one for
    // 0.
    EXPECT_EQ(CountLogged("gui", "info", "Child leaf not found for component root - recursive search : 1"), 0);
    EXPECT_EQ(CountLogged("gui", "info", "Child leaf not found for component root - recursive search : 0"), 1);
}

TEST_F(SmartComponentTest, RemovingAnUnknownListenerWritesNothing)
{
    SmartComponent component("c");
    RecordingListener listener(mEvents);
    // The whole log is compared by size, so a line in any category or level would fail the test.
    // The add and remove further down then show that a known listener does write exactly one line
    // each.
    const size_t before = Logged().size();
    component.RemoveListener(&listener);
    EXPECT_EQ(Logged().size(), before);
    component.AddListener(&listener);
    component.RemoveListener(&listener);
    EXPECT_EQ(CountLogged("gui", "debug", "Add Listeners for widget c : recorder"), 1);
    EXPECT_EQ(CountLogged("gui", "debug", "Remove Listeners for widget c : recorder"), 1);
}

// Both listeners take themselves out during the deletion notice. The component must therefore cope
// with its list changing while it goes through it: the second listener is still told, and neither
// is told twice.
TEST_F(SmartComponentTest, ListenerRemovingItselfOnDeletionIsSafe)
{
    std::vector<std::string> other;
    RecordingListener first(mEvents, "first");
    RecordingListener second(other, "second");
    first.mRemoveOnDelete = true;
    second.mRemoveOnDelete = true;
    {
        SmartComponent component("c");
        component.AddListener(&first);
        component.AddListener(&second);
    }
    EXPECT_EQ(mEvents, std::vector<std::string>{"deleted c"});
    EXPECT_EQ(other, std::vector<std::string>{"deleted c"});
}

// The link is undone from both ends. A listener that dies first takes itself off the component, so
// neither the resize nor the deletion that follows reaches it and the list stays empty.
TEST_F(SmartComponentTest, AListenerDestroyedFirstLeavesItsComponents)
{
    auto component = std::make_unique<SmartComponent>("c");
    auto listener = std::make_unique<RecordingListener>(mEvents);
    component->AddListener(listener.get());
    listener.reset();
    component->setSize(10, 10); // would notify the dead listener
    component.reset();
    EXPECT_TRUE(mEvents.empty());

    // And destroyed after: the component forgot it already.
    auto later = std::make_unique<RecordingListener>(mEvents);
    {
        SmartComponent gone("g");
        gone.AddListener(later.get());
    }
    // By now the component is gone. If the listener still held a pointer to it, its destructor
    // would reach into freed memory.
    later.reset();
    EXPECT_EQ(mEvents, std::vector<std::string>{"deleted g"});
}

// A listener whose hook runs a call behind the listeners' one boundary.
class GuardingListener : public RecordingListener
{
public:
    using RecordingListener::RecordingListener;
    // Makes the inherited Guarded callable from a test, with any callable as the body.
    void Run(const char* where, const std::function<void()>& call) { Guarded(where, [&] { call(); }); }
};

// The log line is made of the listener's name, the place and the exception's text: "tabs", "click"
// and "no page" give "tabs click: no page". A thrown value that is no std::exception, such as the
// int 7, has no text to show and is logged as unknown.
TEST_F(SmartComponentTest, WhatAListenersGuardedCallThrowsIsLoggedUnderItsNameAndGoesNoFurther)
{
    struct SCase
    {
        std::function<void()> mCall;
        std::string mLogged;
    };
    const std::vector<SCase> cases = {
        {[] { throw std::runtime_error("no page"); }, "tabs click: no page"},
        {[] { throw 7; }, "tabs click: unknown exception"},
    };
    GuardingListener listener(mEvents, "tabs");
    for (const SCase& c : cases)
    {
        EXPECT_NO_THROW(listener.Run("click", c.mCall)) << c.mLogged;
        EXPECT_EQ(CountLogged("gui", "error", c.mLogged), 1) << c.mLogged;
    }
    bool ran = false;
    listener.Run("click", [&] { ran = true; });
    EXPECT_TRUE(ran);
    // Counting every gui error, and not just the expected texts, shows that the call that
    // succeeded logged none.
    size_t errors = 0;
    for (const auto& line : Logged())
        errors += line.mCategory == "gui" && line.mLevel == "error" ? 1 : 0;
    EXPECT_EQ(errors, cases.size());
}

// Being visible is not the same as showing. Without a native window the component is visible but
// isShowing is false, and the listener is told "showing 0"; after addToDesktop has created a peer,
// the same call reports "showing 1". The two assertions stop the test early when no display is
// available.
TEST_F(SmartComponentTest, ShowingFollowsARealWindow)
{
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
        << "needs an X server (scripts/xvfb-run-with-atoms)";
    const UiTest::DisplayLock display;
    SmartComponent component("c");
    std::vector<std::string> events;
    RecordingListener listener(events);
    component.setSize(50, 50);
    component.AddListener(&listener);
    component.setVisible(true);
    EXPECT_FALSE(component.isShowing());
    EXPECT_EQ(events.back(), "showing 0 c");
    component.addToDesktop(0);
    ASSERT_NE(component.getPeer(), nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
    component.setVisible(true);
    EXPECT_TRUE(component.isShowing());
    EXPECT_EQ(events.back(), "showing 1 c");
    component.removeFromDesktop();
}

TEST_F(SmartComponentTest, AlphaIsAppliedToRelativeChildrenWhenRecursive)
{
    SmartComponent root("root");
    root.setSize(10, 10);
    auto* child = new SmartComponent("child");
    root.AddChildWithRelativeBounds(child);
    root.SetAlpha(0.5f, false);
    // Alpha is kept in 255 steps: half of 255 is 127.5 and ends up as 127, so the value read back
    // is about 0.498 and not 0.5. The child keeps its full alpha because the call was not
    // recursive.
    EXPECT_NEAR(root.getAlpha(), 127.0f / 255.0f, 1e-6);
    EXPECT_EQ(child->getAlpha(), 1.0f);
    // 0.001 of 255 is about 0.26, less than one step, so both components become fully transparent.
    root.SetAlpha(0.001f, true);
    EXPECT_EQ(root.getAlpha(), 0.0f);
    EXPECT_EQ(child->getAlpha(), 0.0f);
}

// ---- Built-in slots and signals by name ----

void CallString(SmartComponent& component, const std::string& slot, const std::string& value)
{
    // When the slot is missing, the assertion leaves this helper before the empty entry is used.
    // It does not end the calling test, which goes on with its next line.
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(slot, entry));
    // any_cast needs the exact type that was stored and throws for any other, so the call also
    // checks that the slot takes a string.
    boost::any_cast<JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_string>>(entry.object)(value);
}
// The same for slots that take an int; a slot of another type makes the cast throw.
void CallInt(SmartComponent& component, const std::string& slot, int value)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(slot, entry));
    boost::any_cast<JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_int>>(entry.object)(value);
}
void CallVoid(SmartComponent& component, const std::string& slot)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(slot, entry));
    boost::any_cast<JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_void>>(entry.object)();
}

TEST_F(SmartComponentTest, TextColourSlotParsesHexadecimalARGB)
{
    // The digits are read as one ARGB number, so "00ff00" has an alpha of 0 and is a fully
    // transparent green, not an opaque one. Leading blanks and a 0x prefix are accepted. Text that
    // is no number and a number too large for a colour both give 0x00FFFFFF.
    const struct
    {
        const char* text;
        uint32_t argb;
    } cases[] = {{"ff00ff00", 0xFF00FF00u}, {"00ff00", 0x0000FF00u}, {"zz", 0x00FFFFFFu},
                 {" 0xFF102030", 0xFF102030u}, {"1ffffffffffffffff", 0x00FFFFFFu}};
    for (const auto& c : cases)
    {
        SmartComponent component("c");
        CallString(component, "SetTextColor", c.text);
        EXPECT_EQ(component.GetEnabledTextColour().getARGB(), c.argb) << c.text;
    }
}

// Unlike SetImage, this slot takes an empty string as a request to remove the image. A file that
// cannot be found leaves the earlier image in place.
TEST_F(SmartComponentTest, BackgroundImageSlotRemovesOnEmptyAndKeepsOnUnknown)
{
    WritePng("bg.png", 4, 4, juce::Colours::blue);
    SmartComponent component("c");
    CallString(component, "SetBackgroundImage", "bg.png");
    ASSERT_TRUE(component.HasImage("bg-image"));
    CallString(component, "SetBackgroundImage", "missing.png");
    // The path is searched for the file name rather than compared, because it need not be stored
    // in the form it was given.
    EXPECT_NE(component.GetBackgroundImagePath().find("bg.png"), std::string::npos);
    CallString(component, "SetBackgroundImage", "");
    EXPECT_FALSE(component.HasImage("bg-image"));
}

TEST_F(SmartComponentTest, OpenOrCloseVoidToggles)
{
    SmartComponent component("c");
    // Made visible before the recorder is connected, so the list starts with the first toggle.
    component.setVisible(true);
    SignalRecorder recorder(mEvents);
    recorder.Listen(component, "SwitchToVisible");
    recorder.Listen(component, "SwitchToNotVisible");
    CallVoid(component, "OpenOrCloseVoid");
    EXPECT_FALSE(component.isVisible());
    CallVoid(component, "OpenOrCloseVoid");
    EXPECT_TRUE(component.isVisible());
    EXPECT_EQ(mEvents, (std::vector<std::string>{"SwitchToNotVisible", "SwitchToVisible"}));
}

TEST_F(SmartComponentTest, MouseClickSlotsSetTheInterceptFlags)
{
    // In the "SetNot..." slot the value is inverted: 1 stops the component from taking clicks and
    // 0 lets it take them. Its positive counterpart reads the value directly, and both leave the
    // children clickable. SetInterceptMouseClick applies the value to the component and its
    // children alike, and any value other than 0, such as 2, counts as true.
    const struct
    {
        const char* slot;
        int value;
        bool self;
        bool children;
    } cases[] = {{"SetNotInterceptMouseClickAllowClickOnChildren", 1, false, true},
                 {"SetNotInterceptMouseClickAllowClickOnChildren", 0, true, true},
                 {"SetInterceptMouseClickAllowClickOnChildren", 0, false, true},
                 {"SetInterceptMouseClick", 0, false, false},
                 {"SetInterceptMouseClick", 2, true, true}};
    for (const auto& c : cases)
    {
        SmartComponent component("c");
        CallInt(component, c.slot, c.value);
        bool self = false;
        bool children = false;
        component.getInterceptsMouseClicks(self, children);
        EXPECT_EQ(self, c.self) << c.slot << " " << c.value;
        EXPECT_EQ(children, c.children) << c.slot << " " << c.value;
    }
}

// setSize runs one layout and LayoutChildren a second, which emits both signals again although the
// size is the same. A slot connected to them must therefore expect repeated values, and on a
// resize it hears of the height first.
TEST_F(SmartComponentTest, HeightChangedComesBeforeWidthChangedAtEveryLayout)
{
    SmartComponent component("c");
    SignalRecorder recorder(mEvents);
    recorder.Listen(component, "WidthChanged");
    recorder.Listen(component, "HeightChanged");
    component.setSize(30, 20);
    component.LayoutChildren();
    EXPECT_EQ(mEvents, (std::vector<std::string>{"HeightChanged 20", "WidthChanged 30", "HeightChanged 20",
                                                 "WidthChanged 30"}));
}

// Names are matched with their case, so "mousedown" is unknown while "MouseDown" is found; slots
// follow the same rule.
TEST_F(SmartComponentTest, SignalNamesAreExact)
{
    SmartComponent component("c");
    SignalSlotEntry entry;
    EXPECT_FALSE(component.GetSignal("mousedown", entry));
    EXPECT_TRUE(component.GetSignal("MouseDown", entry));
    EXPECT_FALSE(component.GetSlot("settext", entry));
}

// The registration listener is a fallback: it is asked for "Value" and "SetValue", which the
// component does not know, but not for the built-in "SetText". Signals and slots are passed to
// separate callbacks.
TEST_F(SmartComponentTest, UnknownNamesGoToTheRegistrationListener)
{
    struct Registrar : JuceKelvoraLib::DeclarativeUI::IRegisterSignalSlotListener
    {
        std::vector<std::string> asked;
        bool onSmartComponentSignalRegistered(SmartComponent*, const std::string& name) override
        {
            asked.push_back("signal " + name);
            return false;
        }
        bool onSmartComponentSlotRegistered(SmartComponent*, const std::string& name) override
        {
            asked.push_back("slot " + name);
            return false;
        }
    } registrar;
    SmartComponent component("c");
    component.SetRegisterListener(&registrar);
    SignalSlotEntry entry;
    component.GetSignal("Value", entry);
    component.GetSlot("SetValue", entry);
    component.GetSlot("SetText", entry);
    EXPECT_EQ(registrar.asked, (std::vector<std::string>{"signal Value", "slot SetValue"}));
}

TEST_F(SmartComponentTest, AComponentDeletedFromItsOwnMouseDownSlotStopsSafely)
{
    struct Deleter : JuceKelvoraLib::DeclarativeUI::Slots
    {
        std::unique_ptr<SmartComponent> owned;
        // Called when a slot is asked for that has not been registered yet, so the name "close"
        // need not be set up before connecting. The slot is given the string type to match the
        // signal it is connected to.
        bool RegisterSlotImpl(const std::string& name) override
        {
            RegisterSlot(name, JuceKelvoraLib::DeclarativeUI::e_void_string,
                         JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_string>(
                             [this](const std::string&) { owned.reset(); }));
            return true;
        }
    } deleter;
    deleter.owned = std::make_unique<SmartComponent>("c");
    // The plain pointer is needed because the slot empties the owner in the middle of the call.
    SmartComponent* component = deleter.owned.get();
    // Sized before the listener is added, so that no resize event gets into the list.
    component->setSize(10, 10);
    RecordingListener listener(mEvents);
    component->AddListener(&listener);
    ASSERT_TRUE(JuceKelvoraLib::DeclarativeUI::SignalConnector(component, &deleter).Connect("MouseDown", "close"));
    component->mouseDown(MouseAt(*component, 1, 1));
    EXPECT_EQ(deleter.owned, nullptr);
    // The signal is emitted before the listeners are told of the press. The component is gone by
    // then, so "down c" must be missing; after the slot returns, mouseDown may not touch any
    // member.
    EXPECT_EQ(mEvents, std::vector<std::string>{"deleted c"});
}

// The first listener called destroys the component from within its own notification. The loop over
// the listeners has to notice this and stop, since both the list and the component it would pass
// on no longer exist.
TEST_F(SmartComponentTest, AListenerDeletingTheComponentOnMouseDownStopsTheOthers)
{
    auto component = std::make_unique<SmartComponent>("c");
    std::vector<std::string> other;
    RecordingListener a(mEvents, "a");
    RecordingListener b(other, "b");
    component->AddListener(&a);
    component->AddListener(&b);
    // The listeners are called in the order of their addresses, not in the order they were added,
    // so the test works out which of the two comes first and gives that one the deleting hook.
    RecordingListener& firstCalled = (&a < &b) ? a : b;
    firstCalled.mOnDown = [&](SmartComponent*) { component.reset(); };
    SmartComponent* raw = component.get();
    raw->setSize(10, 10);
    raw->mouseDown(MouseAt(*raw, 1, 1));
    EXPECT_EQ(component, nullptr);
    std::vector<std::string>& secondEvents = (&a < &b) ? other : mEvents;
    // Only the "down c" lines are counted, because the other listener has also recorded the resize
    // from setSize and may hear of the deletion.
    EXPECT_EQ(std::count(secondEvents.begin(), secondEvents.end(), "down c"), 0);
}
} // namespace
} // namespace SmartTest
