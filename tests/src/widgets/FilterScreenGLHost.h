#pragma once

// A desktop window with an OpenGL context in the editor's pixel format whose frames draw one
// filter screen as the editor's render pass does (its clip pushed, blending on, identity
// projection), only while JUCE holds the message thread for them, and read the screen's
// pixels back before the swap (and times the screen's part of each frame).

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "src/widgets/IFilterScreen.h"
#include "tests/support/GLWindowHost.h"

#include <juce_opengl/juce_opengl.h>

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace ProductWidgetTest
{
// Gives a screen the host's render state.
template <class Screen>
class HostedScreen : public Screen
{
public:
    using Screen::Screen;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { this->mOpenGLRenderState = state; }
};

class FilterScreenGLHost : public GLWindowHost
{
public:
    // The window is as large as the screen, which it places at its origin.
    FilterScreenGLHost(JuceKelvoraLib::Vexo::IFilterScreen& screen, juce::Colour background)
        : GLWindowHost(screen.getWidth(), screen.getHeight(), 2), mScreen(screen), mBackground(background)
    {
        addAndMakeVisible(mScreen);
        mScreen.setTopLeftPosition(0, 0);
        mContext.setPixelFormat(JuceKelvoraLib::DeclarativeUI::ViewComp::MakePixelFormat(false));
        Show();
    }
    ~FilterScreenGLHost() override { Close(); }

    // Runs on the render thread with the context current.
    void OnGLThread(const std::function<void()>& call)
    {
        mContext.executeOnGLThread([&](juce::OpenGLContext&) { call(); }, true);
    }

    // The pixel of the last frame at x from the left and y from the bottom, opaque ARGB.
    juce::uint32 Pixel(int x, int yFromBottom) const
    {
        const size_t at = (static_cast<size_t>(yFromBottom) * static_cast<size_t>(mReadWidth) + static_cast<size_t>(x)) * 4;
        return juce::Colour(mPixels[at], mPixels[at + 1], mPixels[at + 2]).getARGB();
    }
    const std::vector<uint8_t>& Pixels() const { return mPixels; }

    // The driver the context loaded stays mapped for the whole process, so that the leak
    // checker of the sanitizer builds can name what the driver keeps (and the suppressions
    // of the test program match it).
    void newOpenGLContextCreated() override
    {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }
    void renderOpenGL() override
    {
        using namespace juce::gl;
        if (!MessageThreadHeldForFrame())
            return;
        const int width = getWidth();
        const int height = getHeight();
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(mBackground.getFloatRed(), mBackground.getFloatGreen(), mBackground.getFloatBlue(), 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        juce::Rectangle<int> clip(mScreen.getX(), height - mScreen.getBottom(), mScreen.getWidth(), mScreen.getHeight());
        mState.PushClip(clip);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const auto start = std::chrono::steady_clock::now();
        mScreen.RenderOpenGLWithinParentContext();
        glFinish();
        mLastRenderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        mReadWidth = width;
        mPixels.assign(static_cast<size_t>(width * height * 4), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
        mState.PopClip();
        ++mFrames;
    }
    void openGLContextClosing() override
    {
        mScreen.ReleaseOpenGLResources();
        mState.ReleaseShaderPrograms();
    }

    // The screen's part of the last frame, finished on the GPU.
    std::atomic<double> mLastRenderSeconds{0.0};

private:
    JuceKelvoraLib::Vexo::IFilterScreen& mScreen;
    juce::Colour mBackground;
    std::vector<uint8_t> mPixels;
    int mReadWidth = 0;
};
} // namespace ProductWidgetTest
