// The classic knob and fader: the attributes it reads and refuses, drags in every mode,
// click-to-jump, the pointer after a release, the reset ramp, the rounding of writes in any
// locale, the value editor and the host gestures.
#include "ClassicSliderTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/Catalogue/WidgetClasses.h"

#include "tests/support/Waits.h"

#include <boost/any.hpp>

#include <cmath>
#include <functional>
#include <utility>

using namespace ClassicSliderSupport;

namespace
{
// Journal lines name a parameter by this number, so "begin 1" and "set 1 1" concern kCont. A
// discrete parameter of n items stores index k as k / (n - 1): index 2 is 0.5 on kFive and 2/7 on
// kEight.
constexpr uint32_t kCont = 1;
constexpr uint32_t kFive = 2;
constexpr uint32_t kEight = 3;

class ClassicSliderTest : public ClassicSliderFixture
{
protected:
    void SetUp() override
    {
        // The base must run first because it creates the builder, and the parameters must be in
        // the model before a test builds an element that names them. Cutoff has no item count and
        // is continuous, while Mode and Wave are discrete.
        ClassicSliderFixture::SetUp();
        Param(kCont, "Cutoff", 0.2f);
        Param(kFive, "Mode", 0.0f, 5);
        Param(kEight, "Wave", 0.0f, 8);
    }
    // Reads the model rather than the slider, so a test sees what a gesture wrote even when the
    // slider has not been told of the change.
    float Value(uint32_t id) { return mModel.mParams[id].mValue; }
    // Returns void because ASSERT_TRUE needs it. A failed lookup leaves this helper but not the
    // calling test. The any_cast must name the exact stored slot type, otherwise boost throws
    // bad_any_cast.
    static void CallIntSlot(Slider& slider, const std::string& name, int value)
    {
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(slider.GetSlot(name, entry));
        boost::any_cast<JuceKelvoraLib::DeclarativeUI::SlotOf<JuceKelvoraLib::DeclarativeUI::e_void_int>>(
            entry.object)(value);
    }
};
} // namespace

TEST_F(ClassicSliderTest, AStripWithoutImageNbTakesItsCountFromItsName)
{
    // The frames are written as knob_641.png to knob_6464.png, while the element names
    // knob_64.png. The number that ends the stem is the count, as no image-nb is given.
    WriteStrip("knob_64", 64, 4, 64);
    auto slider = Build(R"(<knob param="Cutoff" image="knob_64.png"/>)");
    EXPECT_EQ(slider->GetNbImages(), 64);
}

TEST_F(ClassicSliderTest, LayoutsItRefusesNameTheirFault)
{
    WritePng("knob.png", 10, 10, juce::Colours::red);
    WriteStrip("knob_9", 9, 4, 8);
    WriteStrip("knob_0", 1, 4, 8);
    // BuildError cuts the message at its last opening bracket, which removes the source position
    // but keeps earlier brackets such as those in "Attribute (image-nb)".
    const std::pair<const char*, const char*> cases[] = {
        {R"(<knob param="Cutoff" image="knob.png"/>)", "Attribute (image-nb) required not defined"},
        {R"(<knob param="Cutoff" image-nb="0" mapping="linear"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<knob param="Cutoff" image-nb="0" discrete-value-offset="1"/>)",
         "The slider attribute discrete-value-offset can be used only for discrete parameters."},
        {R"(<knob param="Cutoff" image="knob_9.png"/>)", "slider S: image-nb 9 does not fit the image strip knob_9.png"},
        {R"(<knob param="Cutoff" image="knob_0.png"/>)", "slider S: image-nb 0 does not fit the image strip knob_0.png"},
        {R"(<knob param="Cutoff" image="knob.png" image-nb="-3"/>)",
         "slider S: image-nb -3 does not fit the image strip knob.png"},
    };
    for (const auto& [element, text] : cases)
        EXPECT_EQ(BuildError(element), text) << element;
    // The offset refused above for the continuous Cutoff is accepted for Mode, which has 5 items.
    // This shows that the refusal depends on the parameter and not on the attribute.
    EXPECT_EQ(BuildError(R"(<knob param="Mode" image-nb="0" discrete-value-offset="1"/>)"), "built");
}

