// The editor in a real host (the demo host's JUCE VST3 hosting, under Xvfb): from createView to
// the first frame on the screen, cold (the first in the process, the layout's build included)
// and warm (the second opening), with OpenGL and painted in software only, against a plain JUCE
// tree of the same components, bounds, colours and texts made and painted by hand in a window
// of the same size; and what an open, unchanged editor costs while idle (process CPU time,
// wakeups, frames per second, threads), shown and hidden, against the same host window without
// the editor, and with 1, 4 and 8 editors shown at once; the second and the tenth opening in one
// process; and what the process keeps after 1, 20 and 200 openings. The idle figures come in
// five repetitions (median, min and max), the plug-in's own timer thread also apart; the cold
// figures of the runs of their own (the whole editor, painted in software, the plain tree's
// layout) are medians of five runs (VEXO_BENCH_COLD_RUNS), each ratio with its min and max.
//   scripts/xvfb-run-with-atoms build/bench/editorhost/editor_in_host_bench
// The software renderer's threads follow LP_NUM_THREADS (2 unless set). On Mesa's software
// rasteriser the editor paints in software; VEXO_OPENGL_SOFTWARE_RASTERISER=1 makes it draw
// in OpenGL there as on a GPU.

#include "ConstantsFile.h"
#include "FrameCounter.h"
#include "HostWindow.h"
#include "LayoutConstants.h"
#include "MessagePump.h"
#include "PlainTree.h"
#include "PluginLoader.h"
#include "ThreadUsage.h"
#include "WindowPixels.h"

#include "tests/support/FirstStartSeed.h"

#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace juce
{
// JUCE's own dispatch step of the Linux message loop: with false it waits in poll() for the
// next event, as a host's run loop does (runDispatchLoopUntil polls every millisecond instead).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Clock = std::chrono::steady_clock;
using DemoHost::HostWindow;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kFrameTimeoutMilliseconds = 10000;

// A positive whole number from the environment, else the fallback.
int PositiveSetting(const char* variable, int fallback)
{
    const char* setting = std::getenv(variable);
    const int read = setting != nullptr ? std::atoi(setting) : 0;
    return read > 0 ? read : fallback;
}

// VEXO_BENCH_FRAME_TIMEOUT_MS lengthens the wait for a frame (a run under callgrind draws its
// first frame in a minute or more).
int FrameTimeoutMilliseconds()
{
    static const int timeout = PositiveSetting("VEXO_BENCH_FRAME_TIMEOUT_MS", kFrameTimeoutMilliseconds);
    return timeout;
}
constexpr int kTolerance = 3;

// Each idle phase (shown, hidden, the bare window) lasts this long in every repetition;
// VEXO_BENCH_IDLE_MS sets another length.
constexpr int kIdleMilliseconds = 8000;
// The idle benchmarks repeat this often (VEXO_BENCH_IDLE_REPETITIONS sets another count): their
// medians are the figures, min and max the spread.
constexpr int kIdleRepetitions = 5;

int IdleRepetitions()
{
    return PositiveSetting("VEXO_BENCH_IDLE_REPETITIONS", kIdleRepetitions);
}

int IdleMilliseconds()
{
    static const int length = PositiveSetting("VEXO_BENCH_IDLE_MS", kIdleMilliseconds);
    return length;
}

// The host's idle time between the loading and the first opening (none unless
// VEXO_BENCH_LOAD_SETTLE_MS sets one: a user opens an editor a while after the loading).
constexpr int kLoadSettleMilliseconds = 0;

int LoadSettleMilliseconds()
{
    const char* setting = std::getenv("VEXO_BENCH_LOAD_SETTLE_MS");
    return setting != nullptr && *setting != 0 ? std::max(0, std::atoi(setting)) : kLoadSettleMilliseconds;
}

struct SSession
{
    juce::File mResources;
    DemoHost::SLayoutConstants mLayout;
    std::unique_ptr<juce::AudioPluginInstance> mPlugin;
    // JUCE's own wrapper whose editor is the plain tree (where the bench plug-in is built).
    std::unique_ptr<juce::AudioPluginInstance> mWrapper;
    // Further instances, for several editors at once.
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> mOthers;
    // The timer thread of the plug-in's own copy of JUCE: the one that came with its loading or
    // with its first editor (it starts with the first timer).
    std::vector<long> mPluginTimerThreads;
    juce::String mError;
};

// VEXO_BENCH_BUNDLE names another bundle to measure (a copy with another layout, say).
juce::File Bundle()
{
    const char* other = std::getenv("VEXO_BENCH_BUNDLE");
    return juce::File(other != nullptr && *other != 0 ? other : VEXO_BUNDLE_DIR);
}

// The bench plug-in's bundle (JUCE's own wrapper); none where it is not built.
juce::File WrapperBundle()
{
#ifdef BENCH_JUCE_WRAPPER_BINARY_DIR
    return juce::File(BENCH_JUCE_WRAPPER_BINARY_DIR).getParentDirectory().getParentDirectory();
#else
    return {};
#endif
}

// Adds the timer threads that are not among those seen before.
void NoteNewTimerThreads(const std::vector<long>& before, std::vector<long>& seen)
{
    for (long thread : EditorHostBench::TimerThreads())
        if (std::find(before.begin(), before.end(), thread) == before.end() &&
            std::find(seen.begin(), seen.end(), thread) == seen.end())
            seen.push_back(thread);
}

SSession& Session()
{
    static SSession session = [] {
        SSession made;
        const juce::File bundle = Bundle();
        made.mResources = bundle.getChildFile("Contents/Resources");
        if (!DemoHost::HasXDisplay(made.mError))
            return made;
        const auto layout =
            DemoHost::ReadLayoutConstants(made.mResources.getChildFile("Vexo V_gui.xml"), made.mError);
        if (!layout)
            return made;
        made.mLayout = *layout;
        // The host's own toolkit starts its desktop (display list, settings, its first window) before
        // any opening is timed: what the host pays once is no plug-in's opening.
        {
            juce::Component empty;
            empty.setSize(made.mLayout.Number("EDITOR_W"), made.mLayout.Number("EDITOR_H"));
            HostWindow window;
            window.Show(empty);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        }
        juce::PluginDescription description;
        juce::String error;
#ifdef BENCH_JUCE_WRAPPER_BINARY_DIR
        {
            // Its editor reads the same constants and images as the plain tree in the host's window.
            // In the run's own home folder, which goes with the run.
            const juce::File scratch = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                           .getChildFile("wrapper-editor");
            scratch.createDirectory();
            const juce::File constants = scratch.getChildFile("constants.txt");
            EditorHostBench::WriteConstantsFile(made.mLayout, constants);
            made.mResources.createSymbolicLink(constants.getSiblingFile("resources"), true);
            setenv("BENCH_JUCE_WRAPPER_EDITOR_CONSTANTS", constants.getFullPathName().toRawUTF8(), 1);
            made.mWrapper = DemoHost::LoadVst3Plugin(WrapperBundle(), kSampleRate, kBlockSize, description, error);
            if (made.mWrapper != nullptr)
            {
                made.mWrapper->enableAllBuses();
                made.mWrapper->prepareToPlay(kSampleRate, kBlockSize);
            }
        }
#endif
        const std::vector<long> timersBefore = EditorHostBench::TimerThreads();
        made.mPlugin = DemoHost::LoadVst3Plugin(bundle, kSampleRate, kBlockSize, description, error);
        if (made.mPlugin == nullptr)
            made.mError = error;
        else
        {
            made.mPlugin->enableAllBuses();
            made.mPlugin->prepareToPlay(kSampleRate, kBlockSize);
            DemoHost::DeliverPendingMessages();
            NoteNewTimerThreads(timersBefore, made.mPluginTimerThreads);
            // Both plug-ins loaded, the host's loop idles as long before any opening.
            if (LoadSettleMilliseconds() > 0)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(LoadSettleMilliseconds());
        }
        return made;
    }();
    return session;
}

bool Near(juce::Colour seen, juce::Colour expected)
{
    auto close = [](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) <= kTolerance; };
    return close(seen.getRed(), expected.getRed()) && close(seen.getGreen(), expected.getGreen()) &&
           close(seen.getBlue(), expected.getBlue());
}

