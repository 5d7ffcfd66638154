// Loading presets into the parameters, saving them from the parameters, and the captures
// and single copies the editor and the multi loader use.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/Preset/Manager/PresetLoadingScope.h"
#include "jucekelvoralib/src/Preset/Manager/PresetSlotValues.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "basictools/Timing.h"

namespace JuceKelvoraLib
{
// The order is fixed: choose the mode, convert the stored values, write the parameters, then make
// the record the edited preset. The caller's record changes on the way, because conversion and
// version stamps happen in place. An empty name or pack returns false before any parameter is
// written.
bool IPresetManager::Load(PresetData& preset, unsigned slot)
{
    CheckPresetParamWrapper();
    IPresetParamWrapper& wrapper = *mPresetParamWrapper;
    // The mode decides which parameters GetParameterIds lists and the change source of the writes,
    // 1 for a restored state and 4 for a preset load, so it must be set before the ids are
    // fetched.
    if (IsRestoringState())
        wrapper.SelectStateParameters();
    else
        wrapper.SelectPresetParametersForLoad();

    if (preset.mId.mName.empty() || preset.mId.mPack.empty())
    {
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", 599, "Load"),
                  "can not load a preset that has no bank nor preset name : ", ToLogString(preset.mId));
        return false;
    }

    std::string timerText = "IPresetManager: Load Preset " + ToLogString(preset.mId);
    for (const PresetDataId& entry : preset.mSlotIds)
        timerText += "\n Single - " + ToLogString(entry);
    CTiming timing(timerText, CLog::kNotice, true);

    const bool hostSingle = IsHostProductInstrument(preset.mId.mInstrumentIndex) && preset.mId.mMode == 0;
    // A mode 0 preset of a host product takes the ids of slot 0, which means every slot in use,
    // even when slot is 2; the conversion below still receives 2.
    const std::vector<unsigned> ids = wrapper.GetParameterIds(hostSingle ? 0 : slot);
    PrepareSlotValues(wrapper, ids, preset, slot);
    {
        // Pairs BeginApplying with EndApplying even when a write throws. The wrapper may look up
        // all values at once, so the preset must not change inside this block and its conversion
        // has to come before.
        struct SApplying
        {
            SApplying(IPresetParamWrapper& wrapper, const PresetData& preset, const std::vector<unsigned>& ids)
                : mWrapper(wrapper)
            {
                mWrapper.BeginApplying(preset, ids);
            }
            ~SApplying() { mWrapper.EndApplying(); }
            SApplying(const SApplying&) = delete;
            SApplying& operator=(const SApplying&) = delete;
            IPresetParamWrapper& mWrapper;
        } applying(wrapper, preset, ids);
        for (unsigned id : ids)
            wrapper.ApplyParameterFromPreset(preset, id);
    }

    SetEditedPreset(preset, slot);
    // A notice: the browser that has made no lists yet needs none made for it.
    if (IPresetBrowserController* browser = GetUnpreparedPresetBrowserController())
        browser->OnPresetLoaded(preset);
    return true;
}

// The preset is read first, so a failure returns before an undo step or the loading state begins.
bool IPresetManager::LoadSingle(const PresetDataId& id, int32_t sourceSingle, int32_t targetSingle)
{
    CheckPresetParamWrapper();
    // A single whose preset cannot be read stays as it is: loading defaults into it would
    // silently replace the user's sound and name it after a preset that was never read.
    const std::string path = HasPresetBrowserController() ? GetPresetBrowserController().FindPresetPath(id, true) : "";
    PresetData read;
    if (path.empty() || !ReadPresetFile(path, read, true, false, true))
    {
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "LoadSingle"),
                  "could not read the preset to load into single ", targetSingle + 1, " : ", ToLogString(id));
        return false;
    }

    const int32_t slot = mCurrentSlot;
    const auto slotIndex = static_cast<unsigned>(slot);
    IUndoSystem* undo = GetUndoSystem();
    // Opens a transaction only when none is running; inside a caller's transaction the writes join
    // that one, and ending it stays with the caller.
    const bool openTransaction = undo != nullptr && !undo->IsInTransaction();
    if (openTransaction)
        undo->BeginTransaction("Single " + std::to_string(targetSingle + 1) + " Load : " + id.mName, true);
    {
        PresetLoadingScope loading(*this, slotIndex);
        IPresetParamWrapper& wrapper = *mPresetParamWrapper;
        wrapper.SelectPresetParameters();

        // Moves the source single's values to the target and then to the slot, so that the record
        // fits the ids listed next. A negative source counts as single 0.
        ConvertPresetChildXToChildY(read, sourceSingle < 0 ? 0 : sourceSingle, targetSingle);
        ConvertPresetToQuodeckSlot(read, slotIndex, 2);
        const std::vector<unsigned> ids = GetParameterIndices(wrapper, targetSingle, slotIndex);
        PrepareSlotValues(wrapper, ids, read, slotIndex);
        for (unsigned paramId : ids)
            wrapper.ApplyParameterFromPreset(read, paramId);

        PresetData& edited = mEditedPreset.mPreset;
        // Only the target's identity is replaced in the edited preset. With targetSingle 1, slot 3
        // of a host product that has an entry for it writes mSlotChildren[2][1]; otherwise
        // mSlotIds[1] is written. A target outside the list changes no identity.
        std::vector<PresetDataId>* list = &edited.mSlotIds;
        if (IsHostProductInstrument(edited.mId.mInstrumentIndex) && slot != 0 && slotIndex - 1 < edited.mSlotIds.size())
            list = &edited.mSlotChildren.at(slotIndex - 1);
        if (targetSingle >= 0 && static_cast<std::size_t>(targetSingle) < list->size())
            (*list)[static_cast<std::size_t>(targetSingle)] = id;
    }
    if (openTransaction)
        undo->EndTransaction(false);
    return true;
}

