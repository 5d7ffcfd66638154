// What the sound-design window costs: the status bar's paint while a task runs (and the message
// thread's share of its 3 ms ticks), against a plain component filling the same two rectangles;
// one window look and feel (every validation row holds one) against the toolkit's; and opening
// the window to its first paint against a plain document window with five empty tabs (needs an
// X display).

#include "BenchHeap.h"
#include "PaintMeasure.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"
#include "jucekelvoralib/src/sounddesign/Views/SoundDesignerWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;

constexpr int kBarWidth = 480;
constexpr int kBarHeight = 37;
constexpr double kTicksPerSecond = 1000.0 / BottomInfoBar::kTickMs;

class BenchManager : public IPresetManager
{
};

// The window's content with a task held running at half progress until it goes.
struct SRunningTask
{
    SRunningTask()
    {
        juce::MessageManager::getInstance();
        SModeControllerOptions options;
        options.mPost = [](std::function<void()>) {};
        mContent = std::make_unique<ContentWindow>(mManager, 1440.0f, 900.0f, std::move(options));
        mContent->setSize(480, 896);
        mContent->GetController().RunJob([this](SJob& job) {
            job.AddProgress(0.5);
            while (!job.IsCancelRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    ~SRunningTask() { mContent.reset(); }
    BottomInfoBar& Bar() { return mContent->GetBar(); }

    BenchManager mManager;
    std::unique_ptr<ContentWindow> mContent;
};

// The bar's two rectangles painted by hand.
class PlainBar : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        g.setColour(juce::Colour(0xFF03BCFA));
        g.fillRect(0, 0, 180, getHeight());
    }
};

template <class Paint>
void MeasurePaints(benchmark::State& state, Paint&& paint)
{
    BenchSupport::MeasurePaintsInto(state, kBarWidth, kBarHeight, paint);
}

void BM_StatusBarPaintDuringTask(benchmark::State& state)
{
    SRunningTask task;
    task.Bar().setSize(kBarWidth, kBarHeight);
    MeasurePaints(state, [&](juce::Graphics& g) { task.Bar().paint(g); });
}
BENCHMARK(BM_StatusBarPaintDuringTask)->Unit(benchmark::kMicrosecond);

void BM_PlainComponentPaintSameRectangles(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    PlainBar bar;
    bar.setSize(kBarWidth, kBarHeight);
    MeasurePaints(state, [&](juce::Graphics& g) { bar.paint(g); });
}
BENCHMARK(BM_PlainComponentPaintSameRectangles)->Unit(benchmark::kMicrosecond);

// One tick and the paint it asks for; the share is the time of 333 of them in a second.
void BM_StatusBarTickAndPaintShareDuringTask(benchmark::State& state)
{
    SRunningTask task;
    task.Bar().setSize(kBarWidth, kBarHeight);
    juce::Image image(juce::Image::ARGB, kBarWidth, kBarHeight, true);
    juce::Graphics g(image);
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        task.Bar().timerCallback();
        task.Bar().paint(g);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["message_thread_share"] =
        seconds / static_cast<double>(state.iterations()) * kTicksPerSecond;
}
BENCHMARK(BM_StatusBarTickAndPaintShareDuringTask)->Unit(benchmark::kMicrosecond);

void BM_WindowLookAndFeelMadeAndGone(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    // The process's tables exist, as they do while the editor is open.
    KLookAndFeel::Instance();
    BenchHeap::Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<SDLookAndFeel>());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowLookAndFeelMadeAndGone)->Unit(benchmark::kMicrosecond);

void BM_ToolkitLookAndFeelMadeAndGone(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    BenchHeap::Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<juce::LookAndFeel_V4>());
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ToolkitLookAndFeelMadeAndGone)->Unit(benchmark::kMicrosecond);

// Marks the first paint of the window it lies on.
class PaintProbe : public juce::Component
{
public:
    PaintProbe()
    {
        setInterceptsMouseClicks(false, false);
        setBounds(0, 0, 1, 1);
    }
    void paint(juce::Graphics&) override { mPainted = true; }
    bool mPainted = false;
};

class PlainWindow : public juce::DocumentWindow
{
public:
    PlainWindow() : juce::DocumentWindow("Plain", juce::Colours::grey, juce::DocumentWindow::allButtons, true)
    {
        setUsingNativeTitleBar(true);
        for (const char* name : {"Validation", "Featured", "Utilities", "Leveling", "Export"})
            mTabs.addTab(name, juce::Colour(0xFF27272D), new juce::Component(), true);
        setContentNonOwned(&mTabs, false);
    }
    ~PlainWindow() override { clearContentComponent(); }
    juce::TabbedComponent mTabs{juce::TabbedButtonBar::TabsAtLeft};
};

// From the window's construction until the probe on it has painted (the loop turning every
// millisecond); the window goes outside the timing.
template <class Make>
void MeasureOpening(benchmark::State& state, Make&& make)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("needs an X display (scripts/xvfb-run-with-atoms)");
        return;
    }
    juce::MessageManager& messages = *juce::MessageManager::getInstance();
    for (auto _ : state)
    {
        PaintProbe probe;
        std::unique_ptr<juce::DocumentWindow> window = make(probe);
        window->setBounds(400, 64, 480, 896);
        window->setVisible(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!probe.mPainted && std::chrono::steady_clock::now() < deadline)
            messages.runDispatchLoopUntil(1);
        state.PauseTiming();
        if (!probe.mPainted)
            state.SkipWithError("the window did not paint within 10 s");
        window.reset();
        messages.runDispatchLoopUntil(5);
        state.ResumeTiming();
    }
}

void BM_SoundDesignWindowToFirstPaint(benchmark::State& state)
{
    BenchManager manager;
    MeasureOpening(state, [&](PaintProbe& probe) {
        auto window = std::make_unique<SoundDesignerWindow>(manager, false, 1280.0f, 1024.0f);
        window->GetContent().addAndMakeVisible(probe);
        return std::unique_ptr<juce::DocumentWindow>(std::move(window));
    });
}
BENCHMARK(BM_SoundDesignWindowToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainWindowWithFiveTabsToFirstPaint(benchmark::State& state)
{
    MeasureOpening(state, [](PaintProbe& probe) {
        auto window = std::make_unique<PlainWindow>();
        window->mTabs.addAndMakeVisible(probe);
        return std::unique_ptr<juce::DocumentWindow>(std::move(window));
    });
}
BENCHMARK(BM_PlainWindowWithFiveTabsToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
