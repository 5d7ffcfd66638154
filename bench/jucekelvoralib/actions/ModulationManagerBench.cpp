// The modulation manager: a source switch over 32 sources x 64 destinations (one rebind per
// destination widget) against the 64 rebinds written by hand on the same views; showing a
// destination of an 8 x 40 matrix (40 source records with buttons, colours and assigned
// flags) against the 40 amount rebinds alone; and the pointer crossing ten source buttons
// within the hover time, counted in display passes. Allocations per switch. A group transfer
// slot over 200 misc widgets against 200 direct calls of their own slots.

#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/modulation/ModulationManager.h"
#include "jucekelvoralib/src/widgets/controls/ButtonControlled.h"
#include "jucekelvoralib/src/widgets/sliders/ModulationManagerDest.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>
#include <boost/any.hpp>

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// The two selections have ids of their own, and the amount cells start at 1000, clear of both. The
// cell of source s and destination d is 1000 + s + sources * d, so a matrix of 32 by 64 ends at
// 1000 + 31 + 32 * 63 = 3047.
constexpr uint32_t kSrcSelect = 900;
constexpr uint32_t kDestSelect = 901;
constexpr uint32_t kAmount = 1000;

// Discrete controllers for the selections, stubs for every cell.
class MatrixGenerator : public IParameterControllerGenerator
{
public:
    // An id listed in mItems gets a controller with those items, any other id an empty list. The
    // lists must therefore be filled before the manager is constructed and its controllers are
    // made.
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        const auto items = mItems.find(id);
        return new TestStubs::StubParameterController(
            id, "P", items != mItems.end() ? items->second : std::vector<std::string>());
    }
    // Each rebind is counted here, including those made during setup, so the benchmarks set the
    // counter to zero just before their loops.
    void RebindParameterController(IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
        ++mRebinds;
    }
    IPresetManager* GetPresetManager() override { return nullptr; }

    std::map<uint32_t, std::vector<std::string>> mItems;
    uint64_t mRebinds = 0;
};

// Only the number of items matters for a selection, so they all carry the same text.
std::vector<std::string> Items(int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), "item");
}

// Component and view in one object. SmartComponent is the first base, so it is already constructed
// when IViewControlled receives this. Value changes are ignored, which keeps the widget's own
// reaction out of the figures.
class BenchView : public SmartComponent, public IViewControlled
{
public:
    BenchView(const std::string& name, IParameterControllerGenerator* generator, std::vector<uint32_t> ids)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
    }
    void OnParamValueChanged(uint32_t) override {}
};

// A destination with two parameters that both start on the same id. Position 1 is the amount and
// is the one that a source switch rebinds; position 0 stays on the widget's own parameter. The -1
// answers say that there is no such parameter, and the empty setters add no work of their own.
class BenchDest : public BenchView, public ModulationManagerDest
{
public:
    BenchDest(const std::string& name, IParameterControllerGenerator* generator, uint32_t own)
        : BenchView(name, generator, {own, own})
    {
    }
    int32_t GetModAmountParamIdx() const override { return 1; }
    int32_t GetModActivatedParamIdx() const override { return -1; }
    int32_t GetAssignedParamIdx() const override { return -1; }
    void SetDestIndex(uint64_t) override {}
    float GetNeutralAmount() const override { return 0.5f; }
    void SetHasModulation(bool) override {}
};

