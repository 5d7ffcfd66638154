// The value-shaping features: the sensitivity a curve gives, the limits two other parameters
// set, the snapped plain values of a drag, the custom reset and the second parameter written
// on release, each seen in the values and edits the host receives.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <cmath>
#include <set>

namespace SliderTest
{
namespace ValueShapingCases
{
using Journal = std::vector<std::string>;

// Takes the normalized range 0 to 1 evenly onto min to max, so in Linear(1, 4) a third reads 2.
// Equal bounds are allowed and make every position the same plain value.
MappingTools::PotardMapping Linear(float min, float max)
{
    MappingTools::PotardMapping mapping;
    MappingTools::GetPotardMapping(mapping, "linear", -1, min, max);
    return mapping;
}

// Calls the component's int slot of that name.
void CallIntSlot(UI::SmartComponent& component, const std::string& name, int value)
{
    UI::SignalSlotEntry entry;
    // A failed assertion returns from this helper only; the calling test goes on without the slot
    // having been called.
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    ASSERT_EQ(entry.type, UI::e_void_int) << name;
    // The any_cast throws when the stored type is another one, so the entry's kind is checked
    // first.
    boost::any_cast<UI::Slot<void(int)>>(entry.object)(value);
}

class ValueShaping : public SliderFixture
{
protected:
    // A press at y = 300, then one drag event per pixel up to `pixels` up (down when negative).
    void SlowDrag(ISlider& slider, int pixels, int mods = kLeft)
    {
        slider.mouseDown(Event(slider, 10, 300, mods, 10, 300));
        // The loop ends one step past the last offset, so both directions include the final pixel:
        // -2 gives -1 and -2. With 0 pixels no drag event is sent, only the press and the release.
        const int step = pixels < 0 ? -1 : 1;
        for (int offset = step; offset != pixels + step; offset += step)
            slider.mouseDrag(Event(slider, 10, 300.0f - static_cast<float>(offset), mods, 10, 300, 1, true));
        slider.mouseUp(Event(slider, 10, 300.0f - static_cast<float>(pixels), mods, 10, 300, 1, true));
    }
    float Sensitivity(ISlider& slider, int mods = kLeft)
    {
        // Asks for the sensitivity directly, without a press. The modifiers carried by the event
        // choose between the normal and the fine one.
        return slider.GetDragSensitivity(Event(slider, 10, 10, mods), 1);
    }
    // The plain values written to parameter 1, through its mapping.
    std::vector<float> PlainWrites()
    {
        // Converts with the mapping parameter 1 has now, so a test must call this before it
        // changes the mapping the drag was made with.
        std::vector<float> plain;
        for (float written : mModel.Writes(1))
            plain.push_back(mModel.mParams[1].mMapping.ToPlain(written));
        return plain;
    }
};

// ---- Mapped sensitivity ----

TEST_F(ValueShaping, MappedSensitivityFollowsItsCurveOverTheValue)
{
    struct SCase
    {
        const char* mName;
        const char* mAttributes;
        float mDefault;
        // Pairs of a normalized value and the sensitivity expected there, in normalized units per
        // pixel.
        std::vector<std::pair<float, float>> mValueAndSensitivity;
    };
    // Linear: at 0.25 the result is 0.002 + 0.25 x 0.006 = 0.0035. Bipolar: the curve is read at
    // the distance from the default, as a share of the room on that side. With the default at 0.5,
    // 0.3 lies 0.4 of the way out, giving 0.002 + 0.4 x 0.006 = 0.0044. With the default at 1,
    // 0.25 lies 0.75 of the way out and gives 0.0065.
    const SCase cases[] = {
        {"defaults", "", 0.5f, {{0.0f, 0.004f}, {0.7f, 0.004f}, {1.0f, 0.004f}}},
        {"linear", " min-sensitivity=\"0.002\" max-sensitivity=\"0.008\"", 0.5f,
         {{0.0f, 0.002f}, {0.25f, 0.0035f}, {1.0f, 0.008f}}},
        {"downward", " min-sensitivity=\"0.008\" max-sensitivity=\"0.002\"", 0.5f, {{0.0f, 0.008f}, {1.0f, 0.002f}}},
        {"bipolar around the middle",
         " min-sensitivity=\"0.002\" max-sensitivity=\"0.008\" bipolar-sensitivity=\"1\"", 0.5f,
         {{0.3f, 0.0044f}, {0.7f, 0.0044f}, {0.5f, 0.002f}, {0.0f, 0.008f}, {1.0f, 0.008f}}},
        // Both sides of a default at the top: the default itself reads the curve at 0.
        {"bipolar at the top", " min-sensitivity=\"0.002\" max-sensitivity=\"0.008\" bipolar-sensitivity=\"1\"",
         1.0f, {{1.0f, 0.002f}, {0.25f, 0.0065f}}},
    };
    for (const SCase& each : cases)
    {
        SParam& p = Param(1, "P", 0.0f);
        p.mDefault = each.mDefault;
        auto slider = Build(std::string("<slider param=\"P\" type=\"mapped_sensitivity\"") + each.mAttributes + "/>");
        for (const auto& [value, sensitivity] : each.mValueAndSensitivity)
        {
            // Changed in the model without telling the slider, so the sensitivity has to come from
            // the parameter's current value.
            p.mValue = value;
            const float s = Sensitivity(*slider);
            // With the default at 1 there is no room above it, and dividing 0 by that width would
            // give NaN.
            EXPECT_TRUE(std::isfinite(s)) << each.mName << " at " << value;
            EXPECT_NEAR(s, sensitivity, 1e-6f) << each.mName << " at " << value;
            // Ctrl divides the sensitivity by 16, at whatever point of the curve the value is.
            EXPECT_NEAR(Sensitivity(*slider, kLeft | kCtrl), sensitivity * 0.0625f, 1e-7f) << each.mName;
        }
    }
}

TEST_F(ValueShaping, MappedSensitivityDefaultsSpanTheRangeIn250Pixels)
{
    Param(1, "P", 0.0f);
    auto slider = Build("<slider param=\"P\" type=\"mapped_sensitivity\"/>", 40, 150);
    // 125 pixels at 0.004 make 0.5, half the range.
    DragVertically(*slider, 300, {175});
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.5f, 1e-5f);
    // Goes on from 0.5 with the fine sensitivity, 0.004 / 16 = 0.00025 per pixel, and so adds
    // 0.03125.
    DragVertically(*slider, 300, {175}, kLeft | kCtrl);
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.5f + 125 * 0.00025f, 1e-5f);
}

