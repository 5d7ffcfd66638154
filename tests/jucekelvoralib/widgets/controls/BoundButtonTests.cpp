/*
 * Simulated mouse presses drive buttons bound to a parameter, and the journal of a fake model
 * shows what reached that parameter. A click goes through mouseDown and mouseUp to the button's
 * state and from there to a gesture of begin, set and end, while OnParamValueChanged carries a
 * parameter change the other way. The journal is shared by the whole fixture, so it is emptied
 * after each build and by each call to Writes, and an expectation covers just what happened since.
 * Other tests watch named signals, pixels, the log or the text of a refused layout.
 */
#include "ButtonTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/controls/CircularButton.h"

#include "tests/support/PixelChecks.h"

#include <algorithm>

using namespace ButtonTest;
using JuceKelvoraLib::ButtonControlled;
using JuceKelvoraLib::CircularButton;

namespace
{
// Four parameters serve all the tests: one continuous, and three discrete ones with four, three
// and one values.
class BoundButtonTest : public ButtonFixture
{
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        // An empty list of value names makes a parameter continuous. With n names, step k has the
        // normalised value k / (n - 1), so the steps of Mode lie at 0, 1/3, 2/3 and 1.
        mModel.Param(1) = {"Vol", {}, 0.0f, 0.0f, ""};
        mModel.Param(2) = {"Mode", {"a", "b", "c", "d"}, 0.0f, 0.0f, ""};
        mModel.Param(3) = {"Three", {"a", "b", "c"}, 0.0f, 0.0f, ""};
        mModel.Param(4) = {"One", {"a"}, 0.0f, 0.0f, ""};
    }

    std::unique_ptr<ButtonControlled> Bound(const std::string& attributes)
    {
        // Create also wants the MIDI manager, which the generic Make does not know, so a lambda
        // adds it to the three arguments Make passes.
        auto button = Make<ButtonControlled>("<buttoncontrolled title=\"B\" " + attributes + "/>",
                                             [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                                                 return ButtonControlled::Create(node, name, &mMidi, shared);
                                             });
        // Whatever the build itself journalled is dropped, so the first Writes of a test starts
        // with its first click.
        mModel.mJournal.clear();
        return button;
    }
    std::unique_ptr<CircularButton> Circular(const std::string& attributes)
    {
        // The same steps as Bound for the circular class, with the title C in the snippet.
        auto button = Make<CircularButton>("<circularbutton title=\"C\" " + attributes + "/>",
                                           [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                                               return CircularButton::Create(node, name, &mMidi, shared);
                                           });
        mModel.mJournal.clear();
        return button;
    }
    // The journal without the click notifications.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> writes;
        // Both prefixes are tested at the start of the line, since "unselect" does not begin with
        // "select".
        for (const std::string& line : mModel.mJournal)
            if (line.rfind("select", 0) != 0 && line.rfind("unselect", 0) != 0)
                writes.push_back(line);
        // The notifications left out above are cleared as well. A test that wants to see them has
        // to read mJournal itself and not call Writes first.
        mModel.mJournal.clear();
        return writes;
    }
    template <class T>
    void Click(T& button, juce::ModifierKeys mods = LeftButton())
    {
        // Synthetic events bring no real pointer over the component, so the hover a normal click
        // would have is forced.
        button.SetForcedHover(true);
        button.mouseDown(MouseAt(button, mods));
        button.mouseUp(MouseAt(button, mods));
    }
    std::string BuildFailure(const std::string& attributes)
    {
        // MessageOf keeps the message without the part that names the throwing function, so tests
        // can compare whole strings.
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Bound(attributes); }));
    }

    // Buttons get the address of this fake. As a fixture member it outlives the buttons, which are
    // locals of the test bodies.
    UiTest::FakeMidiAssignmentManager mMidi;
};
} // namespace

