// The stream displays against the plain forms of their work:
// - juce::dsp::FFT's frequency-only forward transform at N 16384 alone, and the spectrum's
//   whole analysis of one window (pop, Hann window, transform, magnitudes, curve of 1000
//   columns), the transform alone timed in the same run;
// - one second of audio at 44.1 kHz through the spectrum's ticks at N 16384 and a hop of 441
//   samples (100 analyses), with heap allocations per tick;
// - OpenGL frames at W 1000 (an X display: run under scripts/xvfb-run-with-atoms; Mesa's
//   llvmpipe there) of the spectrum's curve, the tracer with 2 streams and 20 new columns a
//   frame, and the circular viewer with 32 bands, clean and dirty, each alternating in the same
//   context with a hand-written renderer drawing the same number of vertices as one strip;
// - the memory of a spectrum at N 16384 and of a tracer stream of 3 s at 96 kHz: the growth of
//   a child process's peak resident size, and the live heap.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../wrapperlib/BenchAllocationCounter.h"
#include "tests/jucekelvoralib/widgets/DisplayController.h"
#include "tests/jucekelvoralib/widgets/panels/OpenGLFrameHost.h"
#include "tests/support/PeakMemory.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/eq/CircularBandsViewer.h"
#include "jucekelvoralib/src/widgets/displays/GLUtils.h"
#include "jucekelvoralib/src/widgets/displays/Spectrum.h"
#include "jucekelvoralib/src/widgets/displays/StreamFeedbackTracer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using DisplayTest::DisplayController;
using DisplayTest::SDisplayParam;
using JuceKelvoraLib::CircularBandsViewer;
using JuceKelvoraLib::Spectrum;
using JuceKelvoraLib::StreamFeedbackTracer;

constexpr int kFFTOrder = 14;
constexpr std::size_t kWindow = std::size_t{1} << kFFTOrder;
constexpr double kRate = 44100.0;
constexpr std::size_t kHop = 441;
constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 200;
constexpr std::size_t kBands = 32;

// Parameters 1 and 2 are streams on the two rings, 11 to 42 the bands.
class StreamBenchBuilder : public UI::UIBuilder
{
public:
    StreamBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) { mShared.mBuilder = this; }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new DisplayController(id, mParams[id]);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}

    std::map<uint32_t, SDisplayParam> mParams;
};

struct SStreamBench
{
    SStreamBench()
    {
        for (uint32_t id = 1; id <= 2; ++id)
        {
            SDisplayParam& stream = mBuilder.mParams[id];
            stream.mName = "S" + std::to_string(id);
            stream.mIsData = stream.mIsStream = true;
            stream.mBytes.assign(8, 0);
            stream.mStream = &mRings[id - 1];
        }
        for (uint32_t band = 0; band < kBands; ++band)
        {
            SDisplayParam& param = mBuilder.mParams[11 + band];
            param.mName = "B" + std::to_string(band);
            param.mValue = 0.5f;
        }
    }
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::array<WrapperLib::FeedbackRingBuffer, 2> mRings;
    StreamBenchBuilder mBuilder;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SStreamBench& StreamGui()
{
    static SStreamBench* const gui = new SStreamBench;
    return *gui;
}

std::vector<float> Sine(std::size_t count, double frequency = 1000.0)
{
    std::vector<float> samples(count);
    for (std::size_t k = 0; k < count; ++k)
        samples[k] = static_cast<float>(
            0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * static_cast<double>(k) / kRate));
    return samples;
}

// Both rings emptied and set to the rate.
void ResetRings(double rate)
{
    std::vector<float> drain(4096);
    for (WrapperLib::FeedbackRingBuffer& ring : StreamGui().mRings)
    {
        ring.SetSampleRate(rate);
        ring.Lock();
        while (ring.Pop(drain.data(), drain.size()) > 0)
        {
        }
        ring.Unlock();
    }
}