TEST_F(ClassicSliderTest, AnUnknownStyleIsLoggedAndGivesARotary)
{
    // A misspelt style must not stop a layout from loading: the build succeeds, one warning is
    // logged and the slider falls back to kRotary. The fader below shows that a known style is
    // kept.
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0" style="kRotaryKnob"/>)");
    EXPECT_EQ(slider->GetStyle(), JuceKelvoraLib::kRotary);
    EXPECT_EQ(CountLogged("description", "warning", "unknown style :kRotaryKnob, set it to default value kRotaryKnob"),
              1);
    EXPECT_EQ(Build(R"(<fader param="Cutoff" image-nb="0" style="kHorizontalBar"/>)")->GetStyle(),
              JuceKelvoraLib::kHorizontalBar);
}

TEST_F(ClassicSliderTest, AnInnerWidthOutsideZeroToOneOrNotANumberIsOne)
{
    // An out-of-range width is replaced by 1 and not clamped to the nearest end, so -0.2 gives 1
    // and not 0. The "nan" row matters because NaN compares false with both limits and would slip
    // through a plain "below 0 or above 1" check.
    for (const char* text : {"1.5", "nan", "-0.2"})
        EXPECT_EQ(Build(std::string(R"(<knob param="Cutoff" image-nb="0" inner-width=")") + text + "\"/>")
                      ->GetInnerWidth(),
                  1.0f)
            << text;
    EXPECT_EQ(Build(R"(<knob param="Cutoff" image-nb="0" inner-width="0.5"/>)")->GetInnerWidth(), 0.5f);
}

// A plain drag covers the range in 250 px and a fine one in 4000 px: 125 px up adds 0.5 to 0.2, or
// 0.03125 when fine-tuning. Screen y grows downwards, so a negative mDy raises the value.
TEST_F(ClassicSliderTest, DragsMoveTheValueByTheirSensitivity)
{
    struct SCase
    {
        const char* mName;
        const char* mElement;
        uint32_t mParam;
        float mStart;
        int mWidth, mHeight;
        float mDx, mDy;
        int mMods;
        float mExpected;
    };
    // The follow-mouse fader uses its own 200 px width as the range, so 100 px adds 0.5. The
    // reversed knob subtracts 50 / 250 = 0.2, the circular one wraps 1.1 to 0.1, and the plain one
    // stops at 1.
    const SCase cases[] = {
        {"125 px up", R"(<knob param="Cutoff" image-nb="0"/>)", kCont, 0.2f, 100, 100, 0, -125, kLeft, 0.7f},
        {"Ctrl fine-tunes", R"(<knob param="Cutoff" image-nb="0" fine-tune="1"/>)", kCont, 0.2f, 100, 100, 0, -125,
         kCtrl, 0.23125f},
        {"right button fine-tunes", R"(<knob param="Cutoff" image-nb="0"/>)", kCont, 0.2f, 100, 100, 0, -125,
         juce::ModifierKeys::rightButtonModifier, 0.23125f},
        {"fine-tune off", R"(<knob param="Cutoff" image-nb="0" fine-tune="0"/>)", kCont, 0.2f, 100, 100, 0, -125,
         kCtrl, 0.7f},
        {"follow-mouse", R"(<fader param="Cutoff" style="kHorizontalFader" follow-mouse="1" image-nb="0"/>)", kCont,
         0.2f, 200, 20, 100, 0, kLeft, 0.7f},
        // 80 px on a fader 80 high: half of the 160 px range, index 2 of 5.
        {"discrete fader", R"(<fader param="Mode" style="kVerticalFader" image-nb="0"/>)", kFive, 0.0f, 20, 80, 0,
         -80, kLeft, 0.5f},
        {"style-reverse", R"(<knob param="Cutoff" image-nb="0" style-reverse="1"/>)", kCont, 0.2f, 100, 100, 0, -50,
         kLeft, 0.0f},
        {"circular", R"(<knob param="Cutoff" image-nb="0" circular="1"/>)", kCont, 0.9f, 100, 100, 0, -50, kLeft,
         0.1f},
        {"clamped", R"(<knob param="Cutoff" image-nb="0"/>)", kCont, 0.9f, 100, 100, 0, -50, kLeft, 1.0f},
    };
    for (const SCase& c : cases)
    {
        // The start value is set directly in the model before building, as the rows share their
        // parameters and each would otherwise begin where the previous drag ended.
        mModel.mParams[c.mParam].mValue = c.mStart;
        auto slider = Build(c.mElement, c.mWidth, c.mHeight);
        Drag(*slider, 10, 10, 10 + c.mDx, 10 + c.mDy, c.mMods);
        EXPECT_NEAR(Value(c.mParam), c.mExpected, 1e-5) << c.mName;
        // The exact float comparison holds because mExpected is a copy of the same literal and no
        // arithmetic touches it. The fine-tuning state is read after the release, so it has to
        // outlast the gesture.
        EXPECT_EQ(slider->IsFineTuning(), c.mExpected == 0.23125f) << c.mName;
    }
}