// A frame is on the screen once the background and the last panel's fill show at the layout's
// points (the window is black before); the panel's point is in its right margin, beside its
// bottom row of buttons.
bool FrameShown(DemoHost::ScreenReader& screen, HostWindow& window, const juce::Component& content)
{
    const DemoHost::SLayoutConstants& c = Session().mLayout;
    const double scale = content.getWidth() / c.Number("EDITOR_W");
    const struct
    {
        double mX, mY;
        juce::Colour mColour;
    } points[] = {
        {c.Number("GAP") / 2, c.Number("PANEL_TOP") + c.Number("PANEL_H") / 2, c.Colour("BG_EDITOR")},
        {c.Number("OUT_LEFT") + c.Number("PANEL_W") - c.Number("GAP") / 4, c.Number("PANEL_TOP") + c.Number("PANEL_H") - c.Number("GAP"),
         c.Colour("BG_OUT")},
    };
    for (const auto& point : points)
    {
        juce::String error;
        const juce::Rectangle<int> pixel(static_cast<int>(point.mX * scale), static_cast<int>(point.mY * scale), 1, 1);
        const juce::Image image = screen.Read(window.getWindowHandle(), pixel, error);
        if (!image.isValid() || !Near(image.getPixelAt(0, 0), point.mColour))
            return false;
    }
    return true;
}

// Where the last opening's time went: milliseconds from its start to the content made (the
// plug-in's createView and the toolkit's view around it) and to the host's window shown with it.
struct SOpeningPhases
{
    double mMade = 0.0;
    double mShown = 0.0;
    // The message thread's own CPU time to the frame (the host's, the plug-in's and this
    // program's frame checks): the rest of the opening is waiting.
    double mCpu = 0.0;
};
SOpeningPhases gLastPhases;

double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Milliseconds from making the content to its first frame on the screen; negative when it never
// came. The content and its window are deleted before the answer, the content first.
double MillisecondsToFirstFrame(const std::function<std::unique_ptr<juce::Component>()>& make, juce::String& error)
{
    DemoHost::ScreenReader screen;
    const Clock::time_point start = Clock::now();
    auto since = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    gLastPhases = SOpeningPhases();
    const double cpuStart = ThreadCpuMilliseconds();
    std::unique_ptr<juce::Component> content = make();
    if (content == nullptr)
    {
        error = "the plug-in offers no editor (its controller made no view)";
        return -1.0;
    }
    gLastPhases.mMade = since();
    auto window = std::make_unique<HostWindow>();
    window->Show(*content);
    gLastPhases.mShown = since();
    double elapsed = -1.0;
    while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < FrameTimeoutMilliseconds())
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        if (FrameShown(screen, *window, *content))
        {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            gLastPhases.mCpu = ThreadCpuMilliseconds() - cpuStart;
            break;
        }
    }
    if (elapsed < 0.0)
        error = "no frame within " + juce::String(FrameTimeoutMilliseconds()) + " ms";
    content.reset();
    window.reset();
    // What the closing posted runs before the next opening.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    return elapsed;
}

