// Sliders bound to no parameter: the vertical drag and the bar, and the MIDI range sliders
// that edit one end of an assignment's range in the MIDI configuration.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/Midi/MidiConfig.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/widgets/sliders/UncontrolledSlider.h"

#include <functional>

namespace SliderTest
{
namespace UncontrolledSliderCases
{
using JuceKelvoraLib::IUncontrolledSlider;
using JuceKelvoraLib::MidiConfig;
using JuceKelvoraLib::MidiConfigManager;
using JuceKelvoraLib::MidiMinMaxSlider;

// The smallest concrete slider: both accessors go straight to the inherited mPosition, so these
// tests see the base class's drag and paint with no configuration behind them.
class PlainSlider : public IUncontrolledSlider
{
public:
    PlainSlider() : IUncontrolledSlider("Plain") {}
    float GetValue() override { return mPosition; }
    void SetValue(float value) override { mPosition = value; }
};

// Tells a function of every range change.
class RangeListener : public MidiConfigManager::IListener
{
public:
    void OnMidiConfigsChanged() override {}
    void OnParamSelectedForMidiAssignment(uint32_t) override {}
    void OnMidiCCAssignmentChanged(uint32_t, int32_t, int32_t, float, float) override {}
    void OnMidiAssignmentRangeChanged(int32_t, int32_t, float, float) override
    {
        if (mOnRange)
            mOnRange();
    }
    // May stay empty. Calling an empty std::function throws std::bad_function_call, which is why
    // the handler tests it first.
    std::function<void()> mOnRange;
};

class UncontrolledSliders : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        // Controller 7 on channel 0 drives parameter 1 over 0.2 .. 0.9.
        MidiConfig mine("Mine");
        mine.AssignCC(7, 0, 1);
        // The range below is set through the manager without naming a configuration, so "Mine" has
        // to be added and selected before it.
        mConfiguration.AddConfig("Mine", mine, false);
        mConfiguration.SelectConfig("Mine");
        mConfiguration.SetAssignmentRange(7, 0, false, 0.2f, 0.9f);
        SParam& param = Param(1, "Level", 0.5f);
        // With plain values from 0 to 100 and the unit "%", a range end near 0.9 reads "90%" in
        // the text tests.
        param.mMapping = MappingTools::PotardMapping(1, 0, 0.0f, 100.0f, 1.0f, 0.5f);
        param.mUnit = "%";
        mController = std::make_unique<RecordingController>(mModel, 1);
    }

    // Reads both ends back from the configuration, not from a slider, so a test sees what was
    // really stored. The id, relative and takeover outputs are dropped.
    std::pair<float, float> Range(int32_t controller = 7)
    {
        int32_t id = 0;
        float lower = 0.0f;
        float upper = 0.0f;
        bool relative = false;
        int32_t takeover = 0;
        mConfiguration.GetAssignmentForCC(controller, 0, id, lower, upper, relative, takeover, true);
        return {lower, upper};
    }

    // Press at y0, drag to each y in turn, release.
    static void Drag(juce::Component& slider, float y0, const std::vector<float>& ys)
    {
        // Later events keep y0 as their press position, so a slider can measure the drag from the
        // press or from the previous event.
        slider.mouseDown(Event(slider, 5, y0, kLeft, 5, y0));
        for (float y : ys)
            slider.mouseDrag(Event(slider, 5, y, kLeft, 5, y0, 1, true));
        // The release happens at the last drag position, so ys must hold at least one value:
        // back() on an empty vector is undefined.
        slider.mouseUp(Event(slider, 5, ys.back(), kLeft, 5, y0, 1, true));
    }

    // Declared before the controller and outliving the sliders, which are locals of the test
    // bodies and refer to it.
    MidiConfigManager mConfiguration;
    std::unique_ptr<RecordingController> mController;
};

// For example 0.9 x 127 = 114.3 is kept as 114, which reads back as 0.8976. Comparisons with a
// round number therefore allow one step, about 0.0079.
constexpr float kStep = 1.0f / 127.0f; // the configuration keeps ranges in MIDI steps

TEST_F(UncontrolledSliders, AHundredPixelsUpIsTheWholeRange)
{
    PlainSlider slider;
    // Only 10 pixels high, so the drags below leave the slider's bounds and must still count.
    slider.setSize(100, 10);
    slider.SetValue(0.3f);
    // 50 pixels up add 0.5 to 0.3.
    Drag(slider, 100, {50});
    EXPECT_NEAR(slider.GetValue(), 0.8f, 1e-5f);
    // 100 pixels up from 0.8 would give 1.8, which is held at 1.
    Drag(slider, 100, {0});
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    slider.SetValue(0.8f);
    // 40 pixels down give 0.4, and the next 60 would give -0.2, which is held at 0.
    Drag(slider, 0, {40, 100});
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.0f);
    EXPECT_FALSE(slider.IsDragging());
}

TEST_F(UncontrolledSliders, TheBarCoversTheValuesShareOfTheWidth)
{
    PlainSlider slider;
    slider.setSize(100, 10);
    // The value falls on half a column, 80.5, so a bar that rounded up would also fill column 80.
    // Column 79 is then the last one painted and column 80 the first left transparent.
    slider.SetValue(0.805f);
    const juce::Image image = SnapshotOf(slider);
    EXPECT_EQ(image.getPixelAt(0, 5).getARGB(), 0xFF00FFFFu);
    EXPECT_EQ(image.getPixelAt(79, 9).getARGB(), 0xFF00FFFFu);
    EXPECT_EQ(image.getPixelAt(80, 5).getAlpha(), 0) << "trunc(0.805 x 100) = 80 columns";
}

