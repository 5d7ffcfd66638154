#pragma once

// A desktop window of its own with an OpenGL context whose renderer it is (Mesa under Xvfb),
// for the tests and benchmarks that draw OpenGL-rendered widgets: the message thread asks for
// one frame at a time and waits for it. A derived host draws in renderOpenGL (counting
// mFrames), shows the window once its widget is in it, and closes the context in its own
// destructor, while its renderer still exists.

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "tests/support/Waits.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>

class GLWindowHost : public juce::Component, public juce::OpenGLRenderer
{
public:
    void Open() { mContext.attachTo(*this); }
    void Close() { mContext.detach(); }

    // Asks for one frame and waits for it, running the message loop meanwhile.
    bool Frame()
    {
        const int before = mFrames.load();
        repaint();
        return TestWaits::WaitUntil([&] { return mFrames.load() > before; },
                                    [&] {
                                        juce::MessageManager::getInstance()->runDispatchLoopUntil(mPumpMilliseconds);
                                        repaint();
                                    },
                                    TestWaits::kDeadline);
    }

    // Frames until the condition holds (what the frame draws is brought up to date on the
    // message thread between frames), then one more, whose pixels the test reads.
    bool FrameUntil(const std::function<bool()>& condition)
    {
        bool framed = true;
        TestWaits::WaitUntil([&] { return !framed || condition(); }, [&] { framed = Frame(); }, TestWaits::kDeadline);
        return framed && condition() && Frame();
    }

    JuceKelvoraLib::DeclarativeUI::OpenGLRenderState mState;
    juce::OpenGLContext mContext;
    std::atomic<int> mFrames{0};

protected:
    // pumpMilliseconds: how long each turn of the message loop runs while a frame is awaited.
    GLWindowHost(int width, int height, int pumpMilliseconds) : mPumpMilliseconds(pumpMilliseconds)
    {
        setSize(width, height);
        mState.mContext = &mContext;
    }
    // Once the widget is in the window: on the desktop, with frames drawn only when asked for.
    void Show()
    {
        addToDesktop(0);
        setVisible(true);
        mContext.setRenderer(this);
        mContext.setContinuousRepainting(false);
    }
    // Frames are drawn only while JUCE holds the message thread for them, as the editor's
    // root view draws them.
    static bool MessageThreadHeldForFrame()
    {
        const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages != nullptr && messages->currentThreadHasLockedMessageManager();
    }

private:
    const int mPumpMilliseconds;
};
