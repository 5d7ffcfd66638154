// An OpenGL-rendered 400 x 300 panel with one button that toggles (an X display: run under
// scripts/xvfb-run-with-atoms; Mesa's llvmpipe there). Each iteration toggles the button and
// draws frames until the new image is uploaded, then draws one frame with nothing changed. The
// counters give the render thread's time per frame (to its glFinish) and the bytes uploaded
// per frame, for the frames that uploaded a changed image and for the unchanged ones of the
// same run; the iteration time itself is dominated by the message loop's waits.

#include "tests/jucekelvoralib/widgets/panels/OpenGLFrameHost.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_opengl/juce_opengl.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using JuceKelvoraLib::Button;
using OpenGLFrameHost::GLHost;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

std::unique_ptr<Button> MakeToggle()
{
    std::string xml = R"(<button bg-active-color="FF4FC3F7"/>)";
    XmlTools::Document document;
    document.parse<0>(xml.data());
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    std::unique_ptr<Button> button(Button::Create(document.first_node(), "Toggle", shared));
    button->SetBgColour(juce::Colour(0xFF3A424Eu));
    return button;
}

struct SFrames
{
    int64_t mNanoseconds = 0;
    int64_t mBytes = 0;
    int64_t mCount = 0;
    void Add(int64_t nanoseconds, int64_t bytes)
    {
        mNanoseconds += nanoseconds;
        mBytes += bytes;
        ++mCount;
    }
};

void BM_OpenGLPanelToggleFrames(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    {
        OpenGLFrameHost::Panel panel(juce::Colour(0xFF22303Bu), juce::Colour(0xFF4FC3F7u));
        std::unique_ptr<Button> button = MakeToggle();
        panel.addAndMakeVisible(*button);
        button->setBounds(150, 130, 100, 40);
        button->UpdateAfterChildrenLoading();
        GLHost host(panel, kWidth, kHeight);
        panel.SetOpenGLRendering();
        host.Open();
        if (!host.FrameUntil([&] { return panel.GetTextureUploadCount() == 1; }))
        {
            state.SkipWithError("no OpenGL frame came");
            return;
        }
        // Bytes of one upload: the texture's own size.
        const juce::OpenGLTexture* texture = panel.GetTexture();
        const int64_t imageBytes = static_cast<int64_t>(texture->getWidth()) * texture->getHeight() * 4;
        SFrames changed;
        SFrames unchanged;
        // One frame, its time and its bytes into the changed or the unchanged frames.
        auto frame = [&]() {
            const int before = panel.GetTextureUploadCount();
            if (!host.Frame())
                return false;
            const int uploads = panel.GetTextureUploadCount() - before;
            (uploads > 0 ? changed : unchanged).Add(host.mLastFrameNanoseconds.load(), uploads * imageBytes);
            return true;
        };
        for (auto _ : state)
        {
            const int before = panel.GetTextureUploadCount();
            button->SetToggleState(!button->GetToggleState());
            while (panel.GetTextureUploadCount() == before)
                if (!frame())
                {
                    state.SkipWithError("a frame did not come");
                    break;
                }
            if (!frame())
                state.SkipWithError("a frame did not come");
        }
        host.Close();
        auto average = [](int64_t total, int64_t count) { return count == 0 ? 0.0 : double(total) / double(count); };
        state.counters["changed_frames"] = double(changed.mCount);
        state.counters["changed_frame_us"] = average(changed.mNanoseconds, changed.mCount) / 1000.0;
        state.counters["changed_frame_bytes"] = average(changed.mBytes, changed.mCount);
        state.counters["unchanged_frames"] = double(unchanged.mCount);
        state.counters["unchanged_frame_us"] = average(unchanged.mNanoseconds, unchanged.mCount) / 1000.0;
        state.counters["unchanged_frame_bytes"] = average(unchanged.mBytes, unchanged.mCount);
        panel.removeAllChildren();
    }
    JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
    JuceKelvoraLib::KColour::DeleteInstance();
}
BENCHMARK(BM_OpenGLPanelToggleFrames)->Iterations(100)->Unit(benchmark::kMillisecond);
} // namespace
