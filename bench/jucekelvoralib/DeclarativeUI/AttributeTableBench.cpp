// Reads and writes of a widget property by name through its attribute table, against the
// same reads and writes of the member itself.

#include "BenchHeap.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include <benchmark/benchmark.h>

namespace
{
using JuceKelvoraLib::AttributesHolder;
using JuceKelvoraLib::AttributesMap;
using JuceKelvoraLib::AttributeValue;

// Offers one property both ways, through the table by name and as a plain member, so the two
// benchmarks work on the same field.
class Widget : public AttributesHolder
{
public:
    const AttributesMap& GetAttributesMap() const override
    {
        // Built on the first call and shared by all widgets afterwards; the accessors are bound to
        // members of the class, not to one object, and so take the widget as an argument.
        static const AttributesMap table = [] {
            AttributesMap map("widget");
            // A table of realistic size: the looked-up name among others.
            for (int i = 0; i < 40; ++i)
                map.DefReadWrite("attribute-" + std::to_string(i), &Widget::mOther, 0);
            map.DefReadWrite("level", &Widget::mLevel, 0).DefReadWrite("ratio", &Widget::mRatio, 0.0);
            return map;
        }();
        return table;
    }

    int mLevel = 0;
    double mRatio = 0.0;
    int mOther = 0;
};

constexpr int64_t kOperations = 1000000;

void BM_AttributeByName(benchmark::State& state)
{
    Widget widget;
    // Fetched before the heap counter is reset, so that building the table is not counted.
    const AttributesMap& table = widget.GetAttributesMap();
    BenchHeap::Reset();
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kOperations; ++i)
        {
            // The lookup is repeated inside the loop on purpose: one operation is a lookup, a read
            // and a write.
            const AttributesMap::Entry& level = table.GetEntry("level");
            const int value = level.mGetter(widget);
            // The mask keeps the value between 0 and 65535: 65535 + 1 becomes 0, so the int cannot
            // overflow however long the run.
            level.mSetter(widget, AttributeValue((value + 1) & 0xFFFF));
        }
        benchmark::DoNotOptimize(widget.mLevel);
    }
    // The counter was reset once before the loop, so this is the total over all iterations and not
    // a figure per operation.
    state.counters["allocations"] = static_cast<double>(BenchHeap::AllocationsSinceReset());
    state.SetItemsProcessed(state.iterations() * kOperations);
}

void BM_AttributeDirect(benchmark::State& state)
{
    Widget widget;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kOperations; ++i)
        {
            // Letting the address escape makes the compiler load and store the member on each
            // pass; otherwise it could fold the million increments into one.
            benchmark::DoNotOptimize(&widget);
            const int value = widget.mLevel;
            widget.mLevel = (value + 1) & 0xFFFF;
        }
        benchmark::DoNotOptimize(widget.mLevel);
    }
    state.SetItemsProcessed(state.iterations() * kOperations);
}
} // namespace

BENCHMARK(BM_AttributeByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributeDirect)->Unit(benchmark::kMillisecond);
