// Undo and redo as a new user meets them in a host: the built bundle's editor in JUCE's VST3
// host, the pointer moved and pressed through the X server's test extension, what the screen
// shows read back from the X server. Points and colours come from the installed layout.

#include "EditorInHostFixture.h"
#include "LayoutConstants.h"
#include "XPointer.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using PixelChecks::NearColour;

class UndoInHostTest : public DemoHost::EditorInHostTest
{
protected:
    // Pixels of the two images that differ by more than the tolerance.
    static int Differences(const juce::Image& a, const juce::Image& b)
    {
        if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
            return -1;
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += NearColour(a.getPixelAt(x, y), b.getPixelAt(x, y), 4) ? 0 : 1;
        return count;
    }
    int Inked(const juce::Image& image, juce::Colour ink)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += NearColour(image.getPixelAt(x, y), ink, 8) ? 1 : 0;
        return count;
    }
    void Pump(int milliseconds) { TestWaits::PumpFor(milliseconds); }
    juce::AudioProcessorParameter* HostParameter(const juce::String& name) const
    {
        for (juce::AudioProcessorParameter* parameter : mPlugins.front()->getParameters())
            if (parameter->getName(64) == name)
                return parameter;
        return nullptr;
    }
    // For a failure's message: the value the host holds for Cutoff (its last edit from the plug-in).
    juce::String HostCutoff() const
    {
        if (juce::AudioProcessorParameter* parameter = HostParameter("Cutoff"))
            return "the host holds Cutoff at " + juce::String(parameter->getValue(), 6) + " (" +
                   parameter->getCurrentValueAsText() + ")";
        return "the host has no Cutoff";
    }
};

