// The identity read of a library scan over a folder of 10000 preset files, per file; once
// with names that match their files, once with user files whose stored names differ and are
// corrected (the first pass rewrites them, later passes only read).

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace JuceKelvoraLib;

constexpr int kFileCount = 10000;

// A temporary preset tree, HOME pointed at it so that nothing else is touched.
class ScanFolder
{
public:
    explicit ScanFolder(bool namesMatch)
    {
        std::string pattern = (fs::temp_directory_path() / "vexo-scan-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        mRoot = pattern;
        setenv("HOME", mRoot.c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot + "/share").c_str(), 1);
        const std::string folder = mRoot + "/Vexo V/User/Pack";
        fs::create_directories(folder);
        PresetData preset;
        preset.mId.mInstrumentIndex = 51;
        preset.mId.mPack = namesMatch ? "Pack" : "Old Pack";
        for (int value = 0; value < 300; ++value)
            preset.mValues["Param " + std::to_string(value)] = static_cast<float>(value) / 300.0f;
        for (int index = 0; index < kFileCount; ++index)
        {
            const std::string name = "Preset " + std::to_string(index);
            preset.mId.mName = namesMatch ? name : "Old " + name;
            mPaths.push_back(folder + "/" + name);
            std::ofstream file(mPaths.back(), std::ios::binary);
            SavePresetDataToStream(file, preset);
        }
    }
    ~ScanFolder()
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    const std::vector<std::string>& Paths() const { return mPaths; }

private:
    std::string mRoot;
    std::vector<std::string> mPaths;
};

void Scan(benchmark::State& state, bool namesMatch)
{
    ScanFolder folder(namesMatch);
    for (auto _ : state)
    {
        for (const std::string& path : folder.Paths())
        {
            PresetDataId id;
            benchmark::DoNotOptimize(ReadPresetId(path, id));
        }
    }
    state.SetItemsProcessed(state.iterations() * kFileCount);
    state.counters["time_per_file"] = benchmark::Counter(static_cast<double>(state.iterations() * kFileCount),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadPresetIdMatchingNames(benchmark::State& state) { Scan(state, true); }
void BM_ReadPresetIdCorrectedNames(benchmark::State& state) { Scan(state, false); }
} // namespace

BENCHMARK(BM_ReadPresetIdMatchingNames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadPresetIdCorrectedNames)->Unit(benchmark::kMillisecond)->Iterations(3);
