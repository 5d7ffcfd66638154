/*
 * Puts one list item in a real desktop window, sends mouse moves to the window's peer and counts
 * the paints and enters that reach the item. The loop runs once with a hover colour of alpha 0 and
 * once with an opaque one. Both passes wait for the first paint, zero the paint count with the
 * pointer off the item, move onto it and look for paints. Painting comes through the message loop,
 * so a count says something only after pumping.
 */
#include "DisplayLock.h"
#include "Waits.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItemAttributes.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveItems.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using JuceKelvoraLib::PlaylistLiveItemAttributes;
using JuceKelvoraLib::PresetLiveComponent;

// Counts each call and then hands it to the base class, so the item still paints and hovers as it
// would in the list.
class CountingItem : public PresetLiveComponent
{
public:
    CountingItem() : PresetLiveComponent("P", 0, 0) {}
    void paint(juce::Graphics& graphics) override
    {
        ++mPaints;
        PresetLiveComponent::paint(graphics);
    }
    void mouseEnter(const juce::MouseEvent& event) override
    {
        ++mEnters;
        PresetLiveComponent::mouseEnter(event);
    }
    int mPaints = 0;
    int mEnters = 0;
};

// A hover colour that cannot show costs no repaint when the pointer comes in; one that can
// is drawn.
TEST(LiveItemHover, AHoverColourWithoutAlphaRepaintsNothingOnMouseEnterNeedsDisplay)
{
    HostFakes::DisplayLock display;
    juce::ScopedJuceInitialiser_GUI gui;
    for (const uint32_t hover : {0x0000AA00u, 0xFF00AA00u})
    {
        juce::Component window;
        window.setBounds(40, 40, 200, 100);
        CountingItem item;
        item.setBounds(0, 0, 200, 60);
        window.addAndMakeVisible(item);
        PlaylistLiveItemAttributes attributes;
        // juce::Colour reads the number as ARGB: 0x0000AA00 is a green with alpha 0, 0xFF00AA00
        // the same green, opaque.
        attributes.mHoverColor = juce::Colour(hover);
        attributes.ApplyToItem(item, 1.0f);
        window.addToDesktop(0);
        window.setVisible(true);
        juce::ComponentPeer* peer = window.getPeer();
        ASSERT_NE(peer, nullptr) << "needs an X server (scripts/xvfb-run-with-atoms)";
        const auto move = [&](float x, float y) {
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {x, y}, {}, 0.0f, 0.0f,
                                   juce::Time::currentTimeMillis());
        };
        // The item covers only the top 60 of the window's 100 pixels, so y 90 is in the window but
        // off the item, while y 30 below is on it.
        move(150.0f, 90.0f);
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return item.mPaints > 0; })) << "the first paint";
        if (juce::Colour(hover).getAlpha() != 0)
        {
            TestWaits::PumpFor(300);
            item.mPaints = 0;
            move(50.0f, 30.0f);
            ASSERT_EQ(item.mEnters, 1) << std::hex << hover;
            EXPECT_TRUE(TestWaits::PumpUntil([&] { return item.mPaints > 0; })) << std::hex << hover;
        }
        else
        {
            // The X server may ask for a redraw of its own (another window opening or closing on
            // a busy display): an entry is tried again, as the hover itself repaints every time.
            bool quiet = false;
            for (int attempt = 1; attempt <= 3 && !quiet; ++attempt)
            {
                move(150.0f, 90.0f);
                TestWaits::PumpFor(300);
                item.mPaints = 0;
                move(50.0f, 30.0f);
                // Proves that the move reached the item; without it, zero paints could just mean
                // that no enter took place.
                ASSERT_EQ(item.mEnters, attempt) << std::hex << hover;
                TestWaits::PumpFor(300);
                quiet = item.mPaints == 0;
            }
            EXPECT_TRUE(quiet) << std::hex << hover << ": " << item.mPaints << " paints after the last entry";
        }
        window.removeFromDesktop();
    }
}
} // namespace
