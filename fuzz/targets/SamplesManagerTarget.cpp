// The values a samples manager meets in presets, states and bundles: the input's parts are
// the stored values of its two indexers, its two sample references and their two processor
// paths, applied as a preset load applies them. The manager then rebuilds its indexes,
// resolves every sample and assigns a file. Every index it keeps addresses only the slots it
// holds, and every walk ends (a hang is a timeout).

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/ContentLoader.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/ParamValue.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace VexoFuzz
{
namespace
{
// An instrument that plays samples, in a table of its own: other targets use table 0.
constexpr uint32_t kInstrument = 22;
constexpr uint32_t kSlot = 1;
const char* const kNames[] = {"Indexer0", "Indexer1", "Sample0", "Sample1", "Path0", "Path1"};

const char* const kDescription =
    "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
    "<vst/><internal>"
    "<param name=\"Indexer0\" is_file_indexer=\"1\" transmittedtoprocessor=\"0\"/>"
    "<param name=\"Indexer1\" is_file_indexer=\"1\" transmittedtoprocessor=\"0\" indexer_max_paths_count=\"4\"/>"
    "<param name=\"Sample0\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\" "
    "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
    "<param name=\"Sample1\" is_audio_sample_object=\"1\" transmittedtoprocessor=\"0\" "
    "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
    "<param name=\"Path0\" is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"/>"
    "<param name=\"Path1\" is_audio_sample_path=\"1\" transmittedtoprocessor=\"0\"/>"
    "</internal></rootnode>\n";

const char* const kMainDescription =
    "<?xml version=\"1.0\"?>\n<rootnode version=\"1.0.0\">"
    "<processor instance=\"samples_main\" libname=\"vexosynth\" libpath=\"processors\"/>"
    "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/></vst>"
    "<internal/></rootnode>\n";

const char* const kElement = "<samplesmanager><indexer param=\"Indexer0\"/><indexer param=\"Indexer1\"/>"
                             "<sample param=\"Sample0\" processor_param=\"Path0\"/>"
                             "<sample param=\"Sample1\" processor_param=\"Path1\"/></samplesmanager>";

// The controller, its six parameters and the manager, made once for the whole run.
struct SSamplesRig
{
    SSamplesRig()
    {
        Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
        if (resources.GetBinaryBaseFolder().empty())
            resources.InitPaths(ScratchFolder() + "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so");
        // The slots' instruments need a main processor; run alone, no other target gave one.
        if (CSingleton<WrapperLib::ProcessorDescriptors>::Instance()->GetCount() == 0)
        {
            const std::string main = WriteScratchFile("samples_manager/main.xml", kMainDescription);
            WrapperLib::ContentLoader mainLoader(0, {});
            if (mainLoader.Load(main, "fuzz host") != Kelvora::MultiThreadLoader::kLoaded)
                std::abort();
        }
        const std::string path = WriteScratchFile("samples_manager/instrument.xml", kDescription);
        WrapperLib::ContentLoader loader(kInstrument, {});
        if (loader.Load(path, "fuzz host") != Kelvora::MultiThreadLoader::kLoaded)
            std::abort();
        WriteScratchFile("Kelvora/Samples/Drums/kick.wav", "RIFF");
        mController.SetPresetManager(std::make_unique<JuceKelvoraLib::IPresetManager>());
        mController.GetSlots()[kSlot].mInstrumentIndex = kInstrument;
        if (!mController.CreateAndAddAllParameters(kSlot, kInstrument))
            std::abort();
        const WrapperLib::ParamIdFromName ids = mController.GetFunParamNameToId(kSlot);
        for (std::size_t position = 0; position < mIds.size(); ++position)
            mIds[position] = ids(kNames[position]);
        mText = kElement;
        XmlTools::Document document;
        document.parse<0>(mText.data());
        mManager = WrapperLib::SamplesManager::Create(document.first_node(), "SamplesManager", ids, &mController,
                                                      static_cast<int32_t>(kInstrument));
    }

    WrapperLib::BaseController mController;
    std::array<uint32_t, 6> mIds{};
    std::string mText;
    std::unique_ptr<WrapperLib::SamplesManager> mManager;
};

void CheckIndexes(const WrapperLib::SamplesManager& manager)
{
    for (const auto& index : manager.GetIndexers())
    {
        const auto slots = static_cast<int32_t>(index->mNodes.size());
        if (index->mPathsCount < 0 || index->mPathsCount > slots || slots > 256 || index->mMaxPathsCount != slots)
            std::abort();
    }
}
} // namespace

int SamplesManagerValues(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static SSamplesRig* rig = new SSamplesRig();
    const std::vector<std::string> parts = SplitParts(data, size, rig->mIds.size());
    for (std::size_t position = 0; position < rig->mIds.size(); ++position)
    {
        const std::string value = position < parts.size() ? parts[position] : std::string();
        rig->mController.SetParamValue(WrapperLib::kSourcePresetLoad, rig->mIds[position],
                                       WrapperLib::ParamValue(value.data(), value.size()));
    }
    WrapperLib::SamplesManager& manager = *rig->mManager;
    manager.OnEditedPresetChanged();
    CheckIndexes(manager);
    manager.RefreshSampleStates();
    manager.SetSample(manager.GetSamplesFolder() + "/Drums/kick.wav", rig->mIds[2], true);
    CheckIndexes(manager);
    return 0;
}
} // namespace VexoFuzz
