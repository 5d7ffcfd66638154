// The spectrum, the stream tracer and the circular viewer drawn together in a real OpenGL
// context (Mesa under Xvfb) while a producer thread feeds their rings, their ticks run every
// 10 ms and the window is resized: the frames draw only while the message thread is held for
// them, so none of the displays' state is touched by two threads at once (the thread-sanitizer
// build checks this one).
#include "../DisplayWidgetTestSupport.h"
#include "../panels/OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"

#include "jucekelvoralib/src/widgets/eq/CircularBandsViewer.h"
#include "jucekelvoralib/src/widgets/displays/Spectrum.h"
#include "jucekelvoralib/src/widgets/displays/StreamFeedbackTracer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::CircularBandsViewer;
using JuceKelvoraLib::Spectrum;
using JuceKelvoraLib::StreamFeedbackTracer;

// Draws each display in a viewport on its bounds, as a parent's pass does.
class ThreePanel : public UI::SmartComponent
{
public:
    ThreePanel() : SmartComponent("Panel") { mOpenGLRendered = true; }
    void Attach(UI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
    void RenderOpenGLWithinParentContext() override
    {
        using namespace juce::gl;
        for (juce::Component* child : getChildren())
        {
            glViewport(child->getX(), getHeight() - child->getBottom(), child->getWidth(), child->getHeight());
            static_cast<UI::SmartComponent*>(child)->RenderOpenGLWithinParentContext();
        }
    }
    // The three side by side over the panel's width.
    void resized() override
    {
        const int third = getWidth() / 3;
        for (int k = 0; k < getNumChildComponents(); ++k)
            getChildComponent(k)->setBounds(k * third, 0, third, getHeight());
        for (juce::Component* child : getChildren())
            static_cast<UI::SmartComponent*>(child)->LayoutChildren();
    }
};

// The ticks of all three every 10 ms; each tick moves one band.
class Ticks : public juce::Timer
{
public:
    Ticks(Spectrum& spectrum, StreamFeedbackTracer& tracer, CircularBandsViewer& viewer,
          DisplayTest::SDisplayParam& band)
        : mSpectrum(spectrum), mTracer(tracer), mViewer(viewer), mBand(band)
    {
    }
    void timerCallback() override
    {
        mSpectrum.timerCallback();
        mTracer.timerCallback();
        mBand.mValue = mBand.mValue > 0.9f ? 0.1f : mBand.mValue + 0.05f;
        mViewer.OnParamValueChanged(10);
        ++mCount;
    }
    int mCount = 0;

private:
    Spectrum& mSpectrum;
    StreamFeedbackTracer& mTracer;
    CircularBandsViewer& mViewer;
    DisplayTest::SDisplayParam& mBand;
};

class StreamDisplaysThreadTest : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        for (uint32_t id = 1; id <= 3; ++id)
        {
            mRings[id - 1].SetSampleRate(44100.0);
            auto& param = Param(id);
            param.mName = "S" + std::to_string(id);
            param.mIsData = true;
            param.mIsStream = true;
            param.mBytes.assign(8, 0);
            param.mStream = &mRings[id - 1];
        }
        for (uint32_t band = 0; band < 8; ++band)
        {
            auto& param = Param(10 + band);
            param.mName = "B" + std::to_string(band);
            param.mValue = 0.5f;
        }
    }

    HostFakes::DisplayLock mLock;
    // One reader each: the spectrum's, then the tracer's two.
    std::array<WrapperLib::FeedbackRingBuffer, 3> mRings;
};
} // namespace

TEST_F(StreamDisplaysThreadTest, AThousandFramesWhileFedTickedAndResizedNeedsDisplay)
{
    Spectrum spectrum("spectrum", mBuilder.get(), 1);
    spectrum.Configure(1024, 10.0f);
    StreamFeedbackTracer tracer("tracer", mBuilder.get(), {{"AudioStream0", "ValStream0"}, {"AudioStream0", "ValStream0"}, {2, 3}},
                                1, 1, 0.5f);
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    for (uint32_t band = 0; band < 8; ++band)
    {
        names.push_back("Band" + std::to_string(band));
        ids.push_back(10 + band);
    }
    CircularBandsViewer viewer("circular", mBuilder.get(), {names, names, ids}, 8, juce::Colour(0xFFFF0000u));

    ThreePanel panel;
    panel.addAndMakeVisible(spectrum);
    panel.addAndMakeVisible(tracer);
    panel.addAndMakeVisible(viewer);
    panel.setSize(600, 120);
    OpenGLFrameHost::GLHost host(panel, 600, 120);
    host.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
    spectrum.UpdateAfterChildrenLoading();
    spectrum.OnParamValueChanged(1);
    tracer.UpdateAfterChildrenLoading();
    host.Open();

    // The audio thread: 1 ms of a sine into each ring, about every millisecond.
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        std::vector<float> block(44);
        double phase = 0.0;
        while (!stop.load())
        {
            for (float& sample : block)
            {
                sample = static_cast<float>(0.5 * std::sin(phase));
                phase += 2.0 * 3.14159265358979 * 1000.0 / 44100.0;
            }
            for (auto& ring : mRings)
                ring.Push(block.data(), block.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    Ticks ticks(spectrum, tracer, viewer, Param(10));
    ticks.startTimer(10);
    int drawn = 0;
    for (int frame = 0; frame < 1000; ++frame)
    {
        if (frame % 10 == 0)
        {
            const int width = 450 + (frame / 10 % 7) * 50;
            host.setSize(width, 120);
            panel.setSize(width, 120);
        }
        if (host.Frame())
            ++drawn;
    }
    ticks.stopTimer();
    stop = true;
    producer.join();

    EXPECT_EQ(drawn, 1000);
    EXPECT_GT(ticks.mCount, 0);
    EXPECT_GT(spectrum.GetAnalysisCount(), 0u);
    EXPECT_TRUE(spectrum.HasSpectrum());
    EXPECT_FALSE(tracer.GetVertices(0).empty());
    EXPECT_FALSE(viewer.UpdateGeometry().mVertices.empty());
}
