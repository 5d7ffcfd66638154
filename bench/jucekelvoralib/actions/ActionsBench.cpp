// One "SignalAllInt" call fanned out to 64 children, against a plain signal with the same 64
// callables connected directly; and building an actions section of 500 dispatchers and
// converters (creation and wiring) against parsing the same text alone.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/dispatchers/SignalDispatcher.h"

#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// Both signal benchmarks create this many counters, so one iteration of either reaches 64 slots
// and the two times can be compared directly.
constexpr int kChildren = 64;
// Even indices become dispatchers and odd ones converters, so 500 gives 250 of each. Both section
// benchmarks multiply their iterations by it to report items.
constexpr int kElements = 500;

// Being a listener and a slot holder at once, it can be handed to a dispatcher as a named child
// target or asked for its slot directly.
struct Counter : ISmartComponentListener, Slots
{
    explicit Counter(const std::string& name) : ISmartComponentListener(name)
    {
        // The lambda captures this, so a Counter has to keep its address while its slot is
        // connected. The benchmarks hold it through unique_ptr, so growth of their vector does not
        // move it.
        RegisterSlot("Count", e_void_int, SlotOf<e_void_int>([this](int value) { mSum += value; }));
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    long mSum = 0;
};

void BM_SignalAllIntTo64Children(benchmark::State& state)
{
    std::vector<std::unique_ptr<Counter>> counters;
    // Declared after the counters it points to, so it is destroyed before them.
    SignalDispatcher dispatcher("d", "SignalAllInt", 0, {});
    for (int i = 0; i < kChildren; ++i)
    {
        counters.push_back(std::make_unique<Counter>("c" + std::to_string(i)));
        dispatcher.AddChildTarget(counters.back().get(), counters.back()->GetListenerName(), "Count");
    }
    // Runs after the loop, when all 64 targets have been added, and before the dispatcher's own
    // slot is fetched.
    dispatcher.CheckAndRecordSlots();
    SignalOf<e_void_int> source;
    SignalSlotEntry entry;
    dispatcher.GetSlot("SignalAllInt", entry);
    // The cast has to name the exact slot type stored in the entry; any other type makes any_cast
    // throw. The source ends up with a single connection, and the fan-out to 64 happens behind it.
    source.connect(boost::any_cast<SlotOf<e_void_int>>(entry.object));
    int value = 0;
    for (auto _ : state)
        source(++value);
    // Reading one sum after the loop keeps the additions observable, so the optimiser cannot
    // discard them.
    benchmark::DoNotOptimize(counters.front()->mSum);
    // An item here is one emitted signal, not one slot call, although 64 counters are reached.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignalAllIntTo64Children);

void BM_PlainSignalWith64Slots(benchmark::State& state)
{
    std::vector<std::unique_ptr<Counter>> counters;
    // Declared after the counters, so the connections are gone before the objects their lambdas
    // point to.
    SignalOf<e_void_int> source;
    for (int i = 0; i < kChildren; ++i)
    {
        counters.push_back(std::make_unique<Counter>("c" + std::to_string(i)));
        SignalSlotEntry entry;
        // The slot comes from the counter itself, under the name used in the dispatcher benchmark,
        // so the same callables run and just the route to them differs.
        counters.back()->GetSlot("Count", entry);
        source.connect(boost::any_cast<SlotOf<e_void_int>>(entry.object));
    }
    int value = 0;
    for (auto _ : state)
        source(++value);
    benchmark::DoNotOptimize(counters.front()->mSum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSignalWith64Slots);

class BenchBuilder : public UIBuilder
{
public:
    BenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    // The section built here names components, signals and slots but no parameter, so a null
    // controller is enough.
    IParameterController* CreateParameterController(uint32_t, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, uint32_t) override {}
};

// A component with a void signal and an int slot that only counts.
class CountingComponent : public SmartComponent
{
public:
    // The two names registered here have to match the signal and slot attributes that
    // ActionsSection writes, or the wiring would refer to names the component does not have.
    explicit CountingComponent(const std::string& name) : SmartComponent(name)
    {
        // The signal is registered by address, so the member must stay in place as long as
        // something may connect through it.
        RegisterSignal("Pressed", e_void_void, &mPressed);
        RegisterSlot("Count", e_void_int, SlotOf<e_void_int>([this](int value) { mSum += value; }));
    }
    SignalOf<e_void_void> mPressed;
    long mSum = 0;
};

// Half dispatchers to both components, half converters of four entries wired from A to B.
std::string ActionsSection()
{
    std::string text = "<actions>";
    for (int i = 0; i < kElements; ++i)
    {
        // The index goes into the title, so titles do not repeat: 0 gives dispatcher d0, 1 gives
        // converter c1, 499 gives c499.
        const std::string title = std::to_string(i);
        if (i % 2 == 0)
            text += "<signal_dispatcher title=\"d" + title +
                    "\" slot_transfered=\"SignalAllInt\"><target title=\"A\" slot=\"Count\"/>"
                    "<target title=\"B\" slot=\"Count\"/></signal_dispatcher>";
        else
            text += "<discrete_signal_converter title=\"c" + title +
                    "\" type=\"int\" src=\"A\" signal=\"Pressed\" dest=\"B\" slot=\"Count\"><child int=\"1\"/>"
                    "<child int=\"2\"/><child int=\"3\"/><child int=\"4\"/></discrete_signal_converter>";
    }
    return text + "</actions>";
}

void BM_BuildActionsSection(benchmark::State& state)
{
    const std::string section = ActionsSection();
    // The parser is handed writable characters, so it gets a copy and the section string stays
    // intact. The buffer is declared before the document and therefore outlives it.
    std::string buffer = section;
    XmlTools::Document document;
    // Parsed once, ahead of the loop, so the measured time holds the building and none of the
    // parsing.
    document.parse<0>(buffer.data());
    for (auto _ : state)
    {
        // New components and a new builder are made for each iteration with the clock stopped, so
        // connections do not pile up from one build to the next.
        state.PauseTiming();
        auto a = std::make_unique<CountingComponent>("A");
        auto b = std::make_unique<CountingComponent>("B");
        auto builder = std::make_unique<BenchBuilder>();
        // The keys are the titles that the section's target, src and dest attributes use. The map
        // holds raw pointers, so both components must outlive the builder.
        builder->GetShared().mComponents["A"] = a.get();
        builder->GetShared().mComponents["B"] = b.get();
        state.ResumeTiming();
        builder->BuildActionsNode(document.first_node());
        state.PauseTiming();
        // The builder goes first because it still refers to both components; the teardown stays
        // outside the measured time.
        builder.reset();
        b.reset();
        a.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_BuildActionsSection)->Unit(benchmark::kMillisecond);

void BM_ParseActionsSectionAlone(benchmark::State& state)
{
    const std::string section = ActionsSection();
    for (auto _ : state)
    {
        // A fresh copy per iteration gives the parser unmodified text. The copy is made with the
        // clock running, so its cost is part of the figure.
        std::string buffer = section;
        XmlTools::Document document;
        document.parse<0>(buffer.data());
        benchmark::DoNotOptimize(document.first_node());
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ParseActionsSectionAlone)->Unit(benchmark::kMillisecond);
} // namespace
