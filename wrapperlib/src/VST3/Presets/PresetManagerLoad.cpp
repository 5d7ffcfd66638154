// The plug-in's preset load: the loading state, the handshake with the audio side, the slot
// locks around the base load, the binding check and the host refresh.

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataNeighbours.h"
#include "wrapperlib/src/VST3/Parts/HardwareDisplayName.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "basictools/Log.h"
#include "basictools/Timing.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <chrono>
#include <optional>
#include <thread>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

constexpr int32_t kSlotDirtyPresetLoaded = 4;
constexpr int kMaxAudioWaits = 100;
} // namespace

bool PresetManager::Load(PresetData& preset, unsigned slot)
{
    if (mController == nullptr)
        return true;
    const CTiming timing("PresetManager::Load", CLog::kNotice, true);
    // Every value the load moves changes the processing path's copy of the mappings: one
    // copy is published when the load, its refresh included, has ended, not one per change.
    // Elsewhere the values go to the message thread, whose changes publish there.
    std::optional<ParamMappingMgr::SnapshotScope> snapshot;
    if (BaseController::IsOnMessageThread())
        snapshot.emplace(mController->GetParamMappingMgr());
    std::atomic<int32_t>* loadState = slot < BaseController::kSlotCount ? &mController->GetSlotLoadState(slot) : nullptr;
    bool locked = false;
    try
    {
        // What the host played before this load is older than the preset: each parameter's
        // latest applied now, not after it, where a drain would overwrite the values just
        // loaded; the ring's older entries are passed over after it.
        if (ProcessDataManager* processData = mController->GetProcessDataManager())
        {
            processData->TakeLatestPlayedValues();
            // What the audio side sent back for the old values (a macro's mapped targets
            // among them) would land on top of the new preset's values.
            if (slot == 0 && BaseController::IsOnMessageThread())
                processData->DropQueuedOutputParams(0);
        }
        if (loadState != nullptr && loadState->load() == 0 && !IsRestoringState())
            loadState->store(1);
        SetPresetLoading(true, slot);
        WaitForAudioSide(slot);
        LockSlots(true, slot);
        locked = true;
        if (loadState != nullptr)
            loadState->store(0);
        PreloadInstruments(preset, slot);
        const bool loaded = IPresetManager::Load(preset, slot);
        const bool bound = CheckBindingsAndResetNotes(slot);
        locked = false;
        LockSlots(false, slot);
        // The controller ends the loading state when it handles this notice.
        mController->GetMessaging().SetSlotDirty(kSlotDirtyPresetLoaded, slot);
        PublishPresetName();
        if (!IsRestoringState())
            mController->GetHostReports().AskHostToRereadValues();
        return loaded && bound;
    }
    catch (const std::exception& error)
    {
        // Locked slots would stay silent and a loading state that never ends would keep
        // undo recording off: both end here, whatever failed.
        Logger().Log("preset", CLog::kError, LOG_SOURCE, " [ Load ] ", "preset load failed: ", error.what());
        if (locked)
            LockSlots(false, slot);
        if (loadState != nullptr)
            loadState->store(0);
        AbandonLoad(slot);
        return false;
    }
}

void PresetManager::SetPresetLoading(bool loading, unsigned slot)
{
    if (mController == nullptr)
        return;
    mController->SetPresetLoadingFlag(loading);
    mController->SetSlotLoading(slot, loading);
    if (slot == 0 && !IsRestoringState())
        WriteLoadingParameter(loading);
    if (loading)
    {
        BeginPresetChange(0);
        return;
    }
    EndPresetChange();
    for (IListener* listener : GetListeners())
        listener->OnPresetLoadingEnded();
}

void PresetManager::AbandonLoad(unsigned slot)
{
    mController->SetPresetLoadingFlag(false);
    mController->SetSlotLoading(slot, false);
    if (slot == 0 && !IsRestoringState())
        WriteLoadingParameter(false);
    RestoreUndoRecording();
    for (IListener* listener : GetListeners())
        listener->OnPresetLoadingEnded();
}

void PresetManager::WriteLoadingParameter(bool loading)
{
    const int32_t id = MandatoryParamId(kMandatoryPresetLoading, 0);
    if (id == -1)
        return;
    Logger().Log("audio_engine", CLog::kNotice, "[Controller] set param PresetLoading to ", loading ? 1 : 0);
    WriteFloat(id, loading ? 1.0f : 0.0f);
}

void PresetManager::WaitForAudioSide(unsigned slot)
{
    if (slot >= BaseController::kSlotCount || !mController->IsAudioStarted())
        return;
    // The audio side clears the request after its next block, so this lasts one block when
    // the host is playing and the full 100 ms only when it has stopped calling.
    std::atomic<int32_t>& state = mController->GetSlotLoadState(slot);
    for (int wait = 0; wait < kMaxAudioWaits && state.load() == 1; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PresetManager::LockSlots(bool lock, unsigned slot)
{
    mController->LockProcessorSlots(lock, slot);
}

void PresetManager::PreloadInstruments(const PresetData& preset, unsigned slot)
{
    if (!IsHostProductInstrument(preset.mId.mInstrumentIndex))
        return;
    auto preload = [this](unsigned part, int32_t instrument) { mController->PreloadEngineParameters(part, instrument); };
    if (slot > 0)
    {
        int32_t instrument = 0;
        if (preset.mSlotIds.size() < slot)
            Logger().Log("preset", CLog::kInfo, "Cannot get instrument on slot ", slot, " - only ",
                         preset.mSlotIds.size(), " slots availables");
        else
            instrument = preset.mSlotIds[slot - 1].mInstrumentIndex;
        preload(slot, instrument);
        return;
    }
    if (!preset.mSlotIds.empty())
        preload(1, preset.mSlotIds[0].mInstrumentIndex);
    if (preset.mSlotIds.size() >= 2)
        preload(2, preset.mSlotIds[1].mInstrumentIndex);
}

bool PresetManager::CheckBindingsAndResetNotes(unsigned slot)
{
    const bool bound = mController->CheckBindingAndInitCaches(slot);
    // Straight to the processors: a controller-side change of these never travels upward.
    mController->PulseNotesOff(slot);
    return bound;
}

void PresetManager::PublishPresetName()
{
    // The values are applied and the slots free by now: without a browser only the display
    // stays as it was.
    if (!HasPresetBrowserController())
    {
        Logger().Log("preset", CLog::kError, LOG_SOURCE, " [ Load ] ",
                     "The preset Browser Controller hasn't been created yet");
        return;
    }
    // The display text needs the current preset and the playlist view only, not the lists.
    JuceKelvoraLib::IPresetBrowserController* browser = GetUnpreparedPresetBrowserController();
    if (browser == nullptr)
        return;
    const std::optional<JuceKelvoraLib::IPresetBrowserController::SLoadedPresetDisplay> display =
        browser->DescribeLoadedPresetForDisplay();
    if (!display)
        return;
    ShowOnHardwareDisplay(display->mLive ? FormatPresetNameForDisplay({display->mItem, display->mGroup, true})
                                         : display->mText);
}
} // namespace WrapperLib
