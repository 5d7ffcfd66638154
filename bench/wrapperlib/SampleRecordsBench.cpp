// The stored sample records travel in every preset, state and undo record: their encode and
// decode through the portable archive, against a plain memcpy of the same fixed records into a
// string; and the samples folder lookup against the two bare status calls it rests on.

#include "BenchAllocationCounter.h"

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using WrapperLib::FilePathIndexer;
using Sample = JuceKelvoraLib::ISamplesManager::AudioSample;

// The records as plain memory: what a memcpy would store.
struct SPlainIndex
{
    int32_t mFields[4];
    FilePathIndexer::PathNode mNodes[16];
};
struct SPlainSample
{
    char mName[256];
    uint64_t mNameLength;
    int32_t mIndexerId;
    int32_t mPathIndex;
};

FilePathIndexer FilledIndex()
{
    FilePathIndexer index(0, -1, 16);
    index.mPathsCount = 4;
    for (int node = 0; node < 4; ++node)
        std::snprintf(index.mNodes[node].mName, FilePathIndexer::kNameSize, "/home/user/samples/bank%d", node);
    return index;
}

template <class Work>
void Measure(benchmark::State& state, Work&& work)
{
    const BenchSupport::AllocationScope scope;
    for (auto _ : state)
        work();
    state.counters["allocations_per_call"] =
        static_cast<double>(scope.Elapsed().mCount) / static_cast<double>(state.iterations());
}

void BM_IndexEncode(benchmark::State& state)
{
    const FilePathIndexer index = FilledIndex();
    Measure(state, [&] { benchmark::DoNotOptimize(index.SaveToString()); });
}
BENCHMARK(BM_IndexEncode);

void BM_IndexDecode(benchmark::State& state)
{
    const std::string stored = FilledIndex().SaveToString();
    Measure(state, [&] {
        FilePathIndexer read(stored.data(), static_cast<uint32_t>(stored.size()));
        benchmark::DoNotOptimize(read.mNodes.data());
    });
}
BENCHMARK(BM_IndexDecode);

void BM_PlainIndexMemcpyEncode(benchmark::State& state)
{
    const FilePathIndexer index = FilledIndex();
    Measure(state, [&] {
        SPlainIndex plain{{index.mPathsCount, index.mId, index.mParentId, index.mMaxPathsCount}, {}};
        std::memcpy(plain.mNodes, index.mNodes.data(), sizeof plain.mNodes);
        std::string stored(reinterpret_cast<const char*>(&plain), sizeof plain);
        benchmark::DoNotOptimize(stored.data());
    });
}
BENCHMARK(BM_PlainIndexMemcpyEncode);

void BM_PlainIndexMemcpyDecode(benchmark::State& state)
{
    SPlainIndex plain{};
    const std::string stored(reinterpret_cast<const char*>(&plain), sizeof plain);
    Measure(state, [&] {
        SPlainIndex read;
        std::memcpy(&read, stored.data(), sizeof read);
        FilePathIndexer index(read.mFields[1], read.mFields[2], read.mFields[3]);
        index.mPathsCount = read.mFields[0];
        std::memcpy(index.mNodes.data(), read.mNodes, sizeof read.mNodes);
        benchmark::DoNotOptimize(index.mNodes.data());
    });
}
BENCHMARK(BM_PlainIndexMemcpyDecode);

void BM_SampleEncode(benchmark::State& state)
{
    const Sample sample("Drums/kick.wav", 0, 3);
    Measure(state, [&] { benchmark::DoNotOptimize(sample.SaveToString()); });
}
BENCHMARK(BM_SampleEncode);

void BM_SampleDecode(benchmark::State& state)
{
    const std::string stored = Sample("Drums/kick.wav", 0, 3).SaveToString();
    Measure(state, [&] {
        Sample read = Sample::FromString(stored.data(), static_cast<uint32_t>(stored.size()));
        benchmark::DoNotOptimize(read.mName.data());
    });
}
BENCHMARK(BM_SampleDecode);

void BM_PlainSampleMemcpyEncode(benchmark::State& state)
{
    const Sample sample("Drums/kick.wav", 0, 3);
    Measure(state, [&] {
        SPlainSample plain{};
        std::memcpy(plain.mName, sample.mName.data(), sample.mName.size());
        plain.mNameLength = sample.mName.size();
        plain.mIndexerId = sample.mIndexerId;
        plain.mPathIndex = sample.mNodeIndex;
        std::string stored(reinterpret_cast<const char*>(&plain), sizeof plain);
        benchmark::DoNotOptimize(stored.data());
    });
}
BENCHMARK(BM_PlainSampleMemcpyEncode);

void BM_PlainSampleMemcpyDecode(benchmark::State& state)
{
    SPlainSample plain{};
    std::memcpy(plain.mName, "Drums/kick.wav", 14);
    plain.mNameLength = 14;
    const std::string stored(reinterpret_cast<const char*>(&plain), sizeof plain);
    Measure(state, [&] {
        SPlainSample read;
        std::memcpy(&read, stored.data(), sizeof read);
        Sample sample(std::string(read.mName, strnlen(read.mName, std::min<uint64_t>(read.mNameLength, 255))),
                      read.mIndexerId, read.mPathIndex);
        benchmark::DoNotOptimize(sample.mName.data());
    });
}
BENCHMARK(BM_PlainSampleMemcpyDecode);

// Both candidates exist; the first holds a file.
struct SFolders
{
    std::string mRoot = "/tmp/vexo-samples-bench-" + std::to_string(getpid());
    std::string mData = mRoot + "/data";
    std::string mBase = mRoot + "/base";
    SFolders()
    {
        std::filesystem::create_directories(mData + "/Kelvora/Samples/Inst");
        std::filesystem::create_directories(mBase + "/data/sample/Inst");
        std::ofstream(mData + "/Kelvora/Samples/Inst/kick.wav") << "RIFF";
    }
    ~SFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
};

void BM_SamplesFolderLookup(benchmark::State& state)
{
    const SFolders folders;
    for (auto _ : state)
        benchmark::DoNotOptimize(JuceKelvoraLib::ISamplesManager::FindSamplesFolder("Inst", folders.mData, folders.mBase));
}
BENCHMARK(BM_SamplesFolderLookup)->Unit(benchmark::kMicrosecond);

void BM_TwoBareStatusCalls(benchmark::State& state)
{
    const SFolders folders;
    const std::string first = folders.mData + "/Kelvora/Samples/Inst";
    const std::string second = folders.mBase + "/data/sample/Inst";
    for (auto _ : state)
    {
        std::error_code error;
        benchmark::DoNotOptimize(std::filesystem::status(first, error));
        benchmark::DoNotOptimize(std::filesystem::status(second, error));
    }
}
BENCHMARK(BM_TwoBareStatusCalls)->Unit(benchmark::kMicrosecond);
} // namespace
