// The filter query's costs on 10 000 presets with three tags and two characteristics each:
// a ranked search against a plain LIKE over the same rows, a whole refresh (main query and
// six value queries) with and without a search text and two chosen characteristics, and
// the refill of every category's value list.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include "basictools/Log.h"

#include "BenchStatementCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

constexpr int kPresets = 10000;
constexpr int kTags = 30;
constexpr int kCharacteristics = 10;

void Run(Database& database, const std::string& sql, const SqlValues& values = {})
{
    database.executeValues(sql, values, nullptr, nullptr);
}

// A browser on a database of kPresets presets, made once per process.
PresetBrowserController& Browser()
{
    static const std::string root = [] {
        const fs::path folder = fs::temp_directory_path() / "vexo-filterquery-bench";
        fs::remove_all(folder);
        fs::create_directories(folder / "shared");
        fs::create_directories(folder / "data");
        return folder.string();
    }();
    static std::unique_ptr<PresetBrowserController> browser = [] {
        SBrowserControllerOptions options;
        options.mSharedDataFolder = root + "/shared";
        options.mUserDataFolder = root + "/data";
        auto controller = std::make_unique<PresetBrowserController>(
            root + "/db.db3", nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        controller->Initialize(true, false, false);
        Database& db = controller->GetModel().mDatabase;
        Database::Transaction transaction(db);
        Run(db, "INSERT INTO Types_V2 (key_id, name) VALUES (1, 'Pad'), (2, 'Bass')");
        Run(db, "INSERT INTO Subtypes_V2 (key_id, name, type_key) VALUES (1, 'Warm', 1), (2, 'Sub', 2)");
        Run(db, "INSERT INTO Packs (key_id, name, factory) VALUES (1, 'Factory', 1), (2, 'Mine', 0)");
        Run(db, "INSERT INTO Sound_Designers (key_id, name) VALUES (1, 'Ann'), (2, 'Bo')");
        Run(db, "INSERT INTO Characteristics_Types (key_id, name) VALUES (1, 'Styles')");
        for (int i = 0; i < kTags; ++i)
            Run(db, "INSERT INTO Tags (key_id, name) VALUES (?, ?)", {int64_t{i + 1}, "Tag " + std::to_string(i)});
        for (int i = 0; i < kCharacteristics; ++i)
            Run(db, "INSERT INTO Characteristics (key_id, name, type_key) VALUES (?, ?, 1)",
                {int64_t{i + 1}, "Style " + std::to_string(i)});
        for (int i = 0; i < kPresets; ++i)
        {
            const int64_t key = i + 1;
            Run(db,
                "INSERT INTO Preset_Id (key_id, name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                "comment, file_path, time_last_save) VALUES (?, ?, ?, ?, 51, ?, ?, ?, ?, '0')",
                {key, (i % 50 == 0 ? "Warm Pad " : "Preset ") + std::to_string(i), int64_t{1 + i % 2},
                 int64_t{1 + i % 2}, int64_t{1 + i % 2}, int64_t{1 + i % 2},
                 std::string(i % 70 == 0 ? "a warm pad" : "a comment of some length"),
                 "/presets/Vexo V/User/Mine/Preset " + std::to_string(i)});
            for (int t = 0; t < 3; ++t)
                Run(db, "INSERT INTO Preset_Tags (preset_key, tag_key) VALUES (?, ?)",
                    {key, int64_t{1 + (i + t * 7) % kTags}});
            for (int c = 0; c < 2; ++c)
                Run(db, "INSERT INTO Preset_Characteristics (preset_key, characteristic_key) VALUES (?, ?)",
                    {key, int64_t{1 + (i + c) % kCharacteristics}});
        }
        Run(db, "INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) SELECT DISTINCT "
                "instrument_variation_key_id, 'Vexo V', 0, 51 FROM Preset_Id");
        transaction.Commit();
        controller->UpdateSmartFilledControllers(false);
        return controller;
    }();
    return *browser;
}

SmartFilledController& Characteristics(PresetBrowserController& browser)
{
    return *browser.Categories().GetFilterControllers()[4];
}

using BenchSupport::Median;

void Query(PresetBrowserController& browser, const std::string& search)
{
    browser.Query().BuildFilterQuery(search, false, false, false, false, false, 1, false, 3, false);
}

