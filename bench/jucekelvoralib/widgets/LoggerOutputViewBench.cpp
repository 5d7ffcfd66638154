// The log view as the logger's sink. Four threads logging 100,000 short lines each with the
// view as the sink, against the same with no sink (ns per line and the share of lines the
// view dropped); and one message-thread drain of 4,096 lines into the text, against a plain
// insertion of the same lines into a code document.

#include "jucekelvoralib/src/widgets/displays/LoggerOutputView.h"

#include "basictools/Log.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kThreads = 4;
constexpr int kLinesPerThread = 100000;

// The logger writing into a file of a temporary folder, so that the lines are really written.
void ConfigureLogToFile()
{
    static const std::string folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "vexo_log_view_bench";
        std::filesystem::create_directories(path);
        std::ofstream(path / "log.conf") << "OutputFile " << (path / "bench.log").string()
                                         << "\nExtendedFilename 0\nbench debug\n";
        return path.string();
    }();
    CSingleton<CLog>::Instance()->Configure(folder + "/log.conf", false, false);
}

// The view, when there is one, drained every 50 ms meanwhile, as its timer does.
void LogFromThreads(JuceKelvoraLib::LoggerOutputView* view)
{
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&running] {
            CLog& log = *CSingleton<CLog>::Instance();
            for (int i = 0; i < kLinesPerThread; ++i)
                log.Log("bench", CLog::kNotice, "line ", i);
            running.fetch_sub(1);
        });
    while (view != nullptr && running.load() > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(JuceKelvoraLib::LoggerOutputView::kDrainMs));
        view->Drain();
    }
    for (std::thread& thread : threads)
        thread.join();
}

void BM_FourThreadsLog(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ConfigureLogToFile();
    const bool withView = state.range(0) != 0;
    double dropped = 0;
    for (auto _ : state)
    {
        std::unique_ptr<JuceKelvoraLib::LoggerOutputView> view;
        if (withView)
        {
            view = std::make_unique<JuceKelvoraLib::LoggerOutputView>("Log");
            CSingleton<CLog>::Instance()->SetOutput(view.get());
        }
        LogFromThreads(view.get());
        if (view != nullptr)
        {
            view->Drain();
            dropped += static_cast<double>(view->GetDroppedTotal());
            view.reset();
        }
    }
    // The logger bound the standard output to its file; the report goes to the terminal again.
    CSingleton<CLog>::DeleteInstance();
    const double lines = static_cast<double>(kThreads) * kLinesPerThread * static_cast<double>(state.iterations());
    state.counters["time_per_line"] = benchmark::Counter(lines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (withView)
        state.counters["dropped_share"] = dropped / lines;
}
BENCHMARK(BM_FourThreadsLog)->Arg(0)->Arg(1)->ArgNames({"view"})->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(JuceKelvoraLib::LoggerOutputView::kQueueLimit); ++i)
        lines.push_back("[LOG] 12     | 1     | bench           | notice | line " + std::to_string(i) + "\n");
    return lines;
}

void BM_DrainQueueIntoTheView(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<std::string> lines = Lines();
    JuceKelvoraLib::LoggerOutputView view("Log");
    view.setSize(600, 400);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (const std::string& line : lines)
            view.WriteLine(line);
        state.ResumeTiming();
        view.Drain();
    }
}
BENCHMARK(BM_DrainQueueIntoTheView)->Unit(benchmark::kMicrosecond);

void BM_PlainCodeDocumentInsert(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<std::string> lines = Lines();
    juce::CodeDocument document;
    for (auto _ : state)
    {
        for (const std::string& line : lines)
            document.insertText(document.getNumCharacters(), juce::String::fromUTF8(line.c_str()));
        state.PauseTiming();
        document.replaceAllContent({});
        document.clearUndoHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainCodeDocumentInsert)->Unit(benchmark::kMicrosecond);
} // namespace
