// The modulation display: the range it asks the view to draw and in which colour, the amount's
// tooltip line, its holds at the centre and at the slider's ends, its sensitivity, which
// parameter a gesture edits and what the host hears, the signal and the display state, the
// manager's rebinding, the layout's errors, and the range on the soft knob.

#include "FeedbackTestSupport.h"

#include <cmath>

namespace SliderTest
{
namespace ModulationCases
{
using JuceKelvoraLib::WithModulationDisplay;

// Parameter ids in the fake model. They appear as text in the gesture journal too, so "begin 1"
// means the main parameter.
constexpr uint32_t kMain = 1;
constexpr uint32_t kFed = 2;
constexpr uint32_t kAmount = 4;
constexpr uint32_t kActivated = 5;
constexpr uint32_t kOtherAmount = 6;
constexpr uint32_t kBase = 7;
// In radians, about 153 degrees to each side of the top. The knob test uses it to turn a position
// from 0 to 1 into an angle.
constexpr float kHalfSweep = 2.6703539f;

// The defaults give a visible range: the amount 0.75 lies 0.25 above its neutral 0.5, which
// doubles to a length of 0.5 from the value 0.25, so the range ends at 0.75.
class ModulationFeature : public FeatureRecordingFixture
{
protected:
    void SetUp() override
    {
        FeatureRecordingFixture::SetUp();
        Param(kMain, "P", 0.25f);
        Param(kFed, "F", 0.0f);
        Param(kAmount, "M", 0.75f);
        Param(kActivated, "Act", 1.0f);
        Param(kOtherAmount, "M2", 0.25f);
        Param(kBase, "B", 0.6f);
    }
    static std::string Element(const std::string& attributes, const std::string& type = "modulation",
                               const std::string& more = "", const std::string& element = "slider")
    {
        // The amount entry is always included, since the feature refuses to load without it.
        // Further entries go through "more", and "element" swaps the slider for a knob.
        return "<" + element + " param=\"P\" type=\"" + type + "\" " + attributes +
               "><multiple_params param=\"M\" title=\"mod-amount\"/>" + more + "</" + element + ">";
    }
    static std::string On(const std::string& attributes = "")
    {
        // Turns modulation on from the start. With the plain Element it stays off until
        // SetHasModulation or a manager turns it on.
        return Element("mod-assign-always-on=\"1\" " + attributes);
    }
};

// Each case paints once and compares the range handed to the view, then reads the amount's tooltip
// line.
TEST_F(ModulationFeature, RangeFromTheValueInTheColourOfItsState)
{
    struct SCase
    {
        const char* mName;
        std::string mAttributes;
        std::string mMore;
        float mAmount;
        bool mHovered;
        bool mDrawn;
        uint32_t mColour;
        float mLength;
        const char* mTooltip;
    };
    const std::string activated = "<multiple_params param=\"Act\" title=\"mod-activated\"/>";
    // The length is 2 * (amount - 0.5) times the multiplier, with its sign turned by reverse: 0.25
    // * 2 * 2 gives -1. The tooltip takes the sign but not the multiplier, hence -0.75. A neutral
    // amount draws nothing unless empty ranges are asked for, and then in grey.
    const SCase cases[] = {
        {"no amount", "", "", 0.5f, false, false, 0, 0.0f, "0.5"},
        {"empty range shown", "show-empty-amount=\"1\"", "", 0.5f, false, true, 0xFFA0A0A0u, 0.0f, "0.5"},
        {"amount", "", "", 0.75f, false, true, 0xFFE88723u, 0.5f, "0.75"},
        {"reversed amount", "mod-reverse=\"1\" mod-range-multiplier=\"2\"", "", 0.75f, false, true, 0xFFE88723u,
         -1.0f, "-0.75"},
        {"not activated", "mod-inactive-color=\"FF112233\"", activated, 0.75f, false, true, 0xFF112233u, 0.5f,
         "0.75"},
        {"hovered", "mod-hover-color=\"FF00FF00\"", "", 0.75f, true, true, 0xFF00FF00u, 0.5f, "0.75"},
        {"hover colour, not hovered", "mod-hover-color=\"FF00FF00\"", "", 0.75f, false, true, 0xFFE88723u, 0.5f,
         "0.75"},
    };
    // Low enough to count as not activated. It affects just the case that lists the mod-activated
    // entry.
    mModel.mParams[kActivated].mValue = 0.3f;
    for (const SCase& each : cases)
    {
        // Set before the build, so the slider starts out with the amount of the case.
        mModel.mParams[kAmount].mValue = each.mAmount;
        auto slider = BuildRecorded<RecordedModulation>(Element("mod-assign-always-on=\"1\" " + each.mAttributes,
                                                                "modulation", each.mMore));
        slider->mHovered = each.mHovered;
        slider->PaintOnce();
        // An assertion rather than an expectation, because the lines below read element 0.
        ASSERT_EQ(slider->mRanges.size(), each.mDrawn ? 1u : 0u) << each.mName;
        if (each.mDrawn)
        {
            EXPECT_EQ(slider->mRanges[0].mColour, each.mColour) << each.mName;
            EXPECT_FALSE(slider->mRanges[0].mMirrored) << each.mName;
            EXPECT_FLOAT_EQ(slider->mRanges[0].mStart, 0.25f) << each.mName;
            EXPECT_NEAR(slider->mRanges[0].mLength, each.mLength, 1e-6f) << each.mName;
        }
        std::vector<UI::SParamInfo> lines;
        slider->GetParamInfos(lines);
        ASSERT_FALSE(lines.empty()) << each.mName;
        // The amount's line is the last one, behind the lines of the slider itself.
        EXPECT_EQ(lines.back().mParamId, static_cast<int32_t>(kAmount)) << each.mName;
        EXPECT_EQ(lines.back().mValueText, each.mTooltip) << each.mName;
        // The line keeps the normal modulation colour even where the range is drawn in the
        // inactive, hover or empty one.
        EXPECT_EQ(lines.back().mColour.getARGB(), 0xFFE88723u) << each.mName;
    }
}

// A "mod-base" entry (a macro's base on its target): the range starts there, follows it, holds
// the amount where the range from it meets an end, and leaves the slider's value drawn.
TEST_F(ModulationFeature, ABaseEntryStartsTheRangeThereAndLeavesTheValueDrawn)
{
    const std::string base = "<multiple_params param=\"B\" title=\"mod-base\"/>";
    auto slider = BuildRecorded<RecordedModulation>(Element("mod-assign-always-on=\"1\"", "modulation", base));
    slider->PaintOnce();
    ASSERT_EQ(slider->mRanges.size(), 1u);
    EXPECT_FLOAT_EQ(slider->mRanges[0].mStart, 0.6f) << "from the base, not the value 0.25";
    EXPECT_NEAR(slider->mRanges[0].mLength, 0.5f, 1e-6f);
    // State 0 here against 2 for the slider without a base: the range starts somewhere else, so it
    // can't stand in for the value.
    EXPECT_EQ(slider->GetMainDisplayState(), 0) << "the value stays drawn";
    auto plain = BuildRecorded<RecordedModulation>(On());
    EXPECT_EQ(plain->GetMainDisplayState(), 2) << "without a base the range marks the value";

    mModel.mParams[kBase].mValue = 0.3f;
    // Stands for the model's notice that the base moved; the next paint has to start the range at
    // the new place.
    slider->OnParamValueChanged(kBase);
    slider->mRanges.clear();
    slider->PaintOnce();
    ASSERT_EQ(slider->mRanges.size(), 1u);
    EXPECT_FLOAT_EQ(slider->mRanges[0].mStart, 0.3f);
    // From base 0.8 the range's end reaches 1 at amount 0.6: held there, as for a value of 0.8.
    mModel.mParams[kBase].mValue = 0.8f;
    // 0.8 + 2 * (a - 0.5) reaches 1 at a = 0.6, and the step to 0.65 is held there.
    // OnParamValueChanged is not called for this change, so the hold has to work from the model's
    // current base.
    EXPECT_NEAR(slider->ApplyDragDelta(kAmount, 0.55f, 0.1f).first, 0.6f, 1e-6f);
}

TEST_F(ModulationFeature, AmountHoldsAtTheCentreAndWhereTheRangeMeetsAnEnd)
{
    struct SCase
    {
        float mBase;
        float mValue;
        float mDelta;
        float mResult;
        bool mReanchor;
    };
    // The dead zone is 0.075 wide. From 0.6 a step of -0.15 ends 0.05 past the centre and is held;
    // -0.2 ends 0.1 past it, and taking off the dead zone leaves 0.475. The flag asks the drag to
    // re-anchor: it is still false 0.005 beyond a hold and true at 0.02.
    const SCase cases[] = {
        {0.5f, 0.6f, -0.15f, 0.5f, false},  // held at the centre
        {0.5f, 0.6f, -0.2f, 0.475f, true},  // past the dead zone: the centre is left
        {0.5f, 0.4f, 0.05f, 0.45f, false},  // no crossing
        {0.5f, 0.5f, 0.02f, 0.52f, true},   // leaving the centre from it
        {0.5f, 0.5f, 0.005f, 0.505f, false},
        // Base 0.8: the range's end reaches 1 at amount 0.6 and holds there for 0.075.
        {0.8f, 0.55f, 0.1f, 0.6f, false},
        {0.8f, 0.55f, 0.125f, 0.6f, false},
        {0.8f, 0.55f, 0.13f, 0.605f, false},
        {0.8f, 0.55f, 0.2f, 0.675f, true},
        // And back down across it.
        {0.8f, 0.7f, -0.15f, 0.6f, false},
    };
    for (const SCase& each : cases)
    {
        // The base decides where the range meets an end. At 0.5 that is at the amounts 0.25 and
        // 0.75, out of reach of these steps, so just the centre holds.
        mModel.mParams[kMain].mValue = each.mBase;
        auto slider = BuildRecorded<RecordedModulation>(On());
        const auto [result, reanchor] = slider->ApplyDragDelta(kAmount, each.mValue, each.mDelta);
        EXPECT_NEAR(result, each.mResult, 1e-6f) << each.mBase << " " << each.mValue << " " << each.mDelta;
        EXPECT_EQ(reanchor, each.mReanchor) << each.mBase << " " << each.mValue << " " << each.mDelta;
    }
    auto slider = BuildRecorded<RecordedModulation>(On());
    // The same step as in the table's second row, but on the main parameter: it passes 0.5 freely
    // and asks for no re-anchoring.
    const auto base = slider->ApplyDragDelta(kMain, 0.6f, -0.2f);
    EXPECT_NEAR(base.first, 0.4f, 1e-6f) << "the base is not held";
    EXPECT_FALSE(base.second);
    auto noDeadZone = BuildRecorded<RecordedModulation>(On("mod-dead-zone=\"0\""));
    // With a dead zone of 0 the amount runs through the centre without stopping: 0.6 - 0.15 =
    // 0.45.
    EXPECT_NEAR(noDeadZone->ApplyDragDelta(kAmount, 0.6f, -0.15f).first, 0.45f, 1e-6f);
}

TEST_F(ModulationFeature, AmountSensitivityAndItsReverse)
{
    auto plain = BuildRecorded<RecordedModulation>(On());
    auto reversed = BuildRecorded<RecordedModulation>(On("mod-reverse=\"1\""));
    const juce::MouseEvent left = Event(*plain, 10, 10, kLeft);
    const juce::MouseEvent ctrl = Event(*plain, 10, 10, kLeft | kCtrl);
    // Exact comparisons work here because the feature hands out the constant itself, or its
    // negative, without further arithmetic.
    EXPECT_EQ(plain->GetDragSensitivity(left, kAmount), WithModulationDisplay::kAmountSensitivity);
    EXPECT_EQ(WithModulationDisplay::kAmountSensitivity, 0.0026666669f);
    EXPECT_EQ(reversed->GetDragSensitivity(left, kAmount), -0.0026666669f);
    // With ctrl the amount's own sensitivity gives way to the 1000 that the main parameter has
    // too, but the reversal still applies.
    EXPECT_EQ(reversed->GetDragSensitivity(ctrl, kAmount), -1000.0f);
    EXPECT_EQ(plain->GetDragSensitivity(ctrl, kAmount), 1000.0f);
    EXPECT_EQ(plain->GetDragSensitivity(left, kMain), 1000.0f);
}

TEST_F(ModulationFeature, DestinationIndexMovesTheFeedbackSlice)
{
    // Each value is its index divided by 16, so a slice taken from the wrong place can be
    // recognised by its numbers.
    std::vector<float> block(16);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<float>(i) / 16.0f;
    SetFloatData(mModel.mParams[kFed], block);
    const std::string fed = "<multiple_params param=\"F\" title=\"feedback\"/>";
    // Offset and size count bytes: 16 bytes are four floats, and offset 8 starts at index 2.
    const std::string attributes =
        "mod-assign-always-on=\"1\" feedback-history-size=\"8\" feedback-data-offset=\"8\" feedback-data-size=\"16\" ";
    auto moved = BuildRecorded<RecordedModulation>(
        Element(attributes + "use-dest-index-as-feedback-offset=\"1\"", "modulation", fed));
    auto fixed = BuildRecorded<RecordedModulation>(Element(attributes, "modulation", fed));
    for (auto* slider : {static_cast<RecordedModulation*>(moved.get()), fixed.get()})
    {
        slider->OnParamValueChanged(kFed);
        // Both sliders need a filled history first, or the check that the index change empties it
        // would prove nothing.
        ASSERT_EQ(slider->GetFeedbackHistory().size(), 4u);
        slider->SetDestIndex(2);
    }
    // 8 + 2 * 16 = 40 bytes, which is float index 10.
    EXPECT_EQ(moved->GetCurrentDataOffset(), 40u);
    EXPECT_TRUE(moved->GetFeedbackHistory().empty());
    // The old slice's statistics go together with its history; -1 is the average while there is no
    // data.
    EXPECT_EQ(moved->GetFeedbackStatistics().mAverage, -1.0f);
    moved->OnParamValueChanged(kFed);
    // The history fills again at the next feedback change, now with the indices 10 to 13.
    EXPECT_EQ(moved->GetFeedbackHistory(), (std::vector<float>{block[10], block[11], block[12], block[13]}));
    EXPECT_EQ(fixed->GetCurrentDataOffset(), 8u);
    // Without the attribute the destination index changes nothing: neither the offset nor the
    // collected history.
    EXPECT_EQ(fixed->GetFeedbackHistory().size(), 4u);
}

TEST_F(ModulationFeature, PressChoosesTheEditedParameterForTheWholeGesture)
{
    struct SCase
    {
        const char* mName;
        const char* mAttributes;
        int mDownMods;
        int mDragMods;
        bool mAmountEdited;
    };
    // The modifiers at the press and during the drag are given separately, so the mid-drag cases
    // can show that just the press counts. Moving one role to another key also changes the plain
    // click: with the amount on cmd, it edits the base.
    const SCase cases[] = {
        {"plain", "", kLeft, kLeft, true},
        {"shift", "", kLeft | kShift, kLeft | kShift, false},
        {"shift pressed mid-drag", "", kLeft, kLeft | kShift, true},
        {"shift let go mid-drag", "", kLeft | kShift, kLeft, false},
        {"base on alt: shift edits the amount", "mod-base-click=\"alt\"", kLeft | kShift, kLeft | kShift, true},
        {"amount on cmd", "mod-amount-click=\"cmd\"", kLeft, kLeft, false},
        {"amount on cmd, held", "mod-amount-click=\"cmd\"", kLeft | juce::ModifierKeys::commandModifier,
         kLeft | juce::ModifierKeys::commandModifier, true},
    };
    for (const SCase& each : cases)
    {
        mModel.mParams[kMain].mValue = 0.25f;
        // Starting at 0.6 and going up keeps clear of both holds. The centre lies below, and from
        // a base of 0.25 the range meets 1 at 0.875, beyond the 0.733 reached here.
        mModel.mParams[kAmount].mValue = 0.6f;
        auto slider = Build(On(each.mAttributes));
        mModel.mJournal.clear();
        slider->mouseDown(Event(*slider, 10, 80, each.mDownMods, 10, 80));
        slider->mouseDrag(Event(*slider, 10, 55, each.mDragMods, 10, 80, 1, true));
        slider->mouseDrag(Event(*slider, 10, 30, each.mDragMods, 10, 80, 1, true));
        slider->mouseUp(Event(*slider, 10, 30, each.mDragMods, 10, 80, 1, true));
        const uint32_t edited = each.mAmountEdited ? kAmount : kMain;
        // Exactly one begin and one end, both for the same parameter, so the host never hears a
        // gesture on the other one.
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + std::to_string(edited),
                                                               "end " + std::to_string(edited)}))
            << each.mName;
        if (each.mAmountEdited)
        {
            // The ctrl of the command key is the fine mode's too: the slider's own rules.
            const bool fine = (each.mDragMods & kCtrl) != 0;
            EXPECT_NEAR(mModel.mParams[kAmount].mValue, 0.6f + 50.0f * (fine ? 0.00025f : 0.0026666669f), 1e-4f)
                << each.mName;
            EXPECT_FLOAT_EQ(mModel.mParams[kMain].mValue, 0.25f) << each.mName;
        }
        else
        {
            // The main parameter moves at the slider's usual 0.004 per pixel: 0.25 + 50 * 0.004 =
            // 0.45.
            EXPECT_NEAR(mModel.mParams[kMain].mValue, 0.25f + 50.0f * 0.004f, 1e-4f) << each.mName;
            EXPECT_FLOAT_EQ(mModel.mParams[kAmount].mValue, 0.6f) << each.mName;
        }
    }
}

