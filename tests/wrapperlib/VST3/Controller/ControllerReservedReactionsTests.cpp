// The controller's reactions to its reserved parameters: the key lights of a split, the
// split set from the hardware keyboard, part octaves, latency and MPE edges, the take-over
// mode, and the sources that change nothing.
#include "ControllerParametersTestSupport.h"
#include "ControllersDescriptionFiles.h"
#include "basictools/mididevices/SysExIds.h"

#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowser.h"
#include "platform/vst2/KeyLightNotifier.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "tests/support/Waits.h"

#include <gmock/gmock.h>

#include <array>

using namespace ControllerTest;
using namespace WrapperLib;

namespace
{
// Sets reserved parameters on a controller and watches what they cause: key colours, restart
// requests to the host, display text, MIDI messages, editor settings and calls into a preset
// browser. The base fixture builds the description, installs recorders for the host and the key
// lights, and subscribes the reactions last; TearDown unsubscribes them before the recorders go.
// The source number passed with a change decides whether it causes a reaction, so many tests
// repeat a change with another source. The browsing fixture replaces the preset manager with one
// that owns a recording browser. Calls, counted events and display text are then compared row by
// row.
std::string Items(int count)
{
    std::string text;
    // The texts are centred on zero while the processor values count from zero: Items(5) gives
    // "-2" to "2" with 0 to 4, and Items(4) gives "-2" to "1" with 0 to 3.
    for (int i = 0; i < count; ++i)
        text += "<item text=\"" + std::to_string(i - count / 2) + "\" processorvalue=\"" + std::to_string(i) + "\"/>";
    return text;
}

// The default is 0, so a test that sets nothing starts with the switch off or on the first item.
std::string Internal(const std::string& name, const std::string& body = "")
{
    return "<param name=\"" + name + "\" defaultvalnorm=\"0\" transmittedtoprocessor=\"0\">" + body + "</param>";
}

LoaderTest::SDescription ReservedDescription()
{
    LoaderTest::SDescription description;
    // "Oct Plus" and "Oct Minus" are among the host parameters every description gets.
    description.mVst = LoaderTest::kMandatoryControllers;
    // The names count from 1 but the keys from 0. They are added in one run so that their ids
    // follow one another, and a test can reach a key by adding its number to the id of
    // KeyboardNote1.
    for (int key = 1; key <= 128; ++key)
        description.mInternal += Internal("KeyboardNote" + std::to_string(key));
    for (const char* name : {"Split Mode", "Split Point", "Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote",
                             "Slot2_HighNote", "LatencyUpdated", "MPE_Enabled"})
        description.mInternal += Internal(name);
    for (int tab = 1; tab <= 3; ++tab)
        description.mInternal += Internal("ControllerTabSelect" + std::to_string(tab));
    description.mInternal += Internal("Slot1_TransposeOctave", Items(5)) + Internal("Slot2_TransposeOctave", Items(5)) +
                             Internal("MIDITakeOverMode", Items(4));
    // The editor's settings the product does not have.
    description.mInternal += Internal("GUI Size", "<item text=\"90%\"/><item text=\"100%\"/><item text=\"125%\"/>") +
                             Internal("Anti-aliasing") + Internal("FrameLimiter", Items(4));
    return description;
}

// Stands in for the keyboard's lights: it keeps the last colour of each key and the full order of
// presses.
class KeyLights : public Vst2::IKeyLightNotifier
{
public:
    // A std::array of bytes is not cleared by itself; the zeros let a test tell an untouched key
    // from a coloured one.
    KeyLights() { mColours.fill(0); }
    // A key above 127 makes at() throw instead of writing past the array.
    void SetKeyColour(uint32_t key, uint8_t colour) override { mColours.at(key) = colour; }
    void SetKeyPressed(uint32_t key, bool pressed) override { mPressed.push_back({key, pressed}); }

    std::array<uint8_t, 128> mColours;
    std::vector<std::pair<uint32_t, bool>> mPressed;
};

class ReservedReactionsTest : public ParametersFixture
{
protected:
    void SetUp() override
    {
        ParametersFixture::SetUp();
        static int count = 0;
        ASSERT_NO_FATAL_FAILURE(Build(ReservedDescription(), "reserved-" + std::to_string(++count) + ".xml"));
        // This manager has no browser, which the test of a hardware row without one depends on.
        mController->SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController->setComponentHandler(&mHost);
        mController->SetKeyLightNotifier(&mLights);
        // The reactions are switched on last, when the parameters, the host and the lights are all
        // in place.
        mController->SubscribeReservedParameters(true);
    }

