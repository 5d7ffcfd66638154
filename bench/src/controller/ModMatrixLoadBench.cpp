// The product's modulation matrix on a preset load, in the product's controller started on
// the product's description: the parameter writes of one load ("set_calls" in all,
// "amount_calls" to the engine matrix) and of one rebuild by the initializer alone, which
// the design puts at 490 resets plus one write per used pair.

#include "src/controller/ModMatrixInitializer.h"
#include "src/controller/VexoController.h"

#include "wrapperlib/src/KelvoraProcessor/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/InstrumentParamDesc.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include "basictools/Resources.h"

#include "base/source/fobject.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;

constexpr int kCols = 10, kSources = 10, kDestinations = 49;

class CountingController : public Vexo::VexoController
{
public:
    int32_t SetParamValue(int32_t source, uint32_t id, const WrapperLib::ParamValue& value) override
    {
        ++mCalls;
        if (id >= mFirstAmount && id < mFirstAmount + kSources * kDestinations)
            ++mAmountCalls;
        return VexoController::SetParamValue(source, id, value);
    }

    Vexo::ModMatrixInitializer* FindInitializer()
    {
        for (const auto& action : mSlots[0].mActions.mActions)
            if (auto* initializer = dynamic_cast<Vexo::ModMatrixInitializer*>(action.get()))
                return initializer;
        return nullptr;
    }

    uint32_t IdOf(const std::string& name)
    {
        uint32_t id = 0;
        GetDescProxy().FindSlotParamIdByName(0, name, id);
        return id;
    }

    uint32_t mFirstAmount = 0;
    long mCalls = 0;
    long mAmountCalls = 0;
};

// The product's controller on a bundle of its own, with its actions and layout.
class ProductPlugin
{
public:
    ProductPlugin()
        : mRoot(fs::temp_directory_path() /
                ("vexo-matrix-bench-" + std::to_string(getpid()) + "-" + std::to_string(++sRuns)))
    {
        const fs::path resources = mRoot / "Vexo V.vst3" / "Contents" / "Resources";
        fs::create_directories(resources);
        fs::copy(VEXO_TEST_INSTALLATION_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* file : {"Vexo V_gui.xml", "Vexo V_actions.xml"})
            fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / file, resources / file, fs::copy_options::overwrite_existing);
        setenv("XDG_DATA_HOME", (mRoot / "xdg").c_str(), 1);
        CSingleton<Kelvora::Resources>::DeleteInstance();
        CSingleton<Kelvora::Resources>::Instance()->InitPaths(
            (mRoot / "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so").string());
        mController = new CountingController;
        mController->LocateDescriptionFiles("Vexo V.so");
        mStarted = mController->initialize(mContext.get()) == Steinberg::kResultOk;
        if (mStarted)
            mController->mFirstAmount = mController->IdOf("ModAmount1");
    }
    ~ProductPlugin()
    {
        mController->terminate();
        mController->release();
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    // A preset whose grid uses the first cells: one row per ten cells, each on its own
    // destination.
    static JuceKelvoraLib::PresetData Grid(int usedCells)
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = "Matrix";
        preset.mId.mPack = "Bench";
        preset.mId.mInstrumentIndex = 51;
        for (int c = 0; c < kCols; ++c)
            preset.mValues["ModDestination" + std::to_string(c + 1)] = static_cast<float>(c + 1) / kDestinations;
        for (int cell = 0; cell < usedCells; ++cell)
        {
            preset.mValues["ModSource" + std::to_string(cell / kCols + 1)] =
                static_cast<float>(cell / kCols + 1) / kSources;
            preset.mValues["ModCell" + std::to_string(cell + 1)] = 0.75f;
        }
        return preset;
    }

    bool mStarted = false;
    CountingController* mController = nullptr;

private:
    // A description is parsed once per path and process: each run installs a bundle of its own.
    static inline int sRuns = 0;
    fs::path mRoot;
    Steinberg::IPtr<Steinberg::FObject> mContext = Steinberg::owned(new Steinberg::FObject);
};

void BM_PresetLoadWithMatrix(benchmark::State& state)
{
    ProductPlugin plugin;
    if (!plugin.mStarted)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    auto& presets = dynamic_cast<WrapperLib::PresetManager&>(*plugin.mController->GetPresetManager());
    const JuceKelvoraLib::PresetData grid = ProductPlugin::Grid(static_cast<int>(state.range(0)));
    long loads = 0;
    plugin.mController->mCalls = plugin.mController->mAmountCalls = 0;
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = grid;
        benchmark::DoNotOptimize(presets.Load(preset, 0));
        ++loads;
    }
    state.counters["set_calls"] = static_cast<double>(plugin.mController->mCalls) / static_cast<double>(loads);
    state.counters["amount_calls"] = static_cast<double>(plugin.mController->mAmountCalls) / static_cast<double>(loads);
}

void BM_InitializerRebuild(benchmark::State& state)
{
    ProductPlugin plugin;
    Vexo::ModMatrixInitializer* initializer = plugin.mStarted ? plugin.mController->FindInitializer() : nullptr;
    if (initializer == nullptr)
    {
        state.SkipWithError("the plug-in did not start or has no initializer");
        return;
    }
    JuceKelvoraLib::PresetData preset = ProductPlugin::Grid(static_cast<int>(state.range(0)));
    dynamic_cast<WrapperLib::PresetManager&>(*plugin.mController->GetPresetManager()).Load(preset, 0);
    long rebuilds = 0;
    plugin.mController->mCalls = 0;
    for (auto _ : state)
    {
        initializer->OnEditedPresetChanged();
        ++rebuilds;
    }
    state.counters["set_calls"] = static_cast<double>(plugin.mController->mCalls) / static_cast<double>(rebuilds);
}
} // namespace

BENCHMARK(BM_PresetLoadWithMatrix)->Arg(0)->Arg(10)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InitializerRebuild)->Arg(0)->Arg(10)->Arg(90)->Unit(benchmark::kMicrosecond);
#endif