TEST_F(BoundButtonTest, AToggleOnAContinuousParameterWritesOneGesturePerClick)
{
    auto button = Bound(R"(param="Vol")");
    Click(*button);
    // One click must give the host one complete gesture: a set outside begin and end, or a begin
    // left open, would spoil automation recording.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 1 notify", "end 1"}));
    Click(*button);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 0 notify", "end 1"}));

    // Writing the field directly leaves no journal line and tells nobody, so the notification is
    // sent by hand on the next line.
    mModel.Param(1).mValue = 0.01f;
    button->OnParamValueChanged(1);
    EXPECT_TRUE(button->GetToggleState()) << "any value above 0 shows it on";
    EXPECT_TRUE(Writes().empty()) << "a change from the parameter never writes back";
}

TEST_F(BoundButtonTest, InvertSwapsTheValuesAndNoGestureForAValueAlreadyHeld)
{
    auto button = Bound(R"(param="Vol" invert="1")");
    // Inverted, on stands for 0 and off for 1. The click therefore turns the button off and writes
    // 1.
    EXPECT_TRUE(button->GetToggleState()) << "a parameter at 0 shows an inverted button on";
    Click(*button);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 1 notify", "end 1"}));
    // The button is off, which means 1 here, and the parameter is already at 1, so not even an
    // empty gesture is sent.
    button->SetParameterFromState();
    EXPECT_TRUE(Writes().empty()) << "the parameter already holds the value";
}

TEST_F(BoundButtonTest, DiscreteStateValuesAndTheirRefusals)
{
    // Step 2 of the four values of Mode is 2 / (4 - 1), about 0.667.
    auto button = Bound(R"(param="Mode" state-on-discrete-value="2")");
    Click(*button);
    ASSERT_EQ(Writes().size(), 3u);
    EXPECT_FLOAT_EQ(mModel.Value(2), 2.0f / 3.0f);

    // Three values allow the steps 0 to 2, so 3 is the first one too high.
    EXPECT_EQ(BuildFailure(R"(param="Three" state-on-discrete-value="3")"),
              "buttoncontrolled B: using state-on-discrete-value=\"3\" but param has 3 discrete values.");
    EXPECT_EQ(BuildFailure(R"(param="Three" state-on-discrete-value="-1")"),
              "buttoncontrolled B: using state-on-discrete-value=\"-1\" but param has 3 discrete values.")
        << "a negative step would send a value below 0";
    EXPECT_EQ(BuildFailure(R"(param="Three" state-off-discrete-value="-2")"),
              "buttoncontrolled B: using state-off-discrete-value=\"-2\" but param has 3 discrete values.");
    // Naming a state's value both as a normalised number and as a step is refused, even though
    // each of them would be valid alone.
    EXPECT_EQ(BuildFailure(R"(param="Three" state-on-value="1" state-on-discrete-value="1")"),
              "buttoncontrolled B: state-on-value and state-on-discrete-value are exclusive.");
    EXPECT_EQ(BuildFailure(R"(param="Three" state-off-value="0" state-off-discrete-value="1")"),
              "buttoncontrolled B: state-off-value and state-off-discrete-value are exclusive.");
    // Vol has no steps to count, so a step number has no meaning for it.
    EXPECT_EQ(BuildFailure(R"(param="Vol" state-on-discrete-value="1")"),
              "buttoncontrolled B: can't use state-on-discrete-value with non-discrete parameter Vol");
    EXPECT_EQ(BuildFailure(R"(param="Vol" state-on-value="1.5")"),
              "buttoncontrolled B: using state-on-value=\"1.5\" but a normalised value lies between 0 and 1.");
    // The full text is taken here, since BuildFailure would cut off the function name that this
    // check looks for.
    const std::string thrown = UITest::ThrownText<CException>([&] { Bound(R"(param="Vol" state-off-value="-0.5")"); });
    EXPECT_NE(thrown.find("(SetButtonControlledAttributes:"), std::string::npos) << thrown;
}

