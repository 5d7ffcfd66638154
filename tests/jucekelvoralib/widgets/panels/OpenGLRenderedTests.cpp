// OpenGL-rendered widgets in a real OpenGL context (Mesa under Xvfb): the cached software
// image uploaded as a texture and drawn over the widget's bounds, new uploads only after a
// change, a new render scale or a resize, the way back to software painting when the context
// closes, and the container that switches its subtree on at its first render.

#include "../controls/ButtonTestSupport.h"
#include "OpenGLFrameHost.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/panels/KCachedComponentImage.h"
#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"
#include "tests/support/Waits.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace OpenGLRenderedTest
{
namespace
{
using JuceKelvoraLib::BaseViewOpenGLAdapter;
using JuceKelvoraLib::KCachedComponentImage;
using JuceKelvoraLib::OpenGLRenderedSmartComponent;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using OpenGLFrameHost::GLHost;

// The host samples ten pixels from the top and the bottom edge. With 80 rows those points fall
// well inside the red and the blue half.
constexpr int kWidth = 100;
constexpr int kHeight = 80;

// Red above, blue below; its software paints counted.
class Probe : public OpenGLRenderedSmartComponent
{
public:
    Probe() : OpenGLRenderedSmartComponent("Probe") {}
    void paint(juce::Graphics& graphics) override
    {
        // The counters are atomic because a paint could come from the render thread, and that is
        // just what the second one is there to detect.
        ++mPaints;
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++mOffThreadPaints;
        // The two halves differ so that an image drawn upside down swaps the sampled colours.
        graphics.fillAll(juce::Colours::blue);
        graphics.setColour(juce::Colours::red);
        graphics.fillRect(0, 0, getWidth(), getHeight() / 2);
    }
    void Attach(OpenGLRenderState* state) { mOpenGLRenderState = state; }
    std::atomic<int> mPaints{0};
    std::atomic<int> mOffThreadPaints{0};
};

// The host's panel, rounded.
class Panel : public OpenGLFrameHost::Panel
{
public:
    // A light fill and a dark border that differ from both button colours and from the black clear
    // colour, so a sampled pixel tells what was drawn there.
    Panel() : OpenGLFrameHost::Panel(juce::Colour(0xFFE0A050u), juce::Colour(0xFF203040u))
    {
        // The rounding leaves the corner pixels of the panel uncovered, so the host's clear colour
        // must show there.
        SetRoundedCornersSize(10.0f);
        SetRoundedCorners(kCornerAll);
    }
};

// The host builds its samples from red, green and blue alone, so they come back fully opaque, as
// these constants are.
constexpr juce::uint32 kRed = 0xFFFF0000u;
constexpr juce::uint32 kBlue = 0xFF0000FFu;
constexpr juce::uint32 kBlack = 0xFF000000u;

// Their windows open at the screen's origin: other processes' window tests must not see them.
class OpenGLRenderedTest : public UiTest::JuceUiTest
{
protected:
    UiTest::DisplayLock mDisplayLock;
};

TEST_F(OpenGLRenderedTest, AWidgetNeverSwitchedOnDrawsNothingNeedsDisplay)
{
    Probe probe;
    // The widget is declared before the host, here and below, so the host goes first. Its closing
    // context still calls the widget to release the texture.
    GLHost host(probe, kWidth, kHeight);
    host.Open();
    ASSERT_TRUE(host.Frame()) << "no OpenGL frame came";
    // Attached to a render state but not switched on, the widget has neither image nor texture,
    // and the frame keeps its black clear colour.
    EXPECT_EQ(probe.GetTexture(), nullptr);
    EXPECT_EQ(probe.GetCachedImage(), nullptr);
    EXPECT_EQ(host.mTop.load(), kBlack);
}

TEST_F(OpenGLRenderedTest, TheCachedImageIsDrawnAsOneTextureUploadedOnlyAfterAChangeNeedsDisplay)
{
    Probe probe;
    GLHost host(probe, kWidth, kHeight);
    // The switch works before a context exists: on the message thread the cached image is
    // installed at once, and the texture follows with a later frame.
    probe.SetOpenGLRendering();
    KCachedComponentImage* image = probe.GetCachedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(probe.getCachedComponentImage(), image) << "installed as the toolkit's cached image";
    host.Open();
    // Waits for the upload count and not for a fixed number of frames.
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTextureUploadCount() == 1; }));
    ASSERT_NE(probe.GetTexture(), nullptr);
    EXPECT_NE(probe.GetTexture()->getTextureID(), 0u);
    EXPECT_EQ(host.mTop.load(), kRed) << "the image's top is at the top: no flip";
    EXPECT_EQ(host.mBottom.load(), kBlue);

    // Two more frames draw without any invalidation, so the count must stay at 1 while the picture
    // is still there.
    ASSERT_TRUE(host.Frame());
    ASSERT_TRUE(host.Frame());
    EXPECT_EQ(probe.GetTextureUploadCount(), 1) << "nothing was invalidated";
    EXPECT_EQ(probe.GetCachedImage(), image);
    EXPECT_EQ(host.mTop.load(), kRed) << "the texture is drawn again";

    // The request goes to the installed cached image, marks it invalid and so causes one new
    // upload.
    probe.repaint();
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTextureUploadCount() == 2; }))
        << "a repaint of the widget is uploaded";
    EXPECT_EQ(probe.mOffThreadPaints.load(), 0) << "never painted on the render thread";
}