    void TearDown() override
    {
        // SetUp can stop before there is a controller, and TearDown runs even then.
        if (mController != nullptr)
        {
            mController->SubscribeReservedParameters(false);
            // mLights belongs to this fixture and is destroyed before the members of its base, so
            // the controller must let go of it first.
            mController->SetKeyLightNotifier(nullptr);
        }
        ParametersFixture::TearDown();
    }

    // The result is not checked, because several tests set a value the parameter already holds.
    // Sources given as numbers are 5 for a learned controller and 10 for a GUI control.
    void Set(const std::string& name, float value, int32_t source = kSourceProgrammatic)
    {
        mController->SetParamValue(source, IdOf(name), value);
    }

    std::string Display() const
    {
        return mController->GetHardware().GetHardwareDisplay().GetTopLine() + "\n" + mController->GetHardware().GetHardwareDisplay().GetBottomLine();
    }

    std::array<uint8_t, 128> Zones(uint32_t split, uint8_t below, uint8_t above)
    {
        std::array<uint8_t, 128> colours{};
        // The split key itself belongs to the upper zone: a split of 60 gives keys 0 to 59 the
        // first colour and 60 to 127 the second, and a split of 0 gives all keys the second.
        for (uint32_t key = 0; key < 128; ++key)
            colours[key] = key < split ? below : above;
        return colours;
    }