TEST_F(UndoInHostTest, UndoPutsTheDraggedCutoffBackAndRedoReappliesItNeedsDisplay)
{
    juce::String error;
    const std::optional<DemoHost::SLayoutConstants> layout = DemoHost::ReadLayoutConstants(
        juce::File(VEXO_BUNDLE_DIR).getChildFile("Contents/Resources/Vexo V_gui.xml"), error);
    ASSERT_TRUE(layout.has_value()) << error;
    const DemoHost::SLayoutConstants& c = *layout;
    DemoHost::XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen() && mReader.IsOpen(error)) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(OpenEditor()) << "the host window has no place on the X display";
    void* window = mWindow->getWindowHandle();

    const int side = static_cast<int>(c.Number("ABOUT_SIDE"));
    const int middle = static_cast<int>(c.Number("HEADER_H") / 2);
    const juce::Point<int> undo(static_cast<int>(c.Number("UNDO_LEFT")) + side / 2, middle);
    const juce::Point<int> redo(undo.x + side + 4, middle);
    const int control = static_cast<int>(c.Number("CONTROL_SIDE"));
    const double knobTop =
        c.Number("PANEL_TOP") + c.Number("ROW_TOP") + (c.Number("ROW_H") - c.Number("CONTROL_SIDE")) / 2;
    const juce::Rectangle<int> knob(static_cast<int>(c.Number("FILTER_LEFT") + c.Number("CONTROL_LEFT")),
                                    static_cast<int>(knobTop), control, control);
    const juce::Rectangle<int> line(static_cast<int>(c.Number("MSG_LEFT")),
                                    static_cast<int>((c.Number("HEADER_H") - c.Number("MSG_H")) / 2),
                                    static_cast<int>(c.Number("MSG_W")), static_cast<int>(c.Number("MSG_H")));
    const juce::Colour titlebar = c.Colour("BG_TITLEBAR");

    // Both buttons disabled at start: the veil over the title bar's colour at their centres.
    // On a loaded machine the first frame may still show the header before the buttons take
    // the history's state: the veil is waited for, not read from whatever was painted first.
    juce::Colour veiled;
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        veiled = PixelAt(undo.x, undo.y);
        return (veiled.getARGB() & 0xFFFFFFu) != 0 && !NearColour(veiled, titlebar, 8);
    })) << "Undo is veiled: " << veiled.toDisplayString(true);
    EXPECT_GT(veiled.getBrightness(), titlebar.getBrightness()) << "the veil lightens";
    EXPECT_TRUE(NearColour(PixelAt(redo.x, redo.y), veiled)) << "Redo too";

    juce::AudioProcessorParameter* cutoff = HostParameter("Cutoff");
    ASSERT_NE(cutoff, nullptr) << "the host has no Cutoff";
    const float cutoffBefore = cutoff->getValue();

    // A drag of the Cutoff knob upwards, as a user's. A busy X server can deliver the whole
    // gesture before the editor took the pointer's arrival: a drag that left the knob where it
    // was is made again; one that moved Cutoff must have enabled Undo.
    const juce::Image knobBefore = AreaAt(knob);
    bool undoEnabled = false;
    for (int attempt = 0; attempt < 3 && !undoEnabled; ++attempt)
    {
        pointer.MoveTo(window, knob.getCentreX(), knob.getCentreY());
        Pump(100);
        pointer.Button(true);
        Pump(50);
        for (int step = 1; step <= 8; ++step)
        {
            pointer.MoveTo(window, knob.getCentreX(), knob.getCentreY() - 8 * step);
            Pump(30);
        }
        pointer.Button(false);
        undoEnabled = TestWaits::PumpUntil([&] { return NearColour(PixelAt(undo.x, undo.y), titlebar); });
        if (!undoEnabled && std::fabs(cutoff->getValue() - cutoffBefore) > 1e-4f)
            break; // the drag reached Cutoff without entering the history
    }
    ASSERT_TRUE(undoEnabled) << "Undo is enabled after the drag: " << PixelAt(undo.x, undo.y).toDisplayString(true);
    const juce::Image knobAfter = AreaAt(knob);
    ASSERT_GT(Differences(knobBefore, knobAfter), 0) << "the knob turned";
    EXPECT_TRUE(NearColour(PixelAt(redo.x, redo.y), veiled)) << "nothing to redo yet";

    // Pointing at Undo writes its tooltip into the message line, in place of the knob's.
    const juce::Image lineAtKnob = AreaAt(line);
    // Across the editor as a hand moves it: the toolkit takes the first move after a knob's
    // drag for the pointer's return to where the drag began.
    // On a busy server a crossing can still be taken for that return: the hand moves across again.
    const auto showsUndoTip = [&] {
        const juce::Image shown = AreaAt(line);
        return Differences(shown, lineAtKnob) > 10 && Inked(shown, c.Colour("INK_LABEL")) > 10;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt)
    {
        for (const juce::Point<int> at :
             {knob.getCentre().translated(0, 20), juce::Point<int>(undo.x, knob.getY()), undo})
        {
            pointer.MoveTo(window, at.x, at.y);
            Pump(50);
        }
        shown = TestWaits::PumpUntil(showsUndoTip, std::chrono::seconds(5));
    }
    EXPECT_TRUE(shown) << "the message line shows Undo's tooltip; " << CoveredBy(undo);

    // The turned knob as it rests with the hand away from it: read right after the release it
    // may still show the drag's hover, which it loses once the pointer is elsewhere.
    juce::Image knobTurned;
    EXPECT_TRUE(TestWaits::PumpUntil([&] {
        juce::Image previous = AreaAt(knob);
        Pump(100);
        knobTurned = AreaAt(knob);
        return Differences(previous, knobTurned) == 0;
    })) << "the knob comes to rest";

    pointer.Button(true);
    pointer.Button(false);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Differences(AreaAt(knob), knobBefore) == 0; }))
        << "Undo puts the knob back: " << Differences(AreaAt(knob), knobBefore) << " pixels differ; "
        << CoveredBy(knob.getCentre()) << "; " << HostCutoff() << "; " << KeepPicture("undo-in-host-undone");
    // The host's automation takes the first macro (listed under its name, Brightness, and
    // driving Cutoff) away and back: each pass sets Cutoff again from the mapping, which must
    // not bring the drag back.
    juce::AudioProcessorParameter* macro = HostParameter("Brightness");
    ASSERT_NE(macro, nullptr) << "the host has no Brightness";
    const float macroAt = macro->getValue();
    macro->setValueNotifyingHost(macroAt > 0.5f ? macroAt - 0.2f : macroAt + 0.2f);
    macro->setValueNotifyingHost(macroAt);
    // The plug-in moved Cutoff through the mapping and had the host read it again meanwhile.
    EXPECT_NEAR(cutoff->getValue(), cutoffBefore, 1e-4f)
        << "the undone drag stays undone when the macro moves; " << HostCutoff();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Differences(AreaAt(knob), knobBefore) == 0; }))
        << "the knob shows it: " << Differences(AreaAt(knob), knobBefore) << " pixels differ; "
        << KeepPicture("undo-in-host-macro-moved");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(undo.x, undo.y), veiled); }))
        << "the macro's moves are not a step to undo: " << PixelAt(undo.x, undo.y).toDisplayString(true);

    EXPECT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(redo.x, redo.y), titlebar); }))
        << "Redo is enabled: " << PixelAt(redo.x, redo.y).toDisplayString(true) << " where the title bar is "
        << titlebar.toDisplayString(true) << " and Undo shows " << PixelAt(undo.x, undo.y).toDisplayString(true)
        << "; " << CoveredBy(redo) << "; " << KeepPicture("undo-in-host-redo");

    pointer.MoveTo(window, redo.x, redo.y);
    Pump(100);
    pointer.Button(true);
    pointer.Button(false);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Differences(AreaAt(knob), knobTurned) == 0; }))
        << "Redo turns it again: " << Differences(AreaAt(knob), knobTurned) << " pixels differ; "
        << CoveredBy(knob.getCentre()) << "; " << HostCutoff() << "; " << KeepPicture("undo-in-host-redone") << "; "
        << KeepPicture("undo-in-host-turned-knob", knobTurned);
    // Pointed at but disabled: the veil, not the hover.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return NearColour(PixelAt(redo.x, redo.y), veiled); }))
        << "nothing left to redo: " << PixelAt(redo.x, redo.y).toDisplayString(true);
}
} // namespace
