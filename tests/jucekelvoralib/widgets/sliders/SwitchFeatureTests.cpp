// The switch behind one end of a slider: engaging and releasing it by dragging past the end,
// clicks, the wheel, presets that set the switch, the edits the host sees, its image, its
// tooltip and its load errors.

#include "SliderTestSupport.h"

#include <algorithm>

namespace SliderTest
{
namespace SwitchCases
{
using JuceKelvoraLib::WithSwitch;

// These ids reach the journal as text, so a literal such as "begin 2" in a test means an edit of
// kSwitch.
constexpr uint32_t kMain = 1;
constexpr uint32_t kSwitch = 2;
constexpr uint32_t kGreen = 0xFF00FF00u;

// Events go straight to the slider's mouse handlers, without a window. Each check then looks at
// one of three places: the model's parameters for what was written, the model's journal for the
// edits the host saw, and the slider for its switch and display state.
class SwitchFeature : public SliderFixture
{
protected:
    // One pixel of drag is 0.01: the slider follows the mouse over its 100 pixels.
    std::unique_ptr<ISlider> Switch(const std::string& attributes = "", const std::string& type = "switch",
                                    const std::string& children = "", float main = 0.3f, float state = 0.0f)
    {
        // Both parameters are set up before Build because the layout refers to them by the names P
        // and S. A second call in one test sets their starting values again.
        Param(kMain, "P", main);
        Param(kSwitch, "S", state);
        return Build("<softknob param=\"P\" type=\"" + type + "\" follow-mouse=\"1\"" + attributes +
                         "><multiple_params param=\"S\" title=\"Switch\"/>" + children + "</softknob>",
                     100, 100);
    }
    // The cast is to a reference, so a slider without the switch feature throws std::bad_cast
    // instead of handing back a null to check.
    static WithSwitch& FeatureOf(ISlider& slider) { return dynamic_cast<WithSwitch&>(slider); }
    float Value(uint32_t id) { return mModel.mParams[id].mValue; }
    void Press(ISlider& slider) { slider.mouseDown(Event(slider, 50, 50, kLeft, 50, 50)); }
    // The y is absolute while the press stays at 50, and a larger y lowers the value: from 0.3, y
    // 60 gives 0.3 - 0.10 = 0.2.
    void DragTo(ISlider& slider, float y) { slider.mouseDrag(Event(slider, 50, y, kLeft, 50, 50, 1, true)); }
    void Release(ISlider& slider, float y, bool dragged = true)
    {
        // With dragged false the same release reads as a plain click.
        slider.mouseUp(Event(slider, 50, y, kLeft, 50, 50, 1, dragged));
    }
    // The switch parameter set as a preset or the host sets it, then announced.
    void Announce(ISlider& slider, float state)
    {
        // The model is changed directly, not through a write by the slider, so the slider learns
        // of it only from the notification below.
        mModel.mParams[kSwitch].mValue = state;
        slider.OnParamValueChanged(kSwitch);
    }
    int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(mModel.mJournal.begin(), mModel.mJournal.end(), line));
    }
    // One begin and one end on each id, nothing else.
    void ExpectOnePairEach(const char* where)
    {
        // The counts run over the whole journal since it was last cleared, so a test with several
        // gestures has to clear it between them.
        for (uint32_t id : {kMain, kSwitch})
        {
            EXPECT_EQ(Count("begin " + std::to_string(id)), 1) << where << " id " << id;
            EXPECT_EQ(Count("end " + std::to_string(id)), 1) << where << " id " << id;
        }
    }
};