TEST_F(OpenGLRenderedTest, ANewRenderScaleReplacesTheImageAndAResizeUploadsAgainNeedsDisplay)
{
    Probe probe;
    GLHost host(probe, kWidth, kHeight);
    probe.SetOpenGLRendering();
    KCachedComponentImage* first = probe.GetCachedImage();
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTextureUploadCount() == 1; }));
    EXPECT_EQ(probe.GetCachedImage(), first);

    // The scale belongs to the state shared through Attach. The widget meets the new value when it
    // next renders and replaces its image to match.
    host.mState.mRenderScale = 2.0f;
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTextureUploadCount() == 2; }));
    // The old pointer is compared as an address only. The component owned that image and dropped
    // it when the new one was installed, so it must not be dereferenced.
    EXPECT_NE(probe.GetCachedImage(), first) << "a new cached image at the new scale";
    EXPECT_EQ(probe.getCachedComponentImage(), probe.GetCachedImage());
    EXPECT_EQ(host.mTop.load(), kRed);

    // Fetched again, because the resize below is checked against the image made for the new scale.
    KCachedComponentImage* second = probe.GetCachedImage();
    // The widget now covers the upper 60 of the 80 rows. Counted from the bottom it spans 20 to
    // 80: the top sample at 70 is still in its red half, and the bottom sample at 10 falls below
    // it on the clear colour.
    probe.setBounds(0, 0, kWidth, kHeight - 20);
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTextureUploadCount() == 3; }))
        << "a resize invalidates all of the image";
    EXPECT_EQ(probe.GetCachedImage(), second) << "a resize keeps the cached image";
    EXPECT_EQ(host.mTop.load(), kRed);
    EXPECT_EQ(host.mBottom.load(), kBlack) << "drawn over the smaller bounds only";
}

TEST_F(OpenGLRenderedTest, ClosingTheContextReturnsToSoftwarePaintingUntilSwitchedOnAgainNeedsDisplay)
{
    Probe probe;
    GLHost host(probe, kWidth, kHeight);
    probe.SetOpenGLRendering();
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTexture() != nullptr; }));

    // Closing makes the host's context callback release the widget's resources, so the texture is
    // gone when this returns.
    host.Close();
    EXPECT_EQ(probe.GetTexture(), nullptr) << "the texture went with the context";
    // The component's side waits for the message thread.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return probe.GetCachedImage() == nullptr; }));
    EXPECT_EQ(probe.getCachedComponentImage(), nullptr) << "software painting again";
    const juce::Image software = probe.createComponentSnapshot(probe.getLocalBounds());
    // Row 5 lies in the red half, rows 0 to 39, so the plain paint routine is drawing again.
    EXPECT_EQ(software.getPixelAt(kWidth / 2, 5).getARGB(), kRed);

    // A new context switches its tree on again, as the root view does.
    host.Open();
    // The widget was switched on for the old context only. Frames of the new one must not bring a
    // texture back without another call of SetOpenGLRendering.
    ASSERT_TRUE(host.Frame());
    ASSERT_TRUE(host.Frame());
    EXPECT_EQ(probe.GetTexture(), nullptr) << "off until switched on";
    probe.SetOpenGLRendering();
    ASSERT_TRUE(host.FrameUntil([&] { return probe.GetTexture() != nullptr; }));
    EXPECT_EQ(probe.getCachedComponentImage(), probe.GetCachedImage());
    EXPECT_EQ(host.mTop.load(), kRed);
}

