/*
 * Times how long ContentLoader takes to read a large generated description from disk, and reports
 * the memory the loaded tables hold. Each pass drops the shared descriptor singletons and writes a
 * new file with the clock stopped, then loads it with the clock running. The checks on the result
 * run with the clock stopped again.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace WrapperLib;

namespace
{
// 30 voices of 100 parameters: 3000 host parameters, then the loader's 2160.
std::string BlockDescription()
{
    // Nested blocks multiply: each voice has 98 controls plus 2 envelopes of one level, so 30 *
    // (98 + 2) = 3000.
    std::string text = "<rootnode version=\"1.0.0\">"
                       "<processor instance=\"synth\" libname=\"refsynth\" libpath=\"processors\"/>"
                       "<vst><block name=\"Voice\" nbblock=\"30\">";
    for (int i = 0; i < 98; ++i)
        text += "<param name=\"Control" + std::to_string(i) + "\"/>";
    text += "<block name=\"Env\" nbblock=\"2\"><param name=\"Level\"/></block></block>"
            "<param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
            "</vst><internal><block name=\"State\" nbblock=\"10\"><param name=\"Value\"/></block>"
            "</internal></rootnode>";
    return text;
}

// On Linux ru_maxrss is in kilobytes. It is the process's high-water mark and never falls, so
// benchmarks that ran earlier in the same process count too.
long PeakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LoadDescriptionInBlocks(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexo-loader-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string text = BlockDescription();

    // Static: the benchmark function runs several times in one process.
    static int run = 0;
    bool reservedExactly = true;
    size_t heapAfterLoad = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Both singletons must go before the heap is measured; otherwise the tables of the
        // previous pass would be part of heapBefore and the difference would come out too small.
        ProcessorDescriptors::DeleteInstance();
        InstrumentParamDescArray::DeleteInstance();
        // The parse result is remembered per path, so every run reads a file of its own.
        const std::string path = (folder / ("bench" + std::to_string(run++) + ".xml")).string();
        std::ofstream(path) << text;
        const size_t heapBefore = mallinfo2().uordblks;
        state.ResumeTiming();

        ContentLoader loader(0, {});
        const int result = loader.Load(path, "");

        state.PauseTiming();
        if (result != 1)
        {
            // The loop is left before the file is removed; remove_all below clears it with the
            // folder.
            state.SkipWithError("the description was not read");
            break;
        }
        const InstrumentParamDesc& table = loader.GetInstrumentParamDesc();
        // Capacity equal to count means the reserve was exact. One pass that misses turns the flag
        // off for the whole run.
        reservedExactly = reservedExactly &&
                          table.GetVstParamDescriptors().capacity() == table.GetVstParamCount() &&
                          table.GetInternalParamDescriptors().capacity() == table.GetInternalParamCount();
        // Taken while the loader is still alive, so the difference includes what it holds itself.
        // The last pass's value is the one reported.
        heapAfterLoad = mallinfo2().uordblks - heapBefore;
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    ProcessorDescriptors::DeleteInstance();
    InstrumentParamDescArray::DeleteInstance();
    std::filesystem::remove_all(folder);

    state.counters["vst_params"] = 3000 + 2160;
    state.counters["tables_kb"] = static_cast<double>(heapAfterLoad) / 1024.0;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKilobytes());
    // 1 when neither list grew past its reserve, so nothing was moved while reading.
    state.counters["reserved_exactly"] = reservedExactly ? 1 : 0;
}
BENCHMARK(BM_LoadDescriptionInBlocks)->Unit(benchmark::kMillisecond);
} // namespace