TEST_F(UncontrolledSliders, TheUpperSliderShowsAndEditsTheUpperEnd)
{
    MidiMinMaxSlider upper(MidiMinMaxSlider::NameFor(1, MidiMinMaxSlider::kUpperEnd), mConfiguration,
                           mController.get(), 7, 0, MidiMinMaxSlider::kUpperEnd);
    MidiMinMaxSlider lower(MidiMinMaxSlider::NameFor(1, MidiMinMaxSlider::kLowerEnd), mConfiguration,
                           mController.get(), 7, 0, MidiMinMaxSlider::kLowerEnd);
    EXPECT_EQ(upper.getName(), "Param_1_Max_Slider");
    EXPECT_EQ(lower.getName(), "Param_1_Min_Slider");
    upper.setSize(100, 10);
    // The stored ends are 114/127 = 0.8976 and 25/127 = 0.1969, which the parameter's mapping
    // shows as whole percents.
    EXPECT_EQ(upper.GetText(), "90%");
    EXPECT_EQ(lower.GetText(), "20%");
    // Taken from the store because the lower end reads back as 25/127, not 0.2, and the comparison
    // after the drag allows only float rounding.
    const float before = Range().first;
    // From the stored 114/127 down by 0.4.
    Drag(upper, 0, {40});
    // 0.8976 - 0.4 = 0.4976, which is kept as 63/127 = 0.4961 and still reads "50%".
    EXPECT_NEAR(Range().second, 0.5f, kStep);
    EXPECT_FLOAT_EQ(Range().first, before) << "the lower end stays";
    EXPECT_EQ(upper.GetText(), "50%");
    EXPECT_NEAR(upper.GetValue(), 0.5f, kStep);
}

TEST_F(UncontrolledSliders, WithoutAControllerThereIsNoTextButTheDragWorks)
{
    MidiMinMaxSlider upper("Param_1_Max_Slider", mConfiguration, nullptr, 7, 0, MidiMinMaxSlider::kUpperEnd);
    upper.setSize(100, 10);
    // The text needs the controller's parameter, while the drag writes to the configuration alone,
    // so a null controller costs only the text.
    EXPECT_EQ(upper.GetText(), "");
    Drag(upper, 0, {40});
    EXPECT_NEAR(Range().second, 0.5f, kStep);
    EXPECT_EQ(upper.GetText(), "");
}

TEST_F(UncontrolledSliders, AListenerThatDeletesTheSliderEndsTheDrag)
{
    auto upper = std::make_unique<MidiMinMaxSlider>("Param_1_Max_Slider", mConfiguration, mController.get(), 7, 0,
                                                    MidiMinMaxSlider::kUpperEnd);
    upper->setSize(100, 10);
    RangeListener rebuild;
    int deletions = 0;
    // The assignment list rebuilds its rows, and so its sliders, when a range changes.
    rebuild.mOnRange = [&] {
        // This runs inside the slider's own mouseDrag, by way of the configuration's notification.
        // Once the write returns, the drag code must not touch the slider again.
        upper.reset();
        ++deletions;
    };
    mConfiguration.AddListener(&rebuild);
    // The events are sent one by one, as the Drag helper would go on to send a release to the
    // deleted slider.
    upper->mouseDown(Event(*upper, 5, 0, kLeft, 5, 0));
    upper->mouseDrag(Event(*upper, 5, 40, kLeft, 5, 0, 1, true));
    EXPECT_EQ(upper, nullptr);
    EXPECT_EQ(deletions, 1);
    EXPECT_NEAR(Range().second, 0.5f, kStep) << "the write before the deletion stands";
    // The listener is a local and the configuration belongs to the fixture, so it has to be
    // removed before it goes out of scope.
    mConfiguration.RemoveListener(&rebuild);
}

TEST_F(UncontrolledSliders, ARowShownFromAnotherConfigurationShowsWhatIsStored)
{
    // Controller 9 is assigned in the hardware's "Default" configuration only: the current
    // configuration has no entry to store a range in.
    MidiConfig hardware("Default");
    hardware.AssignCC(9, 0, 1);
    hardware.SetAssignmentRange(9, 0, 0.2f, 0.9f);
    mConfiguration.AddConfig("Default", hardware, true);
    mConfiguration.SelectControllerConfig("Default");
    mConfiguration.SelectConfig("");
    // Checks the premise: the lookup still finds the hardware entry after the current
    // configuration is switched. Without it the later comparisons would prove nothing.
    ASSERT_NEAR(Range(9).second, 0.9f, kStep);
    MidiMinMaxSlider upper("Param_1_Max_Slider", mConfiguration, mController.get(), 9, 0, MidiMinMaxSlider::kUpperEnd);
    upper.setSize(100, 10);
    EXPECT_EQ(upper.GetText(), "90%");
    Drag(upper, 0, {40});
    // A stored drag would have left about 0.5 here, as in the tests on controller 7.
    EXPECT_NEAR(Range(9).second, 0.9f, kStep) << "nothing was stored";
    EXPECT_EQ(upper.GetText(), "90%") << "the text shows what the configuration holds";
}
} // namespace UncontrolledSliderCases
} // namespace SliderTest
