// The about box as a user meets it in a host: the built bundle's editor in JUCE's VST3 host, the
// clicks made through the X server's test extension, what the screen shows read back from the
// X server. Points and colours come from the installed layout's constants.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "WindowPixels.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
using PixelChecks::NearColour;

using AboutBoxInHostTest = DemoHost::EditorInHostTest;

TEST_F(AboutBoxInHostTest, AboutDarkensTheEditorAroundItsBoxAndAClickOnTheNameGivesTheEditorBackNeedsDisplay)
{
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout = DemoHost::ReadLayoutConstants(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    DemoHost::XPointer clicker;
    ASSERT_TRUE(clicker.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_EQ(mEditor->getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "the editor opens at its layout's size";

    // A point of the editor the box leaves darkened, one in the box's margin (the box is centred
    // in the editor), the header's info button and the product's name in the box.
    const int boxLeft = static_cast<int>((c.Number("EDITOR_W") - c.Number("ABOUT_W")) / 2);
    const int boxTop = static_cast<int>((c.Number("EDITOR_H") - c.Number("ABOUT_H")) / 2);
    const juce::Point<int> darkened(100, 100);
    // The margin's top right corner lies over the Envelope panel's rows, which a software
    // paint fills (the filter's OpenGL screen at its left may still be black).
    const juce::Point<int> margin(boxLeft + static_cast<int>(c.Number("ABOUT_W")) - 10, boxTop + 10);
    const juce::Point<int> about(static_cast<int>(c.Number("EDITOR_W") - c.Number("GAP") - c.Number("ABOUT_SIDE") / 2),
                                 static_cast<int>(c.Number("HEADER_H") / 2));
    const juce::Point<int> name(static_cast<int>(c.Number("EDITOR_W") / 2),
                                boxTop + static_cast<int>(c.Number("GAP") + c.Number("TITLE_H") / 2));

    // The editor has painted once both points show more than the host window's black.
    juce::Colour darkenedBefore;
    juce::Colour marginBefore;
    ASSERT_TRUE(TestWaits::PumpUntil([&] {
        darkenedBefore = PixelAt(darkened.x, darkened.y);
        marginBefore = PixelAt(margin.x, margin.y);
        return (darkenedBefore.getARGB() & 0xFFFFFFu) != 0 && (marginBefore.getARGB() & 0xFFFFFFu) != 0;
    })) << "the editor never painted";
    ASSERT_FALSE(NearColour(marginBefore, c.Colour("BG_TITLEBAR"))) << "the box's place shows its colour already";

    clicker.Click(mWindow->getWindowHandle(), about.x, about.y);
    const auto isDarkened = [&] {
        return PixelAt(darkened.x, darkened.y).getBrightness() < darkenedBefore.getBrightness() - 0.02f;
    };
    // A click that another test's window took (the display lock keeps most of them away) is
    // made again; one the box answered shows its colour within seconds.
    for (int attempt = 1; attempt < 4; ++attempt)
    {
        if (TestWaits::PumpUntil([&] { return NearColour(PixelAt(margin.x, margin.y), c.Colour("BG_TITLEBAR")); },
                                 std::chrono::seconds(5)))
            break;
        clicker.Click(mWindow->getWindowHandle(), about.x, about.y);
    }
    // The box and the darkening behind it may reach the screen in frames of their own.
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        return NearColour(PixelAt(margin.x, margin.y), c.Colour("BG_TITLEBAR")) && isDarkened();
    })) << "after About, the box's margin " << PixelAt(margin.x, margin.y).toDisplayString(true)
        << " (its colour " << c.Colour("BG_TITLEBAR").toDisplayString(true) << "), the editor beside the box "
        << PixelAt(darkened.x, darkened.y).toDisplayString(true) << " (darker than "
        << darkenedBefore.toDisplayString(true) << ")";

    clicker.Click(mWindow->getWindowHandle(), name.x, name.y);
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        return NearColour(PixelAt(margin.x, margin.y), marginBefore) &&
               NearColour(PixelAt(darkened.x, darkened.y), darkenedBefore);
    })) << "after a click on the name: " << PixelAt(margin.x, margin.y).toDisplayString(true) << ", "
        << PixelAt(darkened.x, darkened.y).toDisplayString(true);
}
} // namespace