// The threshold is bracketed, not named. The value reaches its end at y 85; 95 is 0.10 further and
// does nothing, 101 is 0.16 further and engages. On the way back 95 is 0.06 from 101 and does
// nothing, 84 is 0.17 and releases.
TEST_F(SwitchFeature, DraggingPastTheLowEndEngagesAndBackReleases)
{
    // The file has to exist before the slider is built, since a missing switch image is a load
    // error.
    WritePng("switch.png", 4, 4, juce::Colour(kGreen));
    auto slider = Switch(" switch-img=\"switch.png\"");
    Press(*slider);
    DragTo(*slider, 60);
    EXPECT_NEAR(Value(kMain), 0.2f, 1e-5f);
    DragTo(*slider, 85);
    // 0.3 - 0.35 would be -0.05. The value is clamped, so the comparison can be exact.
    EXPECT_EQ(Value(kMain), 0.0f) << "stops at the end";
    DragTo(*slider, 95);
    EXPECT_FALSE(FeatureOf(*slider).IsSwitchOn()) << "0.10 past the end is below the threshold";
    DragTo(*slider, 101);
    EXPECT_TRUE(FeatureOf(*slider).IsSwitchOn());
    EXPECT_EQ(Value(kSwitch), 1.0f);
    EXPECT_EQ(slider->GetMainDisplayState(), 1);
    // The file is 4 by 4 pixels and the slider 100 by 100, so green near the corners and at the
    // centre shows that the image is stretched.
    const juce::Image engaged = SnapshotOf(*slider);
    for (const auto& [x, y] : {std::pair<int, int>{3, 3}, {50, 50}, {96, 96}, {96, 3}})
        EXPECT_EQ(engaged.getPixelAt(x, y).getARGB(), kGreen) << "the image over the whole slider at " << x << "," << y;

    DragTo(*slider, 95);
    EXPECT_TRUE(FeatureOf(*slider).IsSwitchOn()) << "less than the threshold back changes nothing";
    EXPECT_EQ(Value(kMain), 0.0f);
    DragTo(*slider, 84);
    EXPECT_FALSE(FeatureOf(*slider).IsSwitchOn());
    EXPECT_EQ(Value(kSwitch), 0.0f);
    EXPECT_EQ(Value(kMain), 0.0f) << "the releasing step leaves the value";
    EXPECT_EQ(slider->GetMainDisplayState(), 0);
    EXPECT_NE(SnapshotOf(*slider).getPixelAt(50, 50).getARGB(), kGreen);
    // The drag goes on from the releasing step: 84 to 74 is 10 pixels, so the value climbs from 0
    // to 0.1.
    DragTo(*slider, 74);
    EXPECT_NEAR(Value(kMain), 0.1f, 1e-5f);
    Release(*slider, 74);
    ExpectOnePairEach("press, drag, engage, release");
}

TEST_F(SwitchFeature, TheSwitchEditEndsWhenTheSliderIsDisabledOrDestroyedMidDrag)
{
    auto slider = Switch();
    Press(*slider);
    DragTo(*slider, 85);
    DragTo(*slider, 101);
    ASSERT_TRUE(FeatureOf(*slider).IsSwitchOn());
    // Disabling has to close both edits at once. The release that follows must not add a second
    // end.
    slider->setEnabled(false);
    Release(*slider, 101);
    ExpectOnePairEach("disabled mid-drag");

    // The second half counts its own pairs, so those of the first slider are dropped.
    mModel.mJournal.clear();
    slider = Switch();
    Press(*slider);
    DragTo(*slider, 85);
    DragTo(*slider, 101);
    // No release ever comes here, so destroying the slider is what must send the two ends.
    slider.reset();
    ExpectOnePairEach("destroyed mid-drag");
}

