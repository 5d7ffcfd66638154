// The hardware controller's list as a user meets it in a host: the built bundle's editor in
// JUCE's VST3 host, the MIDI panel opened by its "List" button, the "Controller" list's menu
// opened by a click and its second row, "Generic MIDI Controller", chosen with the arrow keys and
// Return through the X server's test extension. Points and colours come from the installed
// layout's constants; the choice shows as the list's text, far wider than "None". Where ALSA's
// sequencer is missing, the instance's start and editor write nothing to the host's standard
// error.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "WindowPixels.h"
#include "XPointer.h"
#include "tests/support/StandardErrorCapture.h"
#include "tests/support/Waits.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace
{
class MidiControllerInHostTest : public DemoHost::EditorInHostTest
{
protected:
    void SetUp() override
    {
        DemoHost::EditorInHostTest::SetUp();
        juce::String error;
        mLayout = DemoHost::ReadLayoutConstants(
            juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
        ASSERT_TRUE(mLayout.has_value()) << error;
        for (const char* name : {"EDITOR_W", "OSC_LEFT", "OUT_LEFT", "PANEL_TOP", "MIDILEARN_TOP", "MIDILEARN_H",
                                 "MIDILIST_LEFT", "MIDI_ROW2_TOP", "MIDI_ROW2_H", "MIDI_ROW3_TOP", "MIDI_CHOICE_LEFT",
                                 "MIDI_CHOICE_W"})
            ASSERT_EQ(mLayout->mNumbers.count(name), 1u) << "the layout defines no " << name;
        ASSERT_TRUE(mClicker.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    }

    double Number(const char* name) const { return mLayout->Number(name); }
    int Scaled(double value) const
    {
        return static_cast<int>(std::lround(value * mEditor->getWidth() / Number("EDITOR_W")));
    }
    // The list's box on the screen, at the editor's present size.
    juce::Rectangle<int> Box() const
    {
        const double left = Number("OSC_LEFT") + Number("MIDI_CHOICE_LEFT");
        const double top = Number("PANEL_TOP") + Number("MIDI_ROW2_TOP");
        return juce::Rectangle<int>(Scaled(left), Scaled(top), Scaled(Number("MIDI_CHOICE_W")),
                                    Scaled(Number("MIDI_ROW2_H")));
    }
    void Click(juce::Point<int> at) { mClicker.Click(mWindow->getWindowHandle(), at.x, at.y); }

    // The "Port" row's box, below the list's.
    juce::Rectangle<int> PortBox() const
    {
        return Box().withY(Scaled(Number("PANEL_TOP") + Number("MIDI_ROW3_TOP")));
    }
    // The first and last columns of the box's middle band that are brighter than its fill.
    std::pair<int, int> InkSpan() { return InkSpanOf(Box()); }
    std::pair<int, int> InkSpanOf(const juce::Rectangle<int>& box)
    {
        const juce::Image image = AreaAt(box);
        const juce::Colour fill = mLayout->Colour("KNOB_TRACK");
        std::pair<int, int> span{box.getWidth(), -1};
        if (!image.isValid())
            return span;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = image.getHeight() / 2 - 5; y <= image.getHeight() / 2 + 5; ++y)
                if (!PixelChecks::NearColour(image.getPixelAt(x, y), fill, 40) &&
                    image.getPixelAt(x, y).getBrightness() > fill.getBrightness())
                {
                    span.first = std::min(span.first, x);
                    span.second = std::max(span.second, x);
                }
        return span;
    }
    static int Width(std::pair<int, int> span) { return span.second - span.first; }

    // The MIDI panel opened by its "List" button: the list's box shows its fill at its left end.
    void OpenPanel()
    {
        const juce::Point<int> list(Scaled(Number("OUT_LEFT") + Number("MIDILIST_LEFT") + 20),
                                    Scaled(Number("PANEL_TOP") + Number("MIDILEARN_TOP") + Number("MIDILEARN_H") / 2));
        const juce::Colour fill = mLayout->Colour("KNOB_TRACK");
        const juce::Point<int> boxEnd(Box().getX() + Scaled(4), Box().getCentreY());
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt)
        {
            Click(list);
            opened = TestWaits::PumpUntil(
                [&] { return PixelChecks::NearColour(PixelAt(boxEnd.x, boxEnd.y), fill, 8); }, std::chrono::seconds(5));
        }
        ASSERT_TRUE(opened) << "no MIDI panel after the List button; " << CoveredBy(boxEnd) << "; "
                            << KeepPicture("midi-panel");
    }
    // The list's menu opened by a click, its second row chosen with the keys.
    void ChooseGeneric()
    {
        const juce::Point<int> below(Box().getCentreX(), Box().getBottom() + Scaled(12));
        const juce::Colour before = PixelAt(below.x, below.y);
        bool menu = false;
        for (int attempt = 0; attempt < 3 && !menu; ++attempt)
        {
            Click(Box().getCentre());
            menu = TestWaits::PumpUntil([&] { return PixelAt(below.x, below.y) != before; }, std::chrono::seconds(5));
        }
        ASSERT_TRUE(menu) << "no menu under the list; " << CoveredBy(below);
        juce::String error;
        for (const char* key : {"Down", "Down", "Return"})
            ASSERT_TRUE(mReader.TypeKey(key, error)) << error;
        // The box is read once the menu has gone: on a loaded machine its ink can still cover
        // the box when the list's new text is first drawn.
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return PixelAt(below.x, below.y) == before; }))
            << "the menu stayed open after Return; " << CoveredBy(below);
    }

    std::optional<DemoHost::SLayoutConstants> mLayout;
    DemoHost::XPointer mClicker;
};

TEST_F(MidiControllerInHostTest, TheControllerListOffersTheGenericControllerNeedsDisplay)
{
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    const std::pair<int, int> none = InkSpan();
    ASSERT_GE(Width(none), 0) << "no text in the list's box; " << KeepPicture("midi-controller-list");
    // "None" uses no port: the row shows a dash.
    const std::pair<int, int> noPort = InkSpanOf(PortBox());
    ASSERT_GE(Width(noPort), 0) << "no text in the port's box; " << KeepPicture("midi-port-row");

    // The menu shows below the box; its second row is the controller.
    ASSERT_NO_FATAL_FAILURE(ChooseGeneric());
    std::pair<int, int> generic;
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        generic = InkSpan();
        return Width(generic) > 2 * Width(none);
    })) << "the list still shows a text " << Width(generic) << " px wide; " << KeepPicture("midi-controller-chosen");
    EXPECT_GT(generic.first, Scaled(2)) << "the name touches the box's left end";
    EXPECT_LT(generic.second, Box().getWidth() - Scaled(3)) << "the name touches the box's right end";
    // The controller takes a port: the row names it, or says that none is plugged in.
    Click(PortBox().getCentre());
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Width(InkSpanOf(PortBox())) > 3 * Width(noPort); }))
        << "the port's row still shows a text " << Width(InkSpanOf(PortBox())) << " px wide; "
        << KeepPicture("midi-port-chosen");
}

// Where ALSA's sequencer is missing (as here, in containers): the instance's start and its
// editor print nothing on the host's standard error.
TEST_F(MidiControllerInHostTest, TheInstanceWritesNothingToStandardErrorNeedsDisplay)
{
    TestSupport::StandardErrorCapture standardError;
    ASSERT_TRUE(standardError.Start());
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(standardError.Stop(), "");
}

} // namespace