TEST_F(BoundButtonTest, MidiOnlyAnnouncesWithoutWriting)
{
    auto button = Bound(R"(param="Vol" midi-only="1")");
    Recorder recorder;
    recorder.Watch(*button, "ParameterValueChangedWithParamId");
    Click(*button);
    EXPECT_TRUE(button->GetToggleState());
    // The button itself does turn on. The click only goes no further than the signal, which
    // carries parameter id 1 and value 1, and the model stays at 0.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(mModel.Value(1), 0.0f);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ParameterValueChangedWithParamId 1 1"});
}

TEST_F(BoundButtonTest, AMomentaryButtonWritesAtThePressAndAtTheRelease)
{
    auto button = Bound(R"(param="Vol" monostable="1")");
    button->SetForcedHover(true);
    button->mouseDown(MouseAt(*button, LeftButton()));
    // Writes empties the journal here, so the check after the release sees the second gesture
    // alone. Press and release are two complete gestures, not one held open in between.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 1 notify", "end 1"}));
    button->mouseUp(MouseAt(*button, LeftButton()));
    EXPECT_EQ(Writes(), (std::vector<std::string>{"begin 1", "set 1 0 notify", "end 1"}));
}

TEST_F(BoundButtonTest, InLearnModeAClickOnlySelectsTheParameter)
{
    auto button = Bound(R"(param="Vol")");
    // The list of controlled parameters is read-only from outside, so the cast is what lets the
    // test switch the mode on.
    const_cast<JuceKelvoraLib::MidiAssignable&>(button->GetControlledParams().front().mMidiAssignable)
        .SetMidiLearnMode(true);
    Click(*button, RightButton());
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_EQ(mModel.Value(1), 0.0f);
    // The fake journals the popup-click flag as "unselect".
    EXPECT_EQ(mModel.mJournal, std::vector<std::string>{"unselect 1 0"}) << "a right click is a popup click";
    mModel.mJournal.clear();
    Click(*button, CtrlLeftButton());
    EXPECT_EQ(mModel.mJournal, std::vector<std::string>{"unselect 1 0"}) << "so is a Ctrl click";
    mModel.mJournal.clear();
    Click(*button, LeftButton());
    EXPECT_EQ(mModel.mJournal, std::vector<std::string>{"select 1 0"});
    // Even the plain left click, which selects the parameter, leaves the button's state as it was.
    EXPECT_FALSE(button->GetToggleState());
}

TEST_F(BoundButtonTest, InLearnModeTheButtonIsTintedAndTheSelectedOneOutlined)
{
    // Make is called directly for the size of 40 x 20, which puts the middle at (20, 10) and
    // leaves (1, 10) on the left border.
    auto button = Make<ButtonControlled>(R"(<buttoncontrolled title="B" param="Vol"/>)",
                                         [&](const XmlTools::Node* node, const std::string& name, UI::SShared& shared) {
                                             return ButtonControlled::Create(node, name, &mMidi, shared);
                                         },
                                         40, 20);
    auto& learn = const_cast<JuceKelvoraLib::MidiAssignable&>(button->GetControlledParams().front().mMidiAssignable);
    // The button has no images, so without learn mode its middle is fully transparent and later
    // colours come from the overlay alone.
    EXPECT_EQ(Snapshot(*button).getPixelAt(20, 10).getAlpha(), 0) << "no mode, no overlay";
    learn.SetMidiLearnMode(true);
    const juce::Colour violet(0x7F8A2BE2u);
    juce::Image image = Snapshot(*button);
    EXPECT_EQ(image.getPixelAt(20, 10).getAlpha(), 0x7F);
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(20, 10), violet));
    // The border pixel has the alpha of the tint and no more. This is the reference for the
    // outline check below.
    EXPECT_EQ(image.getPixelAt(1, 10).getAlpha(), 0x7F) << "not outlined";
    learn.SetSelectedForAssignment(true);
    image = Snapshot(*button);
    // Half-transparent violet over opaque black gives about (69, 21, 113) with full alpha. An
    // outline drawn over the tint would be plain black instead.
    EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(1, 10), juce::Colours::black.overlaidWith(violet)))
        << "the outline, under the tint";
    EXPECT_EQ(image.getPixelAt(1, 10).getAlpha(), 0xFF);
}