TEST_F(OpenGLRenderedTest, AReleaseOnTheMessageThreadRemovesTheImageAtOnce)
{
    Probe probe;
    probe.setSize(kWidth, kHeight);
    // No window or context is needed here: installing and removing the cached image is the
    // component's side alone.
    probe.SetOpenGLRendering();
    ASSERT_NE(probe.getCachedComponentImage(), nullptr);
    // On the message thread the removal is done within the call, so the checks follow without
    // pumping messages.
    probe.ReleaseOpenGLResources();
    EXPECT_EQ(probe.GetCachedImage(), nullptr);
    EXPECT_EQ(probe.getCachedComponentImage(), nullptr);
}

TEST_F(OpenGLRenderedTest, TheWidgetIsPaintedAndSwitchedOnOnlyOnTheMessageThread)
{
    Probe probe;
    probe.setSize(kWidth, kHeight);
    probe.SetOpenGLRendering();
    KCachedComponentImage* image = probe.GetCachedImage();
    // The call comes from a foreign thread with no context and no render state attached. It must
    // return without painting the widget or making a texture.
    std::thread other([&] { probe.RenderOpenGLWithinParentContext(); });
    other.join();
    EXPECT_EQ(probe.mPaints.load(), 0) << "the widget was not painted off the message thread";
    // Switched on from another thread (as the root view does from its first frame), the image
    // is installed on the message thread.
    Probe later;
    later.setSize(kWidth, kHeight);
    std::thread renderThread([&] { later.SetOpenGLRendering(); });
    renderThread.join();
    // The message loop has not run since the thread ended, so the installation is still waiting
    // and the image is null. Pumping messages then carries it out.
    EXPECT_EQ(later.GetCachedImage(), nullptr);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return later.GetCachedImage() != nullptr; }));
    EXPECT_EQ(later.mOffThreadPaints.load(), 0);
    // The render call from the other thread left the first widget's image in place.
    EXPECT_EQ(probe.GetCachedImage(), image);
    EXPECT_EQ(probe.GetTexture(), nullptr);
}

TEST_F(OpenGLRenderedTest, TheAdapterSwitchesItsSubtreeOnOnceAtItsFirstRender)
{
    // Declared before the adapter, which keeps a pointer to it.
    OpenGLRenderState state;
    BaseViewOpenGLAdapter adapter("Slot 0 View Comp", &state);
    EXPECT_TRUE(adapter.IsOpenGLRendered());
    EXPECT_EQ(adapter.GetOpenGLRenderState(), &state);
    // Declared after its parent and so destroyed first; a JUCE component removes itself from its
    // parent when it is destroyed.
    Probe probe;
    adapter.setSize(kWidth, kHeight);
    adapter.addAndMakeVisible(probe);
    probe.setBounds(0, 0, kWidth, kHeight);

    // Being created as OpenGL-rendered does not yet switch anything on; the first render does.
    EXPECT_FALSE(adapter.IsOpenGLEnabled());
    adapter.RenderOpenGLWithinParentContext();
    EXPECT_TRUE(adapter.IsOpenGLEnabled());
    KCachedComponentImage* image = probe.GetCachedImage();
    ASSERT_NE(image, nullptr) << "the child was switched on";
    EXPECT_EQ(adapter.getCachedComponentImage(), nullptr) << "the adapter itself keeps painting in software";
    // A second switch of the child could replace its image, so the unchanged pointer shows that
    // the render did not repeat it.
    adapter.RenderOpenGLWithinParentContext();
    EXPECT_EQ(probe.GetCachedImage(), image) << "only once";

    adapter.ReleaseOpenGLResources();
    EXPECT_EQ(probe.GetCachedImage(), nullptr) << "the release reaches the children";
    // The flag records that the first render took place, and the release leaves it set.
    EXPECT_TRUE(adapter.IsOpenGLEnabled()) << "never cleared";
}

