// The sample viewers in a real OpenGL context (Mesa under Xvfb): the same pixels as their
// software paint, and "ZoomChanged" from the pass delivered on the message thread.

#include "SampleViewerTestSupport.h"
#include "../panels/OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include <atomic>

using namespace SampleViewerTest;

namespace
{
// Attach gives outside code a way to set the base's mOpenGLRenderState, which Frame() clears again
// once the host is gone.
class AttachedSampleViewer : public SampleViewer
{
public:
    using SampleViewer::SampleViewer;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

// The same access for the waveform viewer, so that Frame() can take either type.
class AttachedWaveformViewer : public SampleWaveformViewer
{
public:
    using SampleWaveformViewer::SampleWaveformViewer;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

class SampleViewersGLTest : public SampleViewerFixture
{
protected:
    // Frames until one is read, then its pixels (rows from the top).
    template <class Viewer>
    juce::Image Frame(Viewer& viewer)
    {
        // Declared outside the block so that the pixels outlive the host. If no frame arrives in
        // time the image stays invalid, which the tests check before reading pixels.
        juce::Image frame;
        {
            // The block destroys the host before Attach(nullptr) runs, so the viewer keeps no
            // pointer to a render state that has ended. The pixel format has to be set before
            // Open(), as a context takes it when it is created.
            OpenGLFrameHost::GLHost host(viewer, 200, 100);
            // With stencil bits, as the editor's context has them.
            host.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
            host.mReadWholeFrame = true;
            host.Open();
            EXPECT_TRUE(host.FrameUntil([&] { return host.TakeFrame().isValid(); }));
            frame = host.TakeFrame();
        }
        // The host's render state goes with it.
        viewer.Attach(nullptr);
        return frame;
    }

    // A fixture member, so it is held from before SetUp until after TearDown.
    HostFakes::DisplayLock mLock;
};

// Counts the emissions of the viewer's "ZoomChanged" by the thread they come on.
struct SZoomThreads
{
    template <class Viewer>
    void Watch(Viewer& viewer)
    {
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        // A failed ASSERT leaves Watch() but not the test, whose later count checks then fail too.
        // The connected lambda captures this, so the counter must still exist whenever the signal
        // is emitted.
        ASSERT_TRUE(viewer.GetSignal("ZoomChanged", entry));
        boost::any_cast<JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_double_double>*>(
            entry.object)
            ->connect([this](double, double) {
                ++(juce::MessageManager::existsAndIsCurrentThread() ? mOnMessageThread : mElsewhere);
            });
    }
    // Atomic because an emission may come on the render thread while the test reads the counts.
    std::atomic<int> mOnMessageThread{0};
    std::atomic<int> mElsewhere{0};
};

TEST_F(SampleViewersGLTest, TheSampleViewerFillsItsOutlinesThroughTheStencilNeedsDisplay)
{
    MultiSampleMemory& memory = Memory();
    // Built directly rather than adopted by the root. As a local it is destroyed at the end of the
    // test body, before TearDown releases the memory it points to.
    AttachedSampleViewer viewer("gl", &memory, 0, juce::Colour(0xFFFF0000u));
    SetPath(memory, 0, Wav("stereo.wav", 4410, 2, LeftUpRightDown));
    juce::Image frame = Frame(viewer);
    ASSERT_TRUE(frame.isValid());
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 29), juce::Colour(0xFFFF0000u), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 74), juce::Colour(0xFFFF0000u), 8));
    // Row 50 lies between the channels at rows 27.5 to 31.5 and 72.5 to 76.5, so it shows that the
    // stencil fill does not join them.
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 50), juce::Colour(0xFF000000u), 8));
    // The first frame's announcement is delivered before the count starts.
    TestWaits::PumpQueued();
    // A new notice makes the next pass announce the zoom again.
    SetPath(memory, 0, Wav("dc.wav", 4410, 1, Dc));
    SZoomThreads zoom;
    zoom.Watch(viewer);
    frame = Frame(viewer);
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 29), juce::Colour(0xFFFF0000u), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 50), juce::Colour(0xFF000000u), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 90), juce::Colour(0xFF000000u), 8));
    // The frame can be read before the posted announcement is delivered, so the test pumps
    // messages until it comes. The further pump gives a duplicate the chance to show up in the
    // count.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return zoom.mOnMessageThread.load() == 1; }));
    TestWaits::PumpQueued();
    EXPECT_EQ(zoom.mOnMessageThread.load(), 1) << "once per notice";
    EXPECT_EQ(zoom.mElsewhere.load(), 0) << "the pass posts the announcement";
}

TEST_F(SampleViewersGLTest, TheWaveformViewerStrokesColumnsAndItsCentreLineNeedsDisplay)
{
    AttachedWaveformViewer viewer("gl", mBuilder.get(), {kFirstPathParam}, juce::Colour(0xFFFFFFFFu),
                                  juce::Colour(0x00000000u));
    // Nothing is loaded yet, so the frame holds just the centre line, half grey at row 50.
    juce::Image frame = Frame(viewer);
    ASSERT_TRUE(frame.isValid());
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 50), juce::Colour(0xFF808080u), 8));
    EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, 45), juce::Colour(0xFF000000u), 8));

    TestWaits::PumpQueued();
    Load(viewer, Wav("square.wav", 20000, 1, Square));
    // The eleventh tick brings the amplitude to exactly 1; with fewer the columns would not have
    // their final height.
    for (int tick = 0; tick < 11; ++tick)
        viewer.timerCallback(SampleWaveformViewer::kGrowTimer);
    SZoomThreads zoom;
    // Connected after Load() because the load tick emits "ZoomChanged" itself, on this thread.
    // Connected earlier, the count would reach 2 instead of 1.
    zoom.Watch(viewer);
    frame = Frame(viewer);
    // Full scale reaches 0.4 x 100 = 40 units either side of row 50, so rows 10 to 90 are white
    // and rows 5 and 95 stay black.
    for (int row : {10, 30, 50, 70, 90})
        EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, row), juce::Colour(0xFFFFFFFFu), 8)) << row;
    for (int row : {5, 95})
        EXPECT_TRUE(PixelChecks::NearColour(frame.getPixelAt(100, row), juce::Colour(0xFF000000u), 8)) << row;
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return zoom.mOnMessageThread.load() == 1; }));
    EXPECT_EQ(zoom.mElsewhere.load(), 0);
}
} // namespace