    HostRecorder mHost;
    KeyLights mLights;
};

TEST_F(ReservedReactionsTest, ASplitLightsItsTwoZonesAndASplitSwitchedOffTheWholeKeyboard)
{
    Set("Split Mode", 1.0f);
    // The split point is scaled by 128, so 60/128 means key 60. The note ranges of the parts are
    // scaled by 127 instead.
    Set("Split Point", 60.0f / 128.0f);
    EXPECT_EQ(mLights.mColours, Zones(60, Vst2::IKeyLightNotifier::kLowerZone, Vst2::IKeyLightNotifier::kUpperZone));

    // A split at key 0 leaves no lower key, but the keyboard keeps the upper zone's colour; the
    // colour for the whole keyboard needs the mode switched off.
    Set("Split Point", 0.0f);
    EXPECT_EQ(mLights.mColours, Zones(0, Vst2::IKeyLightNotifier::kLowerZone, Vst2::IKeyLightNotifier::kUpperZone));

    Set("Split Mode", 0.0f);
    EXPECT_EQ(mLights.mColours, Zones(0, 0, Vst2::IKeyLightNotifier::kWholeKeyboard));
}

TEST_F(ReservedReactionsTest, TheLiveButtonAndAKeySetTheSplitThenTheSameKeyTurnsItOff)
{
    // KeyboardNote1 is key 0, so adding 60 gives key 60, whose parameter is named KeyboardNote61.
    const uint32_t key60 = IdOf("KeyboardNote1") + 60;
    // Without the Live button a key only lights.
    mController->SetParamValue(kSourceProgrammatic, key60, 0.5f);
    EXPECT_FLOAT_EQ(ValueOf("Slot1_HighNote"), 0.0f);
    ASSERT_FALSE(mLights.mPressed.empty());
    EXPECT_EQ(mLights.mPressed.back(), (std::pair<uint32_t, bool>{60, true}));

    // Button 0 is the Live button. While it is held, a key sets the split besides lighting up.
    mController->GetHardware().SetHardwareButtonHeld(0, true);
    mController->SetParamValue(kSourceProgrammatic, key60, 0.7f);
    EXPECT_FLOAT_EQ(ValueOf("Slot1_LowNote"), 0.0f);
    // The pressed key opens the second part: part 1 ends at 59 and part 2 starts at 60, with no
    // gap and no shared key.
    EXPECT_FLOAT_EQ(ValueOf("Slot1_HighNote"), 59.0f / 127.0f);
    EXPECT_FLOAT_EQ(ValueOf("Slot2_LowNote"), 60.0f / 127.0f);
    EXPECT_FLOAT_EQ(ValueOf("Slot2_HighNote"), 1.0f);
    EXPECT_EQ(Display(), "Split Point:\nC3");
    // The button is marked as used once a key was combined with it.
    EXPECT_TRUE(mController->GetHardware().IsHardwareButtonUsed());

    // The same key again, another velocity: both parts play the whole keyboard.
    mController->SetParamValue(kSourceProgrammatic, key60, 0.9f);
    EXPECT_FLOAT_EQ(ValueOf("Slot1_HighNote"), 1.0f);
    EXPECT_FLOAT_EQ(ValueOf("Slot2_LowNote"), 0.0f);
    EXPECT_EQ(Display(), "Split Point:\nOff");

    // An exact repeat changes nothing.
    mController->SetParamValue(kSourceProgrammatic, key60, 0.9f);
    EXPECT_EQ(Display(), "Split Point:\nOff");
    EXPECT_FLOAT_EQ(ValueOf("Slot1_HighNote"), 1.0f);
}

TEST_F(ReservedReactionsTest, OctaveButtonsMoveTheHeldPartsWithinTheirItems)
{
    // Each row starts from the values the row before it left, so the order matters. With five
    // items one step is 0.25. In the second row both parts move, part 1 from 0.25 to 0.5 and part
    // 2 from 0 to 0.25, and the display shows part 2.
    struct SCase
    {
        const char* mButton;
        bool mPart1Held;
        bool mPart2Held;
        float mValue;
        float mPart1;
        float mPart2;
        const char* mDisplay;
    };
    // Five items "-2" to "2"; both parts start on item 0.
    const SCase cases[] = {
        {"Oct Plus", true, false, 1.0f, 0.25f, 0.0f, "Part 1 Oct:\n-1"},
        {"Oct Plus", true, true, 1.0f, 0.5f, 0.25f, "Part 2 Oct:\n-1"},
        {"Oct Plus", false, false, 1.0f, 0.5f, 0.25f, "Part 2 Oct:\n-1"}, // nothing held
        {"Oct Plus", true, false, 0.0f, 0.5f, 0.25f, "Part 2 Oct:\n-1"},  // a release
        {"Oct Minus", false, true, 1.0f, 0.5f, 0.0f, "Part 2 Oct:\n-2"},
        {"Oct Minus", false, true, 1.0f, 0.5f, 0.0f, "Part 2 Oct:\n-2"}, // the first item holds
        {"Oct Plus", true, false, 1.0f, 0.75f, 0.0f, "Part 1 Oct:\n1"},
        {"Oct Plus", true, false, 1.0f, 1.0f, 0.0f, "Part 1 Oct:\n2"},
        {"Oct Plus", true, false, 1.0f, 1.0f, 0.0f, "Part 1 Oct:\n2"}, // the last item holds
    };
    int row = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(row++);
        // Buttons 1 and 2 choose the parts: an octave press moves a part whose button is held and
        // leaves the other.
        mController->GetHardware().SetHardwareButtonHeld(1, c.mPart1Held);
        mController->GetHardware().SetHardwareButtonHeld(2, c.mPart2Held);
        // A press arrives as a learned controller; the release before it resets the button.
        Set(c.mButton, 0.0f, 5);
        Set(c.mButton, c.mValue, 5);
        EXPECT_FLOAT_EQ(ValueOf("Slot1_TransposeOctave"), c.mPart1);
        EXPECT_FLOAT_EQ(ValueOf("Slot2_TransposeOctave"), c.mPart2);
        EXPECT_EQ(Display(), c.mDisplay);
    }
    // From the editor or the host the buttons do nothing.
    mController->GetHardware().SetHardwareButtonHeld(1, true);
    // Part 1 is held and stands on its last item, so a step down would be possible; the value
    // stays at 1 because source 10 does not count as a hardware press.
    Set("Oct Minus", 0.0f, 10);
    Set("Oct Minus", 1.0f, 10);
    EXPECT_FLOAT_EQ(ValueOf("Slot1_TransposeOctave"), 1.0f);
}