std::unique_ptr<juce::Component> MakeEditor()
{
    return std::unique_ptr<juce::Component>(Session().mPlugin->createEditorIfNeeded());
}

// The plug-in's editor opened to its first frame, as MillisecondsToFirstFrame: a timer thread
// that came meanwhile is the plug-in's (the host's and the bench plug-in's have theirs already
// or start them with their own editors).
double MillisecondsToEditorsFirstFrame(juce::String& error)
{
    const std::vector<long> before = EditorHostBench::TimerThreads();
    const double elapsed = MillisecondsToFirstFrame(MakeEditor, error);
    NoteNewTimerThreads(before, Session().mPluginTimerThreads);
    return elapsed;
}

std::unique_ptr<juce::Component> MakeWrapperEditor()
{
    if (Session().mWrapper == nullptr)
        return nullptr;
    return std::unique_ptr<juce::Component>(Session().mWrapper->createEditorIfNeeded());
}

std::unique_ptr<juce::Component> MakePlain()
{
    return EditorHostBench::MakePlainTree(Session().mLayout, Session().mResources);
}

void SetPhaseCounters(benchmark::State& state, const std::string& opening, const SOpeningPhases& phases)
{
    state.counters[opening + "_made_ms"] = phases.mMade;
    state.counters[opening + "_shown_ms"] = phases.mShown;
    state.counters[opening + "_cpu_ms"] = phases.mCpu;
}