// The ranked search and the plain LIKE timed alternately in the same run; the counters give
// their medians and the ratio.
void BM_RankedSearchAgainstPlainLike(benchmark::State& state)
{
    PresetBrowserController& browser = Browser();
    Characteristics(browser).mSelectedValues.clear();
    Database& db = browser.GetModel().mDatabase;
    std::vector<double> ranked;
    std::vector<double> plain;
    size_t found = 0;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        Query(browser, "Warm Pad");
        const auto middle = Clock::now();
        std::vector<std::string> keys;
        db.ExecuteList("SELECT key_id FROM Preset_Id WHERE name LIKE ?", &keys, {std::string("%warmpad%")});
        const auto end = Clock::now();
        ranked.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        plain.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
        found = browser.GetModel().mEntries.size();
    }
    const double rankedMedian = Median(ranked);
    const double plainMedian = Median(plain);
    state.counters["ranked_ms"] = rankedMedian;
    state.counters["plain_like_ms"] = plainMedian;
    state.counters["ratio"] = plainMedian > 0 ? rankedMedian / plainMedian : 0;
    state.counters["entries"] = static_cast<double>(found);
}
BENCHMARK(BM_RankedSearchAgainstPlainLike)->Unit(benchmark::kMillisecond)->Iterations(20);

// "warm pad" typed one key at a time: each prefix searched as a key press would; the time
// is per key press.
void BM_SearchAsTyped(benchmark::State& state)
{
    PresetBrowserController& browser = Browser();
    Characteristics(browser).mSelectedValues.clear();
    const std::string typed = "warm pad";
    std::vector<double> perKey;
    // Each prefix's own times: the short ones find no trigram and scan every preset.
    std::vector<std::vector<double>> perPrefix(typed.size());
    for (auto _ : state)
        for (size_t length = 1; length <= typed.size(); ++length)
        {
            const auto start = std::chrono::steady_clock::now();
            Query(browser, typed.substr(0, length));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            perKey.push_back(ms);
            perPrefix[length - 1].push_back(ms);
        }
    state.counters["median_key_ms"] = Median(perKey);
    state.counters["worst_key_ms"] = perKey.empty() ? 0.0 : *std::max_element(perKey.begin(), perKey.end());
    for (size_t length = 1; length <= typed.size(); ++length)
        state.counters["key" + std::to_string(length) + "_ms"] = Median(perPrefix[length - 1]);
    state.counters["indexed"] = browser.GetModel().mSearchIndexReady ? 1 : 0;
}
BENCHMARK(BM_SearchAsTyped)->Unit(benchmark::kMillisecond)->Iterations(5);

// state.range(0): with a search text; state.range(1): with two chosen characteristics.
void BM_Refilter(benchmark::State& state)
{
    PresetBrowserController& browser = Browser();
    browser.Query().SetSearchText(state.range(0) != 0 ? "Warm Pad" : "");
    Characteristics(browser).mSelectedValues.clear();
    if (state.range(1) != 0)
        Characteristics(browser).mSelectedValues = {"Style 1", "Style 2"};
    const size_t capacity = browser.GetModel().mEntries.capacity();
    int reallocations = 0;
    for (auto _ : state)
    {
        browser.Refilter(true, true);
        reallocations += browser.GetModel().mEntries.capacity() != capacity ? 1 : 0;
    }
    state.counters["entries"] = static_cast<double>(browser.GetModel().mEntries.size());
    state.counters["reallocations"] = reallocations;
    // The bare SELECT of the same keys, for the ratio.
    std::string keys;
    for (const PresetBrowserEntry& entry : browser.GetModel().mEntries)
        keys += (keys.empty() ? "" : ",") + std::to_string(entry.key);
    std::vector<double> bare;
    std::vector<std::string> read;
    for (int i = 0; i < 5; ++i)
    {
        read.clear();
        const auto start = std::chrono::steady_clock::now();
        browser.GetModel().mDatabase.ExecuteList("SELECT key_id FROM Preset_Id WHERE key_id IN (" + keys + ")", &read);
        bare.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["bare_select_ms"] = Median(bare);
    Characteristics(browser).mSelectedValues.clear();
    browser.Query().SetSearchText("");
}
BENCHMARK(BM_Refilter)->Unit(benchmark::kMillisecond)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// state.range(0): 1 the one pass (the default), 0 one statement per category, as before it.
void BM_UpdateSmartFilledControllers(benchmark::State& state)
{
    PresetBrowserController& browser = Browser();
    browser.Query().SetFilterFastPaths(state.range(0) != 0);
    browser.Query().SetCategoryRefillInOnePass(state.range(0) != 0);
    for (auto _ : state)
        browser.UpdateSmartFilledControllers(false);
    browser.Query().SetFilterFastPaths(true);
    browser.Query().SetCategoryRefillInOnePass(false);
    state.SetLabel(state.range(0) != 0 ? "one pass" : "statements");
}
BENCHMARK(BM_UpdateSmartFilledControllers)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);

