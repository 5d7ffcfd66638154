// Turning the edited preset between Single and Multi, and the temporary preset files that
// dragging a preset out of the editor writes.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetParamWrapper.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileLog.h"
#include "jucekelvoralib/src/Preset/Manager/PresetLoadingScope.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Conversions/SlotConversions.h"

namespace JuceKelvoraLib
{
namespace
{
// root + "/tmp/" + name; false, with nothing written, for a name that is no file name.
bool WriteTempPresetFile(const std::string& root, std::string& path, PresetData& preset)
{
    // An empty result means the name was refused; path is assigned only after this test, so the
    // caller's string stays as it was.
    const std::string target = JoinPresetPath(root, {"tmp", preset.mId.mName});
    if (target.empty())
    {
        LogPreset(CLog::kError, PresetLogHeader("IPresetManager", __LINE__, "WriteTempPresetFile"),
                  "can not write a preset whose name is not a file name : ", IPresetManager::ToLogString(preset.mId));
        return false;
    }
    path = target;
    return WritePresetFile(path, preset);
}
} // namespace

// Changes the identity alone: mode 1 marks a multi, and no parameter value or singles list is
// touched here.
bool IPresetManager::ConvertSingleToMultiOnSlot1()
{
    PresetDataId& edited = mEditedPreset.mPreset.mId;
    LogPreset(CLog::kNotice, "Convert Single On Slot 1 To Multi ", ToLogString(edited));
    edited.mMode = 1;
    edited.mTransientFlag2 = true;
    mEditedPreset.mModified = true;
    // Posted after the fields are set, because on the message thread the listeners run before this
    // call returns.
    PostListenerMessage(kEditedPresetChanged);
    return true;
}

bool IPresetManager::RemoveSlotToSingle(int32_t slot)
{
    LogPreset(CLog::kNotice, "Turn Multi to Single By removing slot ", slot);
    PresetData& edited = mEditedPreset.mPreset;
    edited.mId.mMode = 0;
    // The remaining slot gives the preset its name: with slots {A, B}, removing slot 2 yields A
    // and removing slot 1 yields B. Without exactly two entries the name stays.
    if (edited.mSlotIds.size() == 2)
        edited.mId.mName = edited.mSlotIds[slot == 2 ? 0 : 1].mName;
    PostListenerMessage(kEditedPresetChanged);
    return true;
}

// Works on the identity and singles list of the current slot. A target that is already a multi
// returns early, with no event and no transaction.
void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyFirstSingle)
{
    PresetDataId& target = CurrentSlotPreset();
    std::vector<PresetDataId>& singles = CurrentSlotSingles();
    LogPreset(CLog::kError, PresetLogHeader("IPresetManager", 481, "ConvertCurrentEditedPresetFromSingleToMulti"),
              "Convert Single To Multi ", ToLogString(target));
    if (target.mMode == 1)
        return;

    IUndoSystem* undo = GetUndoSystem();
    // Inside a transaction the caller opened, the changes join that one, and this method must not
    // end it.
    const bool openTransaction = undo != nullptr && !undo->IsInTransaction();
    if (openTransaction)
    {
        BeginPresetChange(0);
        undo->BeginTransaction("Convert to Multi", true);
    }

    // The count depends on the instrument: 13 gives twelve entries, while an instrument without
    // singles gives 0 and empties the list.
    const auto count = static_cast<std::size_t>(GetMaxSingleCount(static_cast<uint32_t>(target.mInstrumentIndex)));
    // Filled before the mode becomes 1, so every entry copies the identity while it is not yet
    // marked as a multi.
    singles.assign(count, target);
    PresetData& edited = mEditedPreset.mPreset;
    if (edited.mSlotChildren.size() != edited.mSlotIds.size())
        edited.mSlotChildren.assign(edited.mSlotIds.size(), {});
    CurrentSlotPreset().mMode = 1;

    const auto slot = static_cast<unsigned>(mCurrentSlot);
    if (copyFirstSingle)
    {
        CheckPresetParamWrapper();
        mPresetParamWrapper->SelectPresetParameters();
        const std::size_t length = CurrentSlotSingles().size();
        // Single 0 is the source, so copying starts at 1: a list of twelve receives eleven copies,
        // and a list of one or none receives nothing.
        for (std::size_t j = 1; j < length; ++j)
        {
            // Constructed inside the loop, so each scope ends with its own copy instead of
            // spanning all of them.
            PresetLoadingScope loading(*this, slot);
            mPresetParamWrapper->SelectPresetParameters();
            CopySingleParameters(*mPresetParamWrapper, 0, static_cast<int32_t>(j), slot);
        }
    }
    UpdateMultiModeParameter(slot);
    PostListenerMessage(kEditedPresetChanged);
    if (openTransaction)
    {
        // Undo recording is restored before the transaction closes; passing true lets a later
        // change still merge into it.
        RestoreUndoRecording();
        undo->EndTransaction(true);
    }
}

// Resets only the mode; the slot's singles list keeps its entries.
void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    PresetDataId& target = CurrentSlotPreset();
    LogPreset(CLog::kError, PresetLogHeader("IPresetManager", 533, "ConvertCurrentEditedPresetFromMultiToSingle"),
              "Convert Multi To Single ", ToLogString(target));
    target.mMode = 0;
    UpdateMultiModeParameter(static_cast<unsigned>(mCurrentSlot));
    PostListenerMessage(kEditedPresetChanged);
}

bool IPresetManager::WriteEditedPresetToTempFile(std::string& path)
{
    CheckPresetParamWrapper();
    // Slot 0 captures the live values of every slot, into a record separate from the edited
    // preset.
    PresetData record = CapturePresetData(*mPresetParamWrapper, 0);
    return WriteTempPresetFile(GetPresetRootFolder(), path, record);
}

bool IPresetManager::WriteSlotToTempFile(std::string& path, int32_t slot)
{
    CheckPresetParamWrapper();
    PresetData record = CapturePresetData(*mPresetParamWrapper, static_cast<unsigned>(slot));
    // Converts the captured copy, not the edited preset, and does so before writing because the
    // file takes its name and content from this record.
    ConvertQuodeckSlotToPluginSingle(record, static_cast<unsigned>(slot));
    return WriteTempPresetFile(GetPresetRootFolder(), path, record);
}

bool IPresetManager::WriteFileSlotToTempFile(std::string& path, int32_t slot, const std::string& file)
{
    PresetData record;
    // Works from a stored file, so no wrapper is needed; a failed read leaves path unchanged.
    if (!ReadPresetFile(file, record, true, false, true))
        return false;
    ConvertQuodeckSlotToPluginSingle(record, static_cast<unsigned>(slot));
    return WriteTempPresetFile(GetPresetRootFolder(), path, record);
}
} // namespace JuceKelvoraLib