// The order of the members matters. JUCE starts first and ends last, the generator outlives the
// views that use it, and the manager, declared last, is destroyed first, while the widgets its
// records point at still exist.
struct SMatrix
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    MatrixGenerator mGenerator;
    std::vector<std::unique_ptr<BenchDest>> mDests;
    std::vector<std::unique_ptr<ButtonControlled>> mTitles;
    std::vector<std::unique_ptr<BenchView>> mAmounts;
    std::unique_ptr<ModulationManager> mManager;

    // One destination widget per destination when withDests; recordsPerSource source records
    // (button and amount knob) per source when given.
    SMatrix(int sources, int dests, bool withDests, int recordsPerSource, const char* flags)
    {
        // One item more than there are sources, because source s is chosen as item s + 1. With 32
        // sources there are 33 items, and source 5 has the normalised value 6 / 32 = 0.1875.
        // Destinations follow the same scheme.
        mGenerator.mItems[kSrcSelect] = Items(sources + 1);
        mGenerator.mItems[kDestSelect] = Items(dests + 1);
        ModulationManagerAttributes attributes;
        attributes.mNbSrcs = static_cast<size_t>(sources);
        attributes.mNbDests = static_cast<size_t>(dests);
        for (int d = 0; withDests && d < dests; ++d)
        {
            mDests.push_back(std::make_unique<BenchDest>("D" + std::to_string(d), &mGenerator, 100));
            ModulationDestEntry record;
            record.mIndex = static_cast<size_t>(d);
            // The component, the view and the destination are three base classes of the same
            // widget, so the record holds three pointers to one object. The widget stays owned by
            // mDests.
            record.mComponent.mComponent = mDests.back().get();
            record.mComponent.mView = mDests.back().get();
            record.mDest = mDests.back().get();
            attributes.mDests.push_back(record);
        }
        for (size_t d = 0; !withDests && d < 2; ++d)
        {
            // The records of the two destinations shown, without widgets.
            ModulationDestEntry record;
            record.mIndex = d;
            attributes.mDests.push_back(record);
        }
        // Records are added source by source, so a title or amount at position n belongs to source
        // n / recordsPerSource. The loop written by hand for the 8 x 40 matrix relies on this.
        for (int s = 0; s < sources; ++s)
            for (int r = 0; r < recordsPerSource; ++r)
            {
                const std::string name = std::to_string(s) + "_" + std::to_string(r);
                // All title buttons share the source selection's id, and all amounts start on the
                // first cell until something rebinds them.
                mTitles.push_back(std::make_unique<ButtonControlled>("S" + name, true, &mGenerator, kSrcSelect));
                mAmounts.push_back(
                    std::make_unique<BenchView>("A" + name, &mGenerator, std::vector<uint32_t>{kAmount}));
                ModulationSourceEntry record;
                record.mIndex = static_cast<size_t>(s);
                record.mTitle.mComponent = mTitles.back().get();
                record.mTitle.mButton = mTitles.back().get();
                record.mAmount.mComponent = mAmounts.back().get();
                record.mAmount.mView = mAmounts.back().get();
                attributes.mSrcs.push_back(record);
            }
        // The flags are words searched for within the text: "hover" and "colours" may be given in
        // one string, and an empty string switches both off.
        const std::string text = flags;
        attributes.mHoverOnSrc = text.find("hover") != std::string::npos;
        if (text.find("colours") != std::string::npos)
        {
            attributes.mUseSrcColors = true;
            attributes.mSrcColorAssigned = juce::Colour(0xFF00FF00u);
            attributes.mSrcColorDefault = juce::Colour(0xFF202020u);
            attributes.mSignalAssignedToDst = true;
        }
        // The last two lists go together by position: "first-amount" is 1000, "current-mod-src" is
        // 900 and "current-mod-dest" is 901.
        ParamAttributesWithExpectedNames parameters{
            ModulationManager::ExpectedNames(), {"first-amount", "current-mod-src", "current-mod-dest"},
            {kAmount, kSrcSelect, kDestSelect}};
        mManager = std::make_unique<ModulationManager>("M", &mGenerator, std::move(parameters), attributes);
    }

    // Finds the manager's own controller for a selection so that a benchmark can set its value.
    // The id must be one that the manager controls, since the position found is used directly as
    // an index.
    IParameterController& Selection(uint32_t id)
    {
        const int32_t position = mManager->GetParamIdxFromId(id);
        return *mManager->GetControlledParams()[static_cast<size_t>(position)].mController;
    }
};

// Divides both totals by the number of iterations, so it is called after the loop. The word in
// "what" ends the counter names, as in "allocs/switch".
void Report(benchmark::State& state, const BenchSupport::AllocationScope& allocations, uint64_t rebinds,
            const char* what)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[std::string("allocs/") + what] = static_cast<double>(allocations.Elapsed().mCount) / iterations;
    state.counters[std::string("rebinds/") + what] = static_cast<double>(rebinds) / iterations;
}

