// The search bar's completion and the active filters' refresh on a library of 10 000 presets,
// each against the same work done by hand in the same run.

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "../../../BenchCallTiming.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultDialog.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;
using UISmart = DeclarativeUI::SmartComponent;

// The counts divide evenly for the most part: 20 presets in each pack, 50 by each designer, 250 of
// each subtype, two subtypes to a type. Only the 30 styles don't, and get 333 or 334 presets each.
constexpr int kPresets = 10000;
constexpr int kPacks = 500;
constexpr int kDesigners = 200;
constexpr int kTypes = 20;
constexpr int kSubtypes = 40;
constexpr int kStyles = 30;

// For statements whose rows nobody reads, hence the two null arguments.
void Run(Database& database, const std::string& sql, const SqlValues& values = {})
{
    database.executeValues(sql, values, nullptr, nullptr);
}

void InsertNames(Database& db, const std::string& sql, const std::string& prefix, int count)
{
    // The statement must take the key first and the name second. Keys start at 1 and names at 0,
    // so "Type 0" has key 1; the references to these tables further down add 1 for the same
    // reason.
    for (int i = 0; i < count; ++i)
        Run(db, sql, {int64_t{i + 1}, prefix + std::to_string(i)});
}

// A browser on kPresets presets in kPacks packs (every other one a user bank) by kDesigners
// designers, made once per process.
PresetBrowserController& Browser()
{
    // The folder of an earlier run is removed first, because the inserts below use fixed keys and
    // need tables that don't hold them yet.
    static const std::string root = [] {
        const fs::path folder = fs::temp_directory_path() / "vexo-search-bench";
        fs::remove_all(folder);
        fs::create_directories(folder / "shared");
        fs::create_directories(folder / "data");
        return folder.string();
    }();
    // The initialiser reads the static root above, so root has to come first; it is also destroyed
    // after the browser. Both benchmarks in this file get this one instance, so whatever one of
    // them attaches to it must be detached again.
    static std::unique_ptr<PresetBrowserController> browser = [] {
        SBrowserControllerOptions options;
        options.mSharedDataFolder = root + "/shared";
        options.mUserDataFolder = root + "/data";
        auto controller = std::make_unique<PresetBrowserController>(
            root + "/db.db3", nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        // No table is created here, so Initialize has to run before the first insert.
        controller->Initialize(true, false, false);
        Database& db = controller->GetModel().mDatabase;
        // One transaction holds the more than 20 000 inserts; without it the database would commit
        // each of them separately and the set-up would take far longer.
        Database::Transaction transaction(db);
        InsertNames(db, "INSERT INTO Types_V2 (key_id, name) VALUES (?, ?)", "Type ", kTypes);
        // The remainder spreads the subtypes over the types: "Subtype 0" and "Subtype 20" both get
        // type key 1.
        for (int i = 0; i < kSubtypes; ++i)
            Run(db, "INSERT INTO Subtypes_V2 (key_id, name, type_key) VALUES (?, ?, ?)",
                {int64_t{i + 1}, "Subtype " + std::to_string(i), int64_t{1 + i % kTypes}});
        for (int i = 0; i < kPacks; ++i)
            Run(db, "INSERT INTO Packs (key_id, name, factory) VALUES (?, ?, ?)",
                {int64_t{i + 1}, "Pack " + std::to_string(i), int64_t{i % 2}});
        InsertNames(db, "INSERT INTO Sound_Designers (key_id, name) VALUES (?, ?)", "Designer ", kDesigners);
        // The key is fixed at 1 because the styles inserted next name it literally as their
        // type_key.
        Run(db, "INSERT INTO Characteristics_Types (key_id, name) VALUES (1, 'Styles')");
        for (int i = 0; i < kStyles; ++i)
            Run(db, "INSERT INTO Characteristics (key_id, name, type_key) VALUES (?, ?, 1)",
                {int64_t{i + 1}, "Style " + std::to_string(i)});
        for (int i = 0; i < kPresets; ++i)
        {
            const int64_t key = i + 1;
            // The preset's type is worked out from its subtype with the same remainder as in the
            // Subtypes_V2 rows, so the two always agree. For i = 65 the subtype is 1 + 25 = 26 and
            // the type 1 + 25 % 20 = 6, which is also the type stored with subtype 26.
            const int64_t subtype = 1 + i % kSubtypes;
            Run(db,
                "INSERT INTO Preset_Id (key_id, name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                "comment, file_path, time_last_save) VALUES (?, ?, ?, ?, 51, ?, ?, '', ?, '0')",
                {key, "Preset " + std::to_string(i), 1 + (subtype - 1) % kTypes, subtype,
                 int64_t{1 + i % kDesigners}, int64_t{1 + i % kPacks},
                 "/presets/Vexo V/User/Pack/Preset " + std::to_string(i)});
            Run(db, "INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, ?)",
                {key, int64_t{1 + i % kStyles}});
        }
        // The preset insert gives no instrument_variation_key_id, so the values come from the
        // table itself. This adds a variation row for each distinct one and passes over those that
        // exist, and so must follow the presets.
        Run(db, "INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) SELECT DISTINCT "
                "instrument_variation_key_id, 'Vexo V', 0, 51 FROM Preset_Id");
        // The commit comes before the refresh on the next line, so that the refresh works on the
        // finished library.
        transaction.Commit();
        controller->UpdateSmartFilledControllers(false);
        return controller;
    }();
    return *browser;
}

