// The filter history's refresh of one list: 20 entries (10 of the list's type, all still
// selected) against a list of 100 items, the steady state of every refresh after a click;
// against a hand-written loop over the same vectors doing the same tests. The allocations
// per call are counted.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "../../../BenchCallTiming.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// One browser, one stub panel and one history are built on first use and shared by all iterations.
// Each iteration times a batch of RefreshFilterComponent calls, then a batch of a hand-written
// walk over the same data, with a separate allocation scope around each. The set-up selects
// exactly the history entries of the tested type, all of them present among the items, so repeated
// calls meet the same state.
constexpr int kItems = 100;
constexpr int kEntries = 20;
constexpr int kListType = 1;

// A panel made of two vectors. The calls that would redraw or rebuild do nothing, so the times
// hold the refresh's own work and the copies the two name getters return.
class BenchPanel : public IFilterPanel
{
public:
    // Replaces the names only; mSelected stays as it was, even if it names items that are gone.
    void SetItems(const std::vector<std::string>& items, int, bool) override { mItems = items; }
    int GetItemCount() const override { return static_cast<int>(mItems.size()); }
    void UpdateItem(int) override {}
    void RebuildItems() override {}
    void RemoveFromParent() override {}
    std::vector<std::string> GetItemNames() const override { return mItems; }
    std::vector<std::string> GetSelectedNames() const override { return mSelected; }

    std::vector<std::string> mItems;
    std::vector<std::string> mSelected;
};

struct SSetUp
{
    SSetUp()
    {
        const fs::path folder = fs::temp_directory_path() / "vexo-filterhistory-bench";
        // Starts without the database of an earlier run.
        fs::remove_all(folder);
        fs::create_directories(folder / "shared");
        fs::create_directories(folder / "data");
        SBrowserControllerOptions options;
        options.mSharedDataFolder = (folder / "shared").string();
        options.mUserDataFolder = (folder / "data").string();
        mBrowser = std::make_unique<PresetBrowserController>(
            (folder / "db.db3").string(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            options);
        for (int i = 0; i < kItems; ++i)
            mPanel.mItems.push_back("Value " + std::to_string(i));
        for (int i = 0; i < kEntries; ++i)
        {
            // Even entries are of the tested type and odd ones of another: 10 each. Values go in
            // steps of three, from "Value 0" to "Value 57", so each one is among the 100 items,
            // and the selected ones run "Value 0", "Value 6" up to "Value 54".
            const bool ours = i % 2 == 0;
            const std::string value = "Value " + std::to_string(i * 3);
            mHistory.mEntries.emplace_back(value, FilterCallback(ours ? kListType : 8, value, mBrowser.get()));
            if (ours)
                mPanel.mSelected.push_back(value);
        }
    }
    // Declared first, so it is destroyed last: the callbacks in mHistory hold its raw pointer.
    std::unique_ptr<PresetBrowserController> mBrowser;
    BenchPanel mPanel;
    FilterHistory mHistory;
};

SSetUp& SetUp()
{
    // Built on the first call, which the benchmark makes before its loop, so it is not timed.
    static SSetUp setUp;
    return setUp;
}

// The same walk written by hand: the selection and items read once, each entry of the type
// tested against them, each selected value looked up in the history.
int HandWalk(const FilterHistory& history, const std::vector<std::string>& items,
             const std::vector<std::string>& selected)
{
    // With this set-up the first loop counts the 10 entries of the type and the second the 10
    // selected values, 20 in all. The sum is returned so that the caller can keep the work from
    // being optimised away.
    int kept = 0;
    for (const FilterHistory::SEntry& entry : history.mEntries)
        if (entry.mType == kListType && std::find(items.begin(), items.end(), entry.mName) != items.end() &&
            std::find(selected.begin(), selected.end(), entry.mName) != selected.end())
            ++kept;
    for (const std::string& value : selected)
        kept += std::any_of(history.mEntries.begin(), history.mEntries.end(),
                            [&](const FilterHistory::SEntry& entry) {
                                // The type is tested as well as the name, so an entry of another
                                // type with the same value does not count.
                                return entry.mType == kListType && entry.mName == value;
                            })
                    ? 1
                    : 0;
    return kept;
}

void BM_RefreshFilterComponent20Entries100Items(benchmark::State& state)
{
    SSetUp& s = SetUp();
    // Calls in one sample. Time and allocations are averaged over them, which evens out the
    // clock's resolution.
    constexpr int kCalls = 200;
    std::vector<double> refreshTimes;
    std::vector<double> handTimes;
    double allocations = 0;
    double handAllocations = 0;
    for (auto _ : state)
    {
        // The scope also covers push_back: when the vector of times grows, that one allocation
        // adds 1 / 200 = 0.005 to the figure per call.
        BenchSupport::AllocationScope scope;
        refreshTimes.push_back(BenchSupport::NanosecondsPerCall(
            kCalls, [&] { s.mBrowser->RefreshFilterComponent(s.mHistory, &s.mPanel, kListType); }));
        // Assigned, not added, so the counter shows the last iteration's figure, when any
        // first-call allocations are past.
        allocations = static_cast<double>(scope.Elapsed().mCount) / kCalls;
        BenchSupport::AllocationScope handScope;
        handTimes.push_back(BenchSupport::NanosecondsPerCall(kCalls, [&] {
            // The panel answers copies, as the list's interface does.
            const std::vector<std::string> items = s.mPanel.GetItemNames();
            // Both copies are made inside the timed call, so the walk pays for them as a caller of
            // the panel's interface must.
            const std::vector<std::string> selected = s.mPanel.GetSelectedNames();
            benchmark::DoNotOptimize(HandWalk(s.mHistory, items, selected));
        }));
        handAllocations = static_cast<double>(handScope.Elapsed().mCount) / kCalls;
    }
    const double refresh = BenchSupport::Median(refreshTimes);
    const double hand = BenchSupport::Median(handTimes);
    state.counters["refresh_ns"] = refresh;
    state.counters["hand_ns"] = hand;
    state.counters["ratio"] = hand > 0 ? refresh / hand : 0;
    state.counters["allocations"] = allocations;
    state.counters["hand_allocations"] = handAllocations;
    // Read after the loop: it stays at 20 only if no refresh has dropped or added an entry.
    state.counters["entries"] = static_cast<double>(s.mHistory.mEntries.size());
}
// 20 samples of 200 calls, so each side runs 4 000 times.
BENCHMARK(BM_RefreshFilterComponent20Entries100Items)->Iterations(20)->Unit(benchmark::kMicrosecond);
} // namespace