TEST_F(ClassicSliderTest, AReversedKnobShowsTheFrameOfTheReversedValue)
{
    WriteStrip("rev_10", 10, 4, 16);
    mModel.mParams[kCont].mValue = 0.25f;
    auto slider = Build(R"(<knob param="Cutoff" image="rev_10.png" style-reverse="1"/>)");
    EXPECT_EQ(slider->GetCurrentImage(), 8) << "0.25 shows as 0.75";
    // 25 px up is 0.1 of the range. Reversal turns it into a decrease, so the parameter goes from
    // 0.25 to 0.15 while the picture moves up, from that of 0.75 to that of 0.85.
    Drag(*slider, 10, 60, 10, 35);
    EXPECT_NEAR(Value(kCont), 0.15f, 1e-5);
    // The test hands the written value back to the slider itself, before it looks at the frame.
    slider->OnParamValueChanged(kCont);
    EXPECT_EQ(slider->GetCurrentImage(), 9);
}

TEST_F(ClassicSliderTest, ADiscreteValueSnapsToItsIndex)
{
    mModel.mParams[kFive].mValue = 0.5f;
    auto slider = Build(R"(<knob param="Mode" image-nb="0" discrete-value-offset="1"/>)");
    EXPECT_EQ(slider->GetNbDiscreteValues(), 5);
    EXPECT_EQ(slider->GetDisplayValue(), 0.5f);
    EXPECT_EQ(slider->GetValueText(kFive), "3") << "index 2 shown from 1";
    // 0.61 lies nearer to 0.5 than to 0.75, yet it shows as 0.75: the range is cut into five equal
    // bands, 0.61 * 5 = 3.05 falls in band 3, and index 3 is 3/4. The value is read live, as the
    // slider gets no notification here.
    mModel.mParams[kFive].mValue = 0.61f;
    EXPECT_EQ(slider->GetDisplayValue(), 0.75f);
}

TEST_F(ClassicSliderTest, TheTwoStepModeTogglesOnAClickInsideOneGesture)
{
    mModel.mParams[kCont].mValue = 0.0f;
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0"/>)");
    // Two steps turn the continuous Cutoff into a switch between 0 and 1, so a click at 0 writes
    // 1. The write must lie between begin and end for the host to see one gesture.
    CallIntSlot(*slider, "SetNbDiscretizationSteps", 2);
    mModel.mJournal.clear();
    Click(*slider, 50, 50);
    EXPECT_EQ(mModel.mJournal, (std::vector<std::string>{"begin 1", "click 1", "set 1 1", "end 1"}));
    mModel.mJournal.clear();
    // The press is the same as in the click above, yet nothing is written: the toggle does not
    // come from the press alone, and a drag does not count as a click. 20 px is 20 / 250 = 0.08 of
    // the range.
    Drag(*slider, 50, 50, 50, 30);
    EXPECT_TRUE(mModel.Writes(kCont).empty()) << "20 px is less than a tenth of the range";
    // 30 px is 0.12 of the range, enough for a step from 1 to 0. The journal is not cleared
    // between the two drags, so the single write also confirms that the first one wrote nothing.
    Drag(*slider, 50, 50, 50, 80);
    EXPECT_EQ(mModel.Writes(kCont), (std::vector<float>{0.0f})) << "30 px: one step down";
}

