// The oscilloscope against hand-written equivalents: one display tick at 44.1 kHz (882 new
// samples popped from the feedback ring, trigger search, resampling to 400 columns) against a
// loop popping the same count from the same ring and interpolating the same columns linearly;
// one paint at 400 columns against a plain component stroking a juce::Path of the same points;
// and the OpenGL scope's geometry at 1000 columns. Heap allocations counted per tick, paint and
// frame. The ticks need an X display (the scope ticks only while it shows).

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"
#include "MeasurePaints.h"
#include "tests/jucekelvoralib/widgets/DisplayController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/displays/Oscilloscope.h"
#include "jucekelvoralib/src/widgets/displays/OscilloscopeGeometry.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/FeedbackRingBuffer.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace ScopeBench
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using DisplayTest::DisplayController;
using DisplayTest::SDisplayParam;
using JuceKelvoraLib::Oscilloscope;

constexpr int kWidth = 400;
constexpr int kHeight = 100;
constexpr double kRate = 44100.0;
constexpr size_t kTickSamples = 882;

// Parameter 1 is the stream, 2 the frequencies.
class ScopeBenchBuilder : public UI::UIBuilder
{
public:
    ScopeBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) { mShared.mBuilder = this; }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new DisplayController(id, mParams[id]);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}

    std::map<uint32_t, SDisplayParam> mParams;
};

struct SScopeGui
{
    SScopeGui()
    {
        mRing.SetSampleRate(kRate);
        SDisplayParam& stream = mBuilder.mParams[1];
        stream.mName = "Scope";
        stream.mIsData = stream.mIsStream = true;
        stream.mBytes.assign(8, 0);
        stream.mStream = &mRing;
        SDisplayParam& frequencies = mBuilder.mParams[2];
        frequencies.mName = "Freqs";
        frequencies.mIsData = true;
        const float hz[4] = {220.0f, 0.0f, 0.0f, 0.0f};
        frequencies.mBytes.assign(reinterpret_cast<const uint8_t*>(hz), reinterpret_cast<const uint8_t*>(hz) + 16);
    }
    juce::ScopedJuceInitialiser_GUI mJuce;
    WrapperLib::FeedbackRingBuffer mRing;
    ScopeBenchBuilder mBuilder;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SScopeGui& ScopeGui()
{
    static SScopeGui* const gui = new SScopeGui;
    return *gui;
}

std::vector<float> Sine(size_t count)
{
    std::vector<float> samples(count);
    for (size_t k = 0; k < count; ++k)
        samples[k] = static_cast<float>(std::sin(2.0 * 3.14159265358979 * 220.0 * static_cast<double>(k) / kRate));
    return samples;
}

// A scope on the display, connected, at 220 Hz; null without a display.
std::unique_ptr<Oscilloscope> ShownScope(JuceKelvoraLib::SteadyTime& now)
{
    SScopeGui& gui = ScopeGui();
    auto scope = std::make_unique<Oscilloscope>("scope", &gui.mBuilder, std::vector<uint32_t>{1, 2});
    scope->setBounds(0, 0, kWidth, kHeight);
    scope->UpdateAfterChildrenLoading();
    scope->SetClock([&now] { return now; });
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return nullptr;
    scope->addToDesktop(0);
    scope->setVisible(true);
    scope->OnParamValueChanged(1);
    scope->OnParamValueChanged(2);
    scope->stopTimer();
    return scope;
}

void BM_OscilloscopeTick(benchmark::State& state)
{
    JuceKelvoraLib::SteadyTime now{std::chrono::seconds(1)};
    auto scope = ShownScope(now);
    if (scope == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    const std::vector<float> samples = Sine(kTickSamples);
    WrapperLib::FeedbackRingBuffer& ring = ScopeGui().mRing;
    const auto tick = [&] {
        ring.Push(samples.data(), samples.size());
        now += std::chrono::nanoseconds(20000000);
        scope->timerCallback();
    };
    tick();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope counted;
        tick();
        allocations += counted.Elapsed().mCount;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OscilloscopeTick);

// The same pop from the same ring, then the same columns interpolated linearly from the start.
void BM_HandPopAndLinearColumns(benchmark::State& state)
{
    WrapperLib::FeedbackRingBuffer& ring = ScopeGui().mRing;
    const std::vector<float> samples = Sine(kTickSamples);
    std::vector<float> popped(kTickSamples);
    std::vector<float> columns(kWidth);
    const int period = 200;
    for (auto _ : state)
    {
        ring.Push(samples.data(), samples.size());
        ring.Lock();
        const size_t count = ring.Pop(popped.data(), popped.size());
        ring.Unlock();
        const float step = static_cast<float>(period) / kWidth;
        float x = 0.0f;
        for (float& column : columns)
        {
            const auto i = static_cast<size_t>(x);
            const float f = x - static_cast<float>(i);
            column = i + 1 < count ? popped[i] + f * (popped[i + 1] - popped[i]) : 0.0f;
            x += step;
        }
        benchmark::DoNotOptimize(columns.data());
    }
}
BENCHMARK(BM_HandPopAndLinearColumns);

void BM_OscilloscopePaint(benchmark::State& state)
{
    JuceKelvoraLib::SteadyTime now{std::chrono::seconds(1)};
    auto scope = ShownScope(now);
    if (scope == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    ScopeGui().mRing.Push(Sine(kTickSamples).data(), kTickSamples);
    now += std::chrono::nanoseconds(20000000);
    scope->timerCallback();
    BenchSupport::MeasurePaints(state, kWidth, kHeight, [&](juce::Graphics& g) { scope->PaintBackground(g); });
}
BENCHMARK(BM_OscilloscopePaint);

// A plain component stroking a path of the same 400 points, as the scope's trace is stroked.
void BM_PlainComponentPathStroke(benchmark::State& state)
{
    const std::vector<float> values = Sine(kWidth);
    BenchSupport::MeasurePaints(state, kWidth, kHeight, [&](juce::Graphics& g) {
        juce::Path path;
        path.startNewSubPath(0.0f, kHeight / 2.0f);
        for (int i = 0; i + 1 < kWidth; ++i)
            path.lineTo(static_cast<float>(i), -values[static_cast<size_t>(i)] * 50.0f + 50.0f);
        g.setColour(juce::Colour(Oscilloscope::kTraceColour));
        g.strokePath(path, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    });
}
BENCHMARK(BM_PlainComponentPathStroke);

void BM_OscilloscopeGeometry(benchmark::State& state)
{
    const std::vector<float> display = Sine(1000);
    JuceKelvoraLib::SScopeGeometry geometry;
    JuceKelvoraLib::BuildScopeGeometry(display, 1000, 200, 1.0f, 1.0f, geometry);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope counted;
        JuceKelvoraLib::BuildScopeGeometry(display, 1000, 200, 1.0f, 1.0f, geometry);
        allocations += counted.Elapsed().mCount;
        benchmark::DoNotOptimize(geometry.mCentre.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OscilloscopeGeometry);
} // namespace ScopeBench
