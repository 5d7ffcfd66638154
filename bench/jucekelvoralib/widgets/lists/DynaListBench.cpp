// The dynamic list grown by "Resize" from 0 to 100, 200 and 500 copies of a 10-component
// template, and emptied by "DeleteBack", against a hand-written loop that creates, lays out and
// removes the same plain components; with the heap allocations of each pass.

#include "BenchHeap.h"

#include "jucekelvoralib/src/widgets/lists/DynaList.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::DynaList;
using JuceKelvoraLib::DynaListAttributes;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Runs two pairs of benchmarks, resize and delete from the back, each on a DynaList built by
// MakeList and on a PlainList of raw JUCE components. Both sides take row size, leaf count and
// padding from the constants below, so a change here alters both workloads alike. The resize pair
// brackets the growth with BenchHeap::Reset and AllocationsSinceReset, and Report turns the sum
// into a per-pass average; the delete pair reports time alone. Refilling or emptying between
// passes happens with the clock paused.
constexpr int kRowWidth = 200;
constexpr int kRowHeight = 20;
constexpr int kLeaves = 9;
constexpr int kPadding = 2;

// A list whose template "row" holds nine leaves: ten components a copy.
std::unique_ptr<DynaList> MakeList()
{
    DynaListAttributes attributes;
    attributes.templateName = "row";
    attributes.padding = kPadding;
    auto list = std::make_unique<DynaList>("list", attributes);
    list->setBounds(0, 0, kRowWidth, 100);
    auto* row = new SmartComponent("row");
    row->setBounds(0, 0, kRowWidth, kRowHeight);
    for (int leaf = 0; leaf < kLeaves; ++leaf)
    {
        auto* child = new SmartComponent("leaf" + std::to_string(leaf));
        // The last leaf, number 8, spans x 160 to 178 and so stays inside the 200-pixel row.
        child->setBounds(leaf * 20, 0, 18, kRowHeight);
        row->addAndMakeVisible(child);
        row->AddChildWithRelativeBounds(child);
    }
    list->addAndMakeVisible(row);
    list->AddChildWithRelativeBounds(row);
    // Called once the template and its nine leaves are attached, before any Resize asks for
    // copies.
    list->UpdateAfterChildrenLoading();
    return list;
}

// The same rows made and stacked by hand.
struct PlainList
{
    PlainList() { parent.setBounds(0, 0, kRowWidth, 100); }
    // Expects an empty PlainList, since y restarts at the top padding while rows are appended.
    // Each row advances y by 22, so 100 rows end at 2 + 100 * 22 = 2202, which becomes the
    // parent's height.
    void Grow(int count)
    {
        int y = kPadding;
        for (int i = 0; i < count; ++i)
        {
            auto row = std::make_unique<juce::Component>(juce::String(i) + "row");
            row->setBounds(0, y, kRowWidth, kRowHeight);
            for (int leaf = 0; leaf < kLeaves; ++leaf)
            {
                // A juce::Component does not delete its children, so these leaves live until
                // deleteAllChildren is called on their row.
                auto* child = new juce::Component(juce::String(i) + "leaf" + juce::String(leaf));
                child->setBounds(leaf * 20, 0, 18, kRowHeight);
                row->addAndMakeVisible(child);
            }
            parent.addAndMakeVisible(row.get());
            // The vector takes ownership and leaves row null, so the parent has to be given the
            // pointer before this move.
            rows.push_back(std::move(row));
            y += kRowHeight + kPadding;
        }
        parent.setSize(kRowWidth, y);
    }
    // Needs at least one row, because back() on an empty vector is undefined. The leaves go first,
    // then pop_back destroys the row, whose destructor detaches it from the parent. The height is
    // recomputed from the remaining count: 499 rows give 2 + 499 * 22 = 10980.
    void RemoveBack()
    {
        juce::Component* row = rows.back().get();
        row->deleteAllChildren();
        rows.pop_back();
        parent.setSize(kRowWidth, kPadding + static_cast<int>(rows.size()) * (kRowHeight + kPadding));
    }
    // Declared before rows, so the rows are destroyed first and detach from a parent that still
    // exists.
    juce::Component parent;
    std::vector<std::unique_ptr<juce::Component>> rows;
};

void Report(benchmark::State& state, uint64_t allocations)
{
    // kAvgIterations divides the sum by the number of passes: 3000 allocations over 3 passes show
    // as 1000.
    state.counters["allocs/pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void DynaListResize(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the list.
    juce::ScopedJuceInitialiser_GUI gui;
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<DynaList> list = MakeList();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        list->Resize(count);
        allocations += BenchHeap::AllocationsSinceReset();
        benchmark::DoNotOptimize(list->getHeight());
        state.PauseTiming();
        // Back to no copies off the clock, so the next pass grows from 0 again.
        list->Resize(0);
        state.ResumeTiming();
    }
    Report(state, allocations);
}

void HandWrittenResize(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const int count = static_cast<int>(state.range(0));
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto plain = std::make_unique<PlainList>();
        state.ResumeTiming();
        // Reset comes after the PlainList is built, which keeps the parent's own allocations out
        // of the count.
        BenchHeap::Reset();
        plain->Grow(count);
        allocations += BenchHeap::AllocationsSinceReset();
        benchmark::DoNotOptimize(plain->parent.getHeight());
        state.PauseTiming();
        // Frees the raw leaves before reset() destroys the rows that point to them.
        for (auto& row : plain->rows)
            row->deleteAllChildren();
        plain.reset();
        state.ResumeTiming();
    }
    Report(state, allocations);
}

void DynaListDeleteBack(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<DynaList> list = MakeList();
    for (auto _ : state)
    {
        state.PauseTiming();
        list->Resize(count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            list->DeleteBack();
        benchmark::DoNotOptimize(list->getHeight());
    }
}

void HandWrittenDeleteBack(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        // Destroyed at the end of each pass with the clock running; by then RemoveBack has taken
        // every row, leaving the bare parent and the vector's storage.
        PlainList plain;
        plain.Grow(count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            plain.RemoveBack();
        benchmark::DoNotOptimize(plain.parent.getHeight());
    }
}
} // namespace

BENCHMARK(DynaListResize)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenResize)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(DynaListDeleteBack)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenDeleteBack)->Arg(500)->Unit(benchmark::kMillisecond);
