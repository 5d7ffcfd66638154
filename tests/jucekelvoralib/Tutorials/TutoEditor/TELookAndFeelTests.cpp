// The tutorial editor's button background, painted over white at computed points.

#include "DisplayLock.h"
#include "PixelChecks.h"
#include "Waits.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"

#include <gtest/gtest.h>

namespace TutoEditorLookTest
{
using JuceKelvoraLib::TutoEditor::TELookAndFeel;
using PixelChecks::NearColour;

// The channels differ, so a change of saturation shows; a grey would stay the same.
const juce::Colour kButtonColour(0xFF406080);
// Far from both white and the button's colour, so a corner pixel tells outline from bare
// background.
const juce::Colour kRed(0xFFFF0000);

// Paints into an image without a window, so that only the focus test has to put the button on the
// desktop.
class TELookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::MessageManager::getInstance();
        mButton.setSize(kWidth, kHeight);
        mButton.setColour(juce::ComboBox::outlineColourId, kRed);
    }

    // The background alone over white.
    juce::Image Paint(bool over = false, bool down = false)
    {
        juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
        juce::Graphics g(image);
        // Pixels the button leaves uncovered stay white, and a half transparent colour blends with
        // a known one.
        g.fillAll(juce::Colours::white);
        mLookAndFeel.drawButtonBackground(g, mButton, kButtonColour, over, down);
        return image;
    }
    // The pixel at 50, 15 is well away from the outline and the corners.
    juce::Colour Middle(bool over = false, bool down = false) { return Paint(over, down).getPixelAt(kWidth / 2, kHeight / 2); }

    static constexpr int kWidth = 100;
    static constexpr int kHeight = 30;
    // The fill of an enabled button without focus; the other states are derived from it, except
    // focus, which multiplies the saturation by 1.3 instead of 0.9.
    const juce::Colour kPlain = kButtonColour.withMultipliedSaturation(0.9f);
    TELookAndFeel mLookAndFeel;
    juce::TextButton mButton;
};

TEST_F(TELookAndFeelTest, APlainButtonIsASquareRectangleWithItsOutline)
{
    const juce::Image image = Paint();
    EXPECT_TRUE(NearColour(image.getPixelAt(kWidth / 2, kHeight / 2), kPlain, 1));
    EXPECT_TRUE(NearColour(image.getPixelAt(0, 0), kRed, 1));
    EXPECT_TRUE(NearColour(image.getPixelAt(kWidth - 1, 0), kRed, 1));
    EXPECT_TRUE(NearColour(image.getPixelAt(kWidth - 1, kHeight - 1), kRed, 1));
}

TEST_F(TELookAndFeelTest, HeldDownAndHoveredContrastTheColour)
{
    EXPECT_TRUE(NearColour(Middle(false, true), kPlain.contrasting(0.2f), 1));
    EXPECT_TRUE(NearColour(Middle(true, false), kPlain.contrasting(0.05f), 1));
    // Held down wins over hovered: the contrast is 0.2, not 0.05 or the sum.
    EXPECT_TRUE(NearColour(Middle(true, true), kPlain.contrasting(0.2f), 1));
}

TEST_F(TELookAndFeelTest, ADisabledButtonIsHalfTransparent)
{
    // A JUCE component counts as enabled only if its parents are too, so disabling the parent is
    // enough. The parent goes first and lets go of the button without deleting it.
    juce::Component parent;
    parent.addAndMakeVisible(mButton);
    parent.setEnabled(false);
    EXPECT_TRUE(NearColour(Middle(), juce::Colours::white.overlaidWith(kPlain.withMultipliedAlpha(0.5f)), 1));
}

TEST_F(TELookAndFeelTest, ConnectedEdgesKeepTheirCornersSquareAndRoundTheOthers)
{
    struct SCase
    {
        int mEdges;
        bool mLeftSquare;
        bool mRightSquare;
    };
    // A connection on one side squares both corners of that side and leaves the other side round.
    // With one on top all four are square, the bottom ones too.
    for (const SCase& each : {SCase{juce::Button::ConnectedOnLeft, true, false},
                              SCase{juce::Button::ConnectedOnRight, false, true},
                              SCase{juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true, true},
                              SCase{juce::Button::ConnectedOnTop, true, true}})
    {
        mButton.setConnectedEdges(each.mEdges);
        const juce::Image image = Paint();
        // A rounded corner leaves its outermost pixel nearly white. The tolerance is 3 here, not
        // 1, as a smoothed curve may leave a trace of red.
        for (const auto& [x, square] : {std::pair{0, each.mLeftSquare}, std::pair{kWidth - 1, each.mRightSquare}})
            for (const int y : {0, kHeight - 1})
                EXPECT_TRUE(NearColour(image.getPixelAt(x, y), square ? kRed : juce::Colours::white, 3))
                    << each.mEdges << " at " << x << ", " << y;
        EXPECT_TRUE(NearColour(image.getPixelAt(kWidth / 2, kHeight / 2), kPlain, 1)) << each.mEdges;
    }
}

TEST_F(TELookAndFeelTest, AFocusedButtonIsMoreSaturatedNeedsDisplay)
{
    const HostFakes::DisplayLock display;
    // JUCE gives the focus only to a component that wants it and is showing, so this, the desktop
    // and the visibility come before the grab.
    mButton.setWantsKeyboardFocus(true);
    mButton.addToDesktop(0);
    mButton.setVisible(true);
    mButton.grabKeyboardFocus();
    // The window system may grant the focus later, so painting at once could still show the
    // unfocused colour.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return mButton.hasKeyboardFocus(true); }));
    EXPECT_TRUE(NearColour(Middle(), kButtonColour.withMultipliedSaturation(1.3f), 1));
    // Closes the window while the display object above still exists.
    mButton.removeFromDesktop();
}
} // namespace TutoEditorLookTest
