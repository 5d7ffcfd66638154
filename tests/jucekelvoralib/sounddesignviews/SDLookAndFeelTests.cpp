// The sound-design look and feel: its scroll bar, button backgrounds and toggle triangle in
// painted images, and the process's colour and font tables surviving its instances.

#include "DisplayLock.h"
#include "PixelChecks.h"
#include "Waits.h"
#include "WindowFocus.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using JuceKelvoraLib::KColour;
using JuceKelvoraLib::KFont;
using JuceKelvoraLib::KLookAndFeel;
using JuceKelvoraLib::SoundDesignManager::SDLookAndFeel;
using PixelChecks::NearColour;

// Paints the look and feel's parts into images in memory and compares single pixels with the
// expected colours. Scrollbar and Background make a clear ARGB image and call one drawing method
// of mLookAndFeel on it directly, with the hover and press flags as plain arguments; Toggle takes
// a snapshot of a real component instead. A pixel that nothing drew on keeps alpha 0, which is how
// the tests tell drawn from undrawn. The last test stands outside the fixture, because it is about
// the process-wide KColour and KFont tables and who may delete them.
class SDLookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override { juce::MessageManager::getInstance(); }

    // A vertical bar of that width and 100 high, the thumb from 30 over 40.
    juce::Image Scrollbar(int width, int thumbSize)
    {
        juce::Image image(juce::Image::ARGB, width, kBarHeight, true);
        juce::Graphics g(image);
        // The bar is never given a size: the area and the thumb's start and length go in as
        // arguments of the drawing call.
        juce::ScrollBar bar(true);
        mLookAndFeel.drawScrollbar(g, bar, 0, 0, width, kBarHeight, true, kThumbStart, thumbSize, false, false);
        return image;
    }
    // The button's background alone, painted into an image of its size.
    juce::Image Background(juce::Button& button, juce::Colour colour, bool over = false, bool down = false)
    {
        // The button needs its size before this call, since the image takes its width and height
        // from it.
        juce::Image image(juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g(image);
        mLookAndFeel.drawButtonBackground(g, button, colour, over, down);
        return image;
    }
    juce::Image Toggle(bool on)
    {
        juce::ToggleButton toggle("Label");
        toggle.setSize(20, 20);
        toggle.setToggleState(on, juce::dontSendNotification);
        toggle.setLookAndFeel(&mLookAndFeel);
        juce::Image image = toggle.createComponentSnapshot(toggle.getLocalBounds(), true, 1.0f);
        // JUCE expects no component to use a look and feel any more when that is destroyed, so the
        // toggle lets go of it before it goes out of scope.
        toggle.setLookAndFeel(nullptr);
        return image;
    }

    static constexpr int kBarHeight = 100;
    static constexpr int kThumbStart = 30;
    static constexpr int kThumbSize = 40;
    // A button colour of the window.
    const juce::Colour kGrey{0xFF47464D};
    SDLookAndFeel mLookAndFeel;
};

TEST_F(SDLookAndFeelTest, TheScrollBarsSlotThumbAndTintFollowItsWidth)
{
    // The thumb covers y 30 to 70, so the samples lie at y = 50 inside it and at y = 85, below it
    // but still within the bar's 100.
    const int thumbMiddle = kThumbStart + kThumbSize / 2;
    const int outsideThumb = kThumbStart + kThumbSize + 15;
    // Black of alpha 0x10 over white leaves a light grey, about 239 of 255 in each channel.
    const juce::Colour tint = juce::Colours::white.overlaidWith(juce::Colour(0x10000000));
    {
        SCOPED_TRACE("16 wide: slot indent 1");
        const juce::Image bar = Scrollbar(16, kThumbSize);
        EXPECT_TRUE(NearColour(bar.getPixelAt(0, outsideThumb), juce::Colours::white, 0));
        EXPECT_TRUE(NearColour(bar.getPixelAt(8, outsideThumb), juce::Colours::black, 0));
        EXPECT_TRUE(NearColour(bar.getPixelAt(8, 10), juce::Colours::black, 0));
        EXPECT_TRUE(NearColour(bar.getPixelAt(5, thumbMiddle), juce::Colours::white, 0));
        EXPECT_TRUE(NearColour(bar.getPixelAt(7, thumbMiddle), juce::Colours::white, 0));
        // Up to where the tint's gradient starts (0.6 of the width) it has its full strength.
        for (const int x : {8, 9})
            EXPECT_TRUE(NearColour(bar.getPixelAt(x, thumbMiddle), tint, 1)) << x;
        // x = 11 is past 0.6 * 16 = 9.6, inside the gradient, so only a difference from plain
        // white is asked for and no exact shade.
        EXPECT_NE(bar.getPixelAt(11, thumbMiddle), juce::Colours::white);
    }
    {
        SCOPED_TRACE("15 wide: slot indent 0");
        const juce::Image bar = Scrollbar(15, kThumbSize);
        // The pixel that was white at 16 wide is black here: without an indent the slot reaches
        // the left edge.
        EXPECT_TRUE(NearColour(bar.getPixelAt(0, outsideThumb), juce::Colours::black, 0));
    }
    {
        SCOPED_TRACE("no thumb: the slot alone");
        const juce::Image bar = Scrollbar(16, 0);
        // The same pixel is white when the thumb is 40 long, so a length of 0 must draw no thumb
        // at all.
        EXPECT_TRUE(NearColour(bar.getPixelAt(5, thumbMiddle), juce::Colours::black, 0));
        EXPECT_TRUE(NearColour(bar.getPixelAt(10, thumbMiddle), juce::Colours::black, 3));
    }
}