TEST_F(ValueShaping, MappedSensitivityRefusesLimitsThatAreNotPositive)
{
    Param(1, "P", 0.0f);
    // Zero is refused like a negative number: a value where the sensitivity is 0 could not be
    // dragged away from.
    const std::pair<const char*, const char*> cases[] = {
        {" min-sensitivity=\"0\"", "(K) WithMappedSensitivity: Invalid min sensitivity"},
        {" min-sensitivity=\"-1\"", "(K) WithMappedSensitivity: Invalid min sensitivity"},
        {" max-sensitivity=\"0\"", "(K) WithMappedSensitivity: Invalid max sensitivity"},
    };
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(BuildError(std::string("<slider param=\"P\" type=\"mapped_sensitivity\"") + attributes + "/>"),
                  message)
            << attributes;
}

// ---- Constrainer ----

class Constrainer : public ValueShaping
{
protected:
    // "Main" is the slider's own parameter in every test; the children name the parameters that
    // limit it.
    std::unique_ptr<ISlider> Constrained(const std::string& children, const std::string& attributes = "")
    {
        return Build("<slider param=\"Main\" type=\"constrained\"" + attributes + ">" + children + "</slider>", 40,
                     150);
    }
    // The title tells which limit a parameter sets. It is matched as a whole: "upper" alone is not
    // accepted.
    const std::string kUpper = "<multiple_params param=\"Up\" title=\"constrain-upper\"/>";
    const std::string kLower = "<multiple_params param=\"Low\" title=\"constrain-lower\"/>";
};