void BM_ModulationSourceSwitch32x64(benchmark::State& state)
{
    SMatrix matrix(32, 64, true, 0, "");
    auto& selection = static_cast<TestStubs::StubParameterController&>(matrix.Selection(kSrcSelect));
    int source = 0;
    matrix.mGenerator.mRebinds = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // 5 and 32 have no common factor, so the walk 5, 10, ... 30, 3 reaches all 32 sources
        // before it repeats, and no pass selects the source that is already shown.
        source = (source + 5) % 32;
        // The value is stored directly and the manager is told by the next call. Source 5 is
        // stored as 6 / 32.
        selection.mValue = static_cast<float>(source + 1) / 32.0f;
        matrix.mManager->OnParamValueChanged(kSrcSelect);
    }
    Report(state, allocations, matrix.mGenerator.mRebinds, "switch");
}
BENCHMARK(BM_ModulationSourceSwitch32x64);

// Uses the same matrix and the same widgets as the source switch, but the loop goes past the
// manager and rebinds each widget itself.
void BM_HandWritten64Rebinds(benchmark::State& state)
{
    SMatrix matrix(32, 64, true, 0, "");
    uint32_t source = 0;
    matrix.mGenerator.mRebinds = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        source = (source + 5) % 32;
        // Position 1 is the amount. With source 5, destination 2 gets the id 1000 + 5 + 32 * 2 =
        // 1069.
        for (uint32_t d = 0; d < 64; ++d)
            matrix.mDests[d]->SetParamIdForIndex(1, kAmount + source + 32 * d);
    }
    Report(state, allocations, matrix.mGenerator.mRebinds, "switch");
}
BENCHMARK(BM_HandWritten64Rebinds);

// Five records for each of the 8 sources give 40 buttons and 40 amounts. There are no destination
// widgets, so the cost lies on the source side.
void BM_ModulationShowDestination8x40(benchmark::State& state)
{
    SMatrix matrix(8, 40, false, 5, "colours");
    auto& selection = static_cast<TestStubs::StubParameterController&>(matrix.Selection(kDestSelect));
    int dest = 0;
    matrix.mGenerator.mRebinds = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Destinations 0 and 1 in turn.
        dest = dest == 0 ? 1 : 0;
        // Destination 0 is item 1 of 40, or 0.025, and destination 1 is 0.05. These are the two
        // destinations that SMatrix has records for in this setup.
        selection.mValue = static_cast<float>(dest + 1) / 40.0f;
        matrix.mManager->OnParamValueChanged(kDestSelect);
    }
    Report(state, allocations, matrix.mGenerator.mRebinds, "switch");
}
BENCHMARK(BM_ModulationShowDestination8x40);

void BM_HandWritten40AmountRebinds(benchmark::State& state)
{
    SMatrix matrix(8, 40, false, 5, "colours");
    uint32_t dest = 0;
    matrix.mGenerator.mRebinds = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        dest = dest == 0 ? 1 : 0;
        // r / 5 is the source of the amount at position r, as there are five per source. Amount 7
        // belongs to source 1, and for destination 1 it gets the id 1000 + 1 + 8 = 1009.
        for (size_t r = 0; r < matrix.mAmounts.size(); ++r)
            matrix.mAmounts[r]->SetParamIdForIndex(0, kAmount + static_cast<uint32_t>(r / 5) + 8 * dest);
    }
    Report(state, allocations, matrix.mGenerator.mRebinds, "switch");
}
BENCHMARK(BM_HandWritten40AmountRebinds);

// Ten buttons entered and left before the hover time ends: the one timer tick makes one pass
// (64 destination rebinds) back to the selected source.
void BM_ModulationHoverTenButtons(benchmark::State& state)
{
    SMatrix matrix(32, 64, true, 1, "hover");
    // Selects source 0, which is item 1 of 32. The call that follows shows it before the counter
    // is reset, so this first pass is not counted.
    static_cast<TestStubs::StubParameterController&>(matrix.Selection(kSrcSelect)).mValue = 1.0f / 32.0f;
    matrix.mManager->OnParamValueChanged(kSrcSelect);
    matrix.mGenerator.mRebinds = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int b = 0; b < 10; ++b)
        {
            SmartComponent* button = matrix.mTitles[static_cast<size_t>(b)].get();
            // An event made by hand with the button as both its component and its origin. It is
            // built for each button inside the loop, so its small cost is included.
            const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                         button, button, juce::Time(), {}, juce::Time(), 1, false);
            matrix.mManager->onSmartComponentMouseEnter(button, event);
            matrix.mManager->onSmartComponentMouseExit(button, event);
        }
        // The timer is fired by hand, once after all ten buttons, since the loop does not run
        // JUCE's message dispatch.
        matrix.mManager->timerCallback(0);
    }
    // A pass rebinds the 64 destinations, so rebinds / 64 gives passes: 64 rebinds in a crossing
    // read as 1, while a pass for every enter and exit would read as 20.
    state.counters["passes/crossing"] =
        static_cast<double>(matrix.mGenerator.mRebinds) / 64.0 / static_cast<double>(state.iterations());
    Report(state, allocations, matrix.mGenerator.mRebinds, "crossing");
}
BENCHMARK(BM_ModulationHoverTenButtons);