// A spectrum on stream 1 at N 16384 and hop 441, bound, 1000 columns wide.
std::unique_ptr<Spectrum> BoundSpectrum()
{
    ResetRings(kRate);
    auto spectrum = std::make_unique<Spectrum>("spectrum", &StreamGui().mBuilder, 1u);
    spectrum->Configure(kWindow, 10.0f);
    spectrum->setSize(kFrameWidth, kFrameHeight);
    spectrum->LayoutChildren();
    spectrum->UpdateAfterChildrenLoading();
    spectrum->OnParamValueChanged(1);
    return spectrum;
}

void Push(std::size_t ring, const std::vector<float>& samples)
{
    StreamGui().mRings[ring].Push(samples.data(), samples.size());
}

// A first whole window, in pieces the ring holds (0.2 s), each analysed.
void Prime(Spectrum& spectrum)
{
    const std::vector<float> window = Sine(kWindow);
    for (std::size_t at = 0; at < window.size(); at += 4096)
    {
        StreamGui().mRings[0].Push(window.data() + at, std::min<std::size_t>(4096, window.size() - at));
        spectrum.Analyse();
    }
}

// ---- The transform ----

void BM_JuceFFTFrequencyOnly16384(benchmark::State& state)
{
    juce::dsp::FFT fft(kFFTOrder);
    const std::vector<float> input = Sine(kWindow);
    std::vector<float> work(2 * kWindow);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), work.begin());
        fft.performFrequencyOnlyForwardTransform(work.data());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_JuceFFTFrequencyOnly16384)->Unit(benchmark::kMicrosecond);

// One window analysed by the spectrum (a hop pushed and popped, the window, the transform, the
// magnitudes, the 1000-column curve), then the same transform alone, in each iteration.
void BM_SpectrumAnalysisAgainstTheTransformAlone(benchmark::State& state)
{
    auto spectrum = BoundSpectrum();
    Prime(*spectrum);
    const std::vector<float> hop = Sine(kHop);
    juce::dsp::FFT fft(kFFTOrder);
    const std::vector<float> input = Sine(kWindow);
    std::vector<float> work(2 * kWindow);
    int64_t spectrumNs = 0;
    int64_t transformNs = 0;
    int64_t rounds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        Push(0, hop);
        spectrum->Analyse();
        benchmark::DoNotOptimize(spectrum->ComputeCurve().data());
        const auto middle = std::chrono::steady_clock::now();
        std::copy(input.begin(), input.end(), work.begin());
        fft.performFrequencyOnlyForwardTransform(work.data());
        benchmark::DoNotOptimize(work.data());
        const auto end = std::chrono::steady_clock::now();
        spectrumNs += std::chrono::duration_cast<std::chrono::nanoseconds>(middle - start).count();
        transformNs += std::chrono::duration_cast<std::chrono::nanoseconds>(end - middle).count();
        ++rounds;
    }
    if (rounds == 0 || transformNs == 0)
        return;
    state.counters["analysis_us"] = static_cast<double>(spectrumNs) / 1000.0 / static_cast<double>(rounds);
    state.counters["transform_us"] = static_cast<double>(transformNs) / 1000.0 / static_cast<double>(rounds);
    state.counters["ratio"] = static_cast<double>(spectrumNs) / static_cast<double>(transformNs);
    state.counters["analyses"] = static_cast<double>(spectrum->GetAnalysisCount());
}
BENCHMARK(BM_SpectrumAnalysisAgainstTheTransformAlone)->Unit(benchmark::kMicrosecond);

// One second of audio: 100 ticks of 441 new samples each, each a window analysed.
void BM_SpectrumTicksPerSecondOfAudio(benchmark::State& state)
{
    auto spectrum = BoundSpectrum();
    Prime(*spectrum);
    const std::vector<float> hop = Sine(kHop);
    uint64_t allocations = 0;
    uint64_t ticks = 0;
    const uint64_t before = spectrum->GetAnalysisCount();
    for (auto _ : state)
    {
        for (int tick = 0; tick < 100; ++tick)
        {
            Push(0, hop);
            const BenchSupport::AllocationScope counted;
            spectrum->timerCallback();
            allocations += counted.Elapsed().mCount;
            ++ticks;
        }
    }
    if (ticks == 0)
        return;
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks);
    state.counters["analyses_per_tick"] =
        static_cast<double>(spectrum->GetAnalysisCount() - before) / static_cast<double>(ticks);
}
BENCHMARK(BM_SpectrumTicksPerSecondOfAudio)->Unit(benchmark::kMillisecond);