TEST_F(Constrainer, DragsStopAtTheLimitsOfTheOtherParameters)
{
    Param(1, "Main", 0.3f);
    Param(2, "Up", 0.9f);
    auto slider = Constrained(kUpper, " constrain-upper-margin=\"0.1\"");
    // The limit was 0.9 when the slider was built. The slider is told of the change, so the drag
    // has to stop at the new limit.
    mModel.mParams[2].mValue = 0.6f;
    slider->OnParamValueChanged(2);
    // 100 pixels at 0.004 would take 0.3 to 0.7; the limit is 0.6 - 0.1 = 0.5.
    DragVertically(*slider, 300, {200});
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.5f, 1e-5f) << "0.6 less the margin";

    // A value from elsewhere is not limited.
    mModel.mJournal.clear();
    // Well above the limit of 0.5. The empty journal shows that the slider writes no correction
    // back when the host or another control sets the value.
    mModel.mParams[1].mValue = 0.9f;
    slider->OnParamValueChanged(1);
    EXPECT_TRUE(mModel.mJournal.empty());
    EXPECT_FLOAT_EQ(mModel.mParams[1].mValue, 0.9f);

    // The constraint parameter itself drags freely.
    slider->SelectParamIdx(1);
    // Index 1 is the parameter "Up", at 0.6. The same 100 pixels take it to 1, past the limit that
    // holds for the main parameter.
    DragVertically(*slider, 300, {200});
    EXPECT_NEAR(mModel.mParams[2].mValue, 1.0f, 1e-5f);
}

TEST_F(Constrainer, CrossedLimitsLetTheLowerWin)
{
    Param(1, "Main", 0.3f);
    Param(2, "Up", 0.6f);
    // The lower limit lies above the upper one, so no value can meet both and one of them has to
    // give way.
    Param(3, "Low", 0.7f);
    auto slider = Constrained(kUpper + kLower);
    DragVertically(*slider, 300, {200});
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.7f, 1e-5f);
}

TEST_F(Constrainer, LimitsHoldFromTheStart)
{
    Param(1, "Main", 0.3f);
    Param(2, "Up", 0.6f);
    Param(3, "Low", 0.2f);
    auto slider = Constrained(kUpper + kLower, " constrain-upper-margin=\"0.1\" constrain-lower-margin=\"0.05\"");
    // Nothing has reported a change since the build, so the limits must have been read then or be
    // read during the drag. The unlimited result would be 0.7.
    DragVertically(*slider, 300, {200});
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.5f, 1e-5f) << "no change of the upper parameter was needed";
    // From 0.5 the drag would reach 0.1. The lower margin is added to its limit, 0.2 + 0.05, where
    // the upper one is subtracted.
    DragVertically(*slider, 300, {400});
    EXPECT_NEAR(mModel.mParams[1].mValue, 0.25f, 1e-5f);
}

TEST_F(Constrainer, WithoutEitherTitleTheSliderIsNotBuilt)
{
    Param(1, "Main", 0.3f);
    Param(2, "Up", 0.6f);
    EXPECT_EQ(BuildError("<slider param=\"Main\" type=\"constrained\">"
                         "<multiple_params param=\"Up\" title=\"upper\"/></slider>"),
              "(K) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
              "\"constrain-lower\"");
}

// ---- Discretization ----

TEST_F(ValueShaping, DiscretizedDragsWriteOnlyTheSteps)
{
    // mStart is normalized, while the expected writes are plain values. The start itself is not
    // among them, since an unchanged value is not written.
    struct SCase
    {
        const char* mName;
        float mMin;
        float mMax;
        int mSteps;
        float mStart;
        int mPixels;
        std::vector<float> mPlainWrites;
    };
    // A step is the range divided by one less than the number of steps: 1 / 4 = 0.25 for the first
    // case. Values snap to multiples of the step counted from 0, not from the minimum, so [0.5,
    // 2.5] in 3 gives 1, 2 and 3. 300 pixels at 0.004 make 1.2, enough to cross the whole range.
    const SCase cases[] = {
        {"[0, 1] in 5", 0.0f, 1.0f, 5, 0.0f, 300, {0.25f, 0.5f, 0.75f, 1.0f}},
        {"[0, 1] in 5, down", 0.0f, 1.0f, 5, 1.0f, -300, {0.75f, 0.5f, 0.25f, 0.0f}},
        {"[1, 4] in 4", 1.0f, 4.0f, 4, 0.0f, 300, {2.0f, 3.0f, 4.0f}},
        // The bottom snaps up to 1, the top to 3, which is clamped back into the range.
        {"[0.5, 2.5] in 3", 0.5f, 2.5f, 3, 0.0f, 300, {1.0f, 2.0f, 2.5f}},
    };
    for (const SCase& each : cases)
    {
        // The model is shared by all cases, and PlainWrites reads the whole journal.
        mModel.mJournal.clear();
        SParam& p = Param(1, "P", each.mStart);
        p.mMapping = Linear(each.mMin, each.mMax);
        auto slider = Build("<slider param=\"P\" type=\"discretized\" steps=\"" + std::to_string(each.mSteps) +
                            "\"/>", 40, 150);
        // One pixel moves 0.004, far less than half a step, so the slider has to add up the
        // movement between events. If it snapped each event on its own, the value would never
        // leave its step.
        SlowDrag(*slider, each.mPixels);
        const std::vector<float> plain = PlainWrites();
        // Stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(plain.size(), each.mPlainWrites.size()) << each.mName;
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_NEAR(plain[i], each.mPlainWrites[i], 1e-5f) << each.mName << " write " << i;
    }
}