TEST_F(ReservedReactionsTest, LatencyAndMpeReachTheHostOnTheirEdgesOnly)
{
    struct SCase
    {
        const char* mName;
        std::vector<float> mValues;
        std::vector<Steinberg::int32> mRestarts;
    };
    // Latency reacts to rising edges: 0, 1, 1, 0, 1 rises twice. MPE reacts both ways: 0, 1, 1, 0
    // rises once and falls once. The repeated 1 and the first 0 cause nothing.
    const SCase cases[] = {
        {"LatencyUpdated", {0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, {Steinberg::Vst::kLatencyChanged, Steinberg::Vst::kLatencyChanged}},
        {"MPE_Enabled",
         {0.0f, 1.0f, 1.0f, 0.0f},
         {Steinberg::Vst::kMidiCCAssignmentChanged, Steinberg::Vst::kMidiCCAssignmentChanged}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Requests left by the row before must not count for this one.
        mHost.mRestarts.clear();
        for (float value : c.mValues)
            Set(c.mName, value);
        EXPECT_EQ(mHost.mRestarts, c.mRestarts);
    }
}

TEST_F(ReservedReactionsTest, TheTakeOverModeFollowsItsFirstThreeItems)
{
    // The four items share the range equally: 0.3 lies in the second quarter and 0.55 in the
    // third. 0.8 lies in the fourth, which has no mode of its own and gives 0.
    const std::pair<float, int32_t> cases[] = {{0.3f, 1}, {0.55f, 2}, {0.0f, 0}, {0.8f, 0}};
    for (const auto& [value, mode] : cases)
    {
        Set("MIDITakeOverMode", value);
        EXPECT_EQ(mController->GetMidiLearn().GetGlobalTakeoverMode(), mode) << value;
    }
}

TEST_F(ReservedReactionsTest, LoadsDisplayOnlyValuesAndMidiAssignChangeNothing)
{
    for (const int32_t source : {kSourceState, kSourcePresetLoad, kSourceShowOnly})
    {
        SCOPED_TRACE(source);
        // Goes back to 0 through an ordinary source, so that the next change would be a rising
        // edge and cause a restart if its source counted.
        Set("LatencyUpdated", 0.0f);
        mHost.mRestarts.clear();
        Set("LatencyUpdated", 1.0f, source);
        Set("Split Mode", 1.0f, source);
        Set("Split Point", 0.5f, source);
        EXPECT_TRUE(mHost.mRestarts.empty());
        // All colours are still the zeros from the constructor, so not even the single-zone colour
        // was sent.
        EXPECT_EQ(mLights.mColours, Zones(0, 0, 0));
    }
    // While MIDI learn waits for a control nothing reacts either.
    Set("MIDI Assign", 1.0f);
    Set("Split Mode", 1.0f);
    Set("Split Point", 0.5f);
    EXPECT_EQ(mLights.mColours, Zones(0, 0, 0));
    Set("MIDI Assign", 0.0f);
    // The values were stored while nothing reacted: the mode switched on during MIDI assign counts
    // now. 0.5 times 128 puts the split on key 64, and giving the point the value it already has
    // is enough to light the zones.
    Set("Split Point", 0.5f);
    EXPECT_EQ(mLights.mColours, Zones(64, Vst2::IKeyLightNotifier::kLowerZone, Vst2::IKeyLightNotifier::kUpperZone));
}

// The editor's settings reach its builder and root view from the controller's own changes.
TEST_F(ReservedReactionsTest, TheEditorSettingsReachTheBuilderAndTheRootView)
{
    mController->CreateUIBuilder(0, "Vexo V", nullptr);
    // The layout knows two sizes while the parameter lists three, which leaves "125%" as a choice
    // without a resolution.
    mController->GetEditor().GetSShared(0).mResolutions = {{"90%", "90", 720, 540}, {"100%", "100", 800, 600}};
    mController->CreateViewComp();
    JuceKelvoraLib::DeclarativeUI::ViewComp& root = *mController->GetEditor().GetRootView();

    Set("GUI Size", 0.0f, 10);
    EXPECT_NE(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "90%") << "a GUI control's change";
    // With three items 0.1 falls on the first, "90%", and 0.9 further down on the third. That one
    // is logged and the current size stays.
    Set("GUI Size", 0.1f);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "90%");
    Set("GUI Size", 0.9f);
    EXPECT_EQ(mController->GetEditor().GetUIBuilder(0)->GetCurrentResolution(), "90%") << "the layout has no 125%";
    EXPECT_THAT(Logged("no resolution \"125%\""), testing::SizeIs(1));

    // The first item gives a frame rate of 1 and the last, reached with 0.9, gives 3.
    Set("FrameLimiter", 0.0f);
    EXPECT_EQ(root.GetFrameRate(), 1);
    Set("FrameLimiter", 0.9f);
    EXPECT_EQ(root.GetFrameRate(), 3);

    // The switch turns at the middle: 0.6 counts as on and 0.4 as off.
    Set("Anti-aliasing", 0.6f);
    EXPECT_TRUE(root.IsMultisampling());
    Set("Anti-aliasing", 0.4f);
    EXPECT_FALSE(root.IsMultisampling());
}

// The keyboard asks for the values its description lists: they go one per timer tick, in
// order, never from inside the change.
TEST_F(ReservedReactionsTest, SendingValuesToTheHardwareWalksItsValueActionsOnATimer)
{
    // Set before the controller description is loaded, so this change is no part of the messages
    // recorded later. Split Mode keeps its default of 0.
    Set("Split Point", 0.25f);
    OutputMidiManager& output = mController->GetHardware().GetOutputMidiManager();
    // A colour action and a parameter of another slot first: both are left out.
    const auto resolver = ControllersTest::Resolver({{"LatencyUpdated", IdOf("LatencyUpdated")},
                                                     {"Elsewhere", 130000},
                                                     {"Split Point", IdOf("Split Point")},
                                                     {"Split Mode", IdOf("Split Mode")}});
    ASSERT_TRUE(ControllersTest::Load(output, mDir,
                                      "<controller name=\"Keys\" midiname=\"Keys\">"
                                      "<action type=\"set_led_color\" version=\"2\" param=\"LatencyUpdated\" itemid=\"7\"/>"
                                      "<action type=\"set_value\" version=\"2\" param=\"Elsewhere\" itemid=\"8\"/>"
                                      "<action type=\"set_value\" version=\"2\" param=\"Split Point\" itemid=\"5\"/>"
                                      "<action type=\"set_led\" version=\"1\" param=\"Split Mode\" itemid=\"6\"/>"
                                      "</controller>",
                                      "Keys", resolver));
    const auto port = ControllersTest::Record(output);

    // Neither of the first two changes may start a sending: 0.4 is too low for a press, and source
    // 2 is not the learned controller. The third has both the value and the source.
    Set("SendValuesToMIDIController", 0.4f, 5);
    Set("SendValuesToMIDIController", 1.0f, 2);
    Set("SendValuesToMIDIController", 1.0f, 5);
    EXPECT_TRUE(port->mMessages.empty()) << "nothing is sent from inside the change";
    // The messages come from a timer, so the message loop has to run; the wait ends when both have
    // arrived.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return port->mMessages.size() >= 2; }));
    const auto [m1, m2, m3] = kSysExManufacturerId;
    // The whole list is compared, so an extra message from a left-out action or a second sending
    // would fail, as would another order than the description's.
    EXPECT_EQ(port->mMessages, (std::vector<ControllersTest::Bytes>{
                                   {0xF0, m1, m2, m3, 0x7F, 0x42, 0x02, 0x00, 0x00, 0x05, 32, 0xF7},
                                   {0xF0, m1, m2, m3, 0x02, 0x08, 0x03, 0x06, 0x00, 0xF7}}))
        << "Split Point's 0.25 as 32, Split Mode's 0 as an unlit LED";
}

// Before the browser exists a hardware row fails, is logged, and the change itself stands.
TEST_F(ReservedReactionsTest, AHardwareRowWithoutABrowserIsLoggedAndGoesNoFurther)
{
    // The preset manager exists but has no browser. The error is caught on the way and does not
    // reach the caller that changed the parameter.
    EXPECT_NO_THROW(Set("Next Preset", 1.0f, 5));
    EXPECT_THAT(Logged("The preset Browser Controller hasn't been created yet"), testing::SizeIs(1));
    EXPECT_FLOAT_EQ(ValueOf("Next Preset"), 1.0f);
}

// --- Hardware preset browsing against a recording browser.

class RecordingBrowser : public JuceKelvoraLib::IPresetBrowserController, public IHardwarePresetBrowser
{
public:
    // There is no playlist controller behind this browser; the rows tested here get by without
    // one.
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return nullptr; }

    bool IsPopupShowing() const override { return mPopup; }
    bool IsCategoryMode() const override { return mCategoryMode; }
    void SetFilterEncoderController(bool has) override { Call("encoder " + std::to_string(has)); }
    void MoveSelection(int32_t step, int32_t timerMs) override
    {
        Call("move " + std::to_string(step) + " " + std::to_string(timerMs));
    }
    // The two texts are handed back through the references, and GetBrowseDisplayText then joins
    // them into the display's two lines.
    void BrowsePresets(int32_t step, std::string& first, std::string& second) override
    {
        Call("presets " + std::to_string(step));
        first = "Deep";
        second = "Bass";
    }
    std::string GetBrowseDisplayText(const std::string& first, const std::string& second) override
    {
        return first + "\n" + second;
    }
    void ValidateHighlight() override { Call("validate"); }
    std::string GetCurrentPresetNameLine() override { return "Name line\nDeep"; }
    PresetDisplayEntry BrowseFilters(int32_t step) override
    {
        Call("filters " + std::to_string(step));
        return mEntry;
    }
    PresetDisplayEntry ValidateFilter() override
    {
        Call("validate filter");
        return mEntry;
    }
    PresetDisplayEntry GetCurrentDisplayEntry() override { return mEntry; }
    // False means the browser did not take the press, so the controller has to set the button back
    // to 0.
    bool OfferMultiFilterPress(bool pressed) override
    {
        Call("multi " + std::to_string(pressed));
        return false;
    }
    void ClearFilters() override { Call("clear"); }
    void SelectCategory(int32_t /*shown*/, int32_t button) override { Call("category " + std::to_string(button)); }
    void SetPreviousHeld(bool held) override { Call("previous held " + std::to_string(held)); }
    void SetNextHeld(bool held) override { Call("next held " + std::to_string(held)); }
    void StepPreset(bool next, bool withoutEncoder) override
    {
        Call(std::string(next ? "next" : "previous") + " " + std::to_string(withoutEncoder));
    }
    void SetTabHeld(int32_t tab, bool held) override
    {
        Call("tab " + std::to_string(tab) + " " + std::to_string(held));
    }
    void LeaveCategoryMode(std::string& titleKey, std::string& second) override
    {
        Call("leave categories");
        // The mode really changes here and in EnterCategoryMode, because later calls ask
        // IsCategoryMode to choose what an encoder does.
        mCategoryMode = false;
        titleKey = "bank";
        second = "Second line of it";
    }
    // Translates the key that LeaveCategoryMode hands out; another key gives an empty title.
    std::string GetTitle(const std::string& key) override { return key == "bank" ? mTitle : ""; }
    PresetDisplayEntry EnterCategoryMode() override
    {
        Call("enter categories");
        mCategoryMode = true;
        return mEntry;
    }

    void Call(const std::string& call) { mCalls.push_back(call); }

    // Kept in call order, so a comparison also checks that, for example, the filters are cleared
    // before a category is selected.
    std::vector<std::string> mCalls;
    bool mPopup = false;
    bool mCategoryMode = false;
    std::string mTitle = "Category";
    PresetDisplayEntry mEntry{"Deep", "Bass", false};
};