TEST_F(ClassicSliderTest, LearnModeWritesNothing)
{
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0"/>)");
    slider->GetMidiAssignable(kCont).SetMidiLearnMode(true);
    // Checks that the mode set through GetMidiAssignable reaches the object held by the slider's
    // controlled parameter. Without this the empty journal below would say little about learn
    // mode.
    ASSERT_TRUE(slider->GetControlledParams().front().mMidiAssignable.IsActive());
    // Press, 50 px drag, double-click and release cover the ways a mouse could write: outside
    // learn mode the drag alone would add 0.2, and a double-click can reset to the default.
    slider->mouseDown(Event(*slider, 10, 50));
    slider->mouseDrag(Event(*slider, 10, 0, kLeft, 10, 50, 1, true));
    slider->mouseDoubleClick(Event(*slider, 10, 0, kLeft, 10, 50, 2));
    slider->mouseUp(Event(*slider, 10, 0, kLeft, 10, 50, 1, true));
    EXPECT_TRUE(mModel.Writes(kCont).empty());
    EXPECT_EQ(Value(kCont), 0.2f);
}

TEST_F(ClassicSliderTest, AClickOnAFaderJumpsUnlessItHitsTheCursor)
{
    mModel.mParams[kCont].mValue = 0.5f;
    auto slider = Build(R"(<fader param="Cutoff" style="kVerticalFader" image-nb="0" fader-cursor-size="20"/>)", 20,
                        100);
    // At 0.5 the cursor is centred on y 50 and its 20 px reach from 40 to 60, so a click at 45
    // grabs it and must not make the value jump.
    Click(*slider, 10, 45);
    EXPECT_TRUE(mModel.Writes(kCont).empty());
    // y 20 is off the cursor and gives 1 - 20 / 100 = 0.8. The jump is measured over the full 100
    // px height, with no allowance for the cursor's size.
    Click(*slider, 10, 20);
    EXPECT_EQ(mModel.Writes(kCont), (std::vector<float>{0.8f}));
}

TEST_F(ClassicSliderTest, ASliderWithoutAReferenceHeightScalesItsCursorByOne)
{
    mModel.mParams[kCont].mValue = 0.5f;
    // 0 high when its children were built, then given its height.
    auto slider = Build(R"(<fader param="Cutoff" style="kVerticalFader" image-nb="0" fader-cursor-size="20"/>)", 20, 100);
    // Running UpdateAfterChildrenLoading at height 0 leaves no reference height to scale by. A
    // ratio of 100 / 0 would ruin the cursor size, so the scale has to be 1.
    slider->setSize(20, 0);
    slider->UpdateAfterChildrenLoading();
    slider->setSize(20, 100);
    // Both clicks are needed: the one at 45 fails if the cursor has shrunk to nothing, and the one
    // at 20 fails if it has grown over the whole fader.
    Click(*slider, 10, 45);
    EXPECT_TRUE(mModel.Writes(kCont).empty()) << "on the 20 px cursor";
    Click(*slider, 10, 20);
    EXPECT_EQ(mModel.Writes(kCont), (std::vector<float>{0.8f}));
}

TEST_F(ClassicSliderTest, AnExceptionInAHandlerIsLoggedWithTheNameAndEndsTheGesture)
{
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0"/>)");
    // The model now throws on a write. The exception must stay inside the handler, since it would
    // otherwise travel up into the message loop, and the release must still send "end" so that the
    // host is not left with an open gesture.
    mModel.mParams[kCont].mRefusesWrites = true;
    EXPECT_NO_THROW(Drag(*slider, 10, 50, 10, 20));
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"}));
    int logged = 0;
    // One line is expected, from mouseDrag. It carries both the handler's name and the slider's
    // name S, so a log reader can tell which control failed.
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.find("[ mouseDrag ] S: write refused") !=
                                                                     std::string::npos)
            ++logged;
    EXPECT_EQ(logged, 1);
}