TEST_F(ValueShaping, LessThanHalfAStepReturnsToTheStepAndKeepsAccumulating)
{
    SParam& p = Param(1, "P", 0.25f);
    p.mMapping = Linear(0.0f, 1.0f);
    auto slider = Build("<slider param=\"P\" type=\"discretized\" steps=\"5\"/>", 40, 150);
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    // 20 px is 0.08, under half a step of 0.25: up, down past the start and back.
    for (float y : {290.0f, 280.0f, 300.0f, 320.0f, 300.0f})
        slider->mouseDrag(Event(*slider, 10, y, kLeft, 10, 300, 1, true));
    // The loop stays within 20 pixels of the press, between 0.17 and 0.33. Each of these positions
    // snaps to 0.25, the value already held, so nothing is written.
    EXPECT_TRUE(mModel.Writes(1).empty());
    EXPECT_FLOAT_EQ(p.mValue, 0.25f);
    // Past half a step from the start: the next step, and the drag goes on from there.
    slider->mouseDrag(Event(*slider, 10, 268, kLeft, 10, 300, 1, true));
    // The first 32 pixels gave 0.25 + 0.128 = 0.378, which snaps to 0.5. The next 32 count from
    // there: 0.628 snaps to 0.75. Counted from the press, 64 pixels would give 0.506 and stay on
    // 0.5.
    slider->mouseDrag(Event(*slider, 10, 236, kLeft, 10, 300, 1, true));
    slider->mouseUp(Event(*slider, 10, 236, kLeft, 10, 300, 1, true));
    EXPECT_EQ(mModel.Writes(1), (std::vector<float>{0.5f, 0.75f}));
}

TEST_F(ValueShaping, OneValueRangeAndFewStepsDoNotSnap)
{
    SParam& p = Param(1, "P", 0.0f);
    // A range without width makes the step 0, and dividing by it would give values that are not
    // finite.
    p.mMapping = Linear(2.0f, 2.0f);
    auto single = Build("<slider param=\"P\" type=\"discretized\" steps=\"5\"/>", 40, 150);
    SlowDrag(*single, 30);
    // Without any write the two loops below would pass without checking anything.
    ASSERT_FALSE(mModel.Writes(1).empty());
    for (float written : mModel.Writes(1))
        EXPECT_TRUE(std::isfinite(written));
    for (float plain : PlainWrites())
        EXPECT_FLOAT_EQ(plain, 2.0f);

    // One step would divide the range by 0 and no steps by -1, so with both counts the drag is
    // left unsnapped: 10 pixels at 0.004 write 0.04.
    for (const int steps : {0, 1})
    {
        mModel.mJournal.clear();
        p.mValue = 0.0f;
        p.mMapping = Linear(0.0f, 1.0f);
        auto slider = Build("<slider param=\"P\" type=\"discretized\" steps=\"5\"/>", 40, 150);
        CallIntSlot(*slider, "SetNbDiscretizationSteps", steps);
        DragVertically(*slider, 300, {290});
        EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.04f}) << steps << " steps: continuous";
    }
}

TEST_F(ValueShaping, StepsBeyondTheIntRangeAreRefused)
{
    Param(1, "P", 0.0f);
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message and leaves its ending open.
    EXPECT_EQ(BuildError("<slider param=\"P\" type=\"discretized\" steps=\"3000000000\"/>")
                  .rfind("attribute steps too big: 3000000000", 0),
              0u);
    // The largest int is still accepted. The cast to a reference throws if the built slider lacks
    // the feature.
    auto slider = Build("<slider param=\"P\" type=\"discretized\" steps=\"2147483647\"/>");
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::WithDiscretization&>(*slider).GetNbSteps(), 2147483647);
}