using BenchSupport::Median;

template <class Call>
double Milliseconds(Call&& call)
{
    // Times a single run of the call. The steady clock doesn't jump when the system time is
    // changed.
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Indexed by section number, so it needs at least kSectionCount names in the section order. The
// component names are built from these strings, such as "Type Filter Zone" and "Type Filter
// Result".
const char* const kSectionNames[] = {"Instrument", "Type", "Subtype", "Style", "Banks", "Designer"};

// One completion (six queries, the entries made and laid out) against the same six bound
// queries run by hand into plain vectors.
void BM_CompletionAgainstHandQueries(benchmark::State& state)
{
    // Creates the message manager on this thread before the first component is made, since JUCE
    // components belong to the message thread.
    juce::MessageManager::getInstance();
    PresetBrowserController& browser = Browser();
    SearchResultDialog dialog("SearchResultDialog", &browser);
    dialog.setSize(600, 480);
    for (int section = 0; section < kSectionCount; ++section)
    {
        auto* zone = new UISmart(std::string(kSectionNames[section]) + " Filter Zone");
        auto* results = new UISmart(std::string(kSectionNames[section]) + " Filter Result");
        zone->SetPlacementMode(2);
        results->SetPlacementMode(2);
        // The zones are stacked 80 apart and 60 high, so the sixth ends at 400 + 60 = 460, inside
        // the dialog's 480.
        zone->setBounds(0, 80 * section, 600, 60);
        results->setBounds(0, 0, 600, 60);
        dialog.AddChildWithRelativeBounds(zone);
        zone->AddChildWithRelativeBounds(results);
    }
    // Comes after the loop, once the zones and their results are attached to the dialog.
    dialog.UpdateAfterChildrenLoading();
    // The generated names end in numbers, so "12" has a candidate in each of those lists: Type 12,
    // Subtype 12, Style 12, Pack 12 and Designer 12 all exist.
    const std::string text = "12";
    std::vector<double> completion;
    std::vector<double> byHand;
    size_t entries = 0;
    size_t found = 0;
    for (auto _ : state)
    {
        completion.push_back(Milliseconds([&] { dialog.Search(text, 0, 40, 600); }));
        entries = dialog.mEntries.size();
        byHand.push_back(Milliseconds([&] {
            // Reset on each pass, so the counter shows the names of one round and not the sum of
            // 30.
            found = 0;
            for (FilterType type : kSearchedFilterTypes)
            {
                // The query text and values come from the same function for each type, and
                // building them counts towards the time by hand.
                const SSearchQuery query = GetQueryFromType(type, text, &browser);
                std::vector<std::string> names;
                browser.GetModel().mDatabase.ExecuteList(query.mSql, &names, query.mValues);
                found += names.size();
            }
        }));
    }
    const double completionMedian = Median(completion);
    const double handMedian = Median(byHand);
    state.counters["completion_ms"] = completionMedian;
    state.counters["hand_queries_ms"] = handMedian;
    state.counters["ratio"] = handMedian > 0 ? completionMedian / handMedian : 0;
    // The dialog's entries and the names found by hand are reported side by side, to show how much
    // work each side had.
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_CompletionAgainstHandQueries)->Unit(benchmark::kMillisecond)->Iterations(30);

class ListedPanel : public IFilterPanel
{
public:
    // Only the items are replaced. The selection, which the benchmark writes directly, stays as it
    // is when the browser fills the panel again.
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

class PanelsView : public IBrowserView
{
public:
    // An unknown name gives null. The map doesn't own the panels, so they must outlive their use
    // through this view.
    IFilterPanel* FindPanel(const std::string& name, EChild) override
    {
        const auto panel = mPanels.find(name);
        return panel != mPanels.end() ? panel->second : nullptr;
    }
    IProjectView* FindProjectView(const std::string&) override { return &mProject; }

    std::map<std::string, IFilterPanel*> mPanels;
    IProjectView mProject;
};

// The history's refresh with 50 active filters over six panels, against a hand-written set
// difference of the same lists.
void BM_FilterHistoryRefreshAgainstSetDifference(benchmark::State& state)
{
    PresetBrowserController& browser = Browser();
    ListedPanel chips;
    // A map keeps its elements in place as it grows, so the addresses handed to the view below
    // stay valid; a growing vector would move them.
    std::map<std::string, ListedPanel> panels;
    PanelsView view;
    // The chips panel is kept out of the panels map, so the loops over the six filter panels don't
    // take it for one of them.
    view.mPanels["Active Filters"] = &chips;
    for (const char* name : {"Types Filter", "Subtypes Filter", "Variations Filter", "Characteristics Styles Filter",
                             "Packs Filter", "Designers Filter"})
        view.mPanels[name] = &panels[name];
    // The view needs its panels before this call: the items chosen below come from the browser,
    // and nothing here fills them.
    browser.setBrowserComponent(&view);
    // 50 chosen: eight of each list but the banks, which take seventeen, and the one instrument.
    int chosen = 0;
    for (auto& [name, panel] : panels)
    {
        // The minimum keeps the range inside short lists: the single instrument gives 1. With
        // eight each from types, subtypes, styles and designers that makes 32 + 17 + 1 = 50.
        const size_t take = std::min<size_t>(panel.mItems.size(), name == "Packs Filter" ? 17 : 8);
        panel.mSelected.assign(panel.mItems.begin(), panel.mItems.begin() + static_cast<std::ptrdiff_t>(take));
        chosen += static_cast<int>(take);
    }
    // One untimed update takes the chosen filters into the history, so the timed ones refresh a
    // list that is already settled.
    browser.UpdateResultList();
    const std::vector<ActiveFilterList::SEntry> history = browser.GetActiveFilters().mEntries;

    std::vector<double> refresh;
    std::vector<double> byHand;
    size_t kept = 0;
    for (auto _ : state)
    {
        refresh.push_back(Milliseconds([&] { browser.UpdateResultList(); }));
        byHand.push_back(Milliseconds([&] {
            // By hand, names both listed and still selected are kept in panel order, then selected
            // names not yet listed are added. With items A, B, C, listed A and C, selected B and
            // C, the result is C, B: A drops out because it is no longer selected.
            std::set<std::string> listed;
            for (const ActiveFilterList::SEntry& entry : history)
                listed.insert(entry.mName);
            std::vector<std::string> result;
            for (const auto& [name, panel] : panels)
            {
                const std::set<std::string> selected(panel.mSelected.begin(), panel.mSelected.end());
                for (const std::string& item : panel.GetItemNames())
                    if (listed.count(item) != 0 && selected.count(item) != 0)
                        result.push_back(item);
                for (const std::string& value : panel.GetSelectedNames())
                    if (listed.count(value) == 0)
                        result.push_back(value);
            }
            benchmark::DoNotOptimize(result.data());
            kept = result.size();
        }));
    }
    // The view and its panels are locals while the browser lives on for the whole process, so it
    // must let go of them before this function returns.
    browser.DetachView(&view);
    const double refreshMedian = Median(refresh);
    const double handMedian = Median(byHand);
    // The medians are in milliseconds, so 0.25 is reported as 250 microseconds.
    state.counters["refresh_us"] = refreshMedian * 1000.0;
    state.counters["set_difference_us"] = handMedian * 1000.0;
    state.counters["ratio"] = handMedian > 0 ? refreshMedian / handMedian : 0;
    state.counters["active"] = static_cast<double>(chosen);
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_FilterHistoryRefreshAgainstSetDifference)->Unit(benchmark::kMicrosecond)->Iterations(200);
} // namespace
