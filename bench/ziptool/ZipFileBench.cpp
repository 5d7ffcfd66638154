/*
 * Compares ZipFile with Poco in writing and reading an archive of the same entries, by time and by
 * peak heap. The entries are generated once and shared; each reader gets the archive that its own
 * library wrote. All four benchmarks go through Measure, which resets the heap counter between
 * preparing the input and running the timed part.
 */
#include "HeapPeak.h"
#include "ziptool/src/ZipFile.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <Poco/Zip/ZipArchive.h>
#include <Poco/Zip/ZipStream.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kEntryCount = 1000;
constexpr std::size_t kEntrySize = 10 * 1024;

struct SEntry
{
    std::string name;
    std::string data;
};

// The same 1000 preset-sized entries for every benchmark.
const std::vector<SEntry>& Entries()
{
    static const std::vector<SEntry> entries = [] {
        // The fixed seed gives the same data in every run, so results can be compared.
        std::mt19937 random(42);
        std::vector<SEntry> made;
        for (int i = 0; i < kEntryCount; ++i)
        {
            std::string data(kEntrySize, '\0');
            // Letters a to z only: a random number of 27 gives 27 % 26 = 1, thus b.
            std::generate(data.begin(), data.end(), [&] { return static_cast<char>('a' + random() % 26); });
            made.push_back({"bank/preset_" + std::to_string(i) + ".vxp", std::move(data)});
        }
        return made;
    }();
    return entries;
}

std::string WriteOurs()
{
    ZipFile zip;
    for (const SEntry& entry : Entries())
    {
        std::istringstream in(entry.data);
        zip.AddFile(entry.name, in);
    }
    std::ostringstream out;
    zip.Write(out);
    return out.str();
}

std::string WritePoco()
{
    std::ostringstream out;
    // The true tells Poco that the output can seek, which a string stream can.
    Poco::Zip::Compress compress(out, true);
    const Poco::DateTime when;
    for (const SEntry& entry : Entries())
    {
        std::istringstream in(entry.data);
        compress.addFile(in, when, Poco::Path(entry.name, Poco::Path::PATH_UNIX), Poco::Zip::ZipCommon::CM_STORE);
    }
    // Writes the central directory, so it must come before the string is taken.
    compress.close();
    return out.str();
}

// Times one run per iteration and reports the largest heap peak that a run reached above
// what was live before it; the input is prepared outside the measure.
template <class Prepare, class Run>
void Measure(benchmark::State& state, Prepare prepare, Run run)
{
    std::size_t peak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto input = prepare();
        // Comes after prepare, so the input's own memory belongs to the base and not to the peak.
        HeapPeak::Reset();
        state.ResumeTiming();
        run(input);
        peak = std::max(peak, HeapPeak::PeakSinceReset());
    }
    // 1000 entries of 10240 bytes make 10,240,000 bytes per iteration, counted as entry data,
    // without the zip headers.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntryCount * kEntrySize);
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

// Measure passes a prepared value to every run; the writers ignore this one.
int NoInput()
{
    return 0;
}

void BM_ZipFileWrite(benchmark::State& state)
{
    // Generates the entries now; otherwise the first iteration would pay for them in time and
    // heap.
    Entries();
    Measure(state, NoInput, [](int) { benchmark::DoNotOptimize(WriteOurs()); });
}

void BM_PocoZipWrite(benchmark::State& state)
{
    Entries();
    Measure(state, NoInput, [](int) { benchmark::DoNotOptimize(WritePoco()); });
}

// Both readers keep every entry's data, which is what an import needs.
void BM_ZipFileRead(benchmark::State& state)
{
    const std::string archive = WriteOurs();
    Measure(
        state, [&] { return std::make_unique<std::istringstream>(archive); },
        [](std::unique_ptr<std::istringstream>& in) {
            ZipFile zip;
            zip.Read(*in);
            benchmark::DoNotOptimize(zip.entries.size());
        });
}

void BM_PocoZipRead(benchmark::State& state)
{
    const std::string archive = WritePoco();
    Measure(
        state, [&] { return std::make_unique<std::istringstream>(archive); },
        [](std::unique_ptr<std::istringstream>& in) {
            Poco::Zip::ZipArchive zip(*in);
            std::map<std::string, std::string> entries;
            for (auto it = zip.headerBegin(); it != zip.headerEnd(); ++it)
            {
                // The true moves the shared stream to this entry's header before reading.
                Poco::Zip::ZipInputStream entry(*in, it->second, true);
                entries[it->first] = std::string(std::istreambuf_iterator<char>(entry), {});
            }
            benchmark::DoNotOptimize(entries.size());
        });
}
} // namespace

BENCHMARK(BM_ZipFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocoZipWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocoZipRead)->Unit(benchmark::kMillisecond);
