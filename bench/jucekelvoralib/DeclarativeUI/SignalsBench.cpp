// Connecting by name (lookups, signature check, record) against connecting the same
// callables to the same signals directly; and one emission through connections made by
// name against a plain signal with the same slots.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib::DeclarativeUI;

constexpr int kPairs = 5000;

struct Source : Signals
{
    // Made at its full size and never resized, because RegisterSignal and the direct connections
    // use the elements in place by address.
    std::vector<SignalOf<e_void_int>> mSignals = std::vector<SignalOf<e_void_int>>(kPairs);
};

struct Target : Slots
{
    // The slots add to this, so that an emission has a visible effect.
    int mSum = 0;
};

std::vector<std::string> Names(const char* prefix)
{
    std::vector<std::string> names;
    for (int i = 0; i < kPairs; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

void BM_ConnectByName(benchmark::State& state)
{
    // The names are made once up front, so building strings is not part of the connecting time.
    const std::vector<std::string> signalNames = Names("signal_");
    const std::vector<std::string> slotNames = Names("slot_");
    for (auto _ : state)
    {
        state.PauseTiming();
        // A new source and target in each iteration, so that connections do not pile up on the
        // same signals.
        auto source = std::make_unique<Source>();
        auto target = std::make_unique<Target>();
        for (int i = 0; i < kPairs; ++i)
        {
            source->RegisterSignal(signalNames[i], e_void_int, &source->mSignals[i]);
            // The slot captures a plain pointer, which holds because the target lives until it is
            // reset below, and nothing is emitted in between.
            Target* t = target.get();
            target->RegisterSlot(slotNames[i], e_void_int, SlotOf<e_void_int>([t](int v) { t->mSum += v; }));
        }
        state.ResumeTiming();
        // The timed part starts with making the connector, followed by one Connect for each name
        // pair: "signal_7" goes to "slot_7".
        SignalConnector connector(source.get(), target.get());
        for (int i = 0; i < kPairs; ++i)
            benchmark::DoNotOptimize(connector.Connect(signalNames[i], slotNames[i]));
        state.PauseTiming();
        // Taking down the 5,000 connections is not timed.
        target.reset();
        source.reset();
        state.ResumeTiming();
    }
    // Reports the rate for single connections: each iteration makes 5,000 of them.
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_ConnectByName)->Unit(benchmark::kMillisecond);

void BM_ConnectDirectly(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto source = std::make_unique<Source>();
        auto target = std::make_unique<Target>();
        // The callables are prepared before the timer resumes, as the registered slots are in the
        // benchmark by name, leaving just the connect calls to be timed.
        std::vector<SlotOf<e_void_int>> slots;
        for (int i = 0; i < kPairs; ++i)
        {
            Target* t = target.get();
            slots.emplace_back([t](int v) { t->mSum += v; });
        }
        state.ResumeTiming();
        for (int i = 0; i < kPairs; ++i)
            benchmark::DoNotOptimize(source->mSignals[i].connect(slots[i]));
        state.PauseTiming();
        target.reset();
        source.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_ConnectDirectly)->Unit(benchmark::kMillisecond);

constexpr int kSlots = 10;

void BM_EmitToTenSlotsConnectedByName(benchmark::State& state)
{
    Source source;
    Target target;
    for (int i = 0; i < kSlots; ++i)
        target.RegisterSlot("slot_" + std::to_string(i), e_void_int,
                            SlotOf<e_void_int>([&target](int v) { target.mSum += v; }));
    // One signal is registered and connected to all ten slots, so an emission runs ten callables
    // and adds 10 to mSum.
    source.RegisterSignal("out", e_void_int, &source.mSignals[0]);
    SignalConnector connector(&source, &target);
    for (int i = 0; i < kSlots; ++i)
        connector.Connect("out", "slot_" + std::to_string(i));
    // The names were resolved before this loop; it emits through the signal itself, the same call
    // as in the plain benchmark below.
    for (auto _ : state)
        source.mSignals[0](1);
    benchmark::DoNotOptimize(target.mSum);
}
BENCHMARK(BM_EmitToTenSlotsConnectedByName);

void BM_EmitToTenSlotsOfAPlainSignal(benchmark::State& state)
{
    // The same signal type and the same kind of adding slot, connected without names, so the two
    // emission times can be set side by side.
    SignalOf<e_void_int> signal;
    int sum = 0;
    for (int i = 0; i < kSlots; ++i)
        signal.connect(SlotOf<e_void_int>([&sum](int v) { sum += v; }));
    for (auto _ : state)
        signal(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EmitToTenSlotsOfAPlainSignal);
} // namespace
