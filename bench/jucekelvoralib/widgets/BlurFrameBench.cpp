// A blurable component of 400 x 300 blurred along x then y (two passes, amount 16) against the
// same snapshot drawn as one textured quad through the texture program, frame by frame in the
// same run (an X display: run under scripts/xvfb-run-with-atoms; Mesa's llvmpipe there). The
// counters give the render thread's time per frame (to its glFinish) of each and their ratio.

#include "tests/jucekelvoralib/widgets/panels/OpenGLFrameHost.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/widgets/effects/BlurableComponent.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"

#include <juce_events/juce_events.h>
#include <juce_opengl/juce_opengl.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace BlurFrameBench
{
namespace
{
using namespace juce::gl;
using JuceKelvoraLib::BlurableComponent;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using OpenGLFrameHost::GLHost;

// Times one component under two ways of drawing it, switched by a flag that the benchmark thread
// sets and the render callback reads. The host opens a window on the component, the blur is set
// and the snapshots taken, and two frames are drawn before any time is summed. Each pass of the
// loop then draws a blurred frame and a quad frame, adding the host's last frame time to the
// matching sum.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A gradient with stripes; drawn blurred, or (mPlain) as it is through program 3.
class Blurable : public BlurableComponent
{
public:
    Blurable() : BlurableComponent("Blurable") { setSize(kWidth, kHeight); }
    void Attach(OpenGLRenderState* state) { mOpenGLRenderState = state; }
    void PaintBackground(juce::Graphics& graphics) override
    {
        graphics.setGradientFill(juce::ColourGradient(juce::Colours::navy, 0, 0, juce::Colours::orange,
                                                      static_cast<float>(kWidth), static_cast<float>(kHeight), false));
        graphics.fillAll();
        graphics.setColour(juce::Colours::white);
        // Stripes 2 pixels wide start at x = 0, 20, and so on up to 380, which gives 20 of them.
        for (int x = 0; x < kWidth; x += 20)
            graphics.fillRect(x, 0, 2, kHeight);
    }
    void RenderOpenGLWithinParentContext() override
    {
        if (!mPlain.load())
        {
            BlurableComponent::RenderOpenGLWithinParentContext();
            return;
        }
        // Loaded once, on the first quad frame, because loadImage needs a current GL context, as
        // there is here. A snapshot taken later would not show until the texture is released.
        if (mPlainTexture == nullptr)
        {
            mPlainTexture = std::make_unique<juce::OpenGLTexture>();
            mPlainTexture->loadImage(GetBlurSnapshot());
        }
        juce::OpenGLShaderProgram* program = JuceKelvoraLib::GLUtils::UseDefaultShaderProgram(*mOpenGLRenderState, 3);
        // The sampler's value 0 is a texture unit, not a texture name, so it must match
        // GL_TEXTURE0 selected below.
        if (program != nullptr)
            program->setUniform("texture0", static_cast<GLint>(0));
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        JuceKelvoraLib::GLUtils::DrawTexturedQuad(mPlainTexture->getTextureID(), getLocalBounds(), false, false);
        // Pops the matrix pushed above, so the identity projection does not reach later drawing.
        // It must run while GL_PROJECTION is still the matrix mode.
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        JuceKelvoraLib::GLUtils::UseDefaultShaderProgram(*mOpenGLRenderState, 0);
    }
    // Deletes the texture here rather than leaving it to the destructor, as that needs the GL
    // context. The null pointer left behind makes the next quad frame load it again.
    void ReleaseOpenGLResources() override
    {
        mPlainTexture.reset();
        BlurableComponent::ReleaseOpenGLResources();
    }
    std::atomic<bool> mPlain{false};

private:
    std::unique_ptr<juce::OpenGLTexture> mPlainTexture;
};

void BM_TwoPassBlurFrameAgainstOneTexturedQuad(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    {
        // Declared before the host that refers to it, so the host is destroyed first; both go
        // before the JUCE runtime of the outer scope.
        Blurable blur;
        GLHost host(blur, kWidth, kHeight);
        host.Open();
        blur.SetBlur(BlurableComponent::kBlurBoth, 16.0f);
        blur.UpdateSnapshots();
        if (!host.Frame() || !host.Frame())
        {
            state.SkipWithError("no OpenGL frame came");
            return;
        }
        int64_t blurred = 0;
        int64_t plain = 0;
        for (auto _ : state)
        {
            blur.mPlain = false;
            if (!host.Frame())
            {
                state.SkipWithError("a frame did not come");
                // SkipWithError does not leave the loop by itself, so the break has to.
                break;
            }
            blurred += host.mLastFrameNanoseconds.load();
            blur.mPlain = true;
            if (!host.Frame())
            {
                state.SkipWithError("a frame did not come");
                break;
            }
            plain += host.mLastFrameNanoseconds.load();
        }
        host.Close();
        const double n = static_cast<double>(state.iterations());
        // Nanoseconds summed over n passes become microseconds per frame: 60,000,000 over 30
        // passes gives 2000.
        state.counters["blur_frame_us"] = static_cast<double>(blurred) / n / 1000.0;
        state.counters["quad_frame_us"] = static_cast<double>(plain) / n / 1000.0;
        state.counters["ratio"] = plain > 0 ? static_cast<double>(blurred) / static_cast<double>(plain) : 0.0;
    }
}
BENCHMARK(BM_TwoPassBlurFrameAgainstOneTexturedQuad)->Iterations(30);
} // namespace
} // namespace BlurFrameBench