void BM_CreateViewToFirstFrame(benchmark::State& state)
{
    SSession& session = Session();
    if (session.mPlugin == nullptr)
    {
        state.SkipWithError(session.mError.toRawUTF8());
        return;
    }
    for (auto _ : state)
    {
        juce::String error;
        // The editor first: its cold run is the first opening in the process.
        const double editorCold = MillisecondsToEditorsFirstFrame(error);
        const SOpeningPhases editorColdPhases = gLastPhases;
        // JUCE's wrapper next: its own copy of JUCE is as cold as the plug-in's.
        juce::String wrapperError;
        const double wrapperCold = MillisecondsToFirstFrame(MakeWrapperEditor, wrapperError);
        const SOpeningPhases wrapperColdPhases = gLastPhases;
        const double plainCold = MillisecondsToFirstFrame(MakePlain, error);
        const double editorWarm = MillisecondsToEditorsFirstFrame(error);
        const SOpeningPhases editorWarmPhases = gLastPhases;
        const double wrapperWarm = MillisecondsToFirstFrame(MakeWrapperEditor, wrapperError);
        const double plainWarm = MillisecondsToFirstFrame(MakePlain, error);
        if (editorCold < 0.0 || plainCold < 0.0 || editorWarm < 0.0 || plainWarm < 0.0)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }
        if (wrapperCold > 0.0 && wrapperWarm > 0.0)
        {
            state.counters["wrapper_cold_ms"] = wrapperCold;
            state.counters["wrapper_cold_ratio"] = editorCold / wrapperCold;
            state.counters["wrapper_warm_ms"] = wrapperWarm;
            state.counters["wrapper_warm_ratio"] = editorWarm / wrapperWarm;
            SetPhaseCounters(state, "wrapper_cold", wrapperColdPhases);
        }
        // Where the editor's openings went: the view made, the host's window shown, the message
        // thread's own CPU time to the frame.
        SetPhaseCounters(state, "editor_cold", editorColdPhases);
        SetPhaseCounters(state, "editor_warm", editorWarmPhases);
        state.SetIterationTime(editorCold / 1000.0);
        state.counters["editor_cold_ms"] = editorCold;
        state.counters["plain_cold_ms"] = plainCold;
        state.counters["cold_ratio"] = editorCold / plainCold;
        state.counters["editor_warm_ms"] = editorWarm;
        state.counters["plain_warm_ms"] = plainWarm;
        state.counters["warm_ratio"] = editorWarm / plainWarm;
    }
    state.counters["plain_components"] = EditorHostBench::CountComponents(*MakePlain());
}
BENCHMARK(BM_CreateViewToFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each benchmark that measures cold openings in runs of this program of its own starts this
// many of them (VEXO_BENCH_COLD_RUNS sets another count): a cold opening is the first in its
// process, so one run gives one sample, whose spread between runs is wide.
constexpr int kColdRuns = 5;

// Set in each such run, so that it measures in its own process instead of starting more.
constexpr const char* kColdChildVariable = "VEXO_BENCH_COLD_CHILD";

double Smallest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The counters of BM_CreateViewToFirstFrame a run of its own passes up: times and ratios.
bool IsPassedUp(const juce::String& name)
{
    return name.endsWith("_ms") || name.endsWith("_ratio") || name == "plain_components";
}

// BM_CreateViewToFirstFrame in VEXO_BENCH_COLD_RUNS runs of this program of its own, one after
// the other, with the given environment settings added (variable, value); each counter
// becomes the median of the runs' own, each ratio with its least and greatest (a ratio is taken
// within each run, cold opening over cold opening of the same process). what names the run in
// an error.
using SSettings = std::vector<std::pair<const char*, juce::String>>;

// One run of BM_CreateViewToFirstFrame in a process of its own with the settings added: its
// counters that a run passes up, or false with the end of its output in error.
bool CreateViewInOneRun(const SSettings& settings, std::map<std::string, double>& counters, juce::String& error)
{
    const juce::File self = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    setenv(kColdChildVariable, "1", 1);
    for (const auto& [variable, value] : settings)
        setenv(variable, value.toRawUTF8(), 1);
    juce::ChildProcess child;
    const bool started = child.start(
        juce::StringArray{self.getFullPathName(), "--benchmark_filter=^BM_CreateViewToFirstFrame/",
                          "--benchmark_format=json"},
        juce::ChildProcess::wantStdOut);
    unsetenv(kColdChildVariable);
    for (const auto& setting : settings)
        unsetenv(setting.first);
    const juce::String output = started ? child.readAllProcessOutput() : juce::String();
    const juce::var parsed = juce::JSON::parse(output.fromFirstOccurrenceOf("{", true, false));
    const juce::var result = parsed["benchmarks"][0];
    if (!result.isObject() || result.hasProperty("error_message") || !result.hasProperty("editor_cold_ms"))
    {
        error = output.getLastCharacters(400);
        return false;
    }
    counters.clear();
    for (const auto& property : result.getDynamicObject()->getProperties())
        if (IsPassedUp(property.name.toString()) &&
            (property.value.isDouble() || property.value.isInt() || property.value.isInt64()))
            counters[property.name.toString().toStdString()] = static_cast<double>(property.value);
    return true;
}

// Each counter's median over the runs, each ratio with its least and greatest.
void ReportRunMedians(benchmark::State& state, const std::map<std::string, std::vector<double>>& seen, int runs)
{
    for (const auto& [name, values] : seen)
    {
        state.counters[name] = Median(values);
        if (juce::String(name).contains("_ratio"))
        {
            state.counters[name + "_min"] = Smallest(values);
            state.counters[name + "_max"] = Largest(values);
        }
    }
    state.counters["cold_runs"] = runs;
}

void CreateViewInRunOfItsOwn(benchmark::State& state, const SSettings& settings, const char* what)
{
    const bool already = std::any_of(settings.begin(), settings.end(),
                                     [](const auto& setting) { return std::getenv(setting.first) != nullptr; });
    if (std::getenv(kColdChildVariable) != nullptr || already)
    {
        state.SkipWithError((juce::String("already ") + what).toRawUTF8());
        return;
    }
    const int runs = PositiveSetting("VEXO_BENCH_COLD_RUNS", kColdRuns);
    for (auto _ : state)
    {
        std::map<std::string, std::vector<double>> seen;
        for (int run = 0; run < runs; ++run)
        {
            std::map<std::string, double> counters;
            juce::String error;
            if (!CreateViewInOneRun(settings, counters, error))
            {
                state.SkipWithError((juce::String(what) + " failed: " + error).toRawUTF8());
                return;
            }
            for (const auto& [name, value] : counters)
                seen[name].push_back(value);
        }
        state.SetIterationTime(Median(seen["editor_cold_ms"]) / 1000.0);
        ReportRunMedians(state, seen, runs);
    }
}

// BM_CreateViewToFirstFrame (the whole editor, with OpenGL where the driver offers it) in runs
// of its own: the cold figures as medians.
void BM_CreateViewInRunsOfItsOwn(benchmark::State& state)
{
    CreateViewInRunOfItsOwn(state, {}, "a run of its own");
}
BENCHMARK(BM_CreateViewInRunsOfItsOwn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The editor's opening with a collector's library of 100 000 presets stored in the user's
// preset folder, against the same opening in a home with the shipped presets alone: both
// homes are made here (the library written and scanned into its home by the library's
// benchmark program), each opened once unmeasured (the shipped presets installed and scanned),
// then VEXO_BENCH_COLD_RUNS runs of BM_CreateViewToFirstFrame in each, alternating; each ratio
// is taken between neighbouring runs (open_ratio_100k cold, open_ratio_100k_warm warm), median,
// least and greatest. "load" is the machine's one-minute load at the start and the end.
void BM_CreateViewWithLargeLibraryStored(benchmark::State& state)
{
#ifdef VEXO_LIBRARY_BENCH
    if (std::getenv(kColdChildVariable) != nullptr || std::getenv("VEXO_BENCH_HOME") != nullptr)
    {
        state.SkipWithError("already in a home of its own");
        return;
    }
    const auto load = [] {
        double value[1] = {0.0};
        return getloadavg(value, 1) == 1 ? value[0] : 0.0;
    };
    const double loadBefore = load();
    const juce::File temporary = juce::File::getSpecialLocation(juce::File::tempDirectory);
    const juce::File emptyHome = temporary.getNonexistentChildFile("vexo-editor-bench-shipped", "", false);
    const juce::File largeHome = temporary.getNonexistentChildFile("vexo-editor-bench-100k", "", false);
    const auto removeHomes = [&] {
        emptyHome.deleteRecursively();
        largeHome.deleteRecursively();
    };
    emptyHome.createDirectory();
    largeHome.createDirectory();
    const std::filesystem::path presets =
        DemoHost::ProductDataFolderIn(largeHome.getChildFile(".local/share").getFullPathName().toStdString())
            .parent_path() /
        "Presets";
    {
        setenv("VEXO_BENCH_LIBRARY", presets.string().c_str(), 1);
        juce::ChildProcess store;
        const bool started =
            store.start(juce::StringArray{VEXO_LIBRARY_BENCH, "--benchmark_filter=^BM_StoreCollectorsLibrary/"},
                        juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        unsetenv("VEXO_BENCH_LIBRARY");
        const juce::String output = started ? store.readAllProcessOutput() : juce::String();
        if (!started || store.getExitCode() != 0 || !output.contains("BM_StoreCollectorsLibrary") ||
            output.contains("ERROR") || !std::filesystem::exists(presets / "db.db3"))
        {
            removeHomes();
            state.SkipWithError(("the library's making failed: " + output.getLastCharacters(400)).toRawUTF8());
            return;
        }
    }
    const SSettings inEmpty{{"VEXO_BENCH_HOME", emptyHome.getFullPathName()}};
    const SSettings inLarge{{"VEXO_BENCH_HOME", largeHome.getFullPathName()}};
    const int runs = PositiveSetting("VEXO_BENCH_COLD_RUNS", kColdRuns);
    for (auto _ : state)
    {
        std::map<std::string, std::vector<double>> seen;
        juce::String error;
        std::map<std::string, double> empty;
        std::map<std::string, double> large;
        bool done = CreateViewInOneRun(inEmpty, empty, error) && CreateViewInOneRun(inLarge, large, error);
        for (int run = 0; done && run < runs; ++run)
        {
            done = CreateViewInOneRun(inEmpty, empty, error) && CreateViewInOneRun(inLarge, large, error);
            if (!done)
                break;
            // The editor's openings and their phases (the view made, the window shown, the
            // message thread's CPU time) in each home.
            for (const auto& [name, value] : large)
                if (juce::String(name).startsWith("editor_"))
                {
                    seen["large_" + name.substr(7)].push_back(value);
                    seen["shipped_" + name.substr(7)].push_back(empty[name]);
                }
            for (const char* opening : {"cold", "warm"})
            {
                const std::string name = std::string("editor_") + opening + "_ms";
                seen[std::string("open_ratio_100k") + (opening == std::string("warm") ? "_warm" : "")].push_back(
                    empty[name] > 0.0 ? large[name] / empty[name] : 0.0);
            }
        }
        if (!done)
        {
            removeHomes();
            state.SkipWithError(("an opening failed: " + error).toRawUTF8());
            return;
        }
        state.SetIterationTime(Median(seen["large_cold_ms"]) / 1000.0);
        ReportRunMedians(state, seen, runs);
    }
    state.counters["load"] = (loadBefore + load()) / 2.0;
    removeHomes();
#else
    state.SkipWithError("built without the library's benchmark program");
#endif
}
BENCHMARK(BM_CreateViewWithLargeLibraryStored)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Mesa announces OpenGL 1.4 with this setting, which the editor's version check refuses.
const std::pair<const char*, juce::String> kNoOpenGL{"MESA_GL_VERSION_OVERRIDE", "1.4"};

// The same with OpenGL refused: Mesa announces version 1.4, which the editor's version check
// drops, so the editor is painted in software only. Mesa reads that setting once per process,
// so a run of this program of its own measures it.
void BM_CreateViewToFirstSoftwarePaint(benchmark::State& state)
{
    CreateViewInRunOfItsOwn(state, {kNoOpenGL}, "the run without OpenGL");
}
BENCHMARK(BM_CreateViewToFirstSoftwarePaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The copy of the bundle whose layout holds only the plain tree's components, made afresh in
// the run's home; empty after an error, which the state is told.
juce::String PlainTreesBundle(benchmark::State& state)
{
    const juce::File copy = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                .getChildFile("plain-tree-bundle")
                                .getChildFile(Bundle().getFileName());
    if (std::getenv("VEXO_BENCH_BUNDLE") == nullptr)
    {
        copy.getParentDirectory().deleteRecursively();
        copy.getParentDirectory().createDirectory();
        const juce::File layout = copy.getChildFile("Contents/Resources/Vexo V_gui.xml");
        if (!Bundle().copyDirectoryTo(copy) || !juce::File(VEXO_PLAIN_TREE_LAYOUT).copyFileTo(layout))
        {
            state.SkipWithError(("cannot copy the bundle to " + copy.getFullPathName()).toRawUTF8());
            return {};
        }
    }
    return copy.getFullPathName();
}

// The same with a copy of the bundle whose layout holds only the plain tree's components (the
// header, the four panels, their titles and labels): what building from a layout costs over
// building the same tree by hand, in the host's window and as the editor of JUCE's own wrapper.
void BM_CreateViewOfThePlainTreesComponents(benchmark::State& state)
{
    const juce::String copy = PlainTreesBundle(state);
    if (copy.isNotEmpty())
        CreateViewInRunOfItsOwn(state, {{"VEXO_BENCH_BUNDLE", copy}}, "the run of the plain tree's layout");
}
BENCHMARK(BM_CreateViewOfThePlainTreesComponents)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same painted in software only, as BM_CreateViewToFirstSoftwarePaint.
void BM_CreateViewOfThePlainTreesComponentsInSoftware(benchmark::State& state)
{
    const juce::String copy = PlainTreesBundle(state);
    if (copy.isNotEmpty())
        CreateViewInRunOfItsOwn(state, {{"VEXO_BENCH_BUNDLE", copy}, kNoOpenGL},
                                "the run of the plain tree's layout without OpenGL");
}
BENCHMARK(BM_CreateViewOfThePlainTreesComponentsInSoftware)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The host's message loop blocked between events for the given time; one message from another
// thread ends the wait.
void RunBlockingLoopFor(int milliseconds)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread waker([done, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        juce::MessageManager::callAsync([done] { done->store(true); });
    });
    while (!done->load())
        juce::dispatchNextMessageOnSystemQueue(false);
    waker.join();
}

// Runs the host's message loop for the idle time; the CPU share (percent of one core) and the
// wakeups per second it cost. The plug-in's own timer thread apart: the host's timer thread
// ticks its windows at the display's rate (about 700 switches a second here), whose run-to-run
// spread is far wider than anything an idle editor adds.
void MeasureIdle(benchmark::State& state, const std::string& name, juce::Component& window)
{
    const std::vector<long>& own = Session().mPluginTimerThreads;
    // VEXO_BENCH_TELL_PHASES: each phase is told on the error stream, for a debugger to attach in.
    if (std::getenv("VEXO_BENCH_TELL_PHASES") != nullptr)
        std::fprintf(stderr, "idle phase %s for %d ms\n", name.c_str(), IdleMilliseconds());
    const EditorHostBench::FrameCounter frames(reinterpret_cast<unsigned long>(window.getWindowHandle()));
    const EditorHostBench::SUsage before = EditorHostBench::Usage(own);
    const Clock::time_point start = Clock::now();
    RunBlockingLoopFor(IdleMilliseconds());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const EditorHostBench::SUsage after = EditorHostBench::Usage(own);
    state.counters[name + "_cpu_pct"] = 100.0 * (after.mCpuSeconds - before.mCpuSeconds) / seconds;
    state.counters[name + "_wakeups_per_s"] = (after.mSwitches - before.mSwitches) / seconds;
    state.counters[name + "_timer_wakeups_per_s"] = (after.mTimerSwitches - before.mTimerSwitches) / seconds;
    state.counters[name + "_plugin_timer_wakeups_per_s"] = (after.mOwnTimerWakeups - before.mOwnTimerWakeups) / seconds;
    state.counters[name + "_threads"] = after.mThreads;
    if (frames.IsCounting())
        state.counters[name + "_fps"] = frames.Count() / seconds;
}

// Each idle benchmark runs IdleRepetitions() times; each run measures its phases one after the
// other, so that each difference to the bare window is taken within one run.
void IdleRuns(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(1)
        ->Repetitions(IdleRepetitions())
        ->ComputeStatistics("min", Smallest)
        ->ComputeStatistics("max", Largest)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void BM_IdleEditor(benchmark::State& state)
{
    SSession& session = Session();
    if (session.mPlugin == nullptr)
    {
        state.SkipWithError(session.mError.toRawUTF8());
        return;
    }
    for (auto _ : state)
    {
        const std::vector<long> timerThreads = EditorHostBench::TimerThreads();
        std::unique_ptr<juce::Component> editor = MakeEditor();
        if (editor == nullptr)
        {
            state.SkipWithError("the plug-in offers no editor (its controller made no view)");
            return;
        }
        auto window = std::make_unique<HostWindow>();
        window->Show(*editor);
        {
            // The opening's own frames, which show that frames are counted at all.
            const EditorHostBench::FrameCounter opening(reinterpret_cast<unsigned long>(window->getWindowHandle()));
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
            state.counters["opening_frames"] = static_cast<double>(opening.Count());
        }
        NoteNewTimerThreads(timerThreads, session.mPluginTimerThreads);
        MeasureIdle(state, "shown", *window);
        // Unmapped, as a host hides its plug-in window; what the hiding itself sets off settles
        // first, as the opening does before the shown phase.
        window->setVisible(false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
        MeasureIdle(state, "hidden", *window);
        editor.reset();
        window.reset();

        // The same window holding nothing of the plug-in's.
        juce::Component empty;
        empty.setSize(static_cast<int>(session.mLayout.Number("EDITOR_W")),
                      static_cast<int>(session.mLayout.Number("EDITOR_H")));
        HostWindow bare;
        bare.Show(empty);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
        MeasureIdle(state, "bare", bare);
        bare.removeChildComponent(&empty);
        // Each JUCE window runs a repaint timer at its display's refresh rate (100 Hz when the
        // display names none, 0 here), the host's window as the editor's.
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            state.counters["display_hz"] = display->verticalFrequencyHz.value_or(0.0);
        // What the editor adds to the host's own idle cost (JUCE's timer thread and message loop
        // wake the host by themselves).
        for (const char* phase : {"shown", "hidden"})
        {
            const std::string name(phase);
            state.counters[name + "_extra_cpu_pct"] = state.counters[name + "_cpu_pct"] - state.counters["bare_cpu_pct"];
            state.counters[name + "_extra_wakeups_per_s"] =
                state.counters[name + "_wakeups_per_s"] - state.counters["bare_wakeups_per_s"];
            state.counters[name + "_extra_timer_wakeups_per_s"] =
                state.counters[name + "_timer_wakeups_per_s"] - state.counters["bare_timer_wakeups_per_s"];
            state.counters[name + "_extra_plugin_timer_wakeups_per_s"] =
                state.counters[name + "_plugin_timer_wakeups_per_s"] - state.counters["bare_plugin_timer_wakeups_per_s"];
        }
        state.counters["plugin_timer_threads"] = static_cast<double>(session.mPluginTimerThreads.size());
        state.SetIterationTime(IdleMilliseconds() / 1000.0);
    }
}
BENCHMARK(BM_IdleEditor)->Apply(IdleRuns);

// The idle cost of 1, 4 and 8 editors shown at once, each of an instance of its own in a window
// of its own, against the same windows holding nothing of the plug-in's.
void BM_IdleEditors(benchmark::State& state)
{
    SSession& session = Session();
    if (session.mPlugin == nullptr)
    {
        state.SkipWithError(session.mError.toRawUTF8());
        return;
    }
    auto& others = session.mOthers;
    const auto count = static_cast<size_t>(state.range(0));
    while (others.size() + 1 < count)
    {
        juce::PluginDescription description;
        juce::String error;
        auto plugin = DemoHost::LoadVst3Plugin(Bundle(), kSampleRate, kBlockSize, description, error);
        if (plugin == nullptr)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }
        plugin->enableAllBuses();
        plugin->prepareToPlay(kSampleRate, kBlockSize);
        others.push_back(std::move(plugin));
    }
    for (auto _ : state)
    {
        const std::vector<long> timerThreads = EditorHostBench::TimerThreads();
        std::vector<std::unique_ptr<juce::Component>> editors;
        std::vector<std::unique_ptr<HostWindow>> windows;
        for (size_t i = 0; i < count; ++i)
        {
            juce::AudioPluginInstance& plugin = i == 0 ? *session.mPlugin : *others[i - 1];
            editors.emplace_back(plugin.createEditorIfNeeded());
            if (editors.back() == nullptr)
            {
                state.SkipWithError("the plug-in offers no editor (its controller made no view)");
                return;
            }
            windows.push_back(std::make_unique<HostWindow>());
            windows.back()->Show(*editors.back());
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2000);
        NoteNewTimerThreads(timerThreads, session.mPluginTimerThreads);
        MeasureIdle(state, "shown", *windows.front());
        editors.clear();
        windows.clear();

        std::vector<std::unique_ptr<juce::Component>> empties;
        std::vector<std::unique_ptr<HostWindow>> bare;
        for (size_t i = 0; i < count; ++i)
        {
            empties.push_back(std::make_unique<juce::Component>());
            empties.back()->setSize(static_cast<int>(session.mLayout.Number("EDITOR_W")),
                                    static_cast<int>(session.mLayout.Number("EDITOR_H")));
            bare.push_back(std::make_unique<HostWindow>());
            bare.back()->Show(*empties.back());
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
        MeasureIdle(state, "bare", *bare.front());
        for (size_t i = 0; i < count; ++i)
            bare[i]->removeChildComponent(empties[i].get());
        state.counters["editors"] = static_cast<double>(count);
        state.counters["plugin_timer_threads"] = static_cast<double>(session.mPluginTimerThreads.size());
        state.counters["shown_extra_cpu_pct"] = state.counters["shown_cpu_pct"] - state.counters["bare_cpu_pct"];
        state.counters["shown_extra_timer_wakeups_per_s"] =
            state.counters["shown_timer_wakeups_per_s"] - state.counters["bare_timer_wakeups_per_s"];
        state.counters["shown_extra_wakeups_per_s"] =
            state.counters["shown_wakeups_per_s"] - state.counters["bare_wakeups_per_s"];
        state.counters["shown_extra_plugin_timer_wakeups_per_s"] =
            state.counters["shown_plugin_timer_wakeups_per_s"] - state.counters["bare_plugin_timer_wakeups_per_s"];
        state.SetIterationTime(IdleMilliseconds() / 1000.0);
    }
}
BENCHMARK(BM_IdleEditors)->Arg(1)->Arg(4)->Arg(8)->Apply(IdleRuns);

// The time to the first frame of the second and of the tenth opening of the editor in one
// process (each opening closed before the next), against the plain tree's and JUCE's wrapper's
// openings of the same rank: what the openings keep makes the later ones cheaper, or dearer.
// Openings accumulate in the process, those of the other benchmarks included: run it alone
// (--benchmark_filter=EditorOpenOfRank) for the figures.
void BM_EditorOpenOfRank(benchmark::State& state)
{
    static long editorOpens = 0;
    static long plainOpens = 0;
    if (Session().mPlugin == nullptr)
    {
        state.SkipWithError(Session().mError.toRawUTF8());
        return;
    }
    for (auto _ : state)
    {
        juce::String error;
        double editor = -1.0;
        double plain = -1.0;
        double wrapper = -1.0;
        SOpeningPhases phases;
        SOpeningPhases wrapperPhases;
        while (editorOpens < state.range(0))
        {
            ++editorOpens;
            editor = MillisecondsToEditorsFirstFrame(error);
            phases = gLastPhases;
            ++plainOpens;
            plain = MillisecondsToFirstFrame(MakePlain, error);
            // The wrapper's openings of the same rank (none where the bench plug-in is not built).
            juce::String wrapperError;
            wrapper = MillisecondsToFirstFrame(MakeWrapperEditor, wrapperError);
            wrapperPhases = gLastPhases;
            if (editor < 0.0 || plain < 0.0)
            {
                state.SkipWithError(error.toRawUTF8());
                return;
            }
        }
        state.SetIterationTime(std::max(editor, 0.0) / 1000.0);
        state.counters["rank"] = static_cast<double>(editorOpens);
        state.counters["editor_ms"] = editor;
        state.counters["plain_ms"] = plain;
        state.counters["ratio"] = plain > 0.0 ? editor / plain : 0.0;
        // The editor's opening in three: the view made, the host's window shown, its first frame.
        state.counters["editor_made_ms"] = phases.mMade;
        state.counters["editor_shown_ms"] = phases.mShown;
        state.counters["editor_cpu_ms"] = phases.mCpu;
        if (wrapper > 0.0)
        {
            state.counters["wrapper_ms"] = wrapper;
            state.counters["wrapper_ratio"] = editor / wrapper;
            state.counters["wrapper_made_ms"] = wrapperPhases.mMade;
            state.counters["wrapper_shown_ms"] = wrapperPhases.mShown;
            state.counters["wrapper_cpu_ms"] = wrapperPhases.mCpu;
        }
    }
}
BENCHMARK(BM_EditorOpenOfRank)->Arg(2)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A further instance's first opening in one process, after the first instance's: what the
// process keeps from the first build (files, fonts, images, tables) makes it cheaper than the
// first instance's, against JUCE's wrapper's further instance. Each run loads a new instance of
// both, opens each editor once to its first frame and unloads them again.
void BM_FurtherInstanceOpen(benchmark::State& state)
{
    SSession& session = Session();
    if (session.mPlugin == nullptr)
    {
        state.SkipWithError(session.mError.toRawUTF8());
        return;
    }
    auto load = [](const juce::File& bundle, juce::String& error) {
        juce::PluginDescription description;
        auto plugin = DemoHost::LoadVst3Plugin(bundle, kSampleRate, kBlockSize, description, error);
        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            plugin->prepareToPlay(kSampleRate, kBlockSize);
            DemoHost::DeliverPendingMessages();
        }
        return plugin;
    };
    juce::String error;
    juce::String wrapperError;
    // The first instances have opened once (an earlier benchmark may have opened them already).
    if (MillisecondsToEditorsFirstFrame(error) < 0.0)
    {
        state.SkipWithError(error.toRawUTF8());
        return;
    }
    MillisecondsToFirstFrame(MakeWrapperEditor, wrapperError);
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioPluginInstance> plugin = load(Bundle(), error);
        std::unique_ptr<juce::AudioPluginInstance> wrapper =
            session.mWrapper != nullptr ? load(WrapperBundle(), wrapperError) : nullptr;
        if (plugin == nullptr)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }
        const double editor = MillisecondsToFirstFrame(
            [&plugin] { return std::unique_ptr<juce::Component>(plugin->createEditorIfNeeded()); }, error);
        const SOpeningPhases phases = gLastPhases;
        const double wrapperMs =
            wrapper == nullptr
                ? -1.0
                : MillisecondsToFirstFrame(
                      [&wrapper] { return std::unique_ptr<juce::Component>(wrapper->createEditorIfNeeded()); },
                      wrapperError);
        if (editor < 0.0)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }
        state.SetIterationTime(editor / 1000.0);
        state.counters["editor_ms"] = editor;
        state.counters["editor_made_ms"] = phases.mMade;
        state.counters["editor_cpu_ms"] = phases.mCpu;
        if (wrapperMs > 0.0)
        {
            state.counters["wrapper_ms"] = wrapperMs;
            state.counters["wrapper_ratio"] = editor / wrapperMs;
        }
        plugin.reset();
        wrapper.reset();
        DemoHost::DeliverPendingMessages();
    }
}
BENCHMARK(BM_FurtherInstanceOpen)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1.0;
}

