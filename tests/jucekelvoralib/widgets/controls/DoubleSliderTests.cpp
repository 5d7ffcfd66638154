// The double slider: the modifiers that select its second parameter, the sensitivities, the
// parameter shown after a release, the reset of both and the layouts it refuses at build.
#include "ClassicSliderTestSupport.h"

using namespace ClassicSliderSupport;

namespace
{
constexpr uint32_t kFirst = 1;
constexpr uint32_t kSecond = 2;

class DoubleSliderTest : public ClassicSliderFixture
{
protected:
    void SetUp() override
    {
        ClassicSliderFixture::SetUp();
        // The start values 0.2 and 0.1 and the defaults 0.5 and 0.4 all differ, so an edit or a
        // reset that lands on the wrong parameter shows up.
        Param(kFirst, "Cutoff", 0.2f).mDefault = 0.5f;
        Param(kSecond, "Reso", 0.1f).mDefault = 0.4f;
        WriteStrip("dk_10", 10, 4, 16);
    }
    std::unique_ptr<DoubleSlider> Make(const std::string& extra = "")
    {
        return BuildDouble(R"(<double_knob image="dk_10.png" )" + extra +
                           R"(><multiple_params param="Cutoff"/><multiple_params param="Reso"/></double_knob>)");
    }
    float Value(uint32_t id) { return mModel.mParams[id].mValue; }
};
} // namespace

TEST_F(DoubleSliderTest, AModifiedDragEditsTheSecondParameterThenTheFirstIsShown)
{
    // The drag goes up 125 pixels, from y 150 to y 25, and moves a value by 0.5: the second
    // parameter goes from 0.1 to 0.6. With Ctrl the same path counts for a sixteenth, 0.5 / 16 =
    // 0.03125, which gives 0.13125.
    struct SCase
    {
        const char* mName;
        int mMods;
        float mExpected;
    };
    const SCase cases[] = {
        {"Shift", kShift | kLeft, 0.6f},
        {"right button", juce::ModifierKeys::rightButtonModifier, 0.6f},
        {"Ctrl fine-tunes", kCtrl | kLeft, 0.13125f},
    };
    for (const SCase& c : cases)
    {
        // The model outlives each slider. Without this line the second case would start from the
        // 0.6 the first one left.
        mModel.mParams[kSecond].mValue = 0.1f;
        auto slider = Make();
        // Emptied after the build, so that the gestures compared below come from the drag.
        mModel.mJournal.clear();
        Drag(*slider, 50, 150, 50, 25, c.mMods);
        EXPECT_NEAR(Value(kSecond), c.mExpected, 1e-5) << c.mName;
        EXPECT_EQ(Value(kFirst), 0.2f) << c.mName;
        EXPECT_EQ(slider->GetCurrentImage(), 3) << "the first parameter's frame after the release: " << c.mName;
        EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 2", "end 2"})) << c.mName;
    }
    // The modified drags left the first parameter at 0.2, so the same 125 pixels take it to 0.7.
    auto slider = Make();
    Drag(*slider, 50, 150, 50, 25);
    EXPECT_NEAR(Value(kFirst), 0.7f, 1e-5) << "a plain drag edits the first";
}

TEST_F(DoubleSliderTest, ADoubleClickResetsBothEvenInLearnMode)
{
    for (const bool learning : {false, true})
    {
        // Both values move away from their defaults again, because the first pass has reset them
        // in the shared model.
        mModel.mParams[kFirst].mValue = 0.2f;
        mModel.mParams[kSecond].mValue = 0.1f;
        auto slider = Make();
        // Learn mode is set on the first parameter alone; the double click must still reset both.
        slider->GetMidiAssignable(kFirst).SetMidiLearnMode(learning);
        slider->mouseDoubleClick(Event(*slider, 50, 50, kLeft, 50, 50, 2));
        EXPECT_EQ(Value(kFirst), 0.5f) << learning;
        EXPECT_EQ(Value(kSecond), 0.4f) << learning;
    }
}

// The toolkit sends a double click after the second release: the reset of both parameters
// still reaches the host inside a gesture on each.
TEST_F(DoubleSliderTest, ADoubleClickAfterItsReleaseResetsInsideGestures)
{
    auto slider = Make();
    slider->mouseDown(Event(*slider, 50, 50, kLeft, 50, 50, 2));
    slider->mouseUp(Event(*slider, 50, 50, kLeft, 50, 50, 2));
    // Drops what the press and the release recorded, so the gestures checked below must be opened
    // by the double click itself.
    mModel.mJournal.clear();
    slider->mouseDoubleClick(Event(*slider, 50, 50, kLeft, 50, 50, 2));
    EXPECT_EQ(Value(kFirst), 0.5f);
    EXPECT_EQ(Value(kSecond), 0.4f);
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin 1", "begin 2", "end 1", "end 2"}));
}

TEST_F(DoubleSliderTest, AnOffsetOnAContinuousSecondParameterFailsAtBuild)
{
    // Mode is discrete and stands first, so the refusal below must come from the continuous Reso
    // in second place.
    Param(3, "Mode", 0.0f, 4);
    const auto create = &DoubleSlider::Create;
    EXPECT_EQ(BuildError(R"(<double_knob image-nb="0" discrete-value-offset="1"><multiple_params param="Mode"/>)"
                         R"(<multiple_params param="Reso"/></double_knob>)",
                         create),
              "The slider attribute discrete-value-offset can be used only for discrete parameters.");
    // With a discrete parameter in second place the same layout is accepted, and the helper
    // answers "built" in place of an error text.
    Param(4, "Wave", 0.0f, 3);
    EXPECT_EQ(BuildError(R"(<double_knob image-nb="0" discrete-value-offset="1"><multiple_params param="Mode"/>)"
                         R"(<multiple_params param="Wave"/></double_knob>)",
                         create),
              "built");
}
