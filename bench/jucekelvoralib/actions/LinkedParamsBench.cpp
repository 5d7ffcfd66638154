// One change of a "notified" link over 64 parameters, against the 63 writes it makes done by
// hand on the same controllers; one change of a 32-member offset group against the same
// hand-written loop. Counts the writes and the allocations per change.

#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/actions/links/ViewLinked.h"
#include "jucekelvoralib/src/actions/links/ViewLinkedGroup.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// A notified write comes back to the view that owns the controller, as the parameter model's
// does; every write is counted.
class EchoingController : public TestStubs::StubParameterController
{
public:
    EchoingController(uint32_t id, IViewControlled* view, uint64_t& writes)
        : StubParameterController(id), mView(view), mWrites(writes)
    {
    }
    void SetValue(float value, bool notify) override
    {
        mValue = value;
        ++mWrites;
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    IViewControlled* mView;
    uint64_t& mWrites;
};

class EchoingGenerator : public IParameterControllerGenerator
{
public:
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled* view) override
    {
        return new EchoingController(id, view, mWrites);
    }
    void RebindParameterController(IParameterController* controller, uint32_t id) override { controller->mParamId = id; }
    IPresetManager* GetPresetManager() override { return nullptr; }

    uint64_t mWrites = 0;
};

std::vector<uint32_t> Ids(uint32_t count)
{
    std::vector<uint32_t> ids(count);
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = 100 + i;
    return ids;
}

void Report(benchmark::State& state, const BenchSupport::AllocationScope& allocations, uint64_t writes)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/change"] = static_cast<double>(allocations.Elapsed().mCount) / iterations;
    state.counters["writes/change"] = static_cast<double>(writes) / iterations;
}

// The first parameter moves (its value stored as the model stores it, then its view told).
void BM_ViewLinkedNotified64(benchmark::State& state)
{
    EchoingGenerator generator;
    ViewLinked link("V", nullptr, &generator, Ids(64), ViewLinked::SynchronousMode::kNotified);
    IParameterController* first = link.GetControlledParams().front().mController;
    float value = 0.25f;
    generator.mWrites = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        value = value == 0.25f ? 0.75f : 0.25f;
        static_cast<EchoingController*>(first)->mValue = value;
        link.OnParamValueChanged(first->mParamId);
    }
    Report(state, allocations, generator.mWrites);
}
BENCHMARK(BM_ViewLinkedNotified64);

void BM_LinkByHand63Writes(benchmark::State& state)
{
    EchoingGenerator generator;
    ViewLinked link("V", nullptr, &generator, Ids(64), ViewLinked::SynchronousMode::kNotified);
    std::vector<IParameterController*> controllers;
    for (const SControlledParam& entry : link.GetControlledParams())
        controllers.push_back(entry.mController);
    float value = 0.25f;
    generator.mWrites = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        value = value == 0.25f ? 0.75f : 0.25f;
        for (size_t i = 1; i < controllers.size(); ++i)
            controllers[i]->SetValue(value, false);
    }
    Report(state, allocations, generator.mWrites);
}
BENCHMARK(BM_LinkByHand63Writes);

// Every member of group 1; the first moves back and forth by 0.1.
void BM_ViewLinkedGroupOffset32(benchmark::State& state)
{
    EchoingGenerator generator;
    ViewLinkedGroup group("G", &generator, Ids(32));
    for (const SControlledParam& entry : group.GetControlledParams())
        static_cast<EchoingController*>(entry.mController)->mValue = 0.5f;
    group.SetLinkMode(ViewLinkedGroup::LinkMode::kOffset);
    for (int i = 0; i < 32; ++i)
        group.ChangeGroupValue(i, 1);
    auto* first = static_cast<EchoingController*>(group.GetControlledParams().front().mController);
    generator.mWrites = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        first->mValue = first->mValue == 0.5f ? 0.6f : 0.5f;
        group.OnParamValueChanged(first->mParamId);
    }
    Report(state, allocations, generator.mWrites);
}
BENCHMARK(BM_ViewLinkedGroupOffset32);

// The same moves of the other 31 by hand: each keeps its position and is written clamped.
void BM_OffsetByHand31(benchmark::State& state)
{
    EchoingGenerator generator;
    ViewLinkedGroup group("G", &generator, Ids(32));
    std::vector<IParameterController*> controllers;
    for (const SControlledParam& entry : group.GetControlledParams())
        controllers.push_back(entry.mController);
    std::vector<float> positions(controllers.size(), 0.5f);
    float previous = 0.5f;
    generator.mWrites = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        const float current = previous == 0.5f ? 0.6f : 0.5f;
        const float delta = current - previous;
        previous = current;
        for (size_t i = 1; i < controllers.size(); ++i)
        {
            positions[i] += delta;
            controllers[i]->SetValue(std::clamp(positions[i], 0.0f, 1.0f), false);
        }
    }
    Report(state, allocations, generator.mWrites);
}
BENCHMARK(BM_OffsetByHand31);
} // namespace