// What the process keeps after many openings of the editor, each shown to its first frame and
// closed: the resident size and the live heap once the openings so far reach the argument (1,
// 20, 200). Openings accumulate in the process, those of the other benchmarks included: run it
// alone (--benchmark_filter=EditorOpensResident) for the figures.
void BM_EditorOpensResident(benchmark::State& state)
{
    static long opensSoFar = 0;
    if (Session().mPlugin == nullptr)
    {
        state.SkipWithError(Session().mError.toRawUTF8());
        return;
    }
    for (auto _ : state)
        while (opensSoFar < state.range(0))
        {
            juce::String error;
            ++opensSoFar;
            if (MillisecondsToEditorsFirstFrame(error) < 0.0)
            {
                state.SkipWithError(error.toRawUTF8());
                return;
            }
        }
    const struct mallinfo2 heap = mallinfo2();
    state.counters["opens_so_far"] = static_cast<double>(opensSoFar);
    state.counters["resident_MB"] = ResidentMb();
    state.counters["live_heap_MB"] = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    state.counters["threads"] = EditorHostBench::Usage({}).mThreads;
}
BENCHMARK(BM_EditorOpensResident)->Arg(1)->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The software OpenGL renderer starts a thread per core otherwise.
    setenv("LP_NUM_THREADS", "2", 0);
    // The plug-in's user folders in a folder of the run's own, or in VEXO_BENCH_HOME, kept after
    // the run (a second run there opens the library the first one made).
    const char* keptHome = std::getenv("VEXO_BENCH_HOME");
    const bool keep = keptHome != nullptr && juce::File::isAbsolutePath(keptHome);
    const juce::File home = keep ? juce::File(keptHome)
                                 : juce::File::getSpecialLocation(juce::File::tempDirectory)
                                       .getNonexistentChildFile("vexo-editor-bench", "", false);
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_DATA_HOME", home.getChildFile(".local/share").getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
    // A returning user's home: a fresh home's first opening offers the tour over a darkened
    // editor, whose background the frame check would never see.
    const std::filesystem::path product =
        DemoHost::ProductDataFolderIn(home.getChildFile(".local/share").getFullPathName().toStdString());
    if (!std::filesystem::exists(DemoHost::PreferencesFileIn(product)))
        DemoHost::SeedNoFirstStartTour(product);
    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Session().mOthers.clear();
        Session().mPlugin.reset();
        Session().mWrapper.reset();
    }
    if (!keep)
        home.deleteRecursively();
    return status;
}