// One filter click end to end: a type chosen in its category (SelectValue with the refilter
// and the refresh of the lists against a history of 20 entries) and chosen again, which
// deselects it; against the click's main statement, the filter query with its bound values,
// run by hand through Database in the same run. The statements of one click are counted in
// a pass of their own, with the database's statement log on.
class ClickView : public IBrowserView
{
public:
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    IProjectView* FindProjectView(const std::string&) override { return &mProject; }
    IProjectView mProject;
};

int CountRow(void* count, int, char**, char**)
{
    ++*static_cast<int*>(count);
    return 0;
}

void ConfigureLog(const std::string& text)
{
    const fs::path conf = fs::temp_directory_path() / "vexo-filterclick-log.conf";
    std::ofstream(conf) << text;
    CSingleton<CLog>::Instance()->Configure(conf.string(), false, false);
}

void BM_FilterClickEndToEnd(benchmark::State& state)
{
    PresetBrowserController& browser = Browser();
    Characteristics(browser).mSelectedValues.clear();
    ClickView view;
    browser.setBrowserComponent(&view);
    FilterHistory& history = browser.GetActiveFilters();
    history.mEntries.clear();
    for (int i = 0; i < 20; ++i)
        history.mEntries.emplace_back("Tag " + std::to_string(i), FilterCallback(8, "Tag " + std::to_string(i), &browser));
    SmartFilledController& types = *browser.Categories().GetFilterControllers()[1];
    const auto click = [&] { types.SelectValue("Pad", false, true); };

    BenchSupport::StatementCounter counter;
    ConfigureLog("LogInRelease 1\ndatabase notice\n");
    CSingleton<CLog>::Instance()->SetOutput(&counter);
    click();
    const long statements = counter.mStatements.load();
    ConfigureLog("LogInRelease 1\n");
    CSingleton<CLog>::Instance()->SetOutput(nullptr);
    click();

    Database& db = browser.GetModel().mDatabase;
    std::vector<double> clicks;
    std::vector<double> hand;
    int rows = 0;
    using Clock = std::chrono::steady_clock;
    const auto milliseconds = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state)
    {
        // Chosen, then deselected: the two statements by hand are the two the clicks ran.
        const auto start = Clock::now();
        click();
        const SSqlFragment chosen = browser.Query().GetLastFilterQuery();
        const auto middle = Clock::now();
        click();
        const SSqlFragment deselected = browser.Query().GetLastFilterQuery();
        clicks.push_back((milliseconds(middle - start) + milliseconds(Clock::now() - middle)) / 2);
        const auto handStart = Clock::now();
        rows = 0;
        ExecuteFragment(db, chosen, &CountRow, &rows);
        ExecuteFragment(db, deselected, &CountRow, &rows);
        hand.push_back(milliseconds(Clock::now() - handStart) / 2);
    }
    const double clickMedian = Median(clicks);
    const double handMedian = Median(hand);
    state.counters["click_ms"] = clickMedian;
    state.counters["main_statement_ms"] = handMedian;
    state.counters["ratio"] = handMedian > 0 ? clickMedian / handMedian : 0;
    state.counters["statements_per_click"] = static_cast<double>(statements);
    state.counters["rows_per_two_clicks"] = rows;
    types.mSelectedValues.clear();
    history.mEntries.clear();
    browser.DetachView(&view);
}
BENCHMARK(BM_FilterClickEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