// A panel with a real button inside, built from the button's element as a layout builds it.
class OpenGLPanelTest : public ButtonTest::ButtonFixture
{
protected:
    static constexpr int kPanelWidth = 120;
    static constexpr int kPanelHeight = 90;
    static constexpr juce::uint32 kButtonOff = 0xFF1060C0u;
    // The same value as the button's bg-active-color attribute below; the two must change
    // together.
    static constexpr juce::uint32 kButtonOn = 0xFF30D070u;

    void SetUp() override
    {
        ButtonTest::ButtonFixture::SetUp();
        // The builder's common pass gives the fill; the button's own attributes its lit fill.
        const UITest::Xml element(R"(<button title="B" bg-active-color="FF30D070"/>)");
        // The element supplies the button's own attributes only. Fill, parent and bounds are set
        // by hand in the lines that follow.
        mButton.reset(JuceKelvoraLib::Button::Create(element.Root(), "B", Shared()));
        mButton->SetBgColour(juce::Colour(kButtonOff));
        mPanel.setSize(kPanelWidth, kPanelHeight);
        mPanel.addAndMakeVisible(*mButton);
        mButton->setBounds(20, 12, 60, 30); // off the centre lines: a flipped or shifted frame shows
        // Called last, once the button has its colour, parent and bounds.
        mButton->UpdateAfterChildrenLoading();
    }
    void TearDown() override
    {
        // Only detaches the button, since removing a child does not delete it. The reset below
        // then destroys it, before the base fixture is torn down.
        mPanel.removeAllChildren();
        mButton.reset();
        ButtonTest::ButtonFixture::TearDown();
    }
    // The button's centre in the panel.
    juce::Point<int> ButtonCentre() const { return mButton->getBounds().getCentre(); }

    UiTest::DisplayLock mDisplayLock; // its window too opens at the screen's origin
    Panel mPanel;
    std::unique_ptr<JuceKelvoraLib::Button> mButton;
};

TEST_F(OpenGLPanelTest, ThePanelReadBackFromItsFrameEqualsItsSoftwarePaintingNeedsDisplay)
{
    // Toggled before the snapshot, so both pictures show the lit button.
    mButton->SetToggleState(true);
    // Taken before the panel is switched on, so it comes from plain software painting without the
    // cached image.
    const juce::Image software = mPanel.createComponentSnapshot(mPanel.getLocalBounds(), true, 1.0f);
    GLHost host(mPanel, kPanelWidth, kPanelHeight);
    mPanel.SetOpenGLRendering();
    // Set before the window opens, so the first frame that shows the texture is already read back
    // whole.
    host.mReadWholeFrame = true;
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return mPanel.GetTextureUploadCount() >= 1; }));
    const juce::Image frame = host.TakeFrame();
    ASSERT_TRUE(frame.isValid());
    int worst = 0;
    juce::Point<int> worstAt;
    for (int y = 0; y < kPanelHeight; ++y)
        for (int x = 0; x < kPanelWidth; ++x)
        {
            // The frame shows the snapshot over its black clear colour.
            const juce::Colour expected = juce::Colours::black.overlaidWith(software.getPixelAt(x, y));
            const juce::Colour seen = frame.getPixelAt(x, y);
            // The largest difference of the three colour channels. Alpha is left out, since the
            // frame is read back without it.
            const int difference = std::max({std::abs(expected.getRed() - seen.getRed()),
                                             std::abs(expected.getGreen() - seen.getGreen()),
                                             std::abs(expected.getBlue() - seen.getBlue())});
            // Keeps the worst pixel and its place, so a failure gives one position and not a line
            // for each of the 10800 pixels.
            if (difference > worst)
            {
                worst = difference;
                worstAt = {x, y};
            }
        }
    // One step of 255 is allowed for the rounding of colours on their way through the texture and
    // the blending.
    EXPECT_LE(worst, 1) << "at " << worstAt.toString().toStdString();
    // Not a frame of one colour: the clear corner, the panel's fill and the lit button are there.
    EXPECT_EQ(frame.getPixelAt(0, 0).getARGB(), kBlack);
    // The button spans x from 20 to 79 and y from 12 to 41, so (10, 45) shows the panel's own
    // fill.
    EXPECT_TRUE(ButtonTest::Near(frame.getPixelAt(10, kPanelHeight / 2).getARGB(), 0xFFE0A050u, 1));
    // The button's centre is (50, 27). In a flipped frame that point would show row 62, below the
    // button, and the colour would not match.
    EXPECT_TRUE(ButtonTest::Near(frame.getPixelAt(ButtonCentre().x, ButtonCentre().y).getARGB(), kButtonOn, 1));
}

