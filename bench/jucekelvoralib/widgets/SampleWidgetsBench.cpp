// The file and sample widgets against hand-written equivalents: the drop target's answer for
// 1,000 dragged paths with the wildcard "*.wav;*.aif;*.flac" against a loop of status calls
// and suffix comparisons, and against the same pattern as a std::regex; a checked load of a
// 10-minute WAV (header only, file closed) against the sound-file handle's open and close
// alone; one "ClearIfMatchAny" over 64 sample parameters against 64 path comparisons by hand.

#include "StubControllerGenerator.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/widgets/controls/FileDropTarget.h"
#include "jucekelvoralib/src/widgets/samples/SampleLoader.h"

#include "basictools/SndfileHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::FileDropTarget;
using JuceKelvoraLib::FileDropTargetAttributes;
using JuceKelvoraLib::ISamplesManager;
using JuceKelvoraLib::SampleLoader;

// Sets both the number of files made and the items reported per pass, so the rate stays a rate per
// path.
constexpr int kPaths = 1000;
constexpr uint32_t kSampleParams = 64;

// A folder of 1,000 empty files, a quarter of each kind and a quarter of other names.
struct DragFolder
{
    DragFolder() : mFolder(fs::temp_directory_path() / ("vexo-drop-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(mFolder);
        // The upper-case ".AIF" makes the filters fold case. With i % 4 the kinds take turns,
        // "Sample 5.AIF" for i = 5, so 750 of the 1,000 paths match the pattern.
        const char* const kinds[] = {".wav", ".AIF", ".flac", ".txt"};
        for (int i = 0; i < kPaths; ++i)
        {
            const fs::path path = mFolder / ("Sample " + std::to_string(i) + kinds[i % 4]);
            // The file has to exist on disk, because the hand-written filter asks for its status;
            // its content is not read there.
            std::ofstream(path).close();
            mPaths.push_back(path.string());
        }
    }
    ~DragFolder()
    {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
    fs::path mFolder;
    std::vector<std::string> mPaths;
};

void DragBench(benchmark::State& state, const FileDropTargetAttributes& attributes)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DragFolder folder;
    FileDropTarget target("drop", attributes);
    std::vector<juce::StringArray> drags;
    // One drag per path, converted ahead of the loop so that building JUCE strings is not timed.
    for (const std::string& path : folder.mPaths)
        drags.emplace_back(juce::String(path));
    int accepted = 0;
    // A pass covers the whole folder; the item count set below turns its time into one per path.
    // The sum is used after the loop so that the answers cannot be optimised away.
    for (auto _ : state)
        for (const juce::StringArray& drag : drags)
            accepted += target.isInterestedInFileDrag(drag) ? 1 : 0;
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations() * kPaths);
}

void BM_DropTargetWildcard(benchmark::State& state)
{
    FileDropTargetAttributes attributes;
    attributes.mWildcard = "*.wav;*.aif;*.flac";
    // Set beside the pattern in both variants; here the wildcard text is filled and the expression
    // left unset.
    attributes.mHasPattern = true;
    DragBench(state, attributes);
}
BENCHMARK(BM_DropTargetWildcard);

// The expression the wildcard was once turned into.
void BM_DropTargetWildcardAsRegex(benchmark::State& state)
{
    FileDropTargetAttributes attributes;
    // The dots are escaped to match a literal dot, and the case flag lets "Sample 5.AIF" through
    // as the wildcard variant is meant to.
    attributes.mRegex.emplace(R"(.*\.wav|.*\.aif|.*\.flac)", std::regex::ECMAScript | std::regex::icase);
    attributes.mHasPattern = true;
    DragBench(state, attributes);
}
BENCHMARK(BM_DropTargetWildcardAsRegex);

bool EndsWithFolded(const std::string& text, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    // Must come first: with a text shorter than the suffix, the iterator below would point before
    // its start.
    if (text.size() < length)
        return false;
    // The text is folded and the suffix is not, so the suffix has to be given in lower case:
    // ".AIF" matches ".aif", but a suffix ".AIF" would match nothing. The cast is needed because
    // tolower is undefined for negative values.
    return std::equal(text.end() - static_cast<std::ptrdiff_t>(length), text.end(), suffix,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void BM_HandDragFilter(benchmark::State& state)
{
    DragFolder folder;
    int accepted = 0;
    for (auto _ : state)
        for (const std::string& path : folder.mPaths)
        {
            std::error_code error;
            // With the error code a vanished path gives a status that is not a regular file
            // instead of an exception, and the suffixes are then not compared.
            const bool regular = fs::is_regular_file(fs::status(path, error));
            accepted += regular && (EndsWithFolded(path, ".wav") || EndsWithFolded(path, ".aif") ||
                                    EndsWithFolded(path, ".flac"))
                            ? 1
                            : 0;
        }
    benchmark::DoNotOptimize(accepted);
    state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_HandDragFilter);

// Every parameter 1 .. 64 holds "/s/<bank>/sample<id>.wav", the bank the id modulo 4.
class BenchSamples : public ISamplesManager
{
public:
    BenchSamples()
    {
        // The ids start at 1 and the vectors at 0, so the name of an id lies at id - 1: id 6 is at
        // index 5 with "/s/bank2/sample6.wav".
        for (uint32_t id = 1; id <= kSampleParams; ++id)
        {
            mIds.push_back(id);
            mNames.push_back("/s/bank" + std::to_string(id % 4) + "/sample" + std::to_string(id) + ".wav");
        }
    }
    std::string GetSampleName(const void*, uint64_t) const override { return {}; }
    int SetSample(const std::string&, uint32_t, bool) override { return kSampleOk; }
    AudioSample GetSample(uint32_t paramId) const override
    {
        AudioSample sample;
        // Ids outside 1 to 64 get a sample with no name set here. The lower bound matters too: 0 -
        // 1 would wrap to a huge index.
        if (paramId >= 1 && paramId <= kSampleParams)
            sample.mName = mNames[paramId - 1];
        return sample;
    }
    int ResolveSamplePath(const AudioSample& sample, std::string& path) const override
    {
        // The path is written in both cases, so an empty name leaves an empty path along with the
        // status for it.
        path = sample.mName;
        return sample.mName.empty() ? kSampleEmpty : kSampleOk;
    }
    std::vector<uint32_t> GetSampleParameters() const override { return mIds; }
    // The loaders measured here use none of the index operations.
    bool AddPath(int32_t, const std::string&, int32_t&, int32_t) override { return false; }
    bool SplitPath(const std::string&, std::string&, std::string&, int32_t&) override { return false; }
    bool SetPath(int32_t, int32_t, const std::string&, int32_t) override { return false; }
    int ApplySample(const AudioSample&, uint32_t, bool, std::string&) override { return kSampleOk; }
    int SetProcessorPath(const std::string&, uint32_t) override { return kSampleOk; }
    std::string GetSamplesFolder() const override { return {}; }

    std::vector<uint32_t> mIds;
    std::vector<std::string> mNames;
};

// A 10-minute mono 16-bit WAV at 44.1 kHz: the header, then a sparse data chunk.
struct LongWav
{
    LongWav() : mPath(fs::temp_directory_path() / ("vexo-load-bench-" + std::to_string(::getpid()) + ".wav"))
    {
        const uint32_t frames = 600u * 44100u;
        // 26,460,000 frames of 2 bytes are 52,920,000 bytes, well within 32 bits.
        const uint32_t bytes = frames * 2u;
        std::ofstream out(mPath, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(44100);
        // 44100 * 2: the byte rate and the block size below have to match one channel of two
        // bytes.
        u32(88200);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        // Closed before the resize so that the 44 header bytes are out of the stream's buffer when
        // the file's length is changed.
        out.close();
        // Extends the file to 52,920,044 bytes. The added part reads as zeros, and a file system
        // with sparse files need not store it, so no samples are written.
        fs::resize_file(mPath, 44 + bytes);
    }
    ~LongWav()
    {
        std::error_code ignored;
        fs::remove(mPath, ignored);
    }
    fs::path mPath;
};

void BM_SampleLoaderCheckedLoad(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    LongWav file;
    BenchSamples samples;
    BenchSupport::StubControllerGenerator generator;
    SampleLoader loader("loader", &samples, &generator, {1u}, {"sample-object"});
    // Keeps a refused file from opening a message box in the middle of a run.
    loader.SetShowMessagePopup(false);
    bool loaded = false;
    for (auto _ : state)
        loaded = loader.LoadSampleChecked(file.mPath.string());
    if (!loaded)
        state.SkipWithError("the file was refused");
}
BENCHMARK(BM_SampleLoaderCheckedLoad);

void BM_SndfileOpenClose(benchmark::State& state)
{
    LongWav file;
    SndfileHandle handle;
    SF_INFO info{};
    for (auto _ : state)
    {
        // The temporary string lives to the end of the full expression, so the pointer is valid
        // during the open. The close below is part of the measured pass.
        benchmark::DoNotOptimize(handle.Open(file.mPath.string().c_str(), SFM_READ, &info));
        handle.Close();
    }
}
BENCHMARK(BM_SndfileOpenClose);

void BM_SampleLoaderClearIfMatchAny(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSamples samples;
    BenchSupport::StubControllerGenerator generator;
    SampleLoader loader("loader", &samples, &generator, {1u}, {"sample-object"});
    // Matches none: every parameter is tested to the end.
    const std::string deleted = "/s/bank9";
    // The banks are ids modulo 4, so 0 to 3. With no match nothing is cleared, and the passes meet
    // the same names.
    for (auto _ : state)
        loader.ClearIfMatchAny(deleted, true);
}
BENCHMARK(BM_SampleLoaderClearIfMatchAny);

void BM_HandPathComparisons(benchmark::State& state)
{
    BenchSamples samples;
    const std::string deleted = "/s/bank9";
    int matches = 0;
    for (auto _ : state)
        for (uint32_t id : samples.GetSampleParameters())
        {
            const std::string name = samples.GetSample(id).mName;
            const size_t slash = name.rfind('/');
            // The part before the last slash has to equal the folder exactly:
            // "/s/bank1/sample1.wav" has its last slash at 8 and gives "/s/bank1". A name without
            // a slash counts as no match, and a subfolder would not match either.
            matches += slash != std::string::npos && name.compare(0, slash, deleted) == 0 ? 1 : 0;
        }
    benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_HandPathComparisons);
} // namespace
