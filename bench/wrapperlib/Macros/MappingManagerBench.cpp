// The mapping manager's start-up work: reading a product-size mapping file against parsing
// it alone, and building a large slot's tables against a plain walk over its descriptors.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParameterDescriptors.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace WrapperLib;

namespace
{
// Times four pieces of start-up work on one shared fixture: loading the mapping file, parsing it
// alone, building slot 0's tables, and walking slot 0's internal descriptors. SetUp builds the
// fixture on first use: it fills the descriptor singleton, writes a generated file to a temporary
// folder and points the resources there. The load and build benchmarks create a ParamMappingMgr
// from the fixture's members, one of which is a parameter manager that ignores changes. The
// parsing and walking ones leave the manager out, which gives each of the other two a figure to be
// compared with.
class NoParameters : public IParamManager
{
public:
    JuceKelvoraLib::IMidiAssignmentManager& GetMidiAssignmentManager() override { throw std::logic_error("none"); }
    void SetLastSelectedParameterId(uint32_t, bool, bool, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void ClearSelectedParamIdForMidiAssignment() override {}
    uint32_t MIDICCAssignmentParamChanged() override { return kInvalidParamId; }
    void BeginParamEdit(int32_t, uint32_t) override {}
    void EndParamEdit(int32_t, uint32_t) override {}
    int32_t SetParamValue(int32_t, uint32_t, const ParamValue&) override { return 0; }
    void NotifyGuiValueChanged(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void NotifyGuiBeginEdit(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    void NotifyGuiEndEdit(uint32_t, JuceKelvoraLib::DeclarativeUI::IViewControlled*) override {}
    // Each registration gets the same number, 10, and nothing is recorded, so UnregisterController
    // has nothing to undo.
    int32_t RegisterController(uint32_t, IParamListener*) override { return 10; }
    void UnregisterController(uint32_t, IParamListener*) override {}
    void ChangeRegisteredController(IParamListener*, uint32_t, uint32_t) override {}
    // No id is known here: this lookup throws, whereas GetInternalParam answers null, so a caller
    // can meet both forms of absence.
    ParamInterface* GetParamInterface(uint32_t id) override
    {
        throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
    }
    ParamInterface* GetInternalParam(int32_t, int32_t) override { return nullptr; }
    ParamInterface* GetReservedInternalParam(int32_t index, int32_t) override
    {
        throw std::out_of_range("reserved " + std::to_string(index));
    }
    bool IsPresetLoading() const override { return false; }
    bool IsRestoringState() const override { return false; }
};

class NoMidiLearn : public JuceKelvoraLib::MidiConfigManager
{
};

// Only the name is set; callers add the flags they need and the other fields keep the descriptor's
// defaults.
ParamDescriptor Named(const std::string& name)
{
    ParamDescriptor descriptor;
    descriptor.mName = name;
    return descriptor;
}

// Slot 0: 4 macros of 8 mappings, 20 hardware controls; 5,000 internal parameters of which
// 1,000 are mapping parameters (the macros', the controls' and 948 of a large family).
void DescribeMainSlot()
{
    auto& tables = *InstrumentParamDescArray::Instance();
    // The slot is created before At(0) hands out the reference that the rest of the function
    // fills.
    tables.EnsureCount(1);
    InstrumentParamDesc& table = tables.At(0);
    for (int m = 1; m <= 4; ++m)
    {
        ParamDescriptor macro = Named("Macro " + std::to_string(m));
        macro.mMappable = true;
        macro.mNbMapping = 8;
        // Names the first mapping only. The loops below add the internal parameters under the same
        // spelling, for macro 2 from Macro2_Mapped1 to Macro2_Mapped8, so the two must stay in
        // step.
        macro.mMappingParamName = "Macro" + std::to_string(m) + "_Mapped1";
        table.AddVstParamDescriptor(macro);
    }
    for (int h = 0; h < 20; ++h)
    {
        ParamDescriptor control = Named("Hw " + std::to_string(h));
        control.mMappable = true;
        control.mMappingParamName = "__HW_Mapped__" + std::to_string(h);
        table.AddVstParamDescriptor(control);
    }
    const auto mapping = [&table](const std::string& name) {
        ParamDescriptor descriptor = Named(name);
        descriptor.mIsMappingParam = true;
        table.AddInternalParamDescriptor(descriptor);
    };
    for (int m = 1; m <= 4; ++m)
        for (int k = 1; k <= 8; ++k)
            mapping("Macro" + std::to_string(m) + "_Mapped" + std::to_string(k));
    for (int h = 0; h < 20; ++h)
        mapping("__HW_Mapped__" + std::to_string(h));
    // The macros gave 4 × 8 = 32 and the controls 20, so 948 more make 1,000. Changing one of
    // these loops also changes what the mapping_params counter should say.
    for (int k = 0; k < 948; ++k)
        mapping("__Mapped__" + std::to_string(k));
    // These get no mapping flag. They bring the total to 5,000, so four descriptors in five are
    // ones that are not mapping parameters.
    for (int k = 0; k < 4000; ++k)
        table.AddInternalParamDescriptor(Named("Plain " + std::to_string(k)));
}

// Three shapes of family go in: a flat one with layouts, one split into instrument pages, and one
// in a repeated block with an indexed loop. The pages make up most of the text, with 61 × 30 =
// 1,830 destinations against 20 in the flat family.
std::string ProductSizeMappingFile()
{
    std::string text = "<?xml version=\"1.0\"?>\n<rootnode>";
    text += "<param name=\"__HW_Mapped__\" dest_slot=\"current\">";
    for (int h = 0; h < 20; ++h)
        text += "<dest name=\"Target " + std::to_string(h) + "\" min=\"0\" max=\"1\"><layout name=\"Keys\" "
                "param=\"Other " + std::to_string(h) + "\"/></dest>";
    text += "</param><param name=\"__Mapped__\" dest_slot=\"any\">";
    // The pages carry the numbers 1 to 61 at first. WithCatalogueNames searches for the same range
    // and the exact text of this tag, so both places have to change together.
    for (int i = 1; i < 62; ++i)
    {
        text += "<instrument name=\"" + std::to_string(i) + "\">";
        for (int d = 0; d < 30; ++d)
            text += "<dest name=\"Dest " + std::to_string(d) + "\" display_name=\"D" + std::to_string(d) + "\">"
                    "<condition if=\"Mode\" param=\"Alt " + std::to_string(d) + "\" discrete_value=\"1\"/></dest>";
        text += "</instrument>";
    }
    text += "</param><block name=\"Osc\" nbblock=\"4\"><param name=\"Shape\" dest_slot=\"current\">"
            "<dest name=\"Shape\"><for from=\"0\" to=\"7\" idx2=\"IDX*2\"><condition if=\"Wave IDX\" "
            "param=\"Shape IDX2\" value=\"1\"/></for></dest></param></block></rootnode>\n";
    return text;
}

// Instrument names of the catalogue, so that the type-1 family resolves its pages.
std::string WithCatalogueNames(std::string text);

// Members are initialised before the constructor body runs, so mProxy already exists when
// DescribeMainSlot fills the table; the benchmarks read through it only once the constructor has
// finished.
struct SSetUp
{
    SSetUp()
    {
        DescribeMainSlot();
        mFolder = (std::filesystem::temp_directory_path() / "vexo-mapping-bench").string();
        std::filesystem::create_directories(mFolder);
        mText = WithCatalogueNames(ProductSizeMappingFile());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a benchmark reads it.
        std::ofstream(mFolder + "/mapping.pref.xml") << mText;
        CSingleton<Resources>::Instance()->SetResourcesFolder(mFolder);
    }
    std::string mFolder;
    std::string mText;
    InstrumentParamDescProxy mProxy{3};
    NoParameters mParameters;
    NoMidiLearn mMidi;
    OutputMidiManager mOutput{nullptr};
    JuceKelvoraLib::IPresetManager mPresets;
};

// The local static is built on the first call and then shared. A second fixture would add the same
// descriptors to the singleton table again. Each benchmark calls this ahead of its loop, so the
// building is not timed.
SSetUp& SetUp()
{
    static SSetUp setUp;
    return setUp;
}
} // namespace

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

namespace
{
std::string WithCatalogueNames(std::string text)
{
    for (int i = 61; i >= 1; --i)
    {
        // The closing quote belongs to the search text: without it, the search for 1 could stop at
        // the tag of 10 or 11. A number that is not found leaves the text as it is.
        const std::string number = "<instrument name=\"" + std::to_string(i) + "\">";
        const size_t at = text.find(number);
        if (at != std::string::npos)
            text.replace(at, number.size(),
                         "<instrument name=\"" + JuceKelvoraLib::GetInstrumentFullName(static_cast<uint32_t>(i)) + "\">");
    }
    return text;
}

size_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process so far, so memory
    // used by benchmarks that ran earlier counts too.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

void BM_LoadConfig(benchmark::State& state)
{
    SSetUp& setUp = SetUp();
    size_t families = 0;
    for (auto _ : state)
    {
        // A new manager for each pass makes every load start from an empty one; its construction
        // and destruction are part of the measured time.
        ParamMappingMgr manager(setUp.mParameters, setUp.mMidi, setUp.mProxy, setUp.mOutput);
        if (!manager.LoadConfig(&setUp.mPresets, 51))
            state.SkipWithError("the mapping file did not load");
        families = manager.GetMappingFamilies().size();
        benchmark::DoNotOptimize(families);
    }
    state.counters["families"] = static_cast<double>(families);
    state.counters["file_kB"] = static_cast<double>(setUp.mText.size()) / 1024.0;
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadConfig)->Unit(benchmark::kMillisecond);

// The yardstick: rapidxml's parse of the same file, read from disk the same way.
void BM_ParseMappingFileOnly(benchmark::State& state)
{
    SSetUp& setUp = SetUp();
    for (auto _ : state)
    {
        // rapidxml parses in place and its nodes point into the text, so both objects must live
        // until the root has been used. Declaring them in the loop also times their allocation on
        // each pass.
        XmlTools::Document document;
        std::string text;
        benchmark::DoNotOptimize(XmlTools::LoadRootNode(setUp.mFolder + "/mapping.pref.xml", document, text, false));
    }
}
BENCHMARK(BM_ParseMappingFileOnly)->Unit(benchmark::kMillisecond);

void BM_InitializeSlot(benchmark::State& state)
{
    SSetUp& setUp = SetUp();
    // Construction and loading stay outside the loop, so only InitializeSlot is timed. From the
    // second pass on, it runs on a slot that this manager has already initialised.
    ParamMappingMgr manager(setUp.mParameters, setUp.mMidi, setUp.mProxy, setUp.mOutput);
    manager.LoadConfig(&setUp.mPresets, 51);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.InitializeSlot(0, 51));
    // Written by hand, not measured: 32 + 20 + 948 from DescribeMainSlot.
    state.counters["mapping_params"] = 1000;
}
BENCHMARK(BM_InitializeSlot)->Unit(benchmark::kMicrosecond);

// The yardstick: one pass over the same 5,000 descriptors reading the flags the build reads.
void BM_WalkInternalDescriptors(benchmark::State& state)
{
    SSetUp& setUp = SetUp();
    for (auto _ : state)
    {
        size_t flagged = 0;
        const uint32_t count = setUp.mProxy.GetInternalParamCount(0);
        for (uint32_t index = 0; index < count; ++index)
        {
            const ParamDescriptor& descriptor = setUp.mProxy.GetDescriptorFromParamId(BuildParamId(0, index, false));
            // The flags are added up without branching, and the name's length brings the string
            // member into the read. The sum has no meaning of its own; it keeps the compiler from
            // dropping the walk.
            flagged += descriptor.mIsMappingParam + descriptor.mIsMappingAmountParam +
                       descriptor.mIsMappingAmountEnvParam + descriptor.mIsMappingBaseValueParam +
                       descriptor.mIsMappingTotalValueParam + descriptor.mIsMappingMinValueParam +
                       descriptor.mIsMappingMaxValueParam + descriptor.mName.size();
        }
        benchmark::DoNotOptimize(flagged);
    }
}
BENCHMARK(BM_WalkInternalDescriptors)->Unit(benchmark::kMicrosecond);
} // namespace