TEST_F(OpenGLPanelTest, AnUnchangedFrameUploadsNothingAndOneToggledButtonOneImageNeedsDisplay)
{
    GLHost host(mPanel, kPanelWidth, kPanelHeight);
    mPanel.SetOpenGLRendering();
    host.mReadWholeFrame = true;
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return mPanel.GetTextureUploadCount() == 1; }));
    // The extra frames give a needless upload the chance to happen before the count is checked.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(host.Frame());
    EXPECT_EQ(mPanel.GetTextureUploadCount(), 1) << "unchanged frames upload nothing";
    EXPECT_TRUE(ButtonTest::Near(host.TakeFrame().getPixelAt(ButtonCentre().x, ButtonCentre().y).getARGB(),
                                 kButtonOff, 1));

    // The button has no cached image of its own, so its repaint request travels up to the panel,
    // whose image is uploaded again.
    mButton->SetToggleState(true);
    // Accepts 2 or more so that the wait cannot miss the count. The exact check comes after three
    // further frames, when a second upload for the same toggle would have shown.
    ASSERT_TRUE(host.FrameUntil([&] { return mPanel.GetTextureUploadCount() >= 2; }));
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(host.Frame());
    EXPECT_EQ(mPanel.GetTextureUploadCount(), 2) << "one upload for the one toggle";
    EXPECT_TRUE(ButtonTest::Near(host.TakeFrame().getPixelAt(ButtonCentre().x, ButtonCentre().y).getARGB(),
                                 kButtonOn, 1));
}

// The thread sanitizer build runs this one: the message thread toggles and repaints while the
// render thread uploads and draws.
TEST_F(OpenGLPanelTest, TwoHundredFramesWithAButtonTogglingInsideThePanelNeedsDisplay)
{
    GLHost host(mPanel, kPanelWidth, kPanelHeight);
    mPanel.SetOpenGLRendering();
    host.Open();
    ASSERT_TRUE(host.FrameUntil([&] { return mPanel.GetTextureUploadCount() == 1; }));
    for (int frame = 0; frame < 200; ++frame)
    {
        // The state flips before every frame, so there is new work for the render thread while
        // this thread goes on changing the button.
        mButton->SetToggleState(!mButton->GetToggleState());
        ASSERT_TRUE(host.Frame()) << "frame " << frame;
    }
    // The bounds are loose on purpose: several repaints may end up in one upload, so the count
    // need not reach 200, but it can never exceed the frames drawn.
    EXPECT_GT(mPanel.GetTextureUploadCount(), 1);
    EXPECT_LE(mPanel.GetTextureUploadCount(), host.mFrames.load()) << "no more than one upload a frame";
    // Closed explicitly, so the release of the texture can be checked while the panel still
    // exists.
    host.Close();
    EXPECT_EQ(mPanel.GetTexture(), nullptr);
}
} // namespace
} // namespace OpenGLRenderedTest