// ---- OpenGL frames ----

// Draws its one widget as the pass does, or by hand a single triangle strip of as many
// vertices across the same area.
class StreamFramePanel : public UI::SmartComponent
{
public:
    explicit StreamFramePanel(UI::SmartComponent& widget) : SmartComponent("Panel"), mWidget(widget)
    {
        mOpenGLRendered = true;
        addAndMakeVisible(mWidget);
        setSize(kFrameWidth, kFrameHeight);
        mWidget.setBounds(getLocalBounds());
    }
    void Attach(UI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
    void RenderOpenGLWithinParentContext() override
    {
        if (mByHand.load())
            HandStrip(mHandVertices.load());
        else
            mWidget.RenderOpenGLWithinParentContext();
    }

    std::atomic<bool> mByHand{false};
    std::atomic<std::size_t> mHandVertices{0};

private:
    static void HandStrip(std::size_t vertices)
    {
        using namespace juce::gl;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glOrtho(0.0, kFrameWidth, 0.0, kFrameHeight, -1.0, 1.0);
        glColor4ub(0x40, 0xC0, 0xFF, 0xFF);
        const float step = static_cast<float>(kFrameWidth) / static_cast<float>(std::max<std::size_t>(vertices / 2, 1));
        glBegin(GL_TRIANGLE_STRIP);
        for (std::size_t v = 0; v < vertices; ++v)
        {
            const float x = step * static_cast<float>(v / 2);
            const float y = (v % 2 == 0 ? 0.4f : 0.6f) * kFrameHeight + 10.0f * std::sin(0.05f * x);
            glVertex2f(x, y);
        }
        glEnd();
        glPopMatrix();
    }

    UI::SmartComponent& mWidget;
};

// Frames alternating between the widget and the hand strip; before each widget frame
// `beforeFrame` runs on the message thread (the ticks' work), and `vertices` tells the strip's
// size from what the widget drew.
template <class BeforeFrame, class Vertices>
void RunFrames(benchmark::State& state, UI::SmartComponent& widget, BeforeFrame&& beforeFrame, Vertices&& vertices)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    StreamFramePanel panel(widget);
    OpenGLFrameHost::GLHost host(panel, kFrameWidth, kFrameHeight);
    host.mContext.setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
    host.Open();
    if (!host.Frame())
    {
        state.SkipWithError("no OpenGL frame came");
        return;
    }
    panel.mHandVertices = vertices();
    int64_t widgetNs = 0;
    int64_t handNs = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        beforeFrame();
        panel.mByHand = false;
        host.Frame();
        widgetNs += host.mLastFrameNanoseconds.load();
        panel.mHandVertices = vertices();
        panel.mByHand = true;
        host.Frame();
        handNs += host.mLastFrameNanoseconds.load();
        ++frames;
    }
    if (frames == 0)
        return;
    state.counters["widget_us_per_frame"] = static_cast<double>(widgetNs) / 1000.0 / static_cast<double>(frames);
    state.counters["strip_us_per_frame"] = static_cast<double>(handNs) / 1000.0 / static_cast<double>(frames);
    state.counters["ratio"] = handNs > 0 ? static_cast<double>(widgetNs) / static_cast<double>(handNs) : 0.0;
    state.counters["vertices"] = static_cast<double>(panel.mHandVertices.load());
}

