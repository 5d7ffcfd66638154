// The oscillator's Wide toggle in a host: raised on a shadow while off, pushed in (no shadow)
// once a click has switched it on and the host has seen the Unison write. Points and colours
// come from the installed layout's constants.

#include "EditorInHostFixture.h"
#include "XPointer.h"
#include "LayoutConstants.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <vector>

namespace
{
using PixelChecks::NearColour;

// The values the host is told of one parameter.
class ParameterLog : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged(int, float value) override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mValues.push_back(value);
    }
    void parameterGestureChanged(int, bool) override {}
    std::vector<float> Values()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mValues;
    }

private:
    std::mutex mMutex;
    std::vector<float> mValues;
};

// Each channel at least that much below the colour.
bool Darker(juce::Colour colour, juce::Colour than, int by)
{
    return colour.getRed() <= than.getRed() - by && colour.getGreen() <= than.getGreen() - by &&
           colour.getBlue() <= than.getBlue() - by;
}

using WideShadowInHostTest = DemoHost::EditorInHostTest;

TEST_F(WideShadowInHostTest, TheWideToggleLosesItsShadowWhenAClickSwitchesItOnNeedsDisplay)
{
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout = DemoHost::ReadLayoutConstants(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    for (const char* name : {"OSC_LEFT", "PANEL_TOP", "ROW_TOP", "ROW_H", "CONTROL_LEFT", "CONTROL_SIDE", "WIDE_TOP",
                             "WIDE_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    DemoHost::XPointer clicker;
    ASSERT_TRUE(clicker.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_EQ(mEditor->getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "the editor opens at its layout's size";

    juce::AudioProcessorParameter* unison = nullptr;
    for (juce::AudioProcessorParameter* parameter : mPlugins.back()->getParameters())
        if (parameter->getName(100) == "Unison")
            unison = parameter;
    ASSERT_NE(unison, nullptr) << "the plug-in shows the host no Unison parameter";
    ParameterLog log;
    unison->addListener(&log);

    // The wrapper in the Unison row under the knob, as wide as it; the button fills it but for
    // the shadow's 4 px.
    const int left = static_cast<int>(c.Number("OSC_LEFT") + c.Number("CONTROL_LEFT"));
    const int top = static_cast<int>(c.Number("PANEL_TOP") + c.Number("ROW_TOP") + c.Number("ROW_H") + c.Number("WIDE_TOP"));
    const int buttonW = static_cast<int>(c.Number("CONTROL_SIDE"));
    const int buttonH = static_cast<int>(c.Number("WIDE_H"));
    const juce::Point<int> right(left + buttonW + 1, top + buttonH / 2);
    const juce::Point<int> below(left + buttonW / 2, top + buttonH + 1);
    const juce::Point<int> face(left + 2, top + 2);
    EXPECT_EQ(right, juce::Point<int>(181, 272));
    EXPECT_EQ(below, juce::Point<int>(152, 285));
    // Clear of the knob above it.
    const int knobBottom = static_cast<int>(c.Number("PANEL_TOP") + c.Number("ROW_TOP") + c.Number("ROW_H") +
                                            (c.Number("ROW_H") + c.Number("CONTROL_SIDE")) / 2);
    EXPECT_LT(knobBottom, top);
    const juce::Colour panel = c.Colour("BG_OSC");

    ASSERT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(face.x, face.y), c.Colour("BG_TITLEBAR")); }))
        << "the Wide button never painted: " << PixelAt(face.x, face.y).toDisplayString(true);
    EXPECT_TRUE(Darker(PixelAt(right.x, right.y), panel, 4)) << "the shadow right of the button while off: "
                                                              << PixelAt(right.x, right.y).toDisplayString(true);
    EXPECT_TRUE(Darker(PixelAt(below.x, below.y), panel, 4)) << "and below it: "
                                                              << PixelAt(below.x, below.y).toDisplayString(true);

    const juce::Point<int> centre(left + buttonW / 2, top + buttonH / 2);
    clicker.Click(mWindow->getWindowHandle(), centre.x, centre.y);
    // A click that another test's window took is made again.
    for (int attempt = 1; attempt < 4; ++attempt)
    {
        if (TestWaits::PumpUntil([&] { return NearColour(PixelAt(face.x, face.y), c.Colour("ACCENT")); },
                                 std::chrono::seconds(5)))
            break;
        clicker.Click(mWindow->getWindowHandle(), centre.x, centre.y);
    }
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !log.Values().empty(); })) << "the host saw no Unison write";
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        return NearColour(PixelAt(right.x, right.y), panel, 2) && NearColour(PixelAt(below.x, below.y), panel, 2);
    })) << "pushed in, no shadow: " << PixelAt(right.x, right.y).toDisplayString(true) << ", "
        << PixelAt(below.x, below.y).toDisplayString(true);
    EXPECT_TRUE(NearColour(PixelAt(face.x, face.y), c.Colour("ACCENT")));
    unison->removeListener(&log);
}
} // namespace
