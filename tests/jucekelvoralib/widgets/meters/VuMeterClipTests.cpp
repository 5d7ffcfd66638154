// The clip light: full scale lights it, the reset mode decides how it goes out, a press puts
// it out and never lights it, and its picture keeps clear of the glow margins.
#include "../DisplayWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/meters/VuMeterClip.h"

using DisplayTest::DisplayFixture;
using JuceKelvoraLib::VuMeterClip;

namespace
{
// These ids are what Level and Mode notify the clip with. The layout finds the same parameters by
// the names set in SetUp.
constexpr uint32_t kClipPeakId = 3;
constexpr uint32_t kClipModeId = 9;
// Both colours must match bg-color and bg-active-color in Clip, because the picture test compares
// whole ARGB values.
const juce::Colour kClipOff(0xFF102030u);
const juce::Colour kClipOn(0xFFFF2020u);

class VuMeterClipTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        Param(kClipPeakId).mName = "Out";
        Param(kClipModeId).mName = "Mode";
        // The clip takes its reset time from the text of the chosen item: "200 ms" gives 200 and
        // "3 s" gives 3000, while "Hold" has no time and leaves the light on until a press.
        Param(kClipModeId).mItems = {"200 ms", "Hold", "1.5 s", "3 s"};
    }
    std::unique_ptr<VuMeterClip> Clip(const std::string& attributes, bool withMode, int w = 20, int h = 20)
    {
        const std::string children = std::string(R"(<multiple_params param="Out" title="Peak"/>)") +
                                     (withMode ? R"(<multiple_params param="Mode" title="Reset Mode"/>)" : "");
        return Make<VuMeterClip>(R"(<vumeterclip bg-color="FF102030" bg-active-color="FFFF2020" )" + attributes +
                                     ">" + children + "</vumeterclip>",
                                 &VuMeterClip::Create, w, h);
    }
    void Level(VuMeterClip& clip, float value)
    {
        Param(kClipPeakId).mValue = value;
        clip.OnParamValueChanged(kClipPeakId);
    }
    void Mode(VuMeterClip& clip, int index)
    {
        // Aims at the middle of the item's quarter of the range 0 to 1, so rounding cannot tip it
        // into a neighbour: index 3 gives 3.5 / 4 = 0.875. The 4 must equal the number of items in
        // SetUp.
        Param(kClipModeId).mValue = (static_cast<float>(index) + 0.5f) / 4.0f;
        clip.OnParamValueChanged(kClipModeId);
    }
    juce::MouseEvent Press(VuMeterClip& clip)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &clip, &clip, juce::Time::getCurrentTime(), {5.0f, 5.0f},
                                juce::Time::getCurrentTime(), 1, false);
    }
};
} // namespace

