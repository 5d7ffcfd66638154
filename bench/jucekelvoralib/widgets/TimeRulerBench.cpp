// The time rulers' paint through the 400 px window of their clipping parent: a synced ruler of
// 1024 steps zoomed to 8000 px against a hand-written loop filling the same one-pixel ticks and
// grid lines with a plain juce::Graphics, and a ten-unit time ruler at zoom 256 against the
// plain tick loop of the same steps; allocations per paint (the label texts).

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/widgets/time/SyncedTimeRuler.h"
#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>

// A namespace of its own: the unity batches share one anonymous namespace.
namespace TimeRulerBench
{
namespace Grid = JuceKelvoraLib::SyncedTimeGrid;

constexpr int kView = 400;
constexpr int kHeight = 60;
constexpr int kBand = 20;
const juce::Colour kMarks(0xFFE0E0E0);

void ReportPerPaint(benchmark::State& state, const BenchSupport::AllocationScope& allocations)
{
    state.counters["allocs/paint"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

// The ruler laid out in its parent, zoomed and scrolled to its middle.
template <class Ruler>
void Place(Ruler& ruler, float zoom)
{
    ruler.setBounds(0, 0, kView, kHeight);
    ruler.UpdateAfterChildrenLoading();
    ruler.SetBgColour(juce::Colour(0xFF202020));
    ruler.SetForegroundColour(kMarks);
    ruler.SetZoom(zoom);
    ruler.ApplyZoom();
    ruler.ScrollBy(-(ruler.getWidth() - kView) / 2);
}

// What the parent shows of the ruler, painted again and again.
void PaintWindows(benchmark::State& state, JuceKelvoraLib::TimeRuler& ruler, float zoom)
{
    Place(ruler, zoom);
    juce::Image image(juce::Image::ARGB, kView, kHeight, true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        graphics.setOrigin(ruler.getPosition());
        graphics.reduceClipRegion(-ruler.getX(), 0, kView, kHeight);
        ruler.PaintBackground(graphics);
    }
    ReportPerPaint(state, allocations);
}

// The same window by hand: the band, then what draw fills, in the ruler's coordinates.
template <class Draw>
void PlainWindows(benchmark::State& state, int x0, int width, Draw&& draw)
{
    juce::Image image(juce::Image::ARGB, kView, kHeight, true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        graphics.setOrigin(x0, 0);
        graphics.reduceClipRegion(-x0, 0, kView, kHeight);
        graphics.setColour(juce::Colour(0xFF202020));
        graphics.fillRect(0, 0, width, kBand);
        draw(graphics);
    }
    ReportPerPaint(state, allocations);
}


void BM_SyncedRulerPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceKelvoraLib::SyncedTimeRuler ruler("synced", kBand, 1.0f, 16, 1024);
    PaintWindows(state, ruler, 20.0f);
}
BENCHMARK(BM_SyncedRulerPaint);

// Every step's tick and grid line at its level; the clip drops what lies outside.
void BM_PlainSyncedTicks(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int width = 8000;
    const Grid::SLevels ticks = Grid::TickLevels(16, 1024.0, width);
    PlainWindows(state, -(width - kView) / 2, width, [&](juce::Graphics& graphics) {
        const double stepWidth = width / 1024.0;
        for (int i = 0; i < 1024; ++i)
        {
            const int level = Grid::LevelOf(16, i);
            if (!ticks[static_cast<size_t>(level)])
                continue;
            const int x = static_cast<int>(i * stepWidth);
            graphics.setColour(kMarks);
            graphics.fillRect(x, 0, 1, kBand / 4);
            graphics.setColour(kMarks.withAlpha(Grid::GridAlpha(level)));
            graphics.fillRect(x, kBand, 1, kHeight - kBand);
        }
    });
}
BENCHMARK(BM_PlainSyncedTicks);

void BM_TimeRulerPaintAtZoom256(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceKelvoraLib::TimeRuler ruler("time", 10.0f, kBand, 1.0f);
    PaintWindows(state, ruler, 256.0f);
}
BENCHMARK(BM_TimeRulerPaintAtZoom256);

// The plain loop over the same steps: t from 0 by the tick step, labelled ticks longer.
void BM_PlainTimeTicksAtZoom256(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceKelvoraLib::TimeRuler ruler("time", 10.0f, kBand, 1.0f);
    Place(ruler, 256.0f);
    const int width = ruler.getWidth();
    const double p = width / 10.0;
    const JuceKelvoraLib::STimeSteps steps = JuceKelvoraLib::ChooseTimeSteps(ruler.GetLabelWidth(), p);
    PlainWindows(state, ruler.getX(), width, [&](juce::Graphics& graphics) {
        graphics.setColour(kMarks);
        for (double t = 0.0; t <= 10.0; t += steps.mTick)
        {
            const bool labelled = std::fmod(t, steps.mLabel) == 0.0;
            graphics.fillRect(static_cast<int>(t * p), 0, 1, labelled ? kBand / 4 : static_cast<int>(0.6 * (kBand / 4)));
        }
    });
}
BENCHMARK(BM_PlainTimeTicksAtZoom256);
} // namespace TimeRulerBench
