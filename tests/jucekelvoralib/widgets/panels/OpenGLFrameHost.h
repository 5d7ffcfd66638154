#pragma once

// A window with an OpenGL context that draws one OpenGL-rendered widget (Mesa under Xvfb), for
// the OpenGL tests and benchmarks of the widgets.

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"
#include "tests/support/GLWindowHost.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace OpenGLFrameHost
{
using JuceKelvoraLib::OpenGLRenderedSmartComponent;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;

// A panel painted as any smart component (its fill with a border, under its children), drawn
// through the host's render state.
class Panel : public OpenGLRenderedSmartComponent
{
public:
    Panel(juce::Colour fill, juce::Colour border) : OpenGLRenderedSmartComponent("Panel")
    {
        SetBgColour(fill);
        SetBorder(true);
        SetBorderColour(border);
    }
    void Attach(OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

// A desktop window of its own with an OpenGL context whose frames draw one OpenGL-rendered widget
// (any smart component that draws in the pass) alone, only while JUCE holds the message thread for them (as the editor's root view does).
// The widget's class gives it the host's render state through Attach.
class GLHost : public GLWindowHost
{
public:
    template <class Widget>
    GLHost(Widget& probe, int width, int height)
        : GLWindowHost(width, height, 10), mWidth(width), mHeight(height), mProbe(probe)
    {
        addAndMakeVisible(mProbe);
        mProbe.setBounds(0, 0, mWidth, mHeight);
        probe.Attach(&mState);
        Show();
    }
    ~GLHost() override { Close(); }

    void newOpenGLContextCreated() override {}
    void renderOpenGL() override
    {
        using namespace juce::gl;
        if (!MessageThreadHeldForFrame())
            return;
        const auto start = std::chrono::steady_clock::now();
        glViewport(0, 0, mWidth, mHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The viewport on the probe's bounds, as a parent's pass sets it.
        glViewport(mProbe.getX(), mHeight - mProbe.getBottom(), mProbe.getWidth(), mProbe.getHeight());
        mProbe.RenderOpenGLWithinParentContext();
        glFinish();
        mLastFrameNanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now() - start).count();
        // Rows count upwards: near the top, then near the bottom.
        mTop = ReadPixel(mWidth / 2, mHeight - 10);
        mBottom = ReadPixel(mWidth / 2, 10);
        if (mReadWholeFrame.load())
            ReadWholeFrame();
        ++mFrames;
    }
    void openGLContextClosing() override
    {
        mClosedOffMessageThread = !juce::MessageManager::getInstance()->isThisTheMessageThread();
        mProbe.ReleaseOpenGLResources();
        mState.ReleaseShaderPrograms();
    }

    static juce::uint32 ReadPixel(int x, int y)
    {
        using namespace juce::gl;
        GLubyte rgba[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return juce::Colour(rgba[0], rgba[1], rgba[2]).getARGB();
    }

    // The frame as an image, top row first, read before the buffers swap.
    void ReadWholeFrame()
    {
        using namespace juce::gl;
        std::vector<GLubyte> rgba(static_cast<size_t>(mWidth * mHeight * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        juce::Image frame(juce::Image::RGB, mWidth, mHeight, false, juce::SoftwareImageType());
        for (int row = 0; row < mHeight; ++row)
            for (int x = 0; x < mWidth; ++x)
            {
                const GLubyte* pixel = &rgba[static_cast<size_t>((row * mWidth + x) * 4)];
                frame.setPixelAt(x, mHeight - 1 - row, juce::Colour(pixel[0], pixel[1], pixel[2]));
            }
        std::lock_guard<std::mutex> lock(mFrameMutex);
        mFrame = frame;
    }
    juce::Image TakeFrame()
    {
        std::lock_guard<std::mutex> lock(mFrameMutex);
        return mFrame;
    }

    const int mWidth;
    const int mHeight;
    std::atomic<bool> mReadWholeFrame{false};
    // The render thread's time for the last frame drawn, to its glFinish.
    std::atomic<int64_t> mLastFrameNanoseconds{0};
    std::atomic<juce::uint32> mTop{0};
    std::atomic<juce::uint32> mBottom{0};
    std::atomic<bool> mClosedOffMessageThread{false};

private:
    JuceKelvoraLib::DeclarativeUI::SmartComponent& mProbe;
    std::mutex mFrameMutex;
    juce::Image mFrame;
};
} // namespace OpenGLFrameHost