TEST_F(ClassicSliderTest, AfterADragThePointerGoesBackOntoTheValue)
{
    mModel.mParams[kCont].mValue = 0.3f;
    auto slider = Build(R"(<fader param="Cutoff" style="kVerticalBar" image-nb="0"/>)", 30, 100);
    // The value counts from 0.3 and not from the pressed point: 50 px up adds 0.2 and gives 0.5.
    // The mouse ends at y 0, but 0.5 lies at y 50 of the 100 px bar, so the pointer has to be
    // brought back there.
    Drag(*slider, 15, 50, 15, 0);
    ASSERT_NEAR(Value(kCont), 0.5f, 1e-5);
    // Unbounded movement is switched on once for the drag and off again at the release. A missing
    // "false" would leave the pointer unbounded after the gesture.
    EXPECT_EQ(mPort.mUnbounded, (std::vector<bool>{true, false}));
    ASSERT_EQ(mPort.mMoves.size(), 1u);
    EXPECT_EQ(mPort.mMoves[0], slider->localPointToGlobal(juce::Point<float>(15.0f, 50.0f)));

    mPort.mMoves.clear();
    Click(*slider, 15, 50);
    EXPECT_TRUE(mPort.mMoves.empty()) << "the mouse did not move";
}

TEST_F(ClassicSliderTest, AReleaseMovesTheRealPointerOntoTheValueNeedsDisplay)
{
    // Declared first so that it is destroyed last, after the slider. The real pointer is shared by
    // the whole desktop, so it must not be moved from elsewhere while this test reads it.
    const UiTest::DisplayLock lock;
    mModel.mParams[kCont].mValue = 0.3f;
    auto slider = Build(R"(<fader param="Cutoff" style="kVerticalBar" image-nb="0"/>)", 30, 100);
    // With the recording port removed, the release acts on the desktop's own pointer. The slider
    // therefore needs a real window at a known place.
    slider->SetPointerPort(nullptr);
    slider->setTopLeftPosition(200, 150);
    slider->addToDesktop(0);
    slider->setVisible(true);
    Drag(*slider, 15, 50, 15, 0);
    ASSERT_NEAR(Value(kCont), 0.5f, 1e-5);
    const juce::Point<int> value = slider->localPointToGlobal(juce::Point<int>(15, 50));
    // The pointer's new position may arrive later through the message loop, so the loop is pumped
    // until it matches instead of comparing once.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return juce::Desktop::getMousePosition() == value; }))
        << juce::Desktop::getMousePosition().toString() << " for " << value.toString();
    slider->removeFromDesktop();
}

TEST_F(ClassicSliderTest, TheResetRampReturnsToTheDefaultInTenSteps)
{
    for (const bool reversed : {false, true})
    {
        mModel.mParams[kCont].mValue = 0.2f;
        mModel.mParams[kCont].mDefault = 0.2f;
        auto slider = Build(std::string(R"(<knob param="Cutoff" image-nb="0" automatic-reset-ms="100" style-reverse=")") +
                            (reversed ? "1" : "0") + "\"/>");
        // Both directions raise Cutoff by 25 / 250 = 0.1: a reversed knob has to be dragged down
        // for that. The ramp then starts from 0.3 in both passes.
        Drag(*slider, 10, 50, 10, reversed ? 75 : 25);
        ASSERT_NEAR(Value(kCont), 0.3f, 1e-5) << reversed;
        ASSERT_TRUE(slider->GetTimerReset().isTimerRunning());
        mModel.mJournal.clear();
        // The callback is called by hand, so no real time passes. The limit of 20 ends the loop if
        // the ramp never stops, and it leaves room for more than the expected ten writes to show
        // up.
        for (int tick = 0; tick < 20 && slider->GetTimerReset().isTimerRunning(); ++tick)
            slider->GetTimerReset().timerCallback();
        const std::vector<float> writes = mModel.Writes(kCont);
        ASSERT_EQ(writes.size(), 10u) << reversed;
        // Ten steps from 0.3 to 0.2 are 0.01 each, so the first write is 0.29. The last one has a
        // tighter tolerance because the ramp must land on the default itself and not merely near
        // it.
        EXPECT_NEAR(writes.front(), 0.29f, 1e-4) << reversed;
        EXPECT_NEAR(writes.back(), 0.2f, 1e-6) << "the default, reversed or not: " << reversed;
    }
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0" automatic-reset-ms="100"/>)");
    Drag(*slider, 10, 50, 10, 25);
    ASSERT_TRUE(slider->GetTimerReset().isTimerRunning());
    // A ramp still running under a new press would fight the user's hand for the same parameter.
    slider->mouseDown(Event(*slider, 10, 50));
    EXPECT_FALSE(slider->GetTimerReset().isTimerRunning()) << "a new press stops it";
    slider->mouseUp(Event(*slider, 10, 50));
}

