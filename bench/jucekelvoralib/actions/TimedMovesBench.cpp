// One tick of a slide of 50 items of an animated layout against 50 hand-written setBounds
// calls on the same components, and one tick of the multiple-step animator over 20 components
// against 20 hand-written setBounds calls; heap allocations per tick (a tick must not
// allocate).

#include "bench/jucekelvoralib/widgets/StubControllerGenerator.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/layout/AnimatedLayout.h"
#include "jucekelvoralib/src/actions/animation/MultipleStepComponentAnimator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

// A named namespace: the batch holds other benchmarks with the same helper names.
namespace TimedMovesBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

constexpr int kItems = 50;
constexpr int kAnimated = 20;
// One millisecond in units of the clock given to the layout and the animator, which therefore
// counts in nanoseconds.
constexpr int64_t kMs = 1000000;

void ReportAllocations(benchmark::State& state, const BenchSupport::AllocationScope& allocations)
{
    state.counters["allocs/tick"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
    // A rate counter is divided by the measured time, so the iteration count turns into ticks per
    // second.
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

struct SRow
{
    SmartComponent mParent{"parent"};
    std::vector<std::unique_ptr<SmartComponent>> mItems;

    // Items of 10 pixels fill the parent exactly: 50 items give a width of 500, and item i starts
    // at i * 10.
    explicit SRow(int count)
    {
        mParent.setSize(count * 10, 40);
        for (int i = 0; i < count; ++i)
        {
            mItems.push_back(std::make_unique<SmartComponent>("I" + std::to_string(i)));
            mItems.back()->setBounds(i * 10, 0, 10, 40);
            mParent.addAndMakeVisible(*mItems.back());
        }
    }
};

void BM_AnimatedLayoutTick50Items(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SRow row(kItems);
    Layout::LayoutAttribute attribute;
    attribute.component = &row.mParent;
    attribute.horizontal = true;
    for (auto& item : row.mItems)
        attribute.items.push_back({item.get(), false, false, false, 0, 2147483647, 10.0f});
    AnimatedLayout layout("L", attribute);
    int64_t now = 1000 * kMs;
    // Time comes from the local variable, so the progress of a slide depends on the steps added in
    // the loop and not on how fast the machine runs. The variable is captured by reference and
    // must exist as long as the clock is asked.
    layout.Moves().SetClock([&now] { return now; });
    // Every item but the first slides 500 px to the right and back over 500 ms: at one tick a
    // millisecond, each moves at every tick.
    bool right = true;
    // Item 1 goes from 10 to 510, and at the next call from 510 back to 10. The flag flips after
    // each round, so a restart always has a distance to cover.
    const auto slideAll = [&] {
        for (int i = 1; i < kItems; ++i)
            layout.SetItemBounds(row.mItems[static_cast<size_t>(i)].get(), i * 10 + (right ? 500 : 0), 0, 10, 40);
        right = !right;
    };
    slideAll();
    BenchSupport::AllocationScope allocations;
    int64_t restartAllocations = 0;
    for (auto _ : state)
    {
        // The clock has to advance before the callback; otherwise the tick would find no time
        // elapsed and nothing to move.
        now += kMs;
        layout.timerCallback();
        // An empty list of moves means that the slide has ended. Timing is paused for the restart,
        // and its allocations are counted in a scope of their own, because the outer scope goes on
        // counting and the amount has to be taken off again.
        if (layout.Moves().Moves().empty())
        {
            state.PauseTiming();
            const BenchSupport::AllocationScope restart;
            slideAll();
            restartAllocations += restart.Elapsed().mCount;
            state.ResumeTiming();
        }
    }
    // Worked out here and not by the shared helper, which has no way to leave out the allocations
    // of the restarts.
    state.counters["allocs/tick"] = static_cast<double>(allocations.Elapsed().mCount - restartAllocations) /
                                    static_cast<double>(state.iterations());
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    layout.stopTimer();
}
BENCHMARK(BM_AnimatedLayoutTick50Items);

// The same placements by hand: what a tick must at least cost.
void BM_HandWrittenSetBounds(benchmark::State& state, int count)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SRow row(count);
    int x = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // The offset changes at every tick, so no call repeats the bounds already set. Item 0
        // stays in place, as in the layout's slide, so a row of 50 makes 49 calls.
        x = (x + 1) % 500;
        for (int i = 1; i < count; ++i)
            row.mItems[static_cast<size_t>(i)]->setBounds(i * 10 + x, 0, 10, 40);
    }
    ReportAllocations(state, allocations);
}
// The value after the name is passed on as the count, so one function serves as the baseline for
// both row sizes.
BENCHMARK_CAPTURE(BM_HandWrittenSetBounds, 50Items, kItems);
BENCHMARK_CAPTURE(BM_HandWrittenSetBounds, 20Components, kAnimated);

void BM_MultipleStepTick20Components(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SRow row(kAnimated);
    row.mParent.setSize(400, 200);
    BenchSupport::StubControllerGenerator generator;
    MultipleStepComponentAnimator animator("MS", &row.mParent, &generator, 1u);
    int64_t now = 1000 * kMs;
    // As with the layout, time moves by one millisecond for each iteration and independently of
    // real time.
    animator.SetClock([&now] { return now; });
    AnimatorStep step;
    step.initial = {0.0f, 0.0f, 0.05f, 0.1f};
    step.final = {0.9f, 0.5f, 0.05f, 0.1f};
    // The loop never restarts the animation, so the step has to last longer than the run, at one
    // millisecond an iteration. The longest permitted step is used for that reason.
    step.timeMs = MultipleStepComponentAnimator::kMaxStepMs;
    step.drawAsImage = false;
    for (auto& item : row.mItems)
        animator.AddSteps(item.get(), {step});
    SignalSlotEntry entry;
    animator.GetSlot("animate", entry);
    const auto animate = boost::any_cast<SlotOf<e_void_int>>(entry.object);
    // Starts the animation before the scope opens, so the cost of starting is not part of a tick.
    animate(1);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        now += kMs;
        animator.timerCallback();
    }
    ReportAllocations(state, allocations);
    animator.stopTimer();
}
BENCHMARK(BM_MultipleStepTick20Components);
} // namespace TimedMovesBench
