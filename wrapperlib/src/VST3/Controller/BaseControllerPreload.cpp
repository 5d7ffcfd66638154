// Preparing a part of a multi preset: the part lets go of what it held, reads its
// instrument's description, gets parameters, actions and a processor of its own, and is
// switched active. Also the editor's visibility as the parameters announce it.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsMixer.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"
#include "enginelib/src/Params/ParamId.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/Timing.h"

#include <filesystem>
#include <system_error>

namespace WrapperLib
{
namespace
{
constexpr uint32_t kGuiVisibleEntry = 13; // reserved internal "GUI Visible"
// The preset host, whose data may hold a copy of each part instrument's files.
constexpr JuceKelvoraLib::InstrumentId kPresetHostInstrument = 60;

CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// A part's parameters cannot be learned: MIDI learn serves the main instrument.
void ClearMidiAssignable(InstrumentParamDesc& table)
{
    for (uint32_t index = 0; index < table.GetVstParamCount(); ++index)
        if (ParamDescriptor* descriptor = table.FindDescriptor(index))
            descriptor->mFlags &= ~kMidiAssignable;
    for (uint32_t index = 0; index < table.GetInternalParamCount(); ++index)
        if (ParamDescriptor* descriptor = table.FindDescriptor(index | kInternalParamIdFlag))
            descriptor->mFlags &= ~kMidiAssignable;
}
} // namespace

const std::string& BaseController::GetSlotInstrumentName(uint32_t slot) const
{
    static const std::string kNone;
    return slot < kSlotCount ? mSlotInstrumentNames[slot] : kNone;
}

void BaseController::PreloadEngineParameters(uint32_t slot, int32_t instrument)
{
    if (slot != 1 && slot != 2)
        return;
    const std::string name =
        instrument > 0 ? JuceKelvoraLib::GetInstrumentFullName(static_cast<JuceKelvoraLib::InstrumentId>(instrument))
                       : std::string();
    if (name == mSlotInstrumentNames[slot])
    {
        SetSlotActive(slot, static_cast<uint32_t>(instrument > 0 ? instrument : 0));
        return;
    }
    const CTiming timing("Preload Engine " + name, CLog::kNotice, true);
    if (!mSlotInstrumentNames[slot].empty())
        mSlots[slot].mPreferences.Save();

    int32_t processorIndex = -1;
    if (!name.empty())
        processorIndex = ProcessorDescriptors::Instance()->FindByFullName(name).mProcessorId;

    TakePartDown(slot);

    Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
    std::string folder;
    std::string description;
    if (!name.empty() && resources.FindFile(name + ".xml", folder, false))
    {
        description = folder + name + ".xml";
        resources.AddNewResourcesPath(folder);
    }
    bool parsed = false;
    if (!description.empty())
    {
        ContentLoader loader(static_cast<uint32_t>(instrument), mHardwareControllerNames);
        const int result = loader.Load(description, mHostName);
        if (result == Kelvora::MultiThreadLoader::kFailed)
        {
            Logger().Log("param", CLog::kError, "The parameter file '", description, "' has not been parsed correctly");
            // The part stays empty and silent, so that the next try parses again instead of
            // finding a part that only looks prepared.
            EmptyPart(slot);
            return;
        }
        if (InstrumentParamDesc* table = InstrumentParamDescArray::Instance()->GetAt(static_cast<uint32_t>(instrument)))
            ClearMidiAssignable(*table);
        parsed = true;
    }

    mSlots[slot].mInstrumentIndex = static_cast<uint32_t>(instrument > 0 ? instrument : 0);
    CreateAndAddAllParameters(slot, parsed ? static_cast<uint32_t>(instrument) : 0xFFFFFFFFu);
    if (!name.empty())
    {
        CreateAndAddAllParamActions(slot, name);
        StartPartProcessor(slot, processorIndex, instrument);
        mPartControllerTargets.Build(slot, mDescProxy,
                                     PartMidiConfigPaths(resources.GetProgramDataRoot(), name,
                                                         JuceKelvoraLib::GetInstrumentFullName(kPresetHostInstrument)));
        PointPartPreferences(slot, name);
    }
    resources.AddNewResourcesPath(resources.GetProgramDataPath());
    if (mHardware.GetRemoteController() != nullptr)
        mHardware.GetRemoteController()->ClearSlot(slot);
    mSlotInstrumentNames[slot] = name;
    RefreshSlotTransferLinks(slot);
    SetSlotActive(slot, mSlots[slot].mInstrumentIndex);
}

void BaseController::TakePartDown(uint32_t slot)
{
    if (mPlugInsMixer != nullptr)
    {
        mProcessDataManager->ClearSlotQueues(slot);
        mPlugInsManager->InitPlugIns(-1, slot, 0);
    }
    if (auto* presets = dynamic_cast<PresetManager*>(mPresetManager.get()))
        presets->RemoveSlotOfEditedPreset(slot);
    // The part's editor points at its actions and samples manager: it goes before them.
    mEditor.ClearSlotGui(slot);
    // The part is empty until its new instrument is in place.
    mSlotInstrumentNames[slot].clear();
    mPartControllerTargets.Forget(slot);
    std::vector<std::unique_ptr<IParamAction>>& actions = mSlots[slot].mActions.mActions;
    while (!actions.empty())
        actions.pop_back();
    std::unique_ptr<JuceKelvoraLib::ISamplesManager>& samples = mSlots[slot].mActions.mSamplesManager;
    if (samples != nullptr)
        if (JuceKelvoraLib::ISampleMissingPopup* popup = GetSampleMissingPopup())
            popup->RemoveComponent(samples.get());
    samples.reset();
}

void BaseController::EmptyPart(uint32_t slot)
{
    mSlots[slot].mInstrumentIndex = 0;
    CreateAndAddAllParameters(slot, 0);
    RefreshSlotTransferLinks(slot);
    SetSlotActive(slot, 0);
}

void BaseController::StartPartProcessor(uint32_t slot, int32_t processorIndex, int32_t instrument)
{
    if (mPlugInsMixer == nullptr)
        return;
    mProcessDataManager->ClearSlotQueues(slot);
    mPlugInsManager->InitPlugIns(processorIndex, slot, instrument);
    if (slot >= mPlugInsManager->GetSlotCount())
    {
        Logger().Log("process", CLog::kError, "invalid processor slot id");
        return;
    }
    if (PlugInHandler* handler = mPlugInsManager->GetHandler(slot))
    {
        mProcessDataManager->SetFeedbackStreamCount(slot, handler->GetProcessorInfo().mFeedbackNumber,
                                                    GetProcessSetup().sampleRate);
        BindStreamParameters(slot);
    }
}

void BaseController::PointPartPreferences(uint32_t slot, const std::string& name)
{
    // The part's preferences live in the user's data folder of its instrument: the installed
    // instrument may be read-only and is shared by every user.
    const Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
    if (resources.GetProgramDataRoot().empty())
        return;
    const std::string folder = resources.GetProgramDataRoot() + "/Kelvora/" + name;
    std::error_code error;
    std::filesystem::create_directories(folder + "/tmp", error);
    mSlots[slot].mPreferences.SetDataFolder(folder);
}

void BaseController::SetGuiVisible(bool visible)
{
    mEditorVisible[0].exchange(visible);
    // The browser's idle poll is for what the editor shows: it rests with the editor.
    if (mPresetManager != nullptr)
        if (JuceKelvoraLib::IPresetBrowserController* browser = mPresetManager->GetUnpreparedPresetBrowserController())
            browser->SetListsShown(visible);
    const int32_t slotZeroId = mControllerInternalParamIds[0][kGuiVisibleEntry];
    if (!mInitialized.load() || slotZeroId == -1)
        return;
    const float value = visible ? 1.0f : 0.0f;
    SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(slotZeroId), value);
    const int32_t part = mPresetManager != nullptr ? mPresetManager->GetCurrentSlot() : 0;
    if (part <= 0 || part > 2 || mSlots[static_cast<uint32_t>(part)].mUIBuilder == nullptr)
        return;
    mEditorVisible[static_cast<uint32_t>(part)].exchange(visible);
    const int32_t partId = mControllerInternalParamIds[static_cast<uint32_t>(part)][kGuiVisibleEntry];
    if (partId != -1 && LookUpParam(static_cast<uint32_t>(partId)) != nullptr)
        SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(partId), value);
}
} // namespace WrapperLib
