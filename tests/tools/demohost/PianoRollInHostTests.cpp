// The Output panel's step pattern in a host: the empty grid's groups of four steps as the
// screen shows them, and the note a click places there. Points come from the installed
// layout's constants.

#include "EditorInHostFixture.h"
#include "XPointer.h"
#include "LayoutConstants.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using PixelChecks::NearColour;
using PianoRollInHostTest = DemoHost::EditorInHostTest;

TEST_F(PianoRollInHostTest, AClickPlacesANoteInTheEmptyPatternNeedsDisplay)
{
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout = DemoHost::ReadLayoutConstants(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    for (const char* name : {"OUT_LEFT", "PANEL_TOP", "SCOPE_LEFT", "SCOPE_W", "PATTERN_TOP", "PATTERN_H"})
        ASSERT_EQ(c.mNumbers.count(name), 1u) << "the layout defines no " << name;
    DemoHost::XPointer clicker;
    ASSERT_TRUE(clicker.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    ASSERT_EQ(mEditor->getWidth(), static_cast<int>(c.Number("EDITOR_W"))) << "the editor opens at its layout's size";

    // Four rows by sixteen steps; the cell of row 1, step 5 and one of row 1, step 1.
    const double left = c.Number("OUT_LEFT") + c.Number("SCOPE_LEFT");
    const double top = c.Number("PANEL_TOP") + c.Number("PATTERN_TOP");
    const double w = c.Number("SCOPE_W") / 16.0;
    const double h = c.Number("PATTERN_H") / 4.0;
    const juce::Point<int> cell(static_cast<int>(left + 5.5 * w), static_cast<int>(top + 1.5 * h));
    const juce::Point<int> darkCell(static_cast<int>(left + 1.5 * w), static_cast<int>(top + 1.5 * h));
    EXPECT_EQ(cell, juce::Point<int>(753, 416));

    ASSERT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(cell.x, cell.y), juce::Colour(0xFF545454u), 2); }))
        << "the empty pattern never painted: " << PixelAt(cell.x, cell.y).toDisplayString(true);
    EXPECT_TRUE(NearColour(PixelAt(darkCell.x, darkCell.y), juce::Colour(0xFF4C4C4Cu), 2))
        << PixelAt(darkCell.x, darkCell.y).toDisplayString(true);

    clicker.Click(mWindow->getWindowHandle(), cell.x, cell.y);
    // A click that another test's window took is made again.
    for (int attempt = 1; attempt < 4; ++attempt)
    {
        if (TestWaits::PumpUntil([&] { return NearColour(PixelAt(cell.x, cell.y), juce::Colour(0xFF202020u), 2); },
                                 std::chrono::seconds(5)))
            break;
        clicker.Click(mWindow->getWindowHandle(), cell.x, cell.y);
    }
    EXPECT_TRUE(NearColour(PixelAt(cell.x, cell.y), juce::Colour(0xFF202020u), 2))
        << "the note's body: " << PixelAt(cell.x, cell.y).toDisplayString(true);
    EXPECT_TRUE(NearColour(PixelAt(darkCell.x, darkCell.y), juce::Colour(0xFF4C4C4Cu), 2)) << "one note only";
}
} // namespace