TEST_F(BoundButtonTest, TheAutomaticResetFadesOutAndSwitchesOffAtHalfOpacity)
{
    auto button = Bound(R"(param="Vol" automatic-reset-ms="200")");
    mModel.Param(1).mValue = 1.0f;
    // The button is first switched on from the parameter, since the fade begins when the parameter
    // falls back to 0 while the button is on.
    button->OnParamValueChanged(1);
    ASSERT_TRUE(button->GetToggleState());
    mModel.Param(1).mValue = 0.0f;
    button->OnParamValueChanged(1);
    EXPECT_TRUE(button->GetToggleState()) << "it stays on while it fades";
    EXPECT_FLOAT_EQ(button->getAlpha(), 1.0f);
    for (int tick = 1; tick <= 10; ++tick)
    {
        // The timer is ticked by hand, so no time has to pass. Each tick takes 0.05 off the
        // opacity, and ten of them lead from 1.0 to 0.5 with the button still on.
        button->GetResetTimer().timerCallback();
        // The tolerance leaves room for the component keeping its opacity in steps of 1/255, about
        // 0.004.
        EXPECT_NEAR(button->getAlpha(), 1.0f - 0.05f * static_cast<float>(tick), 0.005f) << tick;
        EXPECT_TRUE(button->GetToggleState()) << tick;
    }
    // This tick would go below one half, so the button switches off, gets its full opacity back
    // for the next time and stops its timer.
    button->GetResetTimer().timerCallback();
    EXPECT_FALSE(button->GetToggleState()) << "off at the eleventh tick";
    EXPECT_FLOAT_EQ(button->getAlpha(), 1.0f) << "and opaque again";
    EXPECT_FALSE(button->GetResetTimer().isTimerRunning());
    // The fade follows a change that came from the parameter, so switching off must not write back
    // to it.
    EXPECT_TRUE(Writes().empty());

    auto instant = Bound(R"(param="Vol" automatic-reset-ms="0")");
    mModel.Param(1).mValue = 1.0f;
    instant->OnParamValueChanged(1);
    mModel.Param(1).mValue = 0.0f;
    instant->OnParamValueChanged(1);
    EXPECT_FALSE(instant->GetToggleState()) << "with 0 off at once";
}

TEST_F(BoundButtonTest, ASlotThatDeletesTheButtonDuringTheWriteEndsTheClick)
{
    std::unique_ptr<ButtonControlled> owned = Bound(R"(param="Vol")");
    // The slot empties owned in the middle of mouseUp, so the call goes through a plain pointer
    // taken beforehand.
    ButtonControlled* button = owned.get();
    Recorder recorder;
    recorder.Watch(*button, "ToggleOn");
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(button->GetSignal("ToggleOn", entry));
    // The slot destroys the sender while its signal is still being emitted. The signal comes
    // before the parameter gesture, so the click has to notice the deletion and stop there.
    boost::any_cast<UI::SignalOf<UI::e_void_void>*>(entry.object)->connect([&] { owned.reset(); });
    button->SetForcedHover(true);
    button->mouseDown(MouseAt(*button, LeftButton()));
    button->mouseUp(MouseAt(*button, LeftButton())); // no use after free under the sanitizers
    // An empty pointer proves that the slot ran, so the empty journal checked next is not just a
    // click that did nothing.
    EXPECT_EQ(owned, nullptr);
    EXPECT_TRUE(Writes().empty()) << "a deleted button writes nothing";
}

