// An editor's local presets: the listing of a folder of 2,000 preset files in 20 subfolders
// against a plain directory walk and sort of the same files; the load of a 200-parameter preset
// (one undo step of the plug-in's history) against the 200 writes done by hand in one
// transaction. Counts the allocations per listing and per load.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetManager.h"
#include "tests/support/StubParameterController.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace LocalPresetBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;
namespace fs = std::filesystem;

// Together with the first id this gives the parameters 100 to 299.
constexpr int kParams = 200;
constexpr uint32_t kFirstId = 100;

// The history's clock steps a second a call: no two loads merge.
int64_t gNow = 1000000000000LL;

// One history for the whole process, which is why each benchmark that writes to it clears it at
// its end. The first function is the clock: it advances gNow before returning it, so the first
// reading is 1001000000000. The second runs the work at once on the calling thread and reports
// success.
WrapperLib::UndoSystem& History()
{
    static WrapperLib::UndoSystem history([] { return gNow += 1000000000LL; },
                                          [](std::function<void()> work) { return work(), true; });
    return history;
}

// Records every write in the history, as the plug-in's controllers do.
class RecordedController : public TestStubs::StubParameterController
{
public:
    explicit RecordedController(uint32_t id) : StubParameterController(id) {}
    void SetValue(float value, bool) override
    {
        // Read before the value is overwritten, since the undo function needs it. For a write of
        // 0.25 over 0.5, the first function sets 0.25 again and the second restores 0.5. Both hold
        // a pointer to this controller, so the history must drop them before the controller is
        // destroyed.
        const float old = mValue;
        mValue = value;
        History().AddLambdaChange([this, value] { return mValue = value, true; },
                                  [this, old] { return mValue = old, true; }, "edit");
    }
};

// Hands the builder the same history that the controllers record into, so that a load and the
// writes it causes meet in one place.
class HistoryPresets : public IPresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return &History(); }
};

