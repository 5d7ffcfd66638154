// A document window with a window peer, its title bar and close button in the library's look.
// These tests need an X display (scripts/test runs them under Xvfb) and fail without one.
#include "widgets/DrawableTestSupport.h"

#include <dlfcn.h>
#include <memory>
#include <optional>

namespace
{
using JuceKelvoraLib::KLookAndFeel;

class KLookAndFeelWindowTest : public DrawableTest::DrawableTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, then the fonts are installed, and last the look and feel is
        // created. It looks for its font during construction, so the files have to be there by
        // then.
        DrawableTest::DrawableTest::SetUp();
        for (const char* font : {"Kelvora.ttf", "Inter-Regular.ttf", "fontawesome-webfont.ttf"})
            InstallFont(font);
        juce::LookAndFeel::setDefaultLookAndFeel(KLookAndFeel::Instance());
    }

    void TearDown() override
    {
        // The window goes while the display lock and the look and feel it draws with are still in
        // place. Reversing these steps would leave it using something already released.
        mWindow.reset();
        mDisplay.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        DrawableTest::DrawableTest::TearDown();
    }

    // A window on screen; false without a display.
    bool Open(int buttons)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        // Held from before the window is made until after it is destroyed in TearDown.
        mDisplay.emplace();
        mWindow = std::make_unique<juce::DocumentWindow>("Vexo", juce::Colours::black, buttons, false);
        // With a native title bar the window system would draw it, and nothing of the look and
        // feel would show in the snapshot.
        mWindow->setUsingNativeTitleBar(false);
        mWindow->setBounds(100, 100, 300, 200);
        mWindow->addToDesktop();
        mWindow->setVisible(true);
        return mWindow->getPeer() != nullptr;
    }

    // The left edge, top and bottom of the title's white ink left of x limit, or x -1.
    juce::Rectangle<int> TitleInk(int limit) const
    {
        const int height = mWindow->getTitleBarHeight();
        const juce::Image bar = mWindow->createComponentSnapshot({0, 0, mWindow->getWidth(), height}, true, 1.0f);
        // Starts empty and grows by one pixel at a time. The first bright pixel replaces it, later
        // ones extend it; with none it stays empty, so callers check isEmpty before reading an
        // edge.
        juce::Rectangle<int> ink;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < limit; ++x)
                if (bar.getPixelAt(x, y).getRed() > 128)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({x, y, 1, 1});
        return ink;
    }

    std::optional<UiTest::DisplayLock> mDisplay;
    std::unique_ptr<juce::DocumentWindow> mWindow;
};

TEST_F(KLookAndFeelWindowTest, TitleBarAndCloseButtonOnScreenNeedsDisplay)
{
    ASSERT_TRUE(Open(juce::DocumentWindow::closeButton)) << "no X display: run under scripts/xvfb-run-with-atoms";
    const juce::Image bar =
        mWindow->createComponentSnapshot({0, 0, mWindow->getWidth(), mWindow->getTitleBarHeight()}, true, 1.0f);
    EXPECT_EQ(bar.getPixelAt(2, 2).getARGB(), 0xFF111015u);

    auto* close = dynamic_cast<juce::DrawableButton*>(mWindow->getCloseButton());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getName(), "Close");
    const int k = close->getWidth();
    ASSERT_GT(k, 0);
    // The search stops at the button's left edge, so its white glyph is not mistaken for title
    // text.
    const juce::Rectangle<int> ink = TitleInk(close->getX());
    ASSERT_FALSE(ink.isEmpty());
    // The title begins one button width after the margin of 6. For a button 20 wide its ink must
    // start between 26 and 29; the 3 pixels allow for the space before the first letter.
    EXPECT_GE(ink.getX(), 6 + k);
    EXPECT_LE(ink.getX(), 6 + k + 3);
    EXPECT_LE(ink.getHeight(), 15);
    EXPECT_GE(ink.getHeight(), 8);

    const juce::uint32 colours[] = {0xFFFFFFFF, 0xFFC4C4C4, 0xFF9F9F9F};
    // Listed in the same order as the colours above, so index i pairs a state with its glyph
    // colour.
    const juce::Drawable* images[] = {close->getNormalImage(), close->getOverImage(), close->getDownImage()};
    for (int i = 0; i < 3; ++i)
    {
        const auto* glyph = dynamic_cast<const juce::DrawableText*>(images[i]);
        ASSERT_NE(glyph, nullptr) << i;
        EXPECT_EQ(glyph->getColour().getARGB(), colours[i]) << i;
        EXPECT_EQ(glyph->getFont().getTypefaceName(), "Kelvora") << i;
    }
}

// The counterpart of the test above: without a button nothing is added to the margin, so the ink
// starts between 6 and 9. The whole width can be searched, as there is no glyph to leave out.
TEST_F(KLookAndFeelWindowTest, WithoutACloseButtonTheTitleStartsAtTheTitleSpaceNeedsDisplay)
{
    ASSERT_TRUE(Open(0)) << "no X display: run under scripts/xvfb-run-with-atoms";
    EXPECT_EQ(mWindow->getCloseButton(), nullptr);
    const juce::Rectangle<int> ink = TitleInk(mWindow->getWidth());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.getX(), 6);
    EXPECT_LE(ink.getX(), 9);
}
} // namespace
