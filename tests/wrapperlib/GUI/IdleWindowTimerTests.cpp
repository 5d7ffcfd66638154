// The editor's kind of window on an X server: its display-rate timer stops once what it was asked
// to draw is on the screen, and it still draws what comes after it rests (a component's repaint,
// the X server's exposure of the window), and keeps ticking for a vertical-blank listener.

#include "cmake/JuceIdleWindow.h"
#include "tests/support/DisplayLock.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

// Last: Xlib's macros would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
class PaintedWindow final : public juce::Component
{
public:
    PaintedWindow()
    {
        setOpaque(true);
        setSize(120, 80);
    }
    void paint(juce::Graphics& g) override
    {
        ++mPaints;
        g.fillAll(mColour);
    }

    juce::Colour mColour{juce::Colours::red};
    int mPaints = 0;

protected:
    juce::ComponentPeer* createNewPeer(int styleFlags, void* parentWindow) override
    {
        return VexoJuce::CreateIdleWindowPeer(*this, styleFlags, parentWindow);
    }
};

class IdleWindowTimerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        mWindow.reset();
        if (mX != nullptr)
            XCloseDisplay(mX);
    }

    // The window on the desktop, drawn in red; false without an X server.
    bool ShowAndDraw()
    {
        if (mX == nullptr)
            return false;
        mWindow = std::make_unique<PaintedWindow>();
        mWindow->addToDesktop(0);
        mWindow->setVisible(true);
        return TestWaits::PumpUntil([&] { return Shown() == juce::Colours::red; });
    }

    bool TimerRunning() { return VexoJuce::IsWindowTimerRunning(*mWindow->getPeer()); }

    // The colour the X server shows in the window's middle, read on a connection of the test's.
    juce::Colour Shown()
    {
        const auto window = reinterpret_cast<Window>(mWindow->getWindowHandle());
        // Reading an unmapped window is an X error, which would end the process.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(mX, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return {};
        XImage* image = XGetImage(mX, window, mWindow->getWidth() / 2, mWindow->getHeight() / 2, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return {};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xff), static_cast<juce::uint8>((pixel >> 8) & 0xff),
                            static_cast<juce::uint8>(pixel & 0xff));
    }

    HostFakes::DisplayLock mLock;
    juce::ScopedJuceInitialiser_GUI mJuce;
    Display* mX = XOpenDisplay(nullptr);
    std::unique_ptr<PaintedWindow> mWindow;
};

TEST_F(IdleWindowTimerTest, TheTimerRestsOnceDrawnAndARepaintAfterwardsReachesTheScreenNeedsDisplay)
{
    ASSERT_TRUE(ShowAndDraw()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !TimerRunning(); })) << "the window ticks with nothing to draw";
    for (const juce::Colour colour : {juce::Colours::blue, juce::Colours::lime})
    {
        mWindow->mColour = colour;
        mWindow->repaint();
        EXPECT_TRUE(TimerRunning()) << "a repaint left the timer resting";
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return Shown() == colour; }))
            << "the repaint after a rest never reached the screen: " << Shown().toDisplayString(false);
        EXPECT_TRUE(TestWaits::PumpUntil([&] { return !TimerRunning(); })) << "the timer did not rest again";
    }
}

// An exposure comes from the X server straight to the window, past every component.
TEST_F(IdleWindowTimerTest, AnExposureWhileTheTimerRestsIsDrawnNeedsDisplay)
{
    ASSERT_TRUE(ShowAndDraw()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !TimerRunning(); }));
    const int paints = mWindow->mPaints;
    XClearArea(mX, reinterpret_cast<Window>(mWindow->getWindowHandle()), 0, 0, 0, 0, True);
    XFlush(mX);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mWindow->mPaints > paints; })) << "the exposed window was not drawn";
    EXPECT_EQ(Shown(), juce::Colours::red);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return !TimerRunning(); }));
}

TEST_F(IdleWindowTimerTest, AVerticalBlankListenerKeepsTheTimerTickingNeedsDisplay)
{
    ASSERT_TRUE(ShowAndDraw()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !TimerRunning(); }));
    int ticks = 0;
    juce::VBlankAttachment attachment(mWindow.get(), [&] { ++ticks; });
    // The listener asks nothing to be drawn: the window's first tick comes of this repaint.
    mWindow->repaint();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return ticks >= 4 * VexoJuce::kIdleWindowTicks; }))
        << "the ticks stopped with a listener: " << ticks;
    EXPECT_TRUE(TimerRunning());
}
} // namespace