constexpr int kTransferMembers = 200;

// Adds each value it receives to a sum, so a call has a visible effect at very little cost. The
// slot captures this, so the widget must stay at its address, which the hub's unique pointers
// ensure.
class PingWidget : public SmartComponent
{
public:
    explicit PingWidget(const std::string& name) : SmartComponent(name)
    {
        RegisterSlot("Ping", e_void_int, SlotOf<e_void_int>([this](int value) { mSum += value; }));
    }
    int64_t mSum = 0;
};

// One manager with 200 widgets in a single group. As in SMatrix, the manager is declared last and
// so goes before the widgets its records point at.
struct STransferHub
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    MatrixGenerator mGenerator;
    std::vector<std::unique_ptr<PingWidget>> mWidgets;
    std::unique_ptr<ModulationManager> mManager;

    STransferHub()
    {
        mGenerator.mItems[kSrcSelect] = Items(2);
        mGenerator.mItems[kDestSelect] = Items(2);
        ModulationManagerAttributes attributes;
        attributes.mNbSrcs = 1;
        attributes.mNbDests = 1;
        attributes.mDests.push_back(ModulationDestEntry());
        for (int i = 0; i < kTransferMembers; ++i)
        {
            mWidgets.push_back(std::make_unique<PingWidget>("P" + std::to_string(i)));
            ModulationMiscEntry record;
            // The same group number is passed to AddSlotToTransfer below; that is how the widgets
            // become the targets of "PingAll".
            record.mGroup = 1;
            record.mComponent = mWidgets.back().get();
            attributes.mMiscs.push_back(record);
        }
        ParamAttributesWithExpectedNames parameters{
            ModulationManager::ExpectedNames(), {"first-amount", "current-mod-src", "current-mod-dest"},
            {kAmount, kSrcSelect, kDestSelect}};
        mManager = std::make_unique<ModulationManager>("M", &mGenerator, std::move(parameters), attributes);
        // Added once the widgets exist and have registered "Ping" in their constructors. The int
        // type matches the signature of that slot.
        mManager->AddSlotToTransfer("PingAll", {1}, "Ping", ModulationManager::SlotType::kInt);
    }
    // Looks a slot up by name and returns a callable copy. The cast must name the exact type
    // stored; boost::any_cast throws if it is another one.
    static SlotOf<e_void_int> SlotNamed(Slots& owner, const std::string& name)
    {
        SignalSlotEntry entry;
        owner.GetSlot(name, entry);
        return boost::any_cast<SlotOf<e_void_int>>(entry.object);
    }
};

void BM_TransferSlotOver200(benchmark::State& state)
{
    STransferHub hub;
    // Fetched before the loop, so the lookup by name is not part of a call's cost.
    const SlotOf<e_void_int> pingAll = STransferHub::SlotNamed(*hub.mManager, "PingAll");
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        pingAll(1);
    Report(state, allocations, 0, "call");
    // One call through the hub counts as 200 items, as does one round of direct calls, so the two
    // rates compare per widget reached.
    state.SetItemsProcessed(state.iterations() * kTransferMembers);
    benchmark::DoNotOptimize(hub.mWidgets.back()->mSum);
}
BENCHMARK(BM_TransferSlotOver200);

// The baseline for the transfer slot: the same 200 slots are copied out beforehand and called one
// after another, without the manager in between.
void BM_Direct200SlotCalls(benchmark::State& state)
{
    STransferHub hub;
    std::vector<SlotOf<e_void_int>> slots;
    for (auto& widget : hub.mWidgets)
        slots.push_back(STransferHub::SlotNamed(*widget, "Ping"));
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        for (const SlotOf<e_void_int>& slot : slots)
            slot(1);
    Report(state, allocations, 0, "call");
    state.SetItemsProcessed(state.iterations() * kTransferMembers);
    benchmark::DoNotOptimize(hub.mWidgets.back()->mSum);
}
BENCHMARK(BM_Direct200SlotCalls);
} // namespace
