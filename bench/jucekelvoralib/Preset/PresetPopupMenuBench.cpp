// The preset menu by packs ("Popup Menu : Pack") on a real database file of 50 packs, 15
// types and 2 000 presets: the menu's build (its rows read once) with the number of
// statements it runs, against the same rows read by one hand-written statement per pack and
// type through ExecuteRows, timed alternately in the same run.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "../../BenchCallTiming.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetWidgets/PresetPopupMenu.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// Fills a database with generated packs, types and presets, then times two ways of reading the
// rows of a menu. The menu goes through a manager whose browser is a counting wrapper around the
// real controller, while the hand-written side runs its SQL directly on the controller's database
// and keeps its own count. Bench() sets all this up on its first call and later calls reuse it.
// Each round times both sides one after the other, and the medians and their ratio are reported as
// counters.
constexpr int kPacks = 50;
constexpr int kTypes = 15;
constexpr int kPresets = 2000;

void Run(Database& database, const std::string& sql, const SqlValues& values = {})
{
    database.executeValues(sql, values, nullptr, nullptr);
}

// Even numbers give "Factory 0", "Factory 2", odd ones "User 1", "User 3". The factory column of
// the pack rows uses the same parity, and the two must stay in step.
std::string PackName(int pack)
{
    return (pack % 2 == 0 ? "Factory " : "User ") + std::to_string(pack);
}

// Forwards the menu's queries to the real browser and counts the statements they run.
class CountingBrowser : public IPresetBrowserController
{
public:
    // Holds a reference only, so the controller has to outlive this wrapper.
    explicit CountingBrowser(PresetBrowserController& browser) : mBrowser(browser) {}

    IPlaylistController* GetPlaylistController() override { return nullptr; }
    std::vector<std::string> QueryPackNames(int bank, int mode, uint32_t instrument) override
    {
        ++mStatements;
        return mBrowser.QueryPackNames(bank, mode, instrument);
    }
    std::vector<std::string> QueryPresetTypeNames(int mode, const std::string& pack, int bank,
                                                  uint32_t instrument) override
    {
        ++mStatements;
        return mBrowser.QueryPresetTypeNames(mode, pack, bank, instrument);
    }
    std::vector<PresetDataId> QueryPresetNames(int mode, const std::string& pack, int bank, const std::string& type,
                                               uint32_t instrument) override
    {
        ++mStatements;
        return mBrowser.QueryPresetNames(mode, pack, bank, type, instrument);
    }
    // The count that reserves the list, then the list.
    std::vector<PresetDataId> CountPresetsQuery(int mode, uint32_t instrument) override
    {
        mStatements += 2;
        return mBrowser.CountPresetsQuery(mode, instrument);
    }
    // Passed on without counting, unlike the queries above.
    std::vector<PresetDataId> GetResultPresets() const override { return mBrowser.GetResultPresets(); }
    std::set<std::string> GetSelectedTypeNames() const override { return mBrowser.GetSelectedTypeNames(); }

    PresetBrowserController& mBrowser;
    int64_t mStatements = 0;
};

struct SBench
{
    std::string mRoot;
    // Declared before mManager, so it is destroyed after it: the manager holds the counting
    // wrapper, which refers to this controller.
    std::unique_ptr<PresetBrowserController> mController;
    IPresetManager mManager;
    // Not owned; the object belongs to mManager once Bench() has moved it there. Kept to reset and
    // read the count.
    CountingBrowser* mCounting = nullptr;
};

// The database and the manager, made once per process.
SBench& Bench()
{
    static SBench bench;
    // An empty root marks the first call. The folder's name is fixed, so whatever an earlier run
    // left is deleted before the new database is made.
    if (bench.mRoot.empty())
    {
        const fs::path folder = fs::temp_directory_path() / "vexo-presetmenu-bench";
        fs::remove_all(folder);
        fs::create_directories(folder / "shared");
        fs::create_directories(folder / "data");
        bench.mRoot = folder.string();
    }
    if (bench.mController != nullptr)
        return bench;
    SBrowserControllerOptions options;
    options.mSharedDataFolder = bench.mRoot + "/shared";
    options.mUserDataFolder = bench.mRoot + "/data";
    bench.mController = std::make_unique<PresetBrowserController>(
        bench.mRoot + "/db.db3", nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
    bench.mController->Initialize(true, false, false);
    Database& db = bench.mController->GetModel().mDatabase;
    {
        // One transaction holds all 2081 rows: one designer, 15 types with a subtype each, 50
        // packs and 2000 presets. It has to be committed before the menu and the hand-written
        // statements read them.
        Database::Transaction transaction(db);
        Run(db, "INSERT INTO Sound_Designers (key_id, name) VALUES (1, 'Ann')");
        for (int type = 0; type < kTypes; ++type)
        {
            Run(db, "INSERT INTO Types_V2 (key_id, name) VALUES (?, ?)",
                {int64_t{type + 1}, "Type " + std::to_string(type)});
            // Each type gets a single unnamed subtype with the type's own key, which lets the
            // preset rows below use one number for both columns.
            Run(db, "INSERT INTO Subtypes_V2 (key_id, name, type_key) VALUES (?, '', ?)",
                {int64_t{type + 1}, int64_t{type + 1}});
        }
        for (int pack = 0; pack < kPacks; ++pack)
            Run(db, "INSERT INTO Packs (key_id, name, factory) VALUES (?, ?, ?)",
                {int64_t{pack + 1}, PackName(pack), int64_t{pack % 2 == 0 ? 1 : 0}});
        for (int i = 0; i < kPresets; ++i)
        {
            // The type changes with every preset and the pack with every 15th, so presets 0 to 14
            // cover all types of pack 1, 15 to 29 those of pack 2, and preset 750 is back at pack
            // 1. Each pair of pack and type therefore has two or three presets. Keys start at 1,
            // hence the added ones.
            const int64_t type = 1 + i % kTypes;
            Run(db,
                "INSERT INTO Preset_Id (key_id, name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                "file_path, time_last_save, mode, hide_in_browser) VALUES (?, ?, ?, ?, 51, 1, ?, ?, '0', 0, ?)",
                {int64_t{i + 1}, "Preset " + std::to_string(i), type, type, int64_t{1 + (i / kTypes) % kPacks},
                 "/presets/Vexo V/Preset " + std::to_string(i), int64_t{i % 97 == 0 ? 1 : 0}});
        }
        transaction.Commit();
    }
    auto counting = std::make_unique<CountingBrowser>(*bench.mController);
    // The plain pointer is taken before the move, which leaves counting empty.
    bench.mCounting = counting.get();
    bench.mManager.SetPresetBrowserController(std::move(counting));
    PresetDataId edited;
    // Names an existing row: preset 7 falls in the first pack, whose name is PackName(0).
    edited.mName = "Preset 7";
    edited.mPack = PackName(0);
    edited.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    bench.mManager.SetEditedPresetId(edited);
    return bench;
}