TEST_F(SwitchFeature, AClickOnAnEngagedSwitchWritesItsEndAndTheNotificationDecides)
{
    struct SRow
    {
        const char* mAttributes;
        float mWritten;
        bool mEngagedAfter;
    };
    // A click writes the number of the switch's end, 0 or 1, not its on or off state. In the last
    // row the on state is 0.5, so the 1.0 written for the high end does not match it and the
    // switch disengages.
    const SRow rows[] = {
        {"", 0.0f, false},
        {" switch-on-max=\"1\"", 1.0f, true},
        {" switch-on-max=\"1\" switch-on-state=\"0.5\"", 1.0f, false},
    };
    for (const SRow& row : rows)
    {
        auto slider = Switch(row.mAttributes);
        Announce(*slider, FeatureOf(*slider).GetOnState());
        ASSERT_TRUE(FeatureOf(*slider).IsSwitchOn()) << row.mAttributes;
        mModel.mJournal.clear();
        Press(*slider);
        Release(*slider, 50, false);
        EXPECT_EQ(mModel.Writes(kSwitch), std::vector<float>{row.mWritten}) << row.mAttributes;
        EXPECT_EQ(Count("begin 2"), 1) << row.mAttributes << ": the write inside the press's edit";
        EXPECT_EQ(Count("end 2"), 1) << row.mAttributes;
        // The value is the one the click just wrote. Announcing it plays the host's answer, from
        // which the engaged state is taken.
        Announce(*slider, Value(kSwitch));
        EXPECT_EQ(FeatureOf(*slider).IsSwitchOn(), row.mEngagedAfter) << row.mAttributes;
        EXPECT_EQ(slider->GetMainDisplayState(), row.mEngagedAfter ? 1 : 0) << row.mAttributes;
    }
}

TEST_F(SwitchFeature, APresetEngagingTheSwitchMovesTheValueToItsEndOnce)
{
    auto low = Switch();
    Announce(*low, 1.0f);
    EXPECT_TRUE(FeatureOf(*low).IsSwitchOn());
    EXPECT_EQ(Value(kMain), 0.0f);
    EXPECT_EQ(low->GetMainDisplayState(), 1);

    mModel.mJournal.clear();
    // The main value starts at 1.0, which is already the high end, so none of the three
    // announcements may write it.
    auto high = Switch(" switch-on-max=\"1\"", "switch", "", 1.0f);
    for (int i = 0; i < 3; ++i)
        Announce(*high, 1.0f);
    EXPECT_TRUE(FeatureOf(*high).IsSwitchOn());
    EXPECT_TRUE(mModel.Writes(kMain).empty()) << "already at its end: no host edit, no undo step";
}

TEST_F(SwitchFeature, TheOnStateComesFromTheLayoutOrAsAFlagFromTheTable)
{
    auto slider = Switch(" switch-on-state=\"0.5\"");
    // The on state is 0.5, and 1.0 does not count as on: the switch engages on a match, not on a
    // large value.
    Announce(*slider, 1.0f);
    EXPECT_FALSE(FeatureOf(*slider).IsSwitchOn());
    Announce(*slider, 0.5f);
    EXPECT_TRUE(FeatureOf(*slider).IsSwitchOn());
    Press(*slider);
    // 20 pixels up is 0.20 back from the low end, enough to release. The switch goes from 0.5 to
    // 1.0, the off state that belongs to an on state of 0.5.
    DragTo(*slider, 30);
    Release(*slider, 30);
    EXPECT_EQ(Value(kSwitch), 1.0f) << "releasing by a drag writes the off state";

    // The table's setter takes a flag where the layout takes a number: true gives on 1 and off 0,
    // false gives on 0 and off 1.
    const AttributesMap::Entry& entry = slider->GetAttributesMap().GetEntry("switch-on-state");
    entry.mSetter(*slider, JuceKelvoraLib::AttributeValue(true));
    EXPECT_EQ(FeatureOf(*slider).GetOnState(), 1.0f);
    EXPECT_EQ(FeatureOf(*slider).GetOffState(), 0.0f);
    entry.mSetter(*slider, JuceKelvoraLib::AttributeValue(false));
    EXPECT_EQ(FeatureOf(*slider).GetOnState(), 0.0f);
    EXPECT_EQ(FeatureOf(*slider).GetOffState(), 1.0f);
    EXPECT_EQ(entry.mGetter(*slider).ToFloatValue(), 0.0f) << "the table reports the on state";
}

