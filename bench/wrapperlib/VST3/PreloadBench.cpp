// Preparing a part of a multi preset in the real plug-in while its audio thread plays: the
// first preparation of an instrument reads its description ("first_us", and the growth of the
// process's peak memory, "first_peak_kb", and the peak itself, "peak_kb"); every later one finds it read and only builds the
// part (the timed loop empties the part and prepares it again). And the same with the part's
// interface built in an open editor before each take-down, against creating the part's
// parameters alone in the same run ("ratio"): clearing the interface stays small beside them.

#include "BenchPlugin.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <regex>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace VexoBench;

constexpr int32_t kPartInstrument = 47; // "Test Instrument"

// The main description declares a part processor (the reference library again, in a folder
// named after the part's instrument); the instrument's own description is the product's.
void InstallPartInstrument(const fs::path& resources)
{
    const std::string name = "Test Instrument";
    fs::create_directories(resources / name);
    fs::copy_file(fs::path(VEXO_TEST_PROCESSORS_DIR) / "libvexosynth.so", resources / name / "libvexosynth.so",
                  fs::copy_options::overwrite_existing);
    std::ifstream in(resources / "Vexo V.xml");
    const std::string main((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string part = "<processor instance=\"" + name + " Synth\" libname=\"vexosynth\" libpath=\"" + name + "\"";
    const std::string withMain = std::regex_replace(main, std::regex("(<processor [^>]*)/>"), "$1 is_main=\"1\"/>");
    std::ofstream(resources / "Vexo V.xml")
        << std::regex_replace(withMain, std::regex("(<processor [^>]*/>)"), "$1" + part + " is_main=\"0\"/>");
    std::ofstream(resources / (name + ".xml")) << std::regex_replace(main, std::regex("<processor [^>]*/>"), part + "/>");
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Preload(BaseController& controller, int32_t instrument)
{
    controller.LockProcessorSlots(true, 1);
    controller.PreloadEngineParameters(1, instrument);
    controller.LockProcessorSlots(false, 1);
}

void BM_PreloadPart(benchmark::State& state)
{
    BenchPlugin plugin(InstallPartInstrument);
    if (!plugin.IsStarted())
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    BaseController& controller = plugin.GetController();
    const long peakBefore = PeakKilobytes();
    const auto start = std::chrono::steady_clock::now();
    Preload(controller, kPartInstrument);
    const auto first = std::chrono::steady_clock::now() - start;
    const long peakAfter = PeakKilobytes();
    if (controller.GetSlotInstrumentName(1).empty())
    {
        state.SkipWithError("the part was not prepared");
        return;
    }
    for (auto _ : state)
    {
        Preload(controller, 0);
        Preload(controller, kPartInstrument);
    }
    state.counters["first_us"] = std::chrono::duration<double, std::micro>(first).count();
    state.counters["first_peak_kb"] = static_cast<double>(peakAfter - peakBefore);
    state.counters["peak_kb"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_PreloadPart)->Unit(benchmark::kMicrosecond);

// A main layout with the parts' places and a small interface of the part's own.
void InstallPartInstrumentWithInterface(const fs::path& resources)
{
    InstallPartInstrument(resources);
    const auto layout = [](const std::string& components) {
        return "<rootnode><resolutions><resolution name=\"100%\" w=\"800\" h=\"600\"/></resolutions>"
               "<components x=\"0\" y=\"0\" w=\"800\" h=\"600\">" + components + "</components></rootnode>";
    };
    std::ofstream(resources / "Vexo V_gui.xml")
        << layout("<smartcomponent title=\"Slot 1 View\" x=\"0\" y=\"100\" w=\"400\" h=\"300\"/>"
                  "<smartcomponent title=\"Slot 2 View\" x=\"400\" y=\"100\" w=\"400\" h=\"300\"/>");
    std::string part;
    for (int i = 0; i < 20; ++i)
        part += "<smartcomponent title=\"Part " + std::to_string(i) + "\" x=\"" + std::to_string(i * 10) +
                "\" y=\"0\" w=\"10\" h=\"10\"/>";
    std::ofstream(resources / "Test Instrument_gui.xml") << layout(part);
}

void BM_TakeDownWithInterfaceAgainstParameters(benchmark::State& state)
{
    BenchPlugin plugin(InstallPartInstrumentWithInterface);
    if (!plugin.IsStarted())
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    BaseController& controller = plugin.GetController();
    Steinberg::IPlugView* view = controller.createView("editor");
    Preload(controller, kPartInstrument);
    if (view == nullptr || !controller.LoadSlotGui(1, "Test Instrument", false))
    {
        state.SkipWithError("the part's interface was not built");
        if (view != nullptr)
            view->release();
        return;
    }
    double takeDowns = 0.0;
    for (auto _ : state)
    {
        if (controller.GetEditor().GetUIBuilder(1) == nullptr)
            controller.LoadSlotGui(1, "Test Instrument", false);
        const auto start = std::chrono::steady_clock::now();
        Preload(controller, 0);
        Preload(controller, kPartInstrument);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        takeDowns += elapsed;
        state.SetIterationTime(elapsed);
    }
    // The part's parameters alone, as many times.
    constexpr int kParameterRuns = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < kParameterRuns; ++run)
    {
        controller.LockProcessorSlots(true, 1);
        controller.CreateAndAddAllParameters(1, static_cast<uint32_t>(kPartInstrument));
        controller.LockProcessorSlots(false, 1);
    }
    const double parameters =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kParameterRuns;
    Preload(controller, 0);
    view->release();
    const double each = takeDowns / static_cast<double>(state.iterations());
    state.counters["cycle_us"] = each * 1e6;
    state.counters["parameters_us"] = parameters * 1e6;
    state.counters["ratio"] = parameters > 0.0 ? each / parameters : 0.0;
}
BENCHMARK(BM_TakeDownWithInterfaceAgainstParameters)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(50);
} // namespace
#endif
