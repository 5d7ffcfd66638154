// Presets travelling with their samples through the sample service's hooks. Import of a bank
// whose 200 MB of samples already lie identical in the samples folder (each file compared by
// size and MD5, none written), in MB/s, against a plain read of the same files into memory;
// export of 64 presets with one sample each, in ms, against the bundle writer given the same
// file lists by hand.

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "wrapperlib/src/actions/SampleExportHelper.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace JuceKelvoraLib;
using AudioSample = ISamplesManager::AudioSample;

// A samples folder with count files of the given size at the paths the export gives them,
// and one preset per file naming it.
class SampleBank
{
public:
    // Writes the files and, index for index, fills mFiles, mPresets and mLists, so that entry n of
    // each concerns the same sample. The benchmarks build the bank before their loops, so none of
    // this is timed.
    SampleBank(int count, std::size_t bytes)
    {
        std::string pattern = (fs::temp_directory_path() / "vexo-samples-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        mRoot = pattern;
        mInfo.mSampleParamNames = {"Sample1"};
        mInfo.mExportSubfolders = {"Kits"};
        mInfo.mExtensions = {".wav"};
        mInfo.mSamplesFolder = mRoot + "/Samples";
        for (int index = 0; index < count; ++index)
        {
            // The middle parts repeat the export subfolder set above and the pack given to the
            // preset below. Changing one of them alone would break the match between the path on
            // disk and the one the export gives.
            const std::string name = "User/Kits/Basics/s" + std::to_string(index) + ".wav";
            const std::string path = mInfo.mSamplesFolder + "/" + name;
            fs::create_directories(fs::path(path).parent_path());
            // Neighbouring files differ in content; the letters repeat after 26, so files 0 and 26
            // hold the same bytes under different names.
            std::string content(bytes, static_cast<char>('a' + index % 26));
            std::ofstream(path, std::ios::binary) << content;
            mFiles.push_back(path);
            PresetData preset;
            preset.mId.mInstrumentIndex = 0;
            preset.mId.mPack = "Basics";
            preset.mId.mName = "Preset " + std::to_string(index);
            preset.mValues["Volume"] = 0.5f;
            // The preset stores the name relative to the samples folder, under the one parameter
            // listed in mSampleParamNames.
            preset.mStringValues["Sample1"] = AudioSample(name, 0, 0).SaveToString();
            mPresets.push_back(preset);
            // The list for the run by hand: where the file lies, its name, and the folder that
            // name is relative to.
            mLists.push_back({{path, name, mInfo.mSamplesFolder}});
        }
        // Widened before the multiplication, so the product is computed in 64 bits.
        mBytes = static_cast<int64_t>(bytes) * count;
    }
    ~SampleBank()
    {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }
    // A copy would share the root, and the first of the two to be destroyed would delete the
    // folder under the other. The hook also keeps a pointer to this object.
    SampleBank(const SampleBank&) = delete;
    SampleBank& operator=(const SampleBank&) = delete;

    BundleExportHook ServiceHook()
    {
        return [this](PresetData& preset, std::vector<FileToExport>& files) {
            mService.ExportSamples(preset, files, mInfo, "", false);
        };
    }

    std::string mRoot;
    SampleExportInfo mInfo;
    WrapperLib::SampleExportService mService;
    std::vector<std::string> mFiles;
    std::vector<PresetData> mPresets;
    std::vector<std::vector<FileToExport>> mLists;
    // Size of all files together, which turns iterations into throughput.
    int64_t mBytes = 0;
};

constexpr int kImportFiles = 50;
constexpr std::size_t kImportFileBytes = 4 << 20; // 50 x 4 MB = 200 MB

void BM_ImportIdenticalSamples(benchmark::State& state)
{
    SampleBank bank(kImportFiles, kImportFileBytes);
    const std::string bundle = bank.mRoot + "/bank.bundle";
    std::vector<PresetData> presets = bank.mPresets;
    // Exported once, outside the timing. The sample files stay where they are, which is what lets
    // each import find them identical.
    if (!PresetBundle::Export(bundle, presets, bank.ServiceHook()))
        state.SkipWithError("export failed");
    for (auto _ : state)
    {
        std::vector<PresetData> imported;
        const bool ok = PresetBundle::Import(
            bundle, imported,
            [&](PresetData& preset, std::vector<FileToImport>& files) {
                bank.mService.ImportSamples(preset, files, bank.mInfo, "");
                // A file still in the list would have to be written, and the run would then
                // measure something other than comparing. It is reported as an error instead of
                // giving a misleading speed.
                if (!files.empty())
                    state.SkipWithError("a file was not found identical");
                return bank.mInfo.mSamplesFolder;
            },
            bank.mRoot + "/unused");
        if (!ok)
            state.SkipWithError("import failed");
    }
    // Counts the bytes of the samples, not of the bundle, as the plain read does, so the two
    // speeds can be set side by side.
    state.SetBytesProcessed(state.iterations() * bank.mBytes);
}

void BM_PlainReadOfTheSameSamples(benchmark::State& state)
{
    SampleBank bank(kImportFiles, kImportFileBytes);
    for (auto _ : state)
        for (const std::string& path : bank.mFiles)
        {
            std::ifstream stream(path, std::ios::binary);
            // The parentheses around the first iterator are needed; without them the line would
            // declare a function.
            std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
            benchmark::DoNotOptimize(content.data());
        }
    state.SetBytesProcessed(state.iterations() * bank.mBytes);
}

constexpr int kExportPresets = 64;
// 64 KB for each of 64 presets, 4 MB of samples per export.
constexpr std::size_t kExportFileBytes = 64 << 10;

void BM_ExportThroughTheSampleService(benchmark::State& state)
{
    SampleBank bank(kExportPresets, kExportFileBytes);
    const std::string bundle = bank.mRoot + "/out.bundle";
    for (auto _ : state)
    {
        // The service may change the presets it is handed, so each round starts from a copy. The
        // run by hand makes the same copy, which leaves the way the file lists are made as the
        // difference between the two.
        std::vector<PresetData> presets = bank.mPresets;
        if (!PresetBundle::Export(bundle, presets, bank.ServiceHook()))
            state.SkipWithError("export failed");
    }
}

void BM_ExportWithFileListsGivenByHand(benchmark::State& state)
{
    SampleBank bank(kExportPresets, kExportFileBytes);
    const std::string bundle = bank.mRoot + "/out.bundle";
    for (auto _ : state)
    {
        std::vector<PresetData> presets = bank.mPresets;
        // Starts again at 0 each round. The lists carry no preset name, so this relies on the hook
        // being called once per preset, in the order of the vector.
        std::size_t next = 0;
        if (!PresetBundle::Export(bundle, presets, [&](PresetData&, std::vector<FileToExport>& files) {
                files = bank.mLists[next++];
            }))
            state.SkipWithError("export failed");
    }
}
} // namespace

BENCHMARK(BM_ImportIdenticalSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheSameSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportThroughTheSampleService)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWithFileListsGivenByHand)->Unit(benchmark::kMillisecond);