TEST_F(ClassicSliderTest, AReversedSliderResetsAndTypesParameterValues)
{
    SParam& cutoff = mModel.mParams[kCont];
    cutoff.mValue = 0.6f;
    cutoff.mDefault = 0.2f;
    auto knob = Build(R"(<knob param="Cutoff" image-nb="0" style-reverse="1"/>)");
    // The default 0.2 and its mirror 0.8 are far apart, so a reset that applied the reversal by
    // mistake would be noticed. The same holds for the typed 0.3 and 0.7 below.
    knob->mouseDown(Event(*knob, 10, 50, kLeft, 10, 50, 2));
    knob->mouseDoubleClick(Event(*knob, 10, 50, kLeft, 10, 50, 2));
    knob->mouseUp(Event(*knob, 10, 50, kLeft, 10, 50, 2));
    EXPECT_NEAR(cutoff.mValue, 0.2f, 1e-6) << "the default, not 1 - default";

    // With type-value set, the double-click opens the editor, whereas on the knob above it resets.
    auto text = Build(R"(<knob param="Cutoff" style="kDraggableText" style-reverse="1" type-value="1"/>)", 60, 20);
    text->mouseDoubleClick(Event(*text, 10, 10, kLeft, 10, 10, 2));
    ASSERT_TRUE(text->GetTextEditor()->isVisible());
    text->GetTextEditor()->setText("0.3", false);
    text->textEditorReturnKeyPressed(*text->GetTextEditor());
    EXPECT_NEAR(cutoff.mValue, 0.3f, 1e-6) << "the typed value, not 1 - value";
}

TEST_F(ClassicSliderTest, WritesAreRoundedToThePrecisionInAnyLocale)
{
    SParam& cutoff = mModel.mParams[kCont];
    auto check = [&](const char* where) {
        cutoff.mValue = 0.0f;
        auto slider = Build(R"(<knob param="Cutoff" image-nb="0" mapping="linear" mapping-min="20" )"
                            R"(mapping-max="20000" mapping-precision="0" mapping-precision-finetune="2"/>)");
        // Drags whose length lands on the plain value 440.37: 250 px per range, 4000 with Ctrl.
        const float target = slider->NormalisedOfPlain(440.37f);
        // The target is (440.37 - 20) / 19980, about 0.02104, so the drag is about 5.26 px long.
        // Precision 0 then rounds 440.37 to 440.
        Drag(*slider, 10, 500, 10, 500 - target * 250.0f);
        EXPECT_NEAR(slider->PlainOf(Value(kCont)), 440.0f, 0.01f) << where;
        EXPECT_EQ(slider->GetValueText(kCont), "440") << where;
        cutoff.mValue = 0.0f;
        // With Ctrl the same target takes about 84 px, and the fine-tune precision of 2 keeps both
        // decimals. The value goes back to 0 first because a drag adds to the current one.
        Drag(*slider, 10, 5000, 10, 5000 - target * 4000.0f, kCtrl);
        EXPECT_NEAR(slider->PlainOf(Value(kCont)), 440.37f, 0.005f) << where;
        EXPECT_EQ(slider->GetValueText(kCont), "440.37") << where;
        // Where the decimal sign is a comma, a locale-dependent parser stops at the point and
        // reads "0.5" as 0. These attributes would then come out wrong.
        auto half = Build(R"(<knob param="Cutoff" image-nb="0" inner-width="0.5" mapping-min="0.5" mapping-max="2.5"/>)");
        EXPECT_EQ(half->GetInnerWidth(), 0.5f) << where;
        EXPECT_EQ(half->GetSliderMapping().min, 0.5f) << where;
    };
    check("C locale");
    UiTest::ScopedCommaLocale comma(mDir.Path());
    // If the locale could not be set, the second run would just repeat the first and prove
    // nothing, so the test stops here.
    ASSERT_TRUE(comma.Active());
    check("decimal comma");
}