// Each step checks the light and the timer together. The timer must not run at full scale, starts
// when the level falls and is not started again by a further fall. Choosing a timed mode on a dark
// clip starts it too, hence the 200 in the first step of mode 0.
TEST_F(VuMeterClipTest, FullScaleLightsItAndTheResetModeDecidesHowItGoesOut)
{
    struct SStep
    {
        const char* mWhat;
        // -1 a press, -2 a tick, 10 + k reset mode k, else a level.
        float mEvent;
        bool mLit;
        int mTimerMs; // 0 = not running
    };
    struct SCase
    {
        const char* mName;
        bool mWithMode;
        std::vector<SStep> mSteps;
    };
    const SCase cases[] = {
        {"threshold", true, {{"0.9989", 0.9989f, false, 0}, {"0.999", 0.999f, true, 0}}},
        {"mode 0",
         true,
         {{"mode 0", 10, false, 200},
          {"full", 1.0f, true, 0},
          {"still full", 1.0f, true, 0},
          {"falls", 0.5f, true, 200},
          {"falls more, timer kept", 0.2f, true, 200},
          {"tick", -2, false, 0}}},
        {"mode 1",
         true,
         {{"mode 1", 11, false, 0},
          {"full", 1.0f, true, 0},
          {"falls", 0.5f, true, 0},
          {"press", -1, false, 0},
          {"full again", 1.0f, true, 0},
          {"press at full scale", -1, false, 0}}},
        {"mode change while lit",
         true,
         {{"mode 0", 10, false, 200},
          {"full", 1.0f, true, 0},
          {"falls", 0.5f, true, 200},
          {"mode 3", 13, true, 3000},
          {"mode 1", 11, true, 0}}},
        {"no mode, no reset time",
         false,
         {{"full", 1.0f, true, 0}, {"falls", 0.1f, true, 0}}},
        {"a click never lights it", false, {{"press", -1, false, 0}}},
    };
    for (const SCase& c : cases)
    {
        // The clip is new for each case, but the parameter values belong to the fixture and carry
        // over, so a case that depends on a mode has to set it first.
        auto clip = Clip("", c.mWithMode);
        for (const SStep& step : c.mSteps)
        {
            // Comparing floats for equality is sound here, because small whole numbers are stored
            // exactly. Levels stay between 0 and 1 and so cannot be mistaken for an event code.
            if (step.mEvent == -1)
            {
                const juce::MouseEvent press = Press(*clip);
                // The press is a full click, down and up, so the result holds whichever of the two
                // the clip reacts to.
                clip->mouseDown(press);
                clip->mouseUp(press);
            }
            else if (step.mEvent == -2)
            {
                clip->timerCallback();
            }
            else if (step.mEvent >= 10)
            {
                Mode(*clip, static_cast<int>(step.mEvent) - 10);
            }
            else
            {
                Level(*clip, step.mEvent);
            }
            EXPECT_EQ(clip->GetToggleState(), step.mLit) << c.mName << ": " << step.mWhat;
            // Folds the timer state into one number, with 0 for stopped, so that one table column
            // covers both.
            EXPECT_EQ(clip->isTimerRunning() ? clip->getTimerInterval() : 0, step.mTimerMs)
                << c.mName << ": " << step.mWhat;
        }
    }
}

// Without a mode parameter the time comes from the reset-time attribute. It is used as the timer
// interval once the level has fallen, and the tick puts the light out and stops the timer.
TEST_F(VuMeterClipTest, TheResetTimeWithoutAModeParameterPutsTheLightOutAfterTheFall)
{
    auto clip = Clip(R"(reset-time="1500")", false);
    Level(*clip, 1.0f);
    Level(*clip, 0.3f);
    ASSERT_TRUE(clip->isTimerRunning());
    EXPECT_EQ(clip->getTimerInterval(), 1500);
    clip->timerCallback();
    EXPECT_FALSE(clip->GetToggleState());
    EXPECT_FALSE(clip->isTimerRunning());
}

// The margin is a share of the width here, despite the attribute's name: 0.1 of 50 columns leaves
// 5 free on each side. Columns 5 and 44 are therefore the first and last lit ones, and 4 and 45
// lie outside.
TEST_F(VuMeterClipTest, TheLitColourShowsAndTheGlowMarginKeepsThePictureInside)
{
    auto clip = Clip(R"(glow-margin-vertical="0.1")", false, 50, 20);
    EXPECT_EQ(Snapshot(*clip).getPixelAt(25, 10).getARGB(), kClipOff.getARGB());
    Level(*clip, 1.0f);
    const juce::Image lit = Snapshot(*clip);
    EXPECT_EQ(lit.getPixelAt(5, 10).getARGB(), kClipOn.getARGB());
    EXPECT_EQ(lit.getPixelAt(44, 10).getARGB(), kClipOn.getARGB());
    EXPECT_NE(lit.getPixelAt(4, 10).getARGB(), kClipOn.getARGB());
    EXPECT_NE(lit.getPixelAt(45, 10).getARGB(), kClipOn.getARGB());
}

TEST_F(VuMeterClipTest, ANameWithoutAnIdAndAFailingControllerAreReportedByName)
{
    auto clip = Clip("", false);
    // Makes the parameter fail when the clip uses it. The exception must not leave
    // OnParamValueChanged: it is logged once under the widget's name, and the light stays out
    // although the level is at full scale.
    Param(kClipPeakId).mThrows = true;
    Level(*clip, 1.0f);
    EXPECT_EQ(CountLogged("gui", "error", "m OnParamValueChanged: the controller failed"), 1);
    EXPECT_FALSE(clip->GetToggleState());
}