TEST_F(ValueShaping, InvertedMappingMirrorsTheSnapPositionsAndReanchorsOnChange)
{
    // Drags ending between the snap boundaries, and two past each end.
    struct SDrag
    {
        float mValue;
        float mDelta;
    };
    std::vector<SDrag> drags;
    // The drags end at 0.005, 0.015 and so on up to 0.995. The boundary between two snap positions
    // is plain 1.5, normalized 0.5, and no drag ends on it, so the direction of rounding cannot
    // differ between a drag and its mirror image.
    for (int i = 0; i < 100; ++i)
        drags.push_back({(static_cast<float>(i) + 0.5f) / 100.0f - 0.01f, 0.01f});
    // 0.9 + 0.5 is held at the top, plain 2.5, and is the one drag that reaches 1.0. Its
    // counterpart is held at plain 0.5, which snaps up to 1.
    drags.push_back({0.9f, 0.5f});
    drags.push_back({0.1f, -0.5f});

    SParam& p = Param(1, "P", 0.0f);
    p.mMapping = Linear(0.5f, 2.5f);
    auto straight = Build("<slider param=\"P\" type=\"discretized\" steps=\"3\"/>");
    // Both sliders read the same parameter, so the loop sets the flag again before each call to
    // give each slider its own direction.
    p.mMapping.flipped = true;
    auto inverted = Build("<slider param=\"P\" type=\"discretized\" steps=\"3\"/>");
    std::set<float> straightPositions;
    std::set<float> invertedPositions;
    for (const SDrag& drag : drags)
    {
        p.mMapping.flipped = false;
        const auto answer = straight->ApplyDragDelta(1, drag.mValue, drag.mDelta);
        // The flag is true exactly when the returned position differs from the one passed in; a
        // drag takes its new starting point from such a change.
        EXPECT_EQ(answer.second, answer.first != drag.mValue) << drag.mValue << " " << drag.mDelta;
        p.mMapping.flipped = true;
        // The same drag seen from the other end.
        const auto mirrored = inverted->ApplyDragDelta(1, 1.0f - drag.mValue, -drag.mDelta);
        EXPECT_EQ(mirrored.second, mirrored.first != 1.0f - drag.mValue) << drag.mValue << " " << drag.mDelta;
        EXPECT_NEAR(mirrored.first, 1.0f - answer.first, 1e-5f) << drag.mValue << " " << drag.mDelta;
        // Rounded to hundredths so that results differing only by float error count as one
        // position.
        straightPositions.insert(std::round(answer.first * 100.0f) / 100.0f);
        invertedPositions.insert(std::round(mirrored.first * 100.0f) / 100.0f);
    }
    // Plain 1, 2 and 2.5 in the range 0.5 to 2.5 lie at 0.25, 0.75 and 1. The inverted slider has
    // the same three counted from the other end.
    EXPECT_EQ(straightPositions, (std::set<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(invertedPositions, (std::set<float>{0.0f, 0.25f, 0.75f}));
    p.mMapping.flipped = false;
    // 0.26 is plain 1.02, which snaps back to 1. The result must equal 0.25 exactly, as a tiny
    // difference would count as a change.
    EXPECT_EQ(straight->ApplyDragDelta(1, 0.25f, 0.01f), (std::pair<float, bool>{0.25f, false})) << "on its step";
}

// ---- Custom reset ----

class CustomReset : public ValueShaping
{
protected:
    void SetUp() override
    {
        ValueShaping::SetUp();
        SParam& p = Param(1, "P", 0.6f);
        // The value 0.6, the default 0.1 and the custom value 0.3 all differ, so a single write
        // tells which reset took place.
        p.mDefault = 0.1f;
        mSlider = Build("<slider param=\"P\" type=\"customreset\" custom-reset-value=\"0.3\"/>");
        mModel.mJournal.clear();
    }
    void TearDown() override
    {
        // The slider works on the fixture's model and builder, so it goes before the base class
        // tears down.
        mSlider.reset();
        ValueShaping::TearDown();
    }
    void DoubleClick(int mods = kLeft)
    {
        // Sends the double click alone, without the presses and releases that come before it in
        // use.
        mSlider->mouseDoubleClick(Event(*mSlider, 10, 10, mods, 10, 10, 2));
    }
    std::unique_ptr<ISlider> mSlider;
};

TEST_F(CustomReset, DoubleClickWritesTheCustomValueAsOneEdit)
{
    DoubleClick();
    // The write lies between one begin and one end, so the host can record it as a single edit.
    EXPECT_EQ(mModel.mJournal, (Journal{"begin 1", "set 1 0.3", "end 1"}));
    EXPECT_TRUE(mSlider->GetOpenGestures().empty());
}

TEST_F(CustomReset, ThePressBeforeTheDoubleClickAddsNoFinePart)
{
    // 45.37 on the scale of 0 to 100: the coarse part is 45 and the fine part 0.37. Carrying that
    // fine part over to the reset would write 30.37.
    mModel.mParams[1].mValue = 0.4537f;
    auto slider = Build("<slider param=\"P\" type=\"customreset\" custom-reset-value=\"0.3\" mapping-min=\"0\" "
                        "mapping-max=\"100\" mapping-precision=\"0\" mapping-precision-finetune=\"2\"/>");
    // The toolkit's order: press, release, press, release, then the double click.
    for (int i = 0; i < 2; ++i)
    {
        slider->mouseDown(Event(*slider, 10, 10, kLeft, 10, 10, i + 1));
        slider->mouseUp(Event(*slider, 10, 10, kLeft, 10, 10, i + 1));
    }
    // Drops what the presses and releases recorded, so only the double click is judged.
    mModel.mJournal.clear();
    slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
    EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.3f}) << "not 30.37 of 100";
}

