// The pitch ribbon left of the keyboard in a host: at rest its track shows the centre mark;
// dragged by the pointer, its cursor follows, the host sees the bend and a held note plays
// higher; released, the bend springs back to the centre and the note to its pitch. Points and
// colours come from the installed layout's constants.

#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "HeardPitch.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace
{
using PixelChecks::NearColour;

// The last value the host was told of a parameter.
class LastValue : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged(int, float value) override { mValue = value; }
    void parameterGestureChanged(int, bool) override {}
    std::atomic<float> mValue{0.5f};
};

class RibbonInHostTest : public DemoHost::EditorInHostTest
{
protected:
    // The held note's pitch over a few blocks, once the blocks before have let a change settle.
    std::optional<double> HeldPitch(juce::AudioPluginInstance& plugin, bool start)
    {
        return DemoHost::HeardPitch(plugin, kBlockSize, kSampleRate, [start](juce::MidiBuffer& midi) {
            if (start)
                midi.addEvent(juce::MidiMessage::noteOn(1, 57, 0.8f), 0);
        });
    }
};

TEST_F(RibbonInHostTest, ADragBendsAHeldNoteAndTheReleaseSpringsBackNeedsDisplay)
{
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout = DemoHost::ReadLayoutConstants(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    for (const char* name : {"GAP", "RIBBON_TOP", "RIBBON_W", "RIBBON_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    DemoHost::XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_EQ(mEditor->getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "the editor opens at its layout's size";
    juce::AudioPluginInstance& plugin = *mPlugins.back();

    juce::AudioProcessorParameter* bend = nullptr;
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter->getName(100) == "VST3_PitchBend")
            bend = parameter;
    ASSERT_NE(bend, nullptr) << "the plug-in shows the host no pitch bend";
    LastValue seen;
    seen.mValue = bend->getValue();
    bend->addListener(&seen);

    // The ribbon's middle row; the cursor (8 px) stands on the centre at no bend.
    const int left = static_cast<int>(c.Number("GAP"));
    const int width = static_cast<int>(c.Number("RIBBON_W"));
    const int y = static_cast<int>(c.Number("RIBBON_TOP") + c.Number("RIBBON_H") / 2);
    const int centre = left + width / 2;
    const int travel = width - 8;
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(centre, y), c.Colour("INK_LABEL")); }))
        << "the centre mark at rest: " << PixelAt(centre, y).toDisplayString(true) << "; " << CoveredBy({centre, y});
    EXPECT_TRUE(NearColour(PixelAt(centre + 20, y), c.Colour("KNOB_TRACK")));

    const std::optional<double> rest = HeldPitch(plugin, true);
    ASSERT_TRUE(rest.has_value()) << "the held note has no pitch";

    // Pressed on the centre and dragged 40 px right: (travel + 40) / (2 travel) of the bend,
    // the cursor drawn at the pointer.
    const int to = centre + 40;
    pointer.MoveTo(mWindow->getWindowHandle(), centre, y);
    pointer.Button(true);
    for (int x = centre + 10; x <= to; x += 10)
        pointer.MoveTo(mWindow->getWindowHandle(), x, y);
    const float expected = static_cast<float>(travel + 40) / static_cast<float>(2 * travel);
    const bool bent = TestWaits::PumpUntil([&] { return std::abs(seen.mValue - expected) < 0.01f; });
    const bool cursorShown =
        bent && TestWaits::PumpUntil([&] { return NearColour(PixelAt(to + 4, y), c.Colour("ACCENT")); });
    const std::optional<double> dragged = bent ? HeldPitch(plugin, false) : std::nullopt;
    pointer.Button(false);
    ASSERT_TRUE(bent) << "the host saw " << seen.mValue.load() << ", not " << expected << "; " << KeepPicture("ribbon");
    EXPECT_TRUE(cursorShown) << "the cursor at the pointer: " << PixelAt(to + 4, y).toDisplayString(true);
    ASSERT_TRUE(dragged.has_value());
    // Bent by (expected - 0.5) of +-2 semitones.
    const double ratio = std::pow(2.0, (expected - 0.5) * 2.0 * 2.0 / 12.0);
    EXPECT_NEAR(*dragged / *rest, ratio, 0.005) << *rest << " Hz at rest, " << *dragged << " Hz bent";

    EXPECT_TRUE(TestWaits::PumpUntil([&] { return seen.mValue == 0.5f; })) << "no spring back: " << seen.mValue.load();
    const std::optional<double> back = HeldPitch(plugin, false);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(*back / *rest, 1.0, 0.002) << *back << " Hz after the release";
    bend->removeListener(&seen);
}
} // namespace