TEST_F(ClassicSliderTest, TheValueEditorTypesAValueAndClosesWithoutApplying)
{
    SParam& wave = mModel.mParams[kEight];
    // The parameter must not be resettable here, so that a double-click opens the editor.
    wave.mResetable = false;
    wave.mItemTexts = {"sine", "tri", "saw", "square", "noise", "pulse", "ramp", "step"};
    auto slider = Build(R"(<knob param="Wave" style="kDraggableText" discrete-value-offset="1"/>)", 60, 20);
    EXPECT_EQ(slider->GetText(), "sine");
    juce::TextEditor* editor = slider->GetTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isVisible());

    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(slider->isCurrentlyModal(false));
    EXPECT_EQ(editor->getText(), "1");
    // The text is set without a change notification, so the Return key is what applies it. With
    // offset 1 a typed 3 means index 2, which is stored as 2 / 7 and named "saw".
    editor->setText("3", false);
    slider->textEditorReturnKeyPressed(*editor);
    EXPECT_NEAR(wave.mValue, 2.0f / 7.0f, 1e-6);
    slider->OnParamValueChanged(kEight);
    EXPECT_EQ(slider->GetText(), "saw");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(slider->isCurrentlyModal(false));

    const float before = wave.mValue;
    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    editor->setText("abc", false);
    // Text that is no number leaves the value alone, closes the editor all the same and logs one
    // error with the slider's name and the text.
    slider->textEditorReturnKeyPressed(*editor);
    EXPECT_EQ(wave.mValue, before);
    EXPECT_FALSE(editor->isVisible());
    int logged = 0;
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.find("S: ") != std::string::npos &&
            line.mText.find("abc") != std::string::npos)
            ++logged;
    EXPECT_EQ(logged, 1);

    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    editor->setText("5", false);
    slider->textEditorEscapeKeyPressed(*editor);
    EXPECT_FALSE(editor->isVisible());
    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    editor->setText("6", false);
    // JUCE calls this when the user clicks outside a modal component. It must end the modal state
    // too, or the rest of the interface would stay blocked.
    slider->inputAttemptWhenModal();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(slider->isCurrentlyModal(false));
    EXPECT_EQ(wave.mValue, before) << "neither Escape nor a click outside applies";
}

TEST_F(ClassicSliderTest, EveryGestureEndsOnceOnTheParameterThatBeganIt)
{
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0"/>)");
    Drag(*slider, 10, 50, 10, 20);
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"}));

    mModel.mJournal.clear();
    slider->mouseDown(Event(*slider, 10, 50));
    slider->mouseDrag(Event(*slider, 10, 40, kLeft, 10, 50, 1, true));
    // Disabling ends the gesture at once, without waiting for the release. The mouseUp that
    // follows must not send a second "end", hence the count of 2.
    slider->setEnabled(false);
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"})) << "disabled mid-drag";
    slider->mouseUp(Event(*slider, 10, 40, kLeft, 10, 50, 1, true));
    EXPECT_EQ(mModel.Gestures().size(), 2u);

    mModel.mJournal.clear();
    slider->setEnabled(true);
    slider->mouseDown(Event(*slider, 10, 50));
    slider->mouseDrag(Event(*slider, 10, 40, kLeft, 10, 50, 1, true));
    // No release can follow a deletion, so the destructor has to close the gesture. It also has to
    // give back its controllers, which the live count of 0 confirms.
    slider.reset();
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"})) << "deleted mid-drag";
    EXPECT_EQ(mModel.mLiveControllers, 0);
}