TEST_F(CustomReset, SwitchedOffOrWithCtrlTheSliderResetsItself)
{
    DoubleClick(kLeft | kCtrl);
    // 0.6 is the value the parameter already had, neither its default nor the custom value, so
    // ctrl passes the custom reset by.
    EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.6f}) << "the slider's own ctrl double click";
    mModel.mJournal.clear();
    // With the feature off, the slider falls back to the parameter's own default, 0.1.
    CallIntSlot(*mSlider, "UseCustomReset", 0);
    DoubleClick();
    EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.1f});
    mModel.mJournal.clear();
    // A number other than 1 switches the feature on as well.
    CallIntSlot(*mSlider, "UseCustomReset", 7);
    DoubleClick();
    EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.3f});

    mModel.mJournal.clear();
    // A parameter that cannot be reset gets neither a write nor an empty begin and end, even with
    // the custom reset on.
    mModel.mParams[1].mResetable = false;
    DoubleClick();
    EXPECT_TRUE(mModel.mJournal.empty());
}

// ---- Notify on mouse up ----

class MouseUpNotifier : public ValueShaping
{
protected:
    void SetUp() override
    {
        ValueShaping::SetUp();
        // The main value, its default and the other two values all differ, so each write shows
        // where it came from.
        Param(1, "Main", 0.2f).mDefault = 0.3f;
        Param(2, "Sec", 0.9f);
        Param(3, "Third", 0.5f);
    }
    std::unique_ptr<ISlider> Notifier(const std::string& attributes = "")
    {
        // The third parameter carries another title, so the notifier has to pick its target by the
        // title "secondary".
        auto slider = Build("<slider param=\"Main\" type=\"mouseupnotifier\"" + attributes +
                                "><multiple_params param=\"Sec\" title=\"secondary\"/>"
                                "<multiple_params param=\"Third\" title=\"other\"/></slider>",
                            40, 150);
        mModel.mJournal.clear();
        return slider;
    }
};

TEST_F(MouseUpNotifier, TheSecondaryTakesTheValueOnceAtTheRelease)
{
    auto slider = Notifier();
    slider->mouseDown(Event(*slider, 10, 300, kLeft, 10, 300));
    for (float y : {250.0f, 200.0f})
        slider->mouseDrag(Event(*slider, 10, y, kLeft, 10, 300, 1, true));
    EXPECT_TRUE(mModel.Writes(2).empty());
    EXPECT_FLOAT_EQ(mModel.mParams[2].mValue, 0.9f);
    slider->mouseUp(Event(*slider, 10, 200, kLeft, 10, 300, 1, true));
    // The drag adds 0.2 for each 50 pixels. The main edit is closed before the secondary's begins,
    // so the two never overlap, and the secondary gets only the final 0.6.
    EXPECT_EQ(mModel.mJournal,
              (Journal{"begin 1", "click 1", "set 1 0.4", "set 1 0.6", "end 1", "begin 2", "set 2 0.6", "end 2"}));
    EXPECT_TRUE(slider->GetOpenGestures().empty());
}