TEST_F(BoundButtonTest, ACircularButtonStepsWithAndWithoutWrap)
{
    // mWrites holds the parameter's value after each click in turn, starting from mStart.
    struct SCase
    {
        const char* mAttributes;
        float mStart;
        std::vector<float> mWrites;
    };
    // Mode at 2/3 is at step 2, so the clicks give step 3, then 0 by wrapping, then 1. Without
    // wrap it stays at step 3, and a step of -1 from 0 wraps to 3. In the last case step 1 plus
    // 2147483647 is 2147483648, one more than a 32-bit integer holds, and its remainder by 4 is 0.
    const SCase cases[] = {
        {R"(param="Mode")", 2.0f / 3.0f, {1.0f, 0.0f, 1.0f / 3.0f}},
        {R"(param="Mode" wrap="0")", 2.0f / 3.0f, {1.0f, 1.0f, 1.0f}},
        {R"(param="Mode" step="-1")", 0.0f, {1.0f, 2.0f / 3.0f}},
        {R"(param="One")", 0.0f, {0.0f, 0.0f}},
        {R"(param="Mode" step="2147483647")", 1.0f / 3.0f, {0.0f}},
    };
    for (const SCase& each : cases)
    {
        auto button = Circular(each.mAttributes);
        const uint32_t id = std::string(each.mAttributes).find("One") != std::string::npos ? 4 : 2;
        // The button is not told of this start value, so the expected results also show that it
        // steps from what the parameter holds at the click.
        mModel.Param(id).mValue = each.mStart;
        for (float expected : each.mWrites)
        {
            Click(*button);
            EXPECT_FLOAT_EQ(mModel.Value(id), expected) << each.mAttributes;
            const std::vector<std::string> writes = Writes();
            // A parameter with one value, or one stopped at its last step, still gets begin, set
            // and end. This differs from the toggle, which sends nothing for a value already held.
            ASSERT_EQ(writes.size(), 3u) << each.mAttributes << ": each click is a gesture, even unchanged";
            EXPECT_EQ(writes.front(), "begin " + std::to_string(id));
        }
    }
}

TEST_F(BoundButtonTest, ACircularButtonPressesStepsAtThePressOrTheReleaseAndRefusesContinuousParameters)
{
    auto atPress = Circular(R"(param="Mode" istrigonmousedown="1")");
    // The press alone does the step here, with no hover forced.
    atPress->mouseDown(MouseAt(*atPress, LeftButton()));
    EXPECT_TRUE(atPress->GetToggleState()) << "the pressed look";
    EXPECT_FLOAT_EQ(mModel.Value(2), 1.0f / 3.0f) << "stepped at the press";
    // The release only takes back the pressed look. A second step would show as 2/3.
    atPress->mouseUp(MouseAt(*atPress, LeftButton()));
    EXPECT_FALSE(atPress->GetToggleState());
    EXPECT_FLOAT_EQ(mModel.Value(2), 1.0f / 3.0f);

    // This button shares Mode with the one above, so 1/3 is the value left from there and must not
    // move.
    auto learning = Circular(R"(param="Mode")");
    const_cast<JuceKelvoraLib::MidiAssignable&>(learning->GetControlledParams().front().mMidiAssignable)
        .SetMidiLearnMode(true);
    Click(*learning);
    EXPECT_FLOAT_EQ(mModel.Value(2), 1.0f / 3.0f) << "learn mode does not step";

    auto continuous = Circular(R"(param="Vol")");
    // Two clicks tell an error logged at each click from one logged only the first time.
    Click(*continuous);
    Click(*continuous);
    EXPECT_TRUE(Writes().empty());
    const std::vector<UiTest::SLogLine> lines = Logged();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const UiTest::SLogLine& line) {
                                return line.mCategory == "param" && line.mLevel == "error" &&
                                       line.mText.find("Parameter is not discrete for circular button") !=
                                           std::string::npos;
                            }),
              2)
        << "one line per click";
}