// Records each counted event as section and property joined by a colon, such as "HW:Next".
class CountingPresets : public JuceKelvoraLib::IPresetManager
{
public:
    void IncrementStatistic(const std::string& section, const std::string& property) override
    {
        mEvents.push_back(section + ":" + property);
    }
    std::vector<std::string> mEvents;
};

class HardwareBrowsingTest : public ReservedReactionsTest
{
protected:
    void SetUp() override
    {
        // The base installs its plain manager first; the one made here then takes its place.
        ReservedReactionsTest::SetUp();
        auto presets = std::make_unique<CountingPresets>();
        // The plain pointers are taken before ownership moves on, to the manager for the browser
        // and to the controller for the manager. They stay usable as long as those owners keep the
        // objects.
        mPresets = presets.get();
        auto browser = std::make_unique<RecordingBrowser>();
        mBrowser = browser.get();
        // The browser has to go in before the manager is moved away, as the local pointer is null
        // afterwards.
        presets->SetPresetBrowserController(std::move(browser));
        mController->SetPresetManager(std::move(presets));
    }

    CountingPresets* mPresets = nullptr;
    RecordingBrowser* mBrowser = nullptr;
};

TEST_F(HardwareBrowsingTest, EachLearnedControlDrivesTheBrowserCountsAndAnswersOnTheDisplay)
{
    // Formats the same entry the recording browser returns, so the rows test that it is shown and
    // not how it is laid out.
    const std::string entry = FormatPresetNameForDisplay({"Deep", "Bass", false});
    struct SRow
    {
        const char* mName;
        float mValue;
        std::vector<std::string> mCalls;
        std::vector<std::string> mEvents;
        std::string mDisplay; // "" : unchanged
    };
    // Encoder values are read around 64: 65/127 is one step forward, 63/127 one step back, 64/127
    // no step, and 127/127 is still a single step. Buttons count their event on the press, and a
    // release adds none. ControllerTabSelect2 reports tab 1, as tabs are numbered from 0 towards
    // the browser.
    const SRow rows[] = {
        {"Next Preset", 1.0f, {"next held 1", "next 1"}, {"HW:Next"}, entry},
        {"Next Preset", 0.0f, {"next held 0"}, {}, ""},
        {"Previous Preset", 1.0f, {"previous held 1", "previous 1"}, {"HW:Previous"}, entry},
        {"Browse Preset", 65.0f / 127.0f, {"presets 1"}, {"HW:Browse Preset"}, "Deep\nBass"},
        {"Browse Preset", 64.0f / 127.0f, {}, {}, ""},
        {"Browse Filter", 63.0f / 127.0f, {"filters -1"}, {"HW:Browse Filter"}, entry},
        {"Browse Filter", 127.0f / 127.0f, {"filters 1"}, {"HW:Browse Filter"}, entry},
        {"Validate Preset", 1.0f, {"validate"}, {"HW:Validate Preset"}, ""},
        {"Validate Preset", 0.0f, {}, {}, "Name line\nDeep"},
        {"Validate Filter", 1.0f, {"validate filter"}, {"HW:Validate Filter"}, entry},
        {"Validate Filter", 0.0f, {}, {}, entry},
        {"Select Preset Timeout", 0.0f, {}, {}, ""},
        {"Select Preset Timeout", 127.0f / 127.0f, {"move 1 1000"}, {}, ""},
        {"Select TastroTwo Filter", 3.0f / 128.0f, {"clear", "category 2"}, {"HW:Snapshot_2"}, ""},
        {"Select TastroTwo Filter", 2.0f / 128.0f, {}, {}, ""},
        {"Select Multi Filter", 1.0f, {"multi 1"}, {}, ""},
        {"Clear Filters", 1.0f, {"clear"}, {"HW:Clear Filter"}, ""},
        {"Clear Filters", 0.0f, {}, {}, ""},
        {"Active Filter Category", 1.0f, {"enter categories"}, {"HW:Active Filter Category"}, entry},
        {"Active Filter Preset", 1.0f, {"leave categories"}, {"HW:Active Filter Preset"}, "Category:\n Second line of "},
        {"ControllerTabSelect2", 1.0f, {"tab 1 1"}, {"HW:Part 1"}, ""},
        {"ControllerTabSelect2", 0.0f, {"tab 1 0"}, {}, ""},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.mName) + " " + std::to_string(row.mValue));
        mBrowser->mCalls.clear();
        mPresets->mEvents.clear();
        // A known text before each row tells a display left alone from one written again.
        mController->GetHardware().GetHardwareDisplay().SetDisplayText("unchanged\n");
        // A value the parameter holds already would still be a change of the learned control.
        mController->SetParamValue(5, IdOf(row.mName), row.mValue);
        EXPECT_EQ(mBrowser->mCalls, row.mCalls);
        EXPECT_EQ(mPresets->mEvents, row.mEvents);
        // The display parameter holds 32 bytes: two full lines lose the last character.
        EXPECT_EQ(Display(), row.mDisplay.empty() ? "unchanged\n" : row.mDisplay.substr(0, 32));
    }
    // The timeout encoder snaps back to its centre.
    EXPECT_FLOAT_EQ(ValueOf("Select Preset Timeout"), 64.0f / 127.0f);
    // The browser refused the press, so the button is back at 0 although its row set it to 1.
    EXPECT_FLOAT_EQ(ValueOf("Select Multi Filter"), 0.0f);
}

