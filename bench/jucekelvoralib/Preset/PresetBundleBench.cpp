// Export and import of a bundle of 500 presets, each with 300 values and one additional file
// of the given size: time per whole bundle, the bundle's size and the process's peak
// resident memory afterwards (a high-water mark: read it against the bundle size, in
// increasing order of file size).

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace JuceKelvoraLib;

// Builds a throwaway folder of presets in memory plus one sample file, then times packing them
// into a bundle and unpacking it again. Both benchmarks take the sample's size from their argument
// and attach the file through the folder's export hook. The folder is set up before the timed loop
// and deleted when the benchmark function returns, so the bundle's size is read before that.
constexpr int kPresetCount = 500;

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

class BundleFolder
{
public:
    explicit BundleFolder(size_t fileBytes)
    {
        std::string pattern = (fs::temp_directory_path() / "vexo-bundle-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string, and mRoot can
        // take the name only afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        mRoot = pattern;
        setenv("HOME", mRoot.c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot + "/share").c_str(), 1);
        fs::create_directories(mRoot + "/src");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before an export reads it.
        std::ofstream(mRoot + "/src/sample.wav", std::ios::binary) << std::string(fileBytes, 'x');
        for (int index = 0; index < kPresetCount; ++index)
        {
            PresetData preset;
            preset.mId.mInstrumentIndex = 51;
            // Fifty presets to a pack: index 49 is in "Pack 0", index 499 in "Pack 9".
            preset.mId.mPack = "Pack " + std::to_string(index / 50);
            preset.mId.mName = "Preset " + std::to_string(index);
            for (int value = 0; value < 300; ++value)
                preset.mValues["Param " + std::to_string(value)] = value * 0.001f;
            mPresets.push_back(preset);
        }
    }
    ~BundleFolder()
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    BundleExportHook Hook() const
    {
        // All presets share one source file but give it a name of their own, so 128 KB becomes 500
        // entries, 62.5 MB before any packing. The hook keeps a pointer to this folder, which must
        // outlive it.
        return [this](PresetData& preset, std::vector<FileToExport>& files) {
            files.push_back({mRoot + "/src/sample.wav",
                             "Samples/" + preset.mId.mName + ".wav", ""});
        };
    }

    std::string mRoot;
    std::vector<PresetData> mPresets;
};

void BM_ExportBundle(benchmark::State& state)
{
    BundleFolder folder(static_cast<size_t>(state.range(0)));
    const std::string bundle = folder.mRoot + "/bank.bundle";
    for (auto _ : state)
    {
        // The hook receives each preset by non-const reference, so each round starts from a fresh
        // copy. The copying is part of the measured time.
        std::vector<PresetData> presets = folder.mPresets;
        if (!PresetBundle::Export(bundle, presets, folder.Hook()))
            state.SkipWithError("export failed");
    }
    state.counters["bundle_MB"] = static_cast<double>(fs::file_size(bundle)) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_ImportBundle(benchmark::State& state)
{
    BundleFolder folder(static_cast<size_t>(state.range(0)));
    const std::string bundle = folder.mRoot + "/bank.bundle";
    std::vector<PresetData> presets = folder.mPresets;
    PresetBundle::Export(bundle, presets, folder.Hook());
    int round = 0;
    for (auto _ : state)
    {
        // A fresh folder each round, so that every file is written, not found equal.
        const std::string root = folder.mRoot + "/import" + std::to_string(round++);
        std::vector<PresetData> imported;
        if (!PresetBundle::Import(bundle, imported, nullptr, root))
            state.SkipWithError("import failed");
        // Deleting the imported files is kept out of the time.
        state.PauseTiming();
        fs::remove_all(root);
        state.ResumeTiming();
    }
    state.counters["bundle_MB"] = static_cast<double>(fs::file_size(bundle)) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
} // namespace

// Exports are registered ahead of imports. As the resident peak never falls within a process, an
// import run after them reports at least the level they reached.
BENCHMARK(BM_ExportBundle)->Arg(0)->Arg(16 << 10)->Arg(128 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBundle)->Arg(0)->Arg(16 << 10)->Arg(128 << 10)->Unit(benchmark::kMillisecond);