void BM_SpectrumFrameAgainstOneStrip(benchmark::State& state)
{
    auto spectrum = BoundSpectrum();
    Prime(*spectrum);
    // The curve's strip (four floats a point) and the grid's quads, as the frame draws them.
    const auto vertices = [&] {
        JuceKelvoraLib::GLUtils::VertexList strip;
        JuceKelvoraLib::GLUtils::TessellatePolyline(spectrum->ComputeCurve(), strip, 4.0f);
        std::vector<JuceKelvoraLib::SSpectrumGridLine> lines;
        JuceKelvoraLib::SpectrumGridLines(spectrum->GetAxis(), spectrum->GetDisplayedRange(),
                                          static_cast<float>(kFrameHeight), spectrum->GetFontHeight(), lines);
        return strip.size() / 2 + 4 * lines.size();
    };
    RunFrames(state, *spectrum, [] {}, vertices);
}
BENCHMARK(BM_SpectrumFrameAgainstOneStrip)->Unit(benchmark::kMillisecond)->Iterations(100);

// Two audio streams on the two rings at 44.1 kHz, 3 s over 1000 columns, bound.
std::unique_ptr<StreamFeedbackTracer> TwoStreamTracer()
{
    ResetRings(kRate);
    JuceKelvoraLib::ParamAttributesWithExpectedNames params{
        {"AudioStream0", "AudioStream1"}, {"AudioStream0", "AudioStream1"}, {1, 2}};
    auto tracer = std::make_unique<StreamFeedbackTracer>("tracer", &StreamGui().mBuilder, params, 2, 0, 3.0f);
    tracer->setSize(kFrameWidth, kFrameHeight);
    tracer->LayoutChildren();
    tracer->UpdateAfterChildrenLoading();
    return tracer;
}

void BM_TracerFrameTwoStreamsTwentyColumnsAgainstOneStrip(benchmark::State& state)
{
    auto owned = TwoStreamTracer();
    StreamFeedbackTracer& tracer = *owned;
    // 3 s over 1000 columns: 132 samples a column, 20 columns 2640 samples.
    const std::vector<float> twenty = Sine(20 * tracer.GetSamplesPerColumn(), 3.0);
    const auto intake = [&] {
        Push(0, twenty);
        Push(1, twenty);
        tracer.timerCallback();
    };
    const auto vertices = [&] {
        std::size_t total = 0;
        for (std::size_t k = 0; k < tracer.GetStreamCount(); ++k)
            total += tracer.GetVertices(k).size() / 2;
        return total;
    };
    RunFrames(state, tracer, intake, vertices);
    state.counters["samples_per_column"] = static_cast<double>(tracer.GetSamplesPerColumn());
}
BENCHMARK(BM_TracerFrameTwoStreamsTwentyColumnsAgainstOneStrip)->Unit(benchmark::kMillisecond)->Iterations(100);

