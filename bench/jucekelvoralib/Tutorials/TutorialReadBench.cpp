// Reading a tutorials folder of 100 files of 20 screens (five texts and two zones a screen)
// against parsing the same 100 files alone, in the same run. Files are read one at a time, so
// the heap's peak above what the records keep stays near one document's.

#include "BenchHeap.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::TutorialAction;

// With 20 screens a file the folder holds 2000 screens, 10000 texts and 4000 zones.
constexpr int kFiles = 100;
constexpr int kScreens = 20;

// The file and screen numbers go into the titles and texts, "7.3" for screen 3 of file 7, so those
// strings differ from screen to screen.
std::string TutorialText(int file)
{
    std::string text = "<rootnode>\n  <category title=\"Bench\"/>\n  <loadpreset path=\"Factory/Pad.vxp\"/>\n";
    for (int screen = 0; screen < kScreens; ++screen)
    {
        const std::string n = std::to_string(file) + "." + std::to_string(screen);
        // The remainder keeps the value to one decimal digit, from 0.0 to 0.9: screens 3 and 13
        // both set 0.3.
        text += "  <set><multiple_params param=\"Cutoff\" title=\"SetToMapped:0." + std::to_string(screen % 10) +
                "\"/></set>\n";
        text += "  <screen title=\"Step " + n + "\" cond=\"paramChangedOnly\" param=\"Cutoff\" components=\"Knob_Cutoff\" "
                "x=\"10+" + std::to_string(screen) + "\" y=\"40\">\n";
        // Four bodies, one in each style; with the screen's title they make the five texts.
        for (const char* style : {"header", "body", "body2", "tips"})
            text += std::string("    <body style=\"") + style + "\" text=\"A line of text for step " + n +
                    ", long enough to be a sentence of a tour.\"/>\n";
        text += "    <zone x=\"10\" y=\"20\" w=\"100\" h=\"40\"/>\n    <zone x=\"120\" y=\"20\" w=\"80\" h=\"40\"/>\n";
        text += "  </screen>\n";
    }
    return text + "</rootnode>\n";
}

// The files are written and listed on the first call only; later calls return the same list, which
// lives until the program ends. Both benchmarks therefore read the same files in the same order.
const std::vector<TutorialAction::TutorialFile>& Files()
{
    static const std::vector<TutorialAction::TutorialFile> files = [] {
        const fs::path folder = fs::temp_directory_path() / ("vexo-tutorial-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        // Numbers from 1000 to 1099 have equal length, so sorting by name and by number gives the
        // same order. Each stream closes with its statement, before the folder is listed.
        for (int file = 0; file < kFiles; ++file)
            std::ofstream(folder / ("tour" + std::to_string(1000 + file) + ".xml")) << TutorialText(file);
        std::vector<TutorialAction::TutorialFile> listed = TutorialAction::ListTutorialFiles(folder.string());
        // The files are read on each pass of both benchmarks, so they can go only at exit. atexit
        // takes a plain function pointer, which a lambda with captures cannot become, hence the
        // path is put together again; the process id makes it the same one.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("vexo-tutorial-bench-" + std::to_string(getpid())), ignored);
        });
        return listed;
    }();
    return files;
}

void BM_ReadTutorialsFolder(benchmark::State& state)
{
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    // Stands in for an editor's parameters: any name, here "Cutoff", resolves to id 3, so the
    // files can be read without building a UI.
    shared.mGetParamId = [](const std::string&, const std::string&, bool&) { return 3u; };
    size_t peak = 0;
    int64_t kept = 0;
    for (auto _ : state)
    {
        // Fresh for each pass and declared before the reset. They are still alive when the kept
        // bytes are read, so the records count as kept, and they are freed only at the end of the
        // pass.
        std::vector<TutorialAction::tutorial> tutorials;
        std::vector<uint32_t> params;
        BenchHeap::Reset();
        TutorialAction::GetTutosAndParams(Files(), tutorials, params, shared, TutorialAction::ReadMode::kStrict);
        // Overwritten on each pass, so the counters show the last one and not a sum or an average.
        peak = BenchHeap::PeakBytesSinceReset();
        // What the records and the parameter list keep once the reading is done.
        kept = BenchHeap::LiveBytesSinceReset();
        benchmark::DoNotOptimize(tutorials.data());
    }
    state.counters["files"] = kFiles;
    state.counters["peak_kB"] = static_cast<double>(peak) / 1024.0;
    state.counters["kept_kB"] = static_cast<double>(kept) / 1024.0;
    // What passes: one document, its text and the record being read, at any time.
    state.counters["peak_above_kept_kB"] = (static_cast<double>(peak) - static_cast<double>(kept)) / 1024.0;
}
BENCHMARK(BM_ReadTutorialsFolder)->Unit(benchmark::kMillisecond);

// The baseline for BM_ReadTutorialsFolder, in time and in peak memory: parsing without making
// records.
void BM_LoadRootNodeOfTheSameFiles(benchmark::State& state)
{
    size_t peak = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        for (const auto& file : Files())
        {
            // Declared inside the loop, so each file's document and text are freed before the next
            // is loaded. The peak is then that of the largest single file, not of all 100
            // together.
            XmlTools::Document document;
            std::string text;
            benchmark::DoNotOptimize(XmlTools::LoadRootNode(file.second, document, text, false));
        }
        peak = BenchHeap::PeakBytesSinceReset();
    }
    state.counters["files"] = kFiles;
    state.counters["peak_kB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_LoadRootNodeOfTheSameFiles)->Unit(benchmark::kMillisecond);
} // namespace
