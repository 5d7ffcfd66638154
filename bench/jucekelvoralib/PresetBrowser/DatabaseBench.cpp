// The preset database's costs: opening a 10 000-preset file with and without the integrity
// check, and reading 10 000 rows through the bound road against sqlite3_exec.

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace
{
// The global new and delete are replaced for the whole executable, so each allocation through them
// raises this counter, which the two select benchmarks read before and after a query. All four
// benchmarks share one database file, built on first use: two time opening and closing it, two
// read the same three columns into a list by different roads. Memory taken directly with malloc
// does not pass through the counter.
std::atomic<long> gAllocations{0};

void* CountedAllocation(std::size_t size)
{
    // Relaxed order is enough: only the total matters, and no other memory is published through
    // it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer null for size 0, while operator new must return a real pointer, so one
    // byte is asked for.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    // The ordinary operator new may not return null; callers expect this exception.
    throw std::bad_alloc();
}

// The counterpart of CountedAllocation: its blocks come from malloc, so each delete form must end
// in free. Frees are not counted.
void Release(void* block) noexcept
{
    std::free(block);
}
} // namespace

// Every allocation of the executable is counted, to give allocations per row.
void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
// The compiler may call this sized form in place of the plain one. free needs no size, so it is
// ignored.
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}

namespace
{
using namespace JuceKelvoraLib;

constexpr int kPresets = 10000;
const std::string kSelect = "SELECT name, file_path, comment FROM Preset_Id";

// A database of 10 000 presets, made once per process in a temporary folder.
const std::string& PresetFile()
{
    // The lambda runs on the first call only; later calls return the stored path.
    static const std::string path = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexo-presetdb-bench";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "db.db3").string();
        // Local to the lambda, so the model is destroyed before any benchmark opens the file.
        PresetBrowserModel model(file);
        model.ApplySchemaVersionRule();
        // One transaction for all rows, which saves a SQLite commit for each insert.
        Database::Transaction transaction(model.mDatabase);
        for (int i = 0; i < kPresets; ++i)
            model.mDatabase.executeValues(
                "INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save, "
                "comment) VALUES (?, 51, 1, 1, ?, '0', ?)",
                {"Preset " + std::to_string(i), "/presets/Vexo V/User/Bank/Preset " + std::to_string(i),
                 std::string("a comment of some length for the row")},
                nullptr, nullptr);
        transaction.Commit();
        return file;
    }();
    return path;
}

void Open(benchmark::State& state, bool check)
{
    // Fetched before the loop, so a first call that has to build the file is not timed.
    const std::string& file = PresetFile();
    SDatabaseOptions options;
    options.mCheckIntegrity = check;
    for (auto _ : state)
    {
        // Made and destroyed in each iteration: the time covers the opening, the schema rule and
        // the closing.
        PresetBrowserModel model(file, options);
        model.ApplySchemaVersionRule();
        benchmark::DoNotOptimize(model.mDatabase.IsLoaded());
    }
}

void BM_OpenWithIntegrityCheck(benchmark::State& state)
{
    Open(state, true);
}
BENCHMARK(BM_OpenWithIntegrityCheck)->Unit(benchmark::kMillisecond);

void BM_OpenWithoutIntegrityCheck(benchmark::State& state)
{
    Open(state, false);
}
BENCHMARK(BM_OpenWithoutIntegrityCheck)->Unit(benchmark::kMillisecond);

// Both arguments are sums over all iterations: 60 000 allocations over 20 000 rows give 3 per row.
// With no rows the divisor becomes 1, which avoids a division by zero.
void ReportRows(benchmark::State& state, long allocations, size_t rows)
{
    state.SetItemsProcessed(static_cast<int64_t>(rows));
    state.counters["allocs/row"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(rows == 0 ? 1 : rows));
}

void BM_SelectIntoListBound(benchmark::State& state)
{
    SDatabaseOptions options;
    options.mCheckIntegrity = false;
    Database database(PresetFile(), options);
    std::vector<std::string> list;
    // Room for three columns of each row, 30 000 strings. clear() keeps the capacity, so growth of
    // the vector does not enter the count.
    list.reserve(3 * kPresets);
    long allocations = 0;
    size_t rows = 0;
    for (auto _ : state)
    {
        list.clear();
        const long before = gAllocations.load();
        database.ExecuteList(kSelect, &list);
        allocations += gAllocations.load() - before;
        // The list is flat, three strings for each row: 30 000 strings are 10 000 rows.
        rows += list.size() / 3;
    }
    ReportRows(state, allocations, rows);
}
BENCHMARK(BM_SelectIntoListBound)->Unit(benchmark::kMillisecond);

void BM_SelectIntoListSqliteExec(benchmark::State& state)
{
    SDatabaseOptions options;
    options.mCheckIntegrity = false;
    Database database(PresetFile(), options);
    const auto* api = database.GetApi();
    std::vector<std::string> list;
    list.reserve(3 * kPresets);
    // The callback receives a pointer to this box, not to the list itself. Both must live until
    // mExec returns, as sqlite3_exec calls back for each row while it runs.
    SBoxedOutput<std::vector<std::string>> box{&list};
    long allocations = 0;
    size_t rows = 0;
    for (auto _ : state)
    {
        list.clear();
        const long before = gAllocations.load();
        api->mExec(database.GetHandle(), kSelect.c_str(), &ReadAllColumnsToList, &box, nullptr);
        allocations += gAllocations.load() - before;
        rows += list.size() / 3;
    }
    ReportRows(state, allocations, rows);
}
BENCHMARK(BM_SelectIntoListSqliteExec)->Unit(benchmark::kMillisecond);
} // namespace