// From half way on the event is a press: the browser leaves it, so the button goes back to 0.
TEST_F(HardwareBrowsingTest, AMultiFilterPressTheBrowserLeavesIsSetBack)
{
    const float values[][2] = {{0.5f, 0.0f}, {0.49f, 0.49f}};
    for (const auto& [value, after] : values)
    {
        mBrowser->mCalls.clear();
        mController->SetParamValue(5, IdOf("Select Multi Filter"), value);
        // 0.5 is the lowest value that counts as pressed; 0.49 is passed on as a release and then
        // stays where it is.
        EXPECT_EQ(mBrowser->mCalls, std::vector<std::string>{std::string("multi ") + (value >= 0.5f ? "1" : "0")});
        EXPECT_NEAR(ValueOf("Select Multi Filter"), after, 0.01f) << value;
    }
}

TEST_F(HardwareBrowsingTest, TheFilterEncoderModelsBrowseWhatTheModeShowsAndPopupsBlockTheRows)
{
    ASSERT_TRUE(ControllersTest::Load(mController->GetHardware().GetOutputMidiManager(), mDir, ControllersTest::Named({"Tastro Two"})));
    // Selects the model whose description was just loaded; the meaning of the browse controls
    // below depends on it.
    mController->GetHardware().GetOutputMidiManager().SendControllerInit("Tastro Two");
    // With the categories shown, this model's preset encoder moves through the filters: 65/127
    // gives one filter step and no preset step.
    mBrowser->mCategoryMode = true;
    mController->SetParamValue(5, IdOf("Browse Preset"), 65.0f / 127.0f);
    EXPECT_EQ(mBrowser->mCalls, (std::vector<std::string>{"filters 1"}));

    mBrowser->mCalls.clear();
    mBrowser->mCategoryMode = false;
    mController->SetParamValue(5, IdOf("Validate Filter"), 1.0f);
    // Outside category mode the filter button confirms the highlighted preset, and validate filter
    // is not called.
    EXPECT_EQ(mBrowser->mCalls, (std::vector<std::string>{"validate"}));

    // Another source, or a popup on screen: the browser hears nothing.
    mBrowser->mCalls.clear();
    mController->SetParamValue(10, IdOf("Next Preset"), 1.0f);
    // The popup appears after the GUI change was tried, so the empty list at the end covers both
    // reasons for silence.
    mBrowser->mPopup = true;
    mController->SetParamValue(5, IdOf("Next Preset"), 1.0f);
    EXPECT_TRUE(mBrowser->mCalls.empty());
}