TEST_F(ModulationFeature, WithoutModulationADragEditsTheValue)
{
    // The amount entry is there, but nothing has turned modulation on, so a plain click falls to
    // the main parameter.
    auto slider = Build(Element(""));
    EXPECT_FALSE(dynamic_cast<WithModulationDisplay&>(*slider).HasModulation());
    DragVertically(*slider, 80, {30});
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "end 1"}));
}

TEST_F(ModulationFeature, SignalAndDisplayStateFollowTheModulation)
{
    mModel.mParams[kAmount].mValue = 0.7f;
    auto slider = BuildRecorded<RecordedModulation>(
        Element("feedback-hide-main-param=\"1\"", "modulation", "<multiple_params param=\"F\" title=\"feedback\"/>"));
    EXPECT_FALSE(slider->HasModulation());
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(slider->GetSignal("HasModulation", entry));
    std::vector<int> emitted;
    // The entry holds a pointer to the signal, so connecting here attaches to the slider's own
    // signal and not to a copy.
    boost::any_cast<UI::Signal<void(int)>*>(entry.object)->connect([&](int on) { emitted.push_back(on); });

    slider->SetHasModulation(true);
    // One signal with 1, because modulation is on and the amount of 0.7 is not neutral.
    EXPECT_EQ(emitted, std::vector<int>{1});
    EXPECT_EQ(slider->GetMainDisplayState(), 2);
    mModel.mParams[kAmount].mValue = 0.5f;
    slider->OnParamValueChanged(kAmount);
    // A neutral amount sends 0 although modulation itself is still on: the signal tells whether
    // there is something to show.
    EXPECT_EQ(emitted, (std::vector<int>{1, 0}));

    slider->SetHasModulation(false);
    // Turning off sends 0 even though the last signal was already 0, so listeners must accept
    // repeated values.
    EXPECT_EQ(emitted, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(slider->GetMainDisplayState(), 2) << "the feedback hides the value while it is shown";
    mModel.mParams[kAmount].mValue = 0.9f;
    slider->OnParamValueChanged(kAmount);
    EXPECT_EQ(emitted.size(), 3u) << "nothing while off";

    auto plain = BuildRecorded<RecordedModulation>(Element(""));
    plain->SetHasModulation(true);
    plain->SetHasModulation(false);
    // With no feedback to hide the value, turning modulation off brings the display state back to
    // 0.
    EXPECT_EQ(plain->GetMainDisplayState(), 0);

    auto always = BuildRecorded<RecordedModulation>(On());
    EXPECT_TRUE(always->HasModulation());
    EXPECT_EQ(always->GetMainDisplayState(), 2);
}

TEST_F(ModulationFeature, ManagerRebindsTheAmountToTheSelectedSource)
{
    auto first = BuildRecorded<RecordedModulation>(Element(""));
    auto second = BuildRecorded<RecordedModulation>(Element(""));
    FakeModulationManager manager;
    // Both sliders are added before a source is selected, so one selection has to reach each of
    // them.
    manager.Add(*first);
    manager.Add(*second);
    manager.SelectSource(kOtherAmount);
    for (RecordedModulation* slider : {first.get(), second.get()})
    {
        // The amount is found through its place in the slider's parameter list, which now leads to
        // M2 instead of the M of the layout.
        EXPECT_EQ(slider->GetParamIdFromIdx(slider->GetModAmountParamIdx()), kOtherAmount);
        EXPECT_EQ(slider->GetNeutralAmount(), 0.5f);
        EXPECT_EQ(slider->GetModActivatedParamIdx(), -1);
        slider->PaintOnce();
        ASSERT_EQ(slider->mRanges.size(), 1u);
        // 2 * (0.25 - 0.5) = -0.5: the range now runs downwards from the value.
        EXPECT_NEAR(slider->mRanges[0].mLength, -0.5f, 1e-6f) << "the source's amount of 0.25";
    }
    manager.SelectNone();
    first->PaintOnce();
    // With no source selected there is no modulation, so the next paint asks for no range.
    EXPECT_TRUE(first->mRanges.empty());
}

TEST_F(ModulationFeature, SlotsSetThePolarityAndTheColours)
{
    auto slider = BuildRecorded<RecordedModulation>(On());
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(slider->GetSlot("SetAmountBipolar", entry));
    boost::any_cast<UI::Slot<void()>>(entry.object)();
    slider->PaintOnce();
    ASSERT_EQ(slider->mRanges.size(), 1u);
    // A bipolar amount is drawn to both sides of the value. The feature passes this on as a flag
    // and leaves the mirroring to the view.
    EXPECT_TRUE(slider->mRanges[0].mMirrored);
    ASSERT_TRUE(slider->GetSlot("SetAmountUnipolar", entry));
    boost::any_cast<UI::Slot<void()>>(entry.object)();
    EXPECT_FALSE(slider->IsAmountBipolar());

    // The slot counts as called even with an unreadable text; the text is ignored and the colour
    // stays.
    EXPECT_TRUE(CallStringSlot(*slider, "SetModColor", "xyz"));
    EXPECT_EQ(slider->GetModColour().getARGB(), 0xFFE88723u) << "a text without digits keeps the colour";
    EXPECT_TRUE(CallStringSlot(*slider, "SetModColor", "FF00FF00"));
    // Eight hex digits with alpha first, so 80 makes this hover colour half transparent.
    EXPECT_TRUE(CallStringSlot(*slider, "SetModHoverColor", "8000FFFF"));
    EXPECT_EQ(slider->GetModColour().getARGB(), 0xFF00FF00u);
    EXPECT_EQ(slider->GetModHoverColour().getARGB(), 0x8000FFFFu);
}

TEST_F(ModulationFeature, LayoutErrorsAndTheKindsOrder)
{
    // The trailing space and the space before the colon belong to the message.
    const std::string missing = "(K) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ";
    // Each type that includes modulation reports the same missing entry, so the amount is looked
    // for before the other parts of a composed slider check their needs.
    EXPECT_EQ(BuildError("<slider param=\"P\" type=\"modulation\"/>"), missing);
    EXPECT_EQ(BuildError("<slider param=\"P\" type=\"modfader\"/>"), missing) << "read before the fader's size";
    EXPECT_EQ(BuildError("<slider param=\"P\" type=\"doubleandmod\"/>"), missing) << "before the secondary";
    EXPECT_EQ(BuildError("<slider param=\"P\" type=\"doublemodfader\"/>"), missing);
    EXPECT_EQ(BuildError("<slider param=\"P\" type=\"modulationdiscretized\"/>"), missing);
    struct SCase
    {
        const char* mAttributes;
        const char* mText;
    };
    // 0/0 is not a number and 1/0 is infinite, and each has its own message. The second one names
    // the largest float as the limit.
    const SCase cases[] = {
        {"mod-range-multiplier=\"0/0\"", "attribute mod-range-multiplier is not a finite number"},
        {"mod-dead-zone=\"1/0\"", "attribute mod-dead-zone too big: inf (max 340282346638528859811704183484516925440.000000)"},
        {"mod-amount-click=\"hyper\"", "unknown mouse modifier 'hyper'"},
    };
    for (const SCase& each : cases)
        EXPECT_EQ(BuildError(Element(each.mAttributes)), each.mText) << each.mAttributes;
}

TEST_F(ModulationFeature, KnobDrawsTheRangeInTheInnerBandInsteadOfItsValue)
{
    auto knob = Build(Element("mod-assign-always-on=\"1\" fg-color=\"FF0000FF\" bg-color=\"FF404040\"", "modulation",
                              "", "softknob"));
    const juce::Image image = SnapshotOf(*knob);
    // Picks a pixel 48 from the centre at (60, 60). Position 0.5 is the top, and larger positions
    // go clockwise, with the cosine subtracted because y grows downwards.
    auto at = [&](float position) {
        const float theta = (2.0f * position - 1.0f) * kHalfSweep;
        return image.getPixelAt(static_cast<int>(std::lround(60.0f + 48.0f * std::sin(theta))),
                                static_cast<int>(std::lround(60.0f - 48.0f * std::cos(theta))));
    };
    // Allows 2 steps per channel, since drawing and blending round the colours.
    auto near = [](juce::Colour c, uint32_t argb) {
        const juce::Colour e(argb);
        return std::abs(c.getRed() - e.getRed()) <= 2 && std::abs(c.getGreen() - e.getGreen()) <= 2 &&
               std::abs(c.getBlue() - e.getBlue()) <= 2 && std::abs(c.getAlpha() - e.getAlpha()) <= 2;
    };
    // The range runs from the value 0.25 to 0.75, so these three positions lie inside it.
    for (const float position : {0.4f, 0.6f, 0.7f})
        EXPECT_TRUE(near(at(position), 0xFFE88723u)) << position << ": " << at(position).toDisplayString(true);
    // Position 0.1 lies below the value of 0.25, where a plain knob's value span would be. The
    // blue fg-color must not show here.
    EXPECT_TRUE(near(at(0.1f), 0xFF404040u)) << "no value span: " << at(0.1f).toDisplayString(true);
    // Beyond the end of the range at 0.75 the background is left as it is.
    for (const float position : {0.85f, 0.9f})
        EXPECT_TRUE(near(at(position), 0xFF404040u)) << position << ": " << at(position).toDisplayString(true);
}
} // namespace ModulationCases
} // namespace SliderTest