struct SRowsRead
{
    size_t mRows = 0;
    int64_t mStatements = 0;
};

// The menu's rows by hand: per place (all packs, then each pack), every preset and then each
// type's, one statement each.
SRowsRead ReadByHand(Database& db, const std::vector<std::string>& packs, const std::vector<std::string>& types)
{
    SRowsRead read;
    // Hidden presets are read too; the flag is only a column of the result, not a condition.
    const std::string head = "SELECT pi.name, p.name, t.name, pi.hide_in_browser FROM Preset_Id pi INNER JOIN Packs p "
                             "ON p.key_id = pi.pack INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 WHERE "
                             "pi.instrument_key = 51";
    const std::string order = " ORDER BY LOWER(pi.name) ASC";
    // The empty name stands for all packs and drops the pack condition below. With 50 packs there
    // are 51 places of 16 statements, 816 in all, and each preset is read four times: with and
    // without its pack, with and without its type, 8000 rows.
    std::vector<std::string> places{std::string()};
    places.insert(places.end(), packs.begin(), packs.end());
    for (const std::string& pack : places)
    {
        const std::string packCondition = pack.empty() ? "" : " AND p.name = ?";
        const SqlValues packValue = pack.empty() ? SqlValues{} : SqlValues{pack};
        Database::Rows rows;
        db.ExecuteRows(head + packCondition + order, packValue, rows);
        read.mRows += rows.size();
        ++read.mStatements;
        for (const std::string& type : types)
        {
            SqlValues values = packValue;
            // Values are bound in the order of the question marks, so the pack, if there is one,
            // must come before the type.
            values.emplace_back(type);
            // The container is reused; emptying it keeps the previous statement's rows out of the
            // next count.
            rows.clear();
            db.ExecuteRows(head + packCondition + " AND t.name = ?" + order, values, rows);
            read.mRows += rows.size();
            ++read.mStatements;
        }
    }
    return read;
}

using BenchSupport::Median;

void BM_PopupMenuPackAgainstHandWrittenQueries(benchmark::State& state)
{
    SBench& bench = Bench();
    PresetPopupMenu menu(bench.mManager, PresetPopupMenu::kAllMode, true);
    menu.SetShowFilterMenu(false);
    Database& db = bench.mController->GetModel().mDatabase;
    // Asked of the controller itself, not of the wrapper, so it does not add to the count.
    const std::vector<std::string> packs = bench.mController->QueryPackNames(2, 2, 51);
    std::vector<std::string> types;
    for (int type = 0; type < kTypes; ++type)
        types.push_back("Type " + std::to_string(type));

    std::vector<double> menuTimes;
    std::vector<double> handTimes;
    int64_t menuStatements = 0;
    SRowsRead byHand;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        // Reset each round, so the reported number belongs to one menu build and not to the sum of
        // ten.
        bench.mCounting->mStatements = 0;
        const auto start = Clock::now();
        menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
        const auto middle = Clock::now();
        // Works on the database directly, so its statements do not reach the wrapper's counter,
        // which is read after the clock has stopped.
        byHand = ReadByHand(db, packs, types);
        const auto end = Clock::now();
        menuStatements = bench.mCounting->mStatements;
        menuTimes.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        handTimes.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    // A median keeps a single slow round, such as the first with cold caches, from shifting the
    // result.
    const double menuMedian = Median(menuTimes);
    const double handMedian = Median(handTimes);
    state.counters["menu_ms"] = menuMedian;
    state.counters["menu_statements"] = static_cast<double>(menuStatements);
    state.counters["menu_entries"] = static_cast<double>(menu.mEntries.size());
    state.counters["by_hand_ms"] = handMedian;
    state.counters["by_hand_statements"] = static_cast<double>(byHand.mStatements);
    state.counters["by_hand_rows"] = static_cast<double>(byHand.mRows);
    // Below 1 the menu is the faster side: 6 ms against 12 ms gives 0.5. The test avoids a
    // division by zero.
    state.counters["ratio"] = handMedian > 0 ? menuMedian / handMedian : 0;
}
// The iteration count is fixed, so each median is taken from ten times. The benchmark's own time
// column covers both sides together; the counters separate them.
BENCHMARK(BM_PopupMenuPackAgainstHandWrittenQueries)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