TEST_F(BoundButtonTest, AWriteThatDeletesOrRebindsTheButtonEndsTheGestureOnTheIdThatBegan)
{
    // mDeletes chooses between destroying the button and binding it to parameter 3 in the middle
    // of its write. mHost is the journal expected in either case.
    struct SCase
    {
        const char* mLabel;
        bool mCircular;
        bool mDeletes;
        std::vector<std::string> mHost;
    };
    const SCase cases[] = {
        {"a toggle its write deletes", false, true, {"begin 1", "set 1 1 notify", "end 1"}},
        {"a circular button its write deletes", true, true, {"begin 2", "set 2 0.333333 notify", "end 2"}},
        {"a toggle its write rebinds", false, false, {"begin 1", "set 1 1 notify", "end 1"}},
        {"a circular button its write rebinds", true, false, {"begin 2", "set 2 0.333333 notify", "end 2"}},
    };
    for (const SCase& each : cases)
    {
        // Earlier cases leave Vol at 1 and Mode at 1/3, and the expected writes are those of a
        // first click from 0.
        mModel.Param(1).mValue = 0.0f;
        mModel.Param(2).mValue = 0.0f;
        std::unique_ptr<Button> owned;
        // The interface pointer is taken from the concrete class before ownership moves to the
        // Button pointer. It dangles once the button is deleted, so it is used only while owned is
        // not empty.
        UI::IViewControlled* view = nullptr;
        if (each.mCircular)
        {
            auto circular = Circular(R"(param="Mode")");
            view = circular.get();
            owned = std::move(circular);
        }
        else
        {
            auto toggle = Bound(R"(param="Vol")");
            view = toggle.get();
            owned = std::move(toggle);
        }
        Button* button = owned.get();
        bool fired = false;
        // The hook runs once the model has taken the value, between set and end. The flag keeps it
        // to one run, should the change it makes lead to another write.
        mModel.mAfterSet = [&](uint32_t) {
            if (fired)
                return;
            fired = true;
            if (each.mDeletes)
                owned.reset();
            else
                view->SetParamIdForIndex(0, 3);
        };
        button->SetForcedHover(true);
        button->mouseDown(MouseAt(*button, LeftButton()));
        button->mouseUp(MouseAt(*button, LeftButton()));
        // The hook refers to locals of this pass of the loop, so it is removed before they go out
        // of scope.
        mModel.mAfterSet = nullptr;

        EXPECT_TRUE(fired) << each.mLabel;
        EXPECT_EQ(owned == nullptr, each.mDeletes) << each.mLabel;
        EXPECT_EQ(Writes(), each.mHost) << each.mLabel << ": nothing ends on the parameter rebound to";
        if (owned != nullptr)
        {
            // A surviving button must also have closed the gesture in its own records, not only
            // towards the host.
            EXPECT_TRUE(view->GetOpenGestures().empty()) << each.mLabel;
        }
    }
}

TEST_F(BoundButtonTest, TheAutomaticResetTimeIsAWholeNumberOfMilliseconds)
{
    // A leading blank is allowed. The button made here is a temporary that lives until the
    // comparison is done.
    for (const char* accepted : {"200", " 200"})
        EXPECT_EQ(Bound(std::string(R"(param="Vol" automatic-reset-ms=")") + accepted + "\"")->GetResetTimer().GetResetMs(),
                  200)
            << accepted;

    // The whole text has to be digits: "200ms" is not cut to 200, and "2e2" is refused although it
    // would be 200 as a floating-point number.
    for (const char* refused : {"200ms", "2e2", "-5", "ms", ""})
        EXPECT_EQ(BuildFailure(std::string(R"(param="Vol" automatic-reset-ms=")") + refused + "\""),
                  std::string("buttoncontrolled B: automatic-reset-ms \"") + refused +
                      "\" not well formed (a whole number of milliseconds)")
            << refused;
}