class Builder : public UIBuilder
{
public:
    explicit Builder(IPresetManager* presets) : UIBuilder(presets, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    // Recording controllers are what make each write of a load reach the history.
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        return new RecordedController(id);
    }
    void RebindParameterController(IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
};

// Writes two trees under one temporary root and deletes them at the end: "many", with 20 folders
// of 100 small files for the listing, and "big", with two presets of 200 values for the load.
struct SFolders
{
    SFolders()
    {
        root = fs::temp_directory_path() / ("vexo_local_presets_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Points the user data directory of the XDG convention into the temporary root, for the
        // whole process, so presets in the real home directory do not enter the figures.
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        const std::string text = LocalPresets::PrintPreset({{0, "0.500000"}});
        for (int folder = 0; folder < 20; ++folder)
        {
            const fs::path sub = root / "many/Factory" / ("Folder" + std::to_string(folder));
            fs::create_directories(sub);
            // 37 and 100 have no common factor, so each number from 0 to 99 is used once, in the
            // order 0, 37, 74, 11 and so on, not in name order.
            for (int file = 0; file < 100; ++file)
                std::ofstream(sub / ("Preset " + std::to_string(file * 37 % 100) + ".env")) << text;
        }
        std::vector<LocalPresets::SStoredValue> values;
        // Value i is i / 200: parameter 50 gets 0.25 and the last one 0.995, so all lie from 0 up
        // to just below 1.
        for (int i = 0; i < kParams; ++i)
            values.push_back({static_cast<size_t>(i), LocalPresets::FormatNumber(static_cast<float>(i) / kParams)});
        fs::create_directories(root / "big/Factory");
        std::ofstream(root / "big/Factory/Default.env") << LocalPresets::PrintPreset(values);
        std::ofstream(root / "big/Factory/Other.env") << LocalPresets::PrintPreset(values);
    }
    ~SFolders() { fs::remove_all(root); }
    fs::path root;
};

// Created on first use, which Make or the plain listing's setup triggers before any timing starts.
SFolders& Folders()
{
    static SFolders folders;
    return folders;
}

// Puts the element together as text and creates a manager from it. The children and attributes go
// in as they are, so they must already be valid XML. The text and the document end with this
// function, so the manager has to take what it needs from them during Create. The shared state
// belongs to the builder, which callers therefore declare before the manager.
std::unique_ptr<LocalPresetManager> Make(Builder& builder, const std::string& path, const std::string& children,
                                         const std::string& attributes)
{
    std::string text = "<localpresetmanager extension=\"env\" path=\"" + path + "\" " + attributes + ">" + children +
                       "</localpresetmanager>";
    XmlTools::Document document;
    document.parse<0>(text.data());
    SShared& shared = builder.GetShared();
    // Set before Create, since the path attribute names a folder below this root.
    shared.mResourcesPath = Folders().root.string() + "/";
    return std::unique_ptr<LocalPresetManager>(
        LocalPresetManager::Create(document.first_node(), "LP", shared));
}

// The manager is built once outside the loop; a pass is one rescan of the 2,000 files. A single
// controlled parameter is enough, as no preset is loaded here.
void BM_RefreshPresetList(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    HistoryPresets presets;
    Builder builder(&presets);
    auto manager = Make(builder, "many", "<controlled-block><controlled param=\"100\"/></controlled-block>",
                        "show-subfolders=\"1\"");
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        manager->RefreshPresetList();
        benchmark::DoNotOptimize(manager->GetFactoryPresets().data());
    }
    state.counters["presets"] = static_cast<double>(manager->GetPresetCount());
    state.counters["allocs/listing"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefreshPresetList)->Unit(benchmark::kMillisecond);

// The same files by a plain recursive walk, names sorted.
void BM_PlainDirectoryListing(benchmark::State& state)
{
    const fs::path folder = Folders().root / "many/Factory";
    size_t count = 0;
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& sub : fs::directory_iterator(folder))
            for (const fs::directory_entry& file : fs::directory_iterator(sub.path()))
                if (file.path().extension() == ".env")
                    names.push_back(sub.path().filename().string() + "/" + file.path().stem().string());
        // Plain character order: "Folder1/" comes first, then "Folder10/", and both before
        // "Folder2/".
        std::sort(names.begin(), names.end());
        count = names.size();
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["presets"] = static_cast<double>(count);
    state.counters["allocs/listing"] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainDirectoryListing)->Unit(benchmark::kMillisecond);

// One element per parameter, ids 100 to 299, matching the 200 values in each preset under "big".
std::string Block()
{
    std::string text = "<controlled-block>";
    for (int i = 0; i < kParams; ++i)
        text += "<controlled param=\"" + std::to_string(kFirstId + i) + "\"/>";
    return text + "</controlled-block>";
}

void BM_LoadPreset200(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    HistoryPresets presets;
    Builder builder(&presets);
    auto manager = Make(builder, "big", Block(), "");
    // The history is shared, so steps are counted as a difference from this reading. A result of 1
    // per load means that all 200 writes went into one undo step.
    const uint64_t before = History().GetNumberOfTransactions();
    size_t preset = 0;
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(manager->LoadPreset(preset, 0));
        // Flips between 0 and 1, so successive loads ask for the two presets of the folder in
        // turn.
        preset ^= 1;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/load"] = static_cast<double>(allocations.Elapsed().mCount) / iterations;
    state.counters["steps/load"] =
        static_cast<double>(History().GetNumberOfTransactions() - before) / iterations;
    // Comes after the step count is read and before the manager and builder are destroyed, because
    // the recorded changes point at controllers.
    History().Clear();
}
BENCHMARK(BM_LoadPreset200)->Unit(benchmark::kMicrosecond);

// 200 values written by hand on the same kind of controllers, inside one transaction.
void BM_HandWrittenSetValues200(benchmark::State& state)
{
    // Held by pointer so that each controller keeps its address, which the recorded changes store.
    std::vector<std::unique_ptr<RecordedController>> controllers;
    for (int i = 0; i < kParams; ++i)
        controllers.push_back(std::make_unique<RecordedController>(kFirstId + i));
    const uint64_t before = History().GetNumberOfTransactions();
    float offset = 0.0f;
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Opens the transaction that gathers the 200 writes below into one step; without the pair
        // around the loop they would not be grouped by this code.
        History().BeginTransaction("Load Other", false);
        for (int i = 0; i < kParams; ++i)
            controllers[static_cast<size_t>(i)]->SetValue(static_cast<float>(i) / kParams + offset, true);
        History().EndTransaction(false);
        // Alternates between 0 and 0.001 so that each pass writes values different from the last:
        // parameter 50 goes from 0.25 to 0.251 and back.
        offset = offset == 0.0f ? 0.001f : 0.0f;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/load"] = static_cast<double>(allocations.Elapsed().mCount) / iterations;
    state.counters["steps/load"] =
        static_cast<double>(History().GetNumberOfTransactions() - before) / iterations;
    // The changes point at the controllers in the vector above, so they are dropped while those
    // still exist.
    History().Clear();
}
BENCHMARK(BM_HandWrittenSetValues200)->Unit(benchmark::kMicrosecond);
} // namespace LocalPresetBench