TEST_F(ClassicSliderTest, TheElementsOfTheRegistryAnswerADragWithOneHostGesture)
{
    // The double knob takes two parameters. Its left-button drag must open a gesture on Cutoff
    // alone, so a "begin 4" would be an error.
    Param(4, "Other", 0.5f);
    const std::pair<const char*, JuceKelvoraLib::DeclarativeUI::SmartComponent* (*)(
                                     const JuceKelvoraLib::DeclarativeUI::SWidgetArgs&)>
        elements[] = {
            {R"(<knob param="Cutoff" image-nb="0"/>)", &JuceKelvoraLib::DeclarativeUI::CreateSlider},
            {R"(<double_knob image-nb="0"><multiple_params param="Cutoff"/><multiple_params param="Other"/>)"
             R"(</double_knob>)",
             &JuceKelvoraLib::DeclarativeUI::CreateDoubleSlider},
        };
    for (const auto& [element, create] : elements)
    {
        mModel.mParams[kCont].mValue = 0.2f;
        // Declared before the component so that it outlives it, since the component is built from
        // this document's root element.
        const SliderTest::XmlNode xml(element);
        JuceKelvoraLib::DeclarativeUI::SWidgetArgs args;
        args.mElement = xml.Root();
        args.mComponentName = "S";
        args.mShared = &mBuilder->Shared();
        args.mMidiAssignmentManager = &mLearnManager;
        std::unique_ptr<JuceKelvoraLib::DeclarativeUI::SmartComponent> built(create(args));
        ASSERT_NE(built, nullptr) << element;
        built->setBounds(0, 0, 100, 100);
        mModel.mJournal.clear();
        Drag(*built, 10, 50, 10, 25);
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"})) << element;
        EXPECT_FALSE(mModel.Writes(kCont).empty()) << element;
    }
}

TEST_F(ClassicSliderTest, EachResetOutsideAPressIsOneHostGesture)
{
    using Reset = std::function<void(Slider&)>;
    const std::pair<const char*, Reset> rows[] = {
        {"double-click reset", [](Slider& slider) { slider.mouseDoubleClick(Event(slider, 10, 50, kLeft, 10, 50, 2)); }},
        {"the reset ramp, ticked by hand",
         [](Slider& slider) {
             for (int tick = 0; tick < 20 && slider.GetTimerReset().isTimerRunning(); ++tick)
                 slider.GetTimerReset().timerCallback();
         }},
    };
    for (const auto& [name, reset] : rows)
    {
        mModel.mParams[kCont].mValue = 0.2f;
        mModel.mParams[kCont].mDefault = 0.2f;
        auto slider = Build(R"(<knob param="Cutoff" image-nb="0" automatic-reset-ms="100"/>)");
        Drag(*slider, 10, 50, 10, 25);
        // The drag has armed the ramp as well. It is stopped here so that the return to 0.2 can
        // come from the double-click alone.
        if (std::string(name) == "double-click reset")
            slider->GetTimerReset().stopTimer();
        mModel.mJournal.clear();
        reset(*slider);
        const std::vector<std::string>& journal = mModel.mJournal;
        ASSERT_GE(journal.size(), 3u) << name;
        // Gestures() leaves out the writes, so the first and last journal entries are checked too:
        // they show that no write falls outside the begin and end pair, however many steps the
        // ramp takes.
        EXPECT_EQ(journal.front(), "begin 1") << name;
        EXPECT_EQ(journal.back(), "end 1") << name;
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"})) << name;
        EXPECT_NEAR(Value(kCont), 0.2f, 1e-6) << name << ": back at the default";
    }

    // A press stops the ramp and ends its gesture before its own begins.
    auto slider = Build(R"(<knob param="Cutoff" image-nb="0" automatic-reset-ms="100"/>)");
    Drag(*slider, 10, 50, 10, 25);
    mModel.mJournal.clear();
    // One tick opens the ramp's gesture and leaves it unfinished. The press must close it before
    // opening its own, since two nested begins on one parameter would confuse a host.
    slider->GetTimerReset().timerCallback();
    slider->mouseDown(Event(*slider, 10, 50));
    slider->mouseUp(Event(*slider, 10, 50));
    // The release may arm the ramp again, and a later tick would open a further gesture.
    slider->GetTimerReset().stopTimer();
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1", "begin 1", "end 1"}));
}