// The browse encoders are decoded by the selected controller: a relative one goes back to
// its centre after each step, a generic knob steps from its last position.
TEST_F(HardwareBrowsingTest, TheBrowseEncodersAreDecodedByTheSelectedController)
{
    struct SStep
    {
        const char* mController;
        float mValue;
        std::vector<std::string> mCalls;
        // A relative encoder is expected back at its centre, 64/127 or 0.503937, while a knob
        // keeps the position it was turned to.
        float mAfter;
    };
    // The first 0.3 of the knob makes no step, although the parameter stood at 0.503937: it sets
    // the position to compare with. Then 0.4 is higher and gives 1, and 0.2 is lower and gives -1.
    // The distance does not count.
    const SStep steps[] = {
        {"None", 65.0f / 127.0f, {"presets 1"}, 0.503937f},
        {"None", 63.0f / 127.0f, {"presets -1"}, 0.503937f},
        {"None", 1.0f, {"presets 1"}, 0.503937f},
        {"Generic MIDI Controller", 0.3f, {}, 0.3f},
        {"Generic MIDI Controller", 0.4f, {"presets 1"}, 0.4f},
        {"Generic MIDI Controller", 0.2f, {"presets -1"}, 0.2f},
    };
    ASSERT_TRUE(ControllersTest::Load(mController->GetHardware().GetOutputMidiManager(), mDir,
                                      ControllersTest::Named({"Generic MIDI Controller"})));
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(std::string(step.mController) + " " + std::to_string(step.mValue));
        // Runs before every step, so the knob's last position has to outlast selecting the same
        // controller again.
        mController->GetHardware().GetOutputMidiManager().SendControllerInit(step.mController);
        mBrowser->mCalls.clear();
        mController->SetParamValue(5, IdOf("Browse Preset"), step.mValue);
        EXPECT_EQ(mBrowser->mCalls, step.mCalls);
        // The centre is written with six decimals, which this tolerance allows for.
        EXPECT_NEAR(ValueOf("Browse Preset"), step.mAfter, 1e-6f);
    }
}

TEST_F(HardwareBrowsingTest, ALongTitleFillsTheFirstLineWithoutAColon)
{
    // The title has 15 characters. With the line break and the 16 of the second line that makes
    // 32, all the display parameter holds; a colon would make 33. The second line is a space and
    // the first 15 characters of the browser's text.
    mBrowser->mTitle = "Fifteen Letters";
    mController->SetParamValue(5, IdOf("Active Filter Preset"), 1.0f);
    EXPECT_EQ(Display(), "Fifteen Letters\n Second line of ");
}
} // namespace