// The info argument supplies identities only; the values come from the live parameters through
// CapturePresetData.
bool IPresetManager::Save(const PresetData& info, unsigned slot, bool makeEdited)
{
    CheckPresetParamWrapper();
    IPresetParamWrapper& wrapper = *mPresetParamWrapper;
    wrapper.SelectPresetParametersForCapture();
    PresetData record = CapturePresetData(wrapper, slot);
    if (HasPresetBrowserController())
        GetPresetBrowserController().OnPresetSaving(record);
    if (&info != &record)
    {
        // These replace the identities copied from the edited preset. They must be in place before
        // the versions are stamped, or the copies would overwrite the stamps.
        record.mId = info.mId;
        record.mSlotIds = info.mSlotIds;
        record.mSlotChildren = info.mSlotChildren;
    }

    // The versions are stamped here so that an instrument of unknown version keeps the
    // version it has.
    SetInstrumentVersions(wrapper, record);
    SPresetSaveContext context;
    context.mPresetRoot = mRootFolder;
    context.mSoundDesignMode = GetSoundDesignMode();
    if (HasPresetBrowserController())
    {
        context.mDatabase = GetPresetBrowserController().GetDatabaseFiles();
        context.mPlaylist = GetPresetBrowserController().GetPlaylistController();
    }
    context.mFileWritten = &mLastSaveWroteFile;
    const bool saved = SavePresetFileAndUpdatePresetList(record, slot, true, makeEdited, context);
    if (!(makeEdited && saved))
        return saved;

    const PresetDataId& edited = mEditedPreset.mPreset.mId;
    // Decided while mEditedPreset still holds the previous identity. The same name in another pack
    // counts as another preset and gets the change bracket; saving under the same identity does
    // not.
    const bool otherPreset = record.mId.mName != edited.mName || record.mId.mPack != edited.mPack ||
                             record.mId.mInstrumentIndex != edited.mInstrumentIndex;
    if (otherPreset)
        BeginPresetChange(0);
    SetEditedPreset(record, slot);
    if (otherPreset)
        EndPresetChange();
    return true;
}

PresetData IPresetManager::CapturePresetData(IPresetParamWrapper& wrapper, unsigned slot)
{
    // Starting from the edited preset keeps its identities and the values of parameters that are
    // not listed. The listing follows the wrapper's current mode, so callers select one first.
    PresetData copy = mEditedPreset.mPreset;
    for (unsigned id : wrapper.GetParameterIds(slot))
        wrapper.StoreParameterInPreset(copy, id);
    return copy;
}

PresetData IPresetManager::CaptureEditedPreset()
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->SelectPresetParametersForCapture();
    return CapturePresetData(*mPresetParamWrapper, 0);
}

PresetData IPresetManager::CaptureSinglePresetData(IPresetParamWrapper& wrapper, int32_t single, unsigned slot)
{
    // Starts empty, unlike CapturePresetData, so the record holds this single's values and no
    // identity.
    PresetData record;
    for (unsigned id : GetParameterIndices(wrapper, single, slot))
        wrapper.StoreParameterInPreset(record, id);
    return record;
}

bool IPresetManager::CopySingleParameters(IPresetParamWrapper& wrapper, int32_t from, int32_t to, unsigned slot)
{
    PresetData record = CaptureSinglePresetData(wrapper, from, slot);
    // For a slot other than 0 the captured values are first brought to the plug-in's own single
    // form, then moved from one single to the other, and finally converted back to the slot.
    if (slot != 0)
    {
        record.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        record.mSlotIds.clear();
        record.mSlotChildren.clear();
        ConvertQuodeckSlotToPluginSingle(record, slot);
    }
    // Replaces the temporary identity set above, which the conversion out of the slot needed.
    record.mId = CurrentSlotPreset();
    ConvertPresetChildXToChildY(record, from, to);
    ConvertPresetToQuodeckSlot(record, slot, 2);
    const std::vector<unsigned> ids = GetParameterIndices(wrapper, to, slot);
    PrepareSlotValues(wrapper, ids, record, slot);
    for (unsigned id : ids)
        wrapper.ApplyParameterFromPreset(record, id);
    return true;
}

bool IPresetManager::CopySingleToSingle(int32_t from, int32_t to)
{
    const auto slot = static_cast<unsigned>(mCurrentSlot);
    // Spans the whole copy, so the loading state ends on a throw too. The mode is selected inside
    // it because CopySingleParameters selects none itself.
    PresetLoadingScope loading(*this, slot);
    CheckPresetParamWrapper();
    mPresetParamWrapper->SelectPresetParameters();
    CopySingleParameters(*mPresetParamWrapper, from, to, slot);
    return true;
}
} // namespace JuceKelvoraLib