TEST_F(SwitchFeature, WheelAndDoubleClickWritesOutsideAPressAreEditsOfTheirOwn)
{
    // The value starts at 0, already at the low end, so a single wheel step down goes past it and
    // engages the switch.
    auto slider = Switch(" use-wheel=\"1\"", "switch", "", 0.0f);
    slider->mouseEnter(Event(*slider, 5, 5));
    slider->mouseWheelMove(Event(*slider, 5, 5), Wheel(-0.5f));
    EXPECT_TRUE(FeatureOf(*slider).IsSwitchOn());
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 2", "end 2"}));
    EXPECT_EQ(mModel.Writes(kSwitch), std::vector<float>{1.0f});

    mModel.mJournal.clear();
    // No mouseDown comes first, so there is no open edit to write in and the double click must
    // open and close its own.
    slider->mouseDoubleClick(Event(*slider, 50, 50, kLeft, 50, 50, 2));
    EXPECT_FALSE(FeatureOf(*slider).IsSwitchOn());
    EXPECT_EQ(mModel.Writes(kSwitch), std::vector<float>{0.0f});
    EXPECT_EQ(Count("begin 2"), 1);
    EXPECT_EQ(Count("end 2"), 1);
}

TEST_F(SwitchFeature, TheTooltipsLastLineFollowsTheSwitch)
{
    auto slider = Switch(" tooltip-on=\"engaged\" tooltip-off=\"free\"");
    std::vector<UI::SParamInfo> lines;
    slider->GetParamInfos(lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().mValueText, "free");
    EXPECT_EQ(lines.back().mParamId, static_cast<int32_t>(kSwitch));
    const size_t count = lines.size();
    // Nothing is announced here: the tooltip must read the switch when it is asked for its lines.
    mModel.mParams[kSwitch].mValue = 1.0f;
    lines.clear();
    slider->GetParamInfos(lines);
    EXPECT_EQ(lines.size(), count) << "the last line replaced, not added";
    EXPECT_EQ(lines.back().mValueText, "engaged");
}

TEST_F(SwitchFeature, LoadErrorsNameTheComponent)
{
    Param(kMain, "P", 0.3f);
    Param(kSwitch, "S", 0.0f);
    // In the first case switch-on-max is "0" and still clashes with switch-on-min, so writing the
    // attribute is enough for the error.
    const std::pair<std::string, const char*> cases[] = {
        {"<slider param=\"P\" type=\"switch\" switch-on-min=\"1\" switch-on-max=\"0\"><multiple_params param=\"S\" "
         "title=\"Switch\"/></slider>",
         "Can't have both switch-on-min & switch-on-max in Switch Slider K"},
        {"<slider param=\"P\" type=\"switch\"/>", "Can't find switch parameter for component K"},
        {"<slider param=\"P\" type=\"switch\" switch-img=\"missing.png\"><multiple_params param=\"S\" "
         "title=\"Switch\"/></slider>",
         "Can't find switch image missing.png for component K"},
    };
    for (const auto& [element, message] : cases)
        EXPECT_EQ(BuildError(element), message) << element;
}

TEST_F(SwitchFeature, MagnetsStillApplyInsideTheSwitchsDrag)
{
    // The middle zone holds 0.5 over a tenth of the travel. From 0.5, y 46 is position 0.54, still
    // inside it. y 44 is 0.56, which is 0.01 into the last zone of width 0.45, so the value is 0.5
    // + 0.01 / 0.45 * 0.5, about 0.511.
    const std::string zones = "<zone from=\"0\" to=\"0.45\" val-from=\"0\" val-to=\"0.5\"/>"
                              "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\"/>"
                              "<zone from=\"0.55\" to=\"1\" val-from=\"0.5\" val-to=\"1\"/>";
    const std::pair<const char*, const char*> kinds[] = {{"magneticswitch", ""},
                                                         {"magneticfaderswitch", " fader-size=\"10\""}};
    for (const auto& [type, attributes] : kinds)
    {
        auto slider = Switch(attributes, type, zones, 0.5f);
        Press(*slider);
        DragTo(*slider, 46);
        EXPECT_EQ(Value(kMain), 0.5f) << type << ": held by the magnet";
        DragTo(*slider, 44);
        EXPECT_NEAR(Value(kMain), 0.5f + 0.01f / 0.45f * 0.5f, 1e-4f) << type;
        Release(*slider, 44);
    }
}
} // namespace SwitchCases
} // namespace SliderTest
