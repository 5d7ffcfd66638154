// The whole build of a generated layout of 3,000 elements (three included files, a "for"
// template, 300 constants) against its bare cost: parsing the same files and creating and
// adding 3,000 plain smart components by hand. And the registry's key of every built-in name.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "BenchHeap.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ComponentRegistry.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::UIBuilder;

// The main file and the baseline loop share these counts: 300 looped labels plus 3 x 900 included
// ones make 3,000 on both sides. Changing one of them resizes both benchmarks together.
constexpr int kIncludedFiles = 3;
constexpr int kPerIncludedFile = 900;
constexpr int kLooped = 300;
// Must stay between 4 and 1000: Label refers to Q000 through Q003, and the three-digit names keep
// one length only up to Q999.
constexpr int kConstants = 300;

class BenchBuilder : public UIBuilder
{
public:
    // The root is only borrowed, so it has to be declared before the builder and outlive it, as in
    // BM_BuildUI.
    explicit BenchBuilder(SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        // The generated labels carry nothing but a title and bounds, so there is no parameter to
        // make a controller for.
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// The milliseconds of the build's phases, from its "timing" lines.
class TimingSink : public CLog::Output
{
public:
    void WriteLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The " : " is part of the search text and its three characters are cut off again for the
        // key. A line containing "BuildUI : 12.5" is stored as "BuildUI" with 12.5, since atof
        // stops at the first character that is not part of the number.
        for (const char* phase : {"BuildSharedComponentsNode : ", "BuildComponentsNode : ", "InitAfterAllGUILoaded : ",
                                  "BuildUI : "})
        {
            const size_t at = line.find(phase);
            if (at != std::string::npos)
                mPhases[std::string(phase, std::strlen(phase) - 3)] = std::atof(line.c_str() + at + std::strlen(phase));
        }
    }
    // Each new line for a phase overwrites the previous value, so after several builds this holds
    // the times of the last one, not a sum or a mean.
    std::map<std::string, double> mPhases;
    std::mutex mMutex;
};

struct SLayoutFiles
{
    // Kept without a trailing slash; BM_BuildUI appends one wherever a resources path is wanted.
    std::string mFolder;
    std::string mMain;
    // In order of writing: the three included files first, the main file last.
    std::vector<std::string> mAll;
};

// Constants have the value i % 7, so every label resolves to x 0, y 1, width 2 + 1 = 3 and height
// 3 + 1 = 4. The sums make the build evaluate an expression and not just substitute a name. The
// title goes into the XML unescaped, so it must not contain quotes, ampersands or angle brackets.
std::string Label(const std::string& title)
{
    return "<label title=\"" + title + "\" x=\"Q000\" y=\"Q001\" w=\"Q002+1\" h=\"Q003+1\"/>\n";
}

// The files are generated on the first call only and then shared, so both benchmarks read
// identical input and the writing happens before either timed loop.
const SLayoutFiles& Files()
{
    static const SLayoutFiles files = [] {
        SLayoutFiles made;
        // mkdtemp replaces the X characters in place, which is why this is a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vexo-uibench-XXXXXX";
        made.mFolder = mkdtemp(pattern);
        // The stream is a temporary that closes at the end of its statement, so the text is on
        // file before the path is recorded and returned.
        auto write = [&](const std::string& name, const std::string& text) {
            const std::string path = made.mFolder + "/" + name;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << text;
            made.mAll.push_back(path);
            return path;
        };
        std::string main = "<rootnode><constants>\n";
        for (int i = 0; i < kConstants; ++i)
        {
        // Names of one length: no constant is part of another's name.
        char name[8];
        std::snprintf(name, sizeof(name), "Q%03d", i);
        main += std::string("<double name=\"") + name + "\" value=\"" + std::to_string(i % 7) + "\"/>\n";
    }
        main += "</constants><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">\n";
        // One label in the file stands for 300 elements, so this part measures template expansion
        // more than parsing.
        main += "<for src=\"LOOPV\" from=\"1\" to=\"" + std::to_string(kLooped) + "\">" + Label("Loop_LOOPV") + "</for>\n";
        for (int f = 0; f < kIncludedFiles; ++f)
        {
            // Titles run from F0_0 to F2_899, so no two included labels share one, and the "Loop_"
            // prefix keeps them apart from the looped ones.
            std::string included = "<rootnode><components>\n";
            for (int i = 0; i < kPerIncludedFile; ++i)
                included += Label("F" + std::to_string(f) + "_" + std::to_string(i));
            included += "</components></rootnode>\n";
            // The same relative path is used for writing and in the filename attribute below, so
            // the two must change together.
            write("gui_xml/part" + std::to_string(f) + ".xml", included);
            main += "<xmlfile_component title=\"Part" + std::to_string(f) + "\" filename=\"gui_xml/part" +
                    std::to_string(f) + ".xml\"/>\n";
        }
        main += "</components></rootnode>\n";
        made.mMain = write("main_gui.xml", main);
        return made;
    }();
    return files;
}

void BM_BuildUI(benchmark::State& state)
{
    const SLayoutFiles& files = Files();
    CLog* log = CSingleton<CLog>::Instance();
    // Only the build's own timing lines reach the sink.
    const std::string conf = files.mFolder + "/log.conf";
    // The temporary stream is closed at the semicolon, before Configure is given the path.
    std::ofstream(conf) << "LogInRelease 1\ntiming notice\n";
    log->Configure(conf, false, false);
    TimingSink sink;
    log->SetOutput(&sink);
    Resources::Instance()->SetResourcesFolder(files.mFolder + "/");
    size_t peak = 0;
    size_t components = 0;
    for (auto _ : state)
    {
        // Resetting before the root exists makes the peak cover the root, the builder and
        // everything they build in this iteration.
        BenchHeap::Reset();
        SmartComponent root("root");
        root.setSize(1000, 800);
        BenchBuilder builder(&root);
        builder.SetResourcesPath(files.mFolder + "/");
        if (!builder.BuildUI(files.mMain, "", false))
            state.SkipWithError(builder.GetLastError().c_str());
        components = builder.GetShared().mComponents.size();
        peak = std::max(peak, BenchHeap::PeakBytesSinceReset());
    }
    // The sink lives on this stack frame, so the log must let go of it before the function
    // returns. It also means the map can be read below without its mutex.
    log->SetOutput(nullptr);
    state.counters["components"] = static_cast<double>(components);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    for (const auto& [phase, ms] : sink.mPhases)
        state.counters[phase + "_ms"] = ms;
}

// What the build cannot do without: the same files parsed and as many components made and
// added by hand.
void BM_ParseAndPlainComponents(benchmark::State& state)
{
    const SLayoutFiles& files = Files();
    size_t peak = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        // Both containers live until the end of the iteration, so the peak includes every parsed
        // file at once. The texts are sized up front and the documents sit on the heap, so neither
        // changes address while the loop runs.
        std::vector<std::unique_ptr<XmlTools::Document>> documents;
        std::vector<std::string> texts(files.mAll.size());
        for (size_t i = 0; i < files.mAll.size(); ++i)
        {
            documents.push_back(std::make_unique<XmlTools::Document>());
            benchmark::DoNotOptimize(XmlTools::LoadRootNode(files.mAll[i], *documents.back(), texts[i], false));
        }
        SmartComponent root("root");
        root.setSize(1000, 800);
        for (int i = 0; i < kLooped + kIncludedFiles * kPerIncludedFile; ++i)
        {
            auto* child = new SmartComponent("c" + std::to_string(i));
            // The remainders vary the bounds cheaply, and the + 1 keeps width and height from
            // being zero: child 11 gets x 4, y 1, width 3, height 4.
            child->setBounds(i % 7, i % 5, i % 3 + 1, i % 4 + 1);
            root.addAndMakeVisible(child);
            root.AddChildWithRelativeBounds(child);
        }
        peak = std::max(peak, BenchHeap::PeakBytesSinceReset());
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}

void BM_RegistryKeyOfEveryBuiltInName(benchmark::State& state)
{
    const auto names = JuceKelvoraLib::DeclarativeUI::BuiltInWidgetNames();
    // Reset once, outside the loop, so the "allocations" counter is the total of the whole run and
    // not a figure per iteration or per name.
    BenchHeap::Reset();
    for (auto _ : state)
        for (std::string_view name : names)
            benchmark::DoNotOptimize(JuceKelvoraLib::DeclarativeUI::HashElementName(name));
    state.counters["allocations"] = static_cast<double>(BenchHeap::AllocationsSinceReset());
    // One item is one name, so the reported rate is names hashed per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.mCount));
}
} // namespace

// Three fixed iterations keep the run short and give both benchmarks the same number of rounds.
BENCHMARK(BM_BuildUI)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseAndPlainComponents)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegistryKeyOfEveryBuiltInName);
