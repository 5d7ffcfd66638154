// The project controller's folder copy of a playlist-sized tree (1,000 files of 1 KiB in 50
// folders) against the standard library's recursive copy of the same tree in the same run:
// both times and their ratio, the price of checking every entry's kind and place.

#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct STree
{
    STree()
    {
        std::string pattern = (fs::temp_directory_path() / "vexo-copy-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable string and not a literal. On
        // failure mRoot stays empty, which the benchmark and the destructor both test for.
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        mRoot = pattern;
        const std::string block(1024, 'x');
        for (int folder = 0; folder < 50; ++folder)
        {
            const fs::path dir = mRoot / "Playlist" / ("List " + std::to_string(folder));
            fs::create_directories(dir);
            // 50 folders with 20 files each give the 1,000 files.
            for (int file = 0; file < 20; ++file)
                std::ofstream(dir / ("preset" + std::to_string(file) + ".kpreset")) << block;
        }
    }
    ~STree()
    {
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the program.
        std::error_code ignored;
        if (!mRoot.empty())
            fs::remove_all(mRoot, ignored);
    }
    fs::path mRoot;
};

void BM_CopyDirectoryAgainstStandardCopy(benchmark::State& state)
{
    STree tree;
    if (tree.mRoot.empty())
        return state.SkipWithError("no temporary folder");
    const fs::path source = tree.mRoot / "Playlist";
    // Both targets lie beside the source and not below it, so neither copy can run into its own
    // output.
    const fs::path ours = tree.mRoot / "ours";
    const fs::path standard = tree.mRoot / "standard";
    std::vector<double> oursTimes;
    std::vector<double> standardTimes;
    for (auto _ : state)
    {
        // Clears both targets before the clock is read, so each copy creates its whole tree;
        // fs::copy would throw on files that already exist. The benchmark's own time includes
        // these removals, the two medians do not.
        fs::remove_all(ours);
        fs::remove_all(standard);
        const auto start = std::chrono::steady_clock::now();
        JuceKelvoraLib::ProjectController::CopyDirectory(source.string(), ours.string(), false);
        const auto middle = std::chrono::steady_clock::now();
        fs::copy(source, standard, fs::copy_options::recursive);
        const auto end = std::chrono::steady_clock::now();
        oursTimes.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        standardTimes.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
    }
    BenchSupport::ReportMedianRatio(state, "copy_directory_ms", oursTimes, "standard_copy_ms", standardTimes);
}
BENCHMARK(BM_CopyDirectoryAgainstStandardCopy)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
