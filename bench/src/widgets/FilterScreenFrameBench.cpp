// A 400 x 200 multimode filter screen's part of an OpenGL frame (Mesa under Xvfb:
// scripts/xvfb-run-with-atoms), finished on the GPU: with unchanged parameters (the curve
// reused) against a frame right after a cutoff change (the response recomputed and the curve
// tessellated again), and the first frame of a new context (each opening of the editor makes
// one: its buffers made and its programs and pipeline states compiled anew). Manual time: only
// the screen's drawing is counted.

#include "FilterScreenGLHost.h"
#include "ProductWidgetParams.h"

#include "src/widgets/MultiModeBiquadScreen.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>


namespace
{
enum class EFrames
{
    kUnchanged,
    kAfterChange,
    kFirstOfContext,
};

void Frames(benchmark::State& state, EFrames kind)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // Cutoff 0..2000 Hz at 1 kHz, resonance 0..10 at 0.707.
    ProductWidgetTest::Generator generator;
    generator.mParams[0].mMapping = Kelvora::MappingTools::PotardMapping(1, -1, 0.0f, 2000.0f, 1.0f, 0.5f);
    generator.mParams[0].mValue = 0.5f;
    generator.mParams[1].mMapping = Kelvora::MappingTools::PotardMapping(1, -1, 0.0f, 10.0f, 1.0f, 0.5f);
    generator.mParams[1].mValue = 0.0707f;
    ProductWidgetTest::HostedScreen<JuceKelvoraLib::Vexo::MultiModeBiquadScreen> screen(
        "filter", &generator, {0, 1}, {"Cutoff", "Resonance"}, true);
    screen.SetForegroundColour(juce::Colour(0xffff9020u));
    screen.SetBgColour(juce::Colour(0xff20c040u));
    screen.setSize(400, 200);
    screen.OnParamValueChanged(0);
    screen.OnParamValueChanged(1);
    ProductWidgetTest::FilterScreenGLHost host(screen, juce::Colour(0xff606060u));
    screen.Attach(&host.mState);
    host.Open();
    if (!host.Frame() || !host.Frame())
    {
        state.SkipWithError("no OpenGL frame (run under scripts/xvfb-run-with-atoms)");
        return;
    }
    int step = 0;
    for (auto _ : state)
    {
        if (kind == EFrames::kFirstOfContext)
        {
            host.Close();
            host.Open();
        }
        if (kind == EFrames::kAfterChange)
        {
            generator.mParams[0].mValue = (++step % 2) != 0 ? 0.25f : 0.5f;
            screen.OnParamValueChanged(0);
        }
        if (!host.Frame())
        {
            state.SkipWithError("a frame did not come");
            return;
        }
        state.SetIterationTime(host.mLastRenderSeconds.load());
    }
    host.Close();
}

void BM_FilterScreenFrameUnchanged(benchmark::State& state)
{
    Frames(state, EFrames::kUnchanged);
}
void BM_FilterScreenFrameAfterChange(benchmark::State& state)
{
    Frames(state, EFrames::kAfterChange);
}
void BM_FilterScreenFirstFrameOfContext(benchmark::State& state)
{
    Frames(state, EFrames::kFirstOfContext);
}
BENCHMARK(BM_FilterScreenFrameUnchanged)->UseManualTime()->Iterations(300);
BENCHMARK(BM_FilterScreenFrameAfterChange)->UseManualTime()->Iterations(300);
BENCHMARK(BM_FilterScreenFirstFrameOfContext)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
} // namespace
