// What the process holds after many layout reads: the layout reader's fuzz entry (the editor's
// builder on a layout file and the file it includes) run over its seed corpus 1, 100 and
// 10 000 times, each read a file of another size, then the resident size, the live heap and the
// image manager's and font table's live entries. Runs accumulate in the process: the counter
// reads_so_far says how many reads came before each figure.

#include "FuzzSeeds.h"
#include "FuzzTargets.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1.0;
}

void BM_LayoutReadsResident(benchmark::State& state)
{
    static const std::vector<std::string> seeds = FuzzBench::Seeds("layout_file");
    static long readsSoFar = 0;
    if (seeds.empty())
    {
        state.SkipWithError("no seed corpus for layout_file");
        return;
    }
    for (auto _ : state)
        for (long read = 0; read < state.range(0); ++read, ++readsSoFar)
        {
            // Another size at every read, as a designer's edits give.
            std::string text = seeds[static_cast<size_t>(readsSoFar) % seeds.size()];
            text.insert(0, static_cast<size_t>(readsSoFar % 97), ' ');
            benchmark::DoNotOptimize(
                VexoFuzz::LayoutFile(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        }
    const struct mallinfo2 heap = mallinfo2();
    const auto caches = JuceKelvoraLib::KelvoraImageManager::Instance()->GetCacheSizes();
    state.counters["reads_so_far"] = static_cast<double>(readsSoFar);
    state.counters["resident_MB"] = ResidentMb();
    state.counters["live_heap_kB"] = static_cast<double>(heap.uordblks + heap.hblkhd) / 1024.0;
    state.counters["drawables"] = static_cast<double>(caches.mDrawables);
    state.counters["images"] = static_cast<double>(caches.mImages);
    state.counters["fonts"] = static_cast<double>(JuceKelvoraLib::KFont::Instance()->GetFontCount());
}
BENCHMARK(BM_LayoutReadsResident)->Arg(1)->Arg(100)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