// The same tracer's message-thread share of such a frame without OpenGL: the intake of 20
// columns on both streams and the geometry (the 20 new columns, the scroll, the vertex lists).
void BM_TracerTwentyColumnsIntakeAndGeometry(benchmark::State& state)
{
    auto owned = TwoStreamTracer();
    StreamFeedbackTracer& tracer = *owned;
    tracer.UpdateGeometry();
    const std::vector<float> twenty = Sine(20 * tracer.GetSamplesPerColumn(), 3.0);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        Push(0, twenty);
        Push(1, twenty);
        const BenchSupport::AllocationScope counted;
        tracer.Intake();
        tracer.UpdateGeometry();
        allocations += counted.Elapsed().mCount;
        benchmark::DoNotOptimize(tracer.GetVertices(0).data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TracerTwentyColumnsIntakeAndGeometry)->Unit(benchmark::kMicrosecond);

std::unique_ptr<CircularBandsViewer> ThirtyTwoBands()
{
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    for (uint32_t band = 0; band < kBands; ++band)
    {
        names.push_back("Band" + std::to_string(band));
        ids.push_back(11 + band);
    }
    auto viewer = std::make_unique<CircularBandsViewer>("circular", &StreamGui().mBuilder,
                                                        JuceKelvoraLib::ParamAttributesWithExpectedNames{names, names, ids},
                                                        kBands, juce::Colour(0xFF40C0FFu));
    viewer->setSize(kFrameWidth, kFrameHeight);
    viewer->LayoutChildren();
    return viewer;
}

void CircularFrames(benchmark::State& state, bool dirty)
{
    auto viewer = ThirtyTwoBands();
    float value = 0.5f;
    const auto change = [&] {
        if (!dirty)
            return;
        value = value > 0.7f ? 0.3f : value + 0.01f;
        StreamGui().mBuilder.mParams[11].mValue = value;
        viewer->OnParamValueChanged(11);
    };
    // The fill's fan, the gradient's vertices, as many as the frame draws.
    const auto vertices = [&] {
        const JuceKelvoraLib::SCircularBandsGeometry& geometry = viewer->UpdateGeometry();
        return geometry.mVertices.size() / 2 + geometry.mOutlineFan.size() / 2;
    };
    RunFrames(state, *viewer, change, vertices);
}

void BM_CircularFrameCleanAgainstOneStrip(benchmark::State& state)
{
    CircularFrames(state, false);
}
BENCHMARK(BM_CircularFrameCleanAgainstOneStrip)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CircularFrameDirtyAgainstOneStrip(benchmark::State& state)
{
    CircularFrames(state, true);
}
BENCHMARK(BM_CircularFrameDirtyAgainstOneStrip)->Unit(benchmark::kMillisecond)->Iterations(100);

// ---- Memory ----

// The peak resident growth of a child that makes `count` of the thing over one that makes
// none, per thing; and the live heap per thing in this process.
template <class Make>
void MeasureMemory(benchmark::State& state, int count, Make&& make)
{
    StreamGui();
    const CoreTest::SChildRun none = CoreTest::RunInChild([&] {
        auto things = make(0);
        return 0;
    });
    const CoreTest::SChildRun some = CoreTest::RunInChild([&] {
        auto things = make(count);
        return 0;
    });
    int64_t liveBytes = 0;
    for (auto _ : state)
    {
        const int64_t before = BenchSupport::LiveBytes();
        auto things = make(count);
        liveBytes = BenchSupport::LiveBytes() - before;
        benchmark::DoNotOptimize(things.data());
    }
    if (!none.mExited || !some.mExited || none.mCode != 0 || some.mCode != 0)
    {
        state.SkipWithError("the measuring child failed");
        return;
    }
    state.counters["peak_rss_bytes_each"] =
        (static_cast<double>(some.mPeakBytes) - static_cast<double>(none.mPeakBytes)) / count;
    state.counters["live_heap_bytes_each"] = static_cast<double>(liveBytes) / count;
}

void BM_SpectrumMemoryAt16384(benchmark::State& state)
{
    MeasureMemory(state, 16, [](int count) {
        std::vector<std::unique_ptr<Spectrum>> spectra;
        for (int k = 0; k < count; ++k)
            spectra.push_back(BoundSpectrum());
        return spectra;
    });
    state.counters["five_n_floats"] = 5.0 * static_cast<double>(kWindow) * sizeof(float);
}
BENCHMARK(BM_SpectrumMemoryAt16384)->Iterations(1);

// Tracers of one stream each, bound at 96 kHz with 3 s shown.
void BM_TracerStreamMemoryThreeSecondsAt96k(benchmark::State& state)
{
    MeasureMemory(state, 8, [](int count) {
        ResetRings(96000.0);
        std::vector<std::unique_ptr<StreamFeedbackTracer>> tracers;
        for (int k = 0; k < count; ++k)
        {
            tracers.push_back(std::make_unique<StreamFeedbackTracer>(
                "tracer", &StreamGui().mBuilder,
                JuceKelvoraLib::ParamAttributesWithExpectedNames{{"AudioStream0"}, {"AudioStream0"}, {1}}, 1, 0,
                3.0f));
            tracers.back()->setSize(kFrameWidth, kFrameHeight);
            tracers.back()->LayoutChildren();
            tracers.back()->UpdateAfterChildrenLoading();
            tracers.back()->OnParamValueChanged(1);
        }
        return tracers;
    });
}
BENCHMARK(BM_TracerStreamMemoryThreeSecondsAt96k)->Iterations(1);
} // namespace
