// The costs of info edits on a real database and preset tree: ApplyChanges moving 50 selected
// presets to another bank against 50 updatePreset calls made by hand with the same record (the
// ratio, and the files written per preset); and the checks of a 500 presets' move against the
// 500 bound path reads and matches run by hand (the ratio).

#include "InfoViewerBenchSupport.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoEditChecks.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace InfoEditBench
{
using namespace InfoViewerBench;

constexpr int kMoved = 50;
constexpr int kChecked = 500;

// The bank the selection is in before round n, alternating between the first two.
std::string BankBefore(int64_t round)
{
    return round % 2 == 0 ? "Bank0" : "Bank1";
}
std::string BankAfter(int64_t round)
{
    return BankBefore(round + 1);
}

// The preset files under the instrument's folder written at or after the time.
int64_t FilesWrittenSince(const std::filesystem::path& folder, std::filesystem::file_time_type since)
{
    int64_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.last_write_time() >= since)
            ++count;
    return count;
}

// The 50 presets of "Bank0" selected; each round moves them all to the other bank.
struct SMoveBench : SInfoBench
{
    SMoveBench() : SInfoBench(kMoved, kMoved)
    {
        mController->SetViewsAttached(true);
        SelectBank("Bank0");
    }
    void SelectBank(const std::string& bank)
    {
        mController->Refilter(true, false);
        mView.mRows.clear();
        mKeys.clear();
        const auto& entries = mController->GetModel().mEntries;
        for (size_t row = 0; row < entries.size(); ++row)
            if (entries[row].id.mPack == bank)
            {
                mView.mRows.push_back(static_cast<int32_t>(row));
                mKeys.push_back(std::to_string(entries[row].key));
            }
        mViewer->UpdateInfo();
    }
    std::filesystem::path Own() const { return mFolder / GetInstrumentFullName(kThisInstrumentId); }

    std::vector<std::string> mKeys;
};

// Rounds of one move each, timed alone; the files it wrote are counted per moved preset.
template <class Move>
void RunMoves(benchmark::State& state, SMoveBench& bench, const Move& move)
{
    int64_t round = 0;
    int64_t written = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.SelectBank(BankBefore(round));
        const auto start = std::filesystem::file_time_type::clock::now();
        state.ResumeTiming();
        move(BankAfter(round));
        state.PauseTiming();
        written += FilesWrittenSince(bench.Own(), start);
        ++round;
        state.ResumeTiming();
    }
    state.counters["moved"] = static_cast<double>(bench.mKeys.size());
    state.counters["files/preset"] =
        static_cast<double>(written) / static_cast<double>(state.iterations() * static_cast<int64_t>(kMoved));
}

void BM_ApplyChangesMoving50Presets(benchmark::State& state)
{
    SMoveBench bench;
    RunMoves(state, bench, [&](const std::string& bank) {
        state.PauseTiming();
        bench.mViewer->GetBankSelector()->SetText(bank);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.mViewer->ApplyChanges());
    });
}
BENCHMARK(BM_ApplyChangesMoving50Presets)->Unit(benchmark::kMillisecond);

void BM_UpdatePresetBy50CallsByHand(benchmark::State& state)
{
    SMoveBench bench;
    Database& database = bench.mController->GetModel().mDatabase;
    RunMoves(state, bench, [&](const std::string& bank) {
        state.PauseTiming();
        SPresetInfoEdits edits;
        edits.mPackName = bank;
        edits.mPackKey = std::to_string(bench.mController->RowWriter().GetOrAddPackKey(database, bank, false));
        edits.mFavorite = "0";
        state.ResumeTiming();
        for (const std::string& key : bench.mKeys)
            benchmark::DoNotOptimize(bench.mController->updatePreset(edits, key, false, false, false));
    });
}
BENCHMARK(BM_UpdatePresetBy50CallsByHand)->Unit(benchmark::kMillisecond);

// 500 presets in five banks, all shown, moved to a bank where none of them is.
struct SCheckBench : SInfoBench
{
    SCheckBench() : SInfoBench(kChecked, kChecked / 5)
    {
        mViewer->UpdateInfo();
        mInput.mShown = mViewer->GetShownInfos();
        mInput.mMultiple = true;
        mInput.mProbe.mPack = "Fresh";
        mInput.mProbe.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    }
    SInfoEditCheckInput mInput;
};

void BM_CheckInfoEditOf500Presets(benchmark::State& state)
{
    SCheckBench bench;
    const std::unique_ptr<IInfoEditLookup> lookup = MakeInfoEditLookup(*bench.mController);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckInfoEdit(bench.mInput, *lookup).has_value());
    state.counters["presets"] = static_cast<double>(bench.mInput.mShown.presetKeys.size());
}
BENCHMARK(BM_CheckInfoEditOf500Presets)->Unit(benchmark::kMillisecond);

void BM_PathReadsAndMatchesBy500ByHand(benchmark::State& state)
{
    SCheckBench bench;
    PresetBrowserController& controller = *bench.mController;
    Database& database = controller.GetModel().mDatabase;
    const std::string root = controller.GetDatabaseFolder() + "/" + GetInstrumentFullName(kThisInstrumentId);
    for (auto _ : state)
    {
        bool collides = false;
        for (const std::string& key : bench.mInput.mShown.presetKeys)
        {
            std::string path;
            database.ExecuteText("SELECT file_path FROM Preset_Id WHERE key_id = ?", &path,
                                 {static_cast<int64_t>(std::atoll(key.c_str()))});
            PresetDataId id = controller.GetPresetIdByFilePath(path);
            id.mPack = "Fresh";
            collides = collides || !controller.FindPresetFilePath(id, true).empty() ||
                       std::filesystem::exists(GetPresetPackFolderName(id, root));
        }
        benchmark::DoNotOptimize(collides);
    }
}
BENCHMARK(BM_PathReadsAndMatchesBy500ByHand)->Unit(benchmark::kMillisecond);
} // namespace InfoEditBench