// Edits the third parameter from the press on, but lets the release name the main one, as
// features that redirect a gesture do.
class RedirectsThePress : public JuceKelvoraLib::SliderFeature
{
public:
    // The id is passed by reference, so changing it redirects the event. A release keeps the id it
    // came with, which leaves press and release naming different parameters.
    void HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t& paramId)
    {
        if (kind == ISlider::kMouseDown || kind == ISlider::kMouseDrag)
            paramId = GetSlider().GetParamIdFromIdx(2);
    }
};
struct SRedirectedKind
{
    static const std::string& XmlName()
    {
        static const std::string name = "redirected";
        return name;
    }
};
using RedirectedNotifier = JuceKelvoraLib::SliderComposer<ISlider, SRedirectedKind, RedirectsThePress,
                                                          JuceKelvoraLib::WithNotifyOnMouseUp>;

TEST_F(MouseUpNotifier, TheEditsTheSliderOpenedEndOnceWhateverTheReleaseNames)
{
    // Composed for this test alone and constructed directly, so the bounds, the pointer port and
    // the features' attributes are set by hand.
    RedirectedNotifier slider("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1, 2, 3});
    slider.setBounds(0, 0, 40, 150);
    slider.SetPointerPort(&mPort);
    JuceKelvoraLib::SParameterAttribute parameters;
    // Ids and names belong together by index; the main parameter comes first and has no title.
    parameters.mParamIds = {1, 2, 3};
    parameters.mParamNames = {"", "secondary", "other"};
    const XmlNode xml("<slider/>");
    // Gives the features the titles, which the notifier needs to find its secondary before the
    // first event.
    slider.SetFeaturesAttributes(xml.Root(), "K", mBuilder->Shared(), parameters);
    DragVertically(slider, 300, {290});
    // The press opened an edit on parameter 3, and that edit is closed even though the release
    // names parameter 1. No edit on the main parameter is begun or ended.
    EXPECT_EQ(mModel.Gestures(), (Journal{"begin 3", "end 3", "begin 2", "end 2"}));
    // The drag moved parameter 3, so the main one is still at 0.2, and that is what the secondary
    // receives.
    EXPECT_EQ(mModel.Writes(2), std::vector<float>{0.2f}) << "the main parameter's position";
    EXPECT_TRUE(slider.GetOpenGestures().empty());
}

TEST_F(MouseUpNotifier, DoubleClickGivesTheSecondaryTheMainDefault)
{
    for (const char* attributes :
         {"", " reverse=\"1\"", " mapping-min=\"0\" mapping-max=\"100\" mapping-precision=\"0\" mapping-precision-finetune=\"2\""})
    {
        // Set again in each round, since the previous double click left both parameters at 0.3.
        mModel.mParams[1].mValue = 0.4537f;
        mModel.mParams[2].mValue = 0.9f;
        auto slider = Notifier(attributes);
        // The toolkit's order: the second press comes before the double click.
        slider->mouseDown(Event(*slider, 10, 10, kLeft, 10, 10, 2));
        slider->mouseUp(Event(*slider, 10, 10, kLeft, 10, 10, 2));
        // Only the double click's writes are to count, not those the press and release may have
        // made.
        mModel.mJournal.clear();
        slider->mouseDoubleClick(Event(*slider, 10, 10, kLeft, 10, 10, 2));
        // With "reverse" the stored value is still 0.3, not 0.7, and with the fine part on it is
        // not 0.3037.
        EXPECT_EQ(mModel.Writes(2), std::vector<float>{0.3f}) << attributes;
        EXPECT_EQ(mModel.Writes(1), std::vector<float>{0.3f}) << attributes << ": the slider's own reset runs too";
        // Positions are what the slider shows, so equal values must also appear equal when the
        // slider is reversed.
        EXPECT_NEAR(slider->GetPosition(2), slider->GetPosition(1), 1e-6f) << attributes;
    }
}

TEST_F(MouseUpNotifier, WithoutTheTitleTheSliderIsNotBuilt)
{
    // "second" is only the beginning of the title and does not match. The space that ends the
    // expected message is part of it, as the whole text is compared.
    EXPECT_EQ(BuildError("<slider param=\"Main\" type=\"mouseupnotifier\">"
                         "<multiple_params param=\"Sec\" title=\"second\"/></slider>"),
              "(K) WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
}
} // namespace ValueShapingCases
} // namespace SliderTest