TEST_F(SDLookAndFeelTest, AButtonsFillIsLessSaturatedHalvedWhenDisabledAndContrastedWhenDown)
{
    juce::TextButton button;
    button.setSize(40, 20);
    // The saturation is changed first and the contrast applied to the result, 0.2 when down and
    // 0.05 when over; the other order could give other colours.
    const juce::Colour unfocused = kGrey.withMultipliedSaturation(0.9f);
    EXPECT_EQ(Background(button, kGrey).getPixelAt(20, 10), unfocused);
    EXPECT_EQ(Background(button, kGrey, false, true).getPixelAt(20, 10), unfocused.contrasting(0.2f));
    EXPECT_EQ(Background(button, kGrey, true, false).getPixelAt(20, 10), unfocused.contrasting(0.05f));

    juce::Component parent;
    parent.addAndMakeVisible(button);
    // Only the parent is disabled: a JUCE component counts as enabled only if its parents are too,
    // so the button must be drawn as disabled.
    parent.setEnabled(false);
    const juce::Colour disabled = Background(button, kGrey).getPixelAt(20, 10);
    EXPECT_EQ(disabled.getAlpha(), unfocused.withMultipliedAlpha(0.5f).getAlpha());
    // The image is clear under the fill, so the pixel keeps the fill's own alpha: 255 * 0.5 =
    // 127.5, rounded to 128.
    EXPECT_EQ(disabled.getAlpha(), 128);
}

TEST_F(SDLookAndFeelTest, AFocusedButtonsFillIsMoreSaturatedNeedsDisplay)
{
    const HostFakes::DisplayLock display;
    juce::TextButton button;
    button.setWantsKeyboardFocus(true);
    button.setBounds(0, 0, 40, 20);
    // A component can take the keyboard focus only while it is showing, so the button becomes a
    // window of its own before the focus is asked for.
    button.addToDesktop(0);
    button.setVisible(true);
    ASSERT_TRUE(TestWaits::FocusWindow(button));
    button.grabKeyboardFocus();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return button.hasKeyboardFocus(true); }));
    EXPECT_EQ(Background(button, kGrey).getPixelAt(20, 10), kGrey.withMultipliedSaturation(1.3f));
    button.removeFromDesktop();
}

TEST_F(SDLookAndFeelTest, OnlyAnEdgeConnectedSideLosesItsRoundedCorners)
{
    juce::TextButton button;
    button.setSize(40, 20);
    const juce::Colour background = juce::Colours::transparentBlack;
    EXPECT_NE(Background(button, kGrey).getPixelAt(0, 0), background);
    button.setConnectedEdges(juce::Button::ConnectedOnLeft);
    const juce::Image connected = Background(button, kGrey);
    EXPECT_NE(connected.getPixelAt(0, 0), background);
    // x = 39 is the last column of the 40 wide button; its right side is not connected, so both
    // corner pixels there stay undrawn.
    EXPECT_EQ(connected.getPixelAt(39, 0), background);
    EXPECT_EQ(connected.getPixelAt(39, 19), background);
}

TEST_F(SDLookAndFeelTest, TheToggleIsAWhiteTriangleTurnedHalfARadianWhenOn)
{
    // A point inside the triangle, and where the turn about the origin takes it.
    const float px = 6.4f, py = 9.2f;
    // The turn by 0.5 radian takes (6.4, 9.2) to about (1.2, 11.1), so pixel (1, 11) is empty
    // while the toggle is off and white once it is on.
    const int tx = static_cast<int>(px * std::cos(0.5f) - py * std::sin(0.5f));
    const int ty = static_cast<int>(px * std::sin(0.5f) + py * std::cos(0.5f));
    const juce::Image off = Toggle(false);
    EXPECT_EQ(off.getPixelAt(10, 5), juce::Colours::white);
    EXPECT_EQ(off.getPixelAt(tx, ty).getAlpha(), 0);
    // Below the triangle, where the text would be: nothing drawn.
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(off.getPixelAt(x, 19).getAlpha(), 0) << x;

    const juce::Image on = Toggle(true);
    EXPECT_EQ(on.getPixelAt(tx, ty), juce::Colours::white);
}

TEST(SDLookAndFeelTables, ManyWindowLookAndFeelsLeaveTheProcessTablesToItsOwnInstance)
{
    juce::MessageManager::getInstance();
    // Both tables exist and hold a colour set by the test before the instances come and go, so a
    // table that was deleted and made anew would show.
    KFont::Instance();
    const juce::Colour set(0xFF123456);
    KColour::Instance()->SetColour("popupmenu-bg", set);
    for (int i = 0; i < 200; ++i)
        std::make_unique<SDLookAndFeel>().reset();
    ASSERT_TRUE(KColour::HasInstance());
    EXPECT_TRUE(KFont::HasInstance());
    EXPECT_EQ(KColour::Instance()->GetColour("popupmenu-bg"), set);

    // The process's own instance is the one whose deletion takes both tables with it.
    KLookAndFeel::Instance();
    KLookAndFeel::DeleteInstance();
    EXPECT_FALSE(KColour::HasInstance());
    EXPECT_FALSE(KFont::HasInstance());
}
} // namespace
