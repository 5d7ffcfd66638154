// Saving from the toolbar: the rules that turn a save into a save-as, the filling of the save
// popup and the data handed to the preset manager.

#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"

#include "jucekelvoralib/src/Preset/Manager/SaveFailureText.h"
#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "enginelib/src/Params/PartParameterPrefix.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <array>
#include <chrono>

namespace JuceKelvoraLib
{
namespace
{
// Carries a save from the toolbar to the preset manager. SavePreset works out which id is meant,
// turns the save into a save-as where a plain one can't be done, and then either opens the popup
// or calls PopupSaveOk itself. The popup gets this toolbar as its listener, and PopupSaveOk builds
// the data to store from the confirmed id. The part travels between the two in mSavePartIndex, so
// SavePreset has to set it first.
constexpr int32_t kOwnInstrument = 51;
constexpr int32_t kHostMulti = 60;
constexpr const char* kHostName = "Quodeck";

uint64_t NowInSeconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

void LogNotice(const char* text, const PresetDataId& id)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kNotice, LOG_SOURCE, " ", text,
                                      IPresetManager::ToLogString(id));
}
} // namespace

void BrowserToolbarPreset::SavePreset(bool saveAs, int32_t part)
{
    mPresetManager.IncrementStatistic("Preset", part != 0 ? "Save As Part" : "Save As");
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    // Refused before the save popup asks for anything it could not store.
    if (Controller().RefuseWhileReadOnly("The preset \"" + edited.mId.mName + "\""))
        return;
    int32_t chosenPart = 0;
    PresetDataId id = edited.mId;
    // Only a kHostMulti preset is saved by part. In mode 0 the part is forced to 1; otherwise the
    // caller's part counts: 3 takes mSlotIds[2], and 0 keeps the preset's own id. For other
    // instruments chosenPart stays 0.
    if (edited.mId.mInstrumentIndex == kHostMulti)
    {
        chosenPart = edited.mId.mMode == 0 ? 1 : part;
        if (chosenPart > 0 && static_cast<size_t>(chosenPart) <= edited.mSlotIds.size())
            id = edited.mSlotIds[static_cast<size_t>(chosenPart) - 1];
    }
    // Kept in a member because PopupSaveOk receives only an id and may run long after this method
    // has returned.
    mSavePartIndex = chosenPart;

    // A factory preset can be overwritten only in sound design mode. A playlist entry is exempt
    // here and is checked further down.
    if (id.mFactory && !mPresetManager.GetSoundDesignMode() && id.mPlaylistPreset == 0)
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kNotice, LOG_SOURCE,
                                          " can t save factory preset, use save as instead");
        saveAs = true;
    }
    // PopupSaveOk stores nothing without a name and a pack, so the user has to supply them in the
    // popup.
    if (id.mName.empty() || id.mPack.empty())
    {
        LogNotice("can t save preset with no name or bank or type, use save as instead p b t ", id);
        saveAs = true;
    }
    if (id.mPlaylistPreset != 0)
    {
        // Without a playlist controller there is no current row either.
        const PlaylistController* playlists = Controller().GetPlaylistControllerObject();
        if (playlists == nullptr || playlists->mCurrentRow < 0)
        {
            LogNotice("Can t save preset if the file have already been deleted, use save as instead p b t ", id);
            saveAs = true;
        }
    }
    if (saveAs && mSavePopupAlive != nullptr)
    {
        id.mPlaylistPreset = 0;
        // The popup gets the caller's part, not chosenPart: a mode 0 host preset saved with part 0
        // has a title that names no part, though slot 1 is what gets saved.
        OpenSaveAsPopup(*mSavePopup, id, this, part);
        mSavePopup->OpenComponent(std::string());
        return;
    }
    // The direct route stamps the time itself, since no popup handles the id.
    id.mSaveTime = NowInSeconds();
    PopupSaveOk(id);
}

// Part 3 asks for prefix 3 on a host instrument and for prefix 2 on others. If no prefix comes
// back, the title is "Save As (Part 3)".
std::string BrowserToolbarPreset::MakeSaveAsTitle(const PresetDataId& id, int32_t part)
{
    if (part != 0)
    {
        // The hosts' parts are numbered from 1 in their prefixes, the other instruments' from 0.
        const bool host = IPresetManager::IsHostProductInstrument(id.mInstrumentIndex);
        const std::string name =
            WrapperLib::GetPartParameterPrefix(host ? part : part - 1, id.mInstrumentIndex).mDisplayPrefix;
        return "Save As (" + (name.empty() ? "Part " + std::to_string(part) : name) + ")";
    }
    if (id.mInstrumentIndex == kHostMulti && id.mMode == 1)
        return std::string("Save As ") + kHostName + " Preset";
    return "Save As";
}

void BrowserToolbarPreset::OpenSaveAsPopup(PresetSavePopup& popup, const PresetDataId& id,
                                           SavePopupListener* listener, int32_t part)
{
    PresetDataId base = id;
    base.mPlaylistPreset = 0;
    PresetBrowserController& controller = Controller();
    popup.OpenSaveAs(base, listener, part);
    if (Button* title = popup.GetTitle())
        title->SetText(MakeSaveAsTitle(id, part));
    std::map<std::string, std::vector<std::string>> byCategory;
    controller.ListCharacteristicsByType(byCategory);
    // A category that the controller doesn't list, or that has no list component, is left as it
    // is. Items are set before the names are selected, so that the selection meets the new
    // entries.
    for (const auto& [category, list] : popup.GetCharacteristicLists())
    {
        const auto found = byCategory.find(category);
        if (found == byCategory.end() || list == nullptr)
            continue;
        list->SetItems(found->second, 0, false);
        const auto chosen = id.mCharacteristics.find(category);
        if (chosen != id.mCharacteristics.end())
            list->SelectNames(chosen->second, true);
    }
}

// Returns false only when the manager's save fails. An id that can't be stored returns true with
// nothing written, so true is no proof of a save.
bool BrowserToolbarPreset::PopupSaveOk(const PresetDataId& id)
{
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    // Built apart from the edited preset, which stays unchanged if the save fails. Only the id,
    // the slot ids and the slot children are carried over.
    PresetData data;
    data.mId = edited.mId;
    data.mSlotIds = edited.mSlotIds;
    data.mSlotChildren = edited.mSlotChildren;
    const int32_t part = mSavePartIndex;
    if (part == 0)
    {
        data.mId = id;
        data.mId.mInstrumentIndex = kOwnInstrument;
    }
    else
    {
        // A part beyond the edited preset's parts is not saved at all.
        if (static_cast<size_t>(part) > data.mSlotIds.size())
            return true;
        // In mode 0 the preset takes the new id along with its slot. In mode 1, saving part 2
        // replaces only mSlotIds[1] and the preset keeps its own id.
        if (edited.mId.mMode == 0)
        {
            data.mId = id;
            data.mId.mInstrumentIndex = kHostMulti;
            data.mId.mMode = 0;
        }
        data.mSlotIds[static_cast<size_t>(part) - 1] = id;
    }
    data.mId.mTransientFlag2 = false;
    if (data.mId.mName.empty() || data.mId.mPack.empty())
        return true;
    // A loaded entry stays loaded after its copy is saved as a preset; once the entry is gone
    // (no current row, as SavePreset finds it) the saved preset is loaded, as after any save.
    const PlaylistController* playlists = Controller().GetPlaylistControllerObject();
    const bool playlistCopy = edited.mId.mPlaylistPreset != 0 && playlists != nullptr && playlists->mCurrentRow >= 0;
    // Whether a file is there before: what the failure message says is left of it.
    const bool existed = !Controller().FindPresetFilePath(data.mId, true).empty();
    // Saving may lead to this toolbar being deleted. The log entry needs no toolbar, but the error
    // popup and the signal do.
    juce::Component::SafePointer<juce::Component> self(this);
    if (!mPresetManager.Save(data, static_cast<unsigned>(part), !playlistCopy))
    {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, "PopupSaveOk", ": could not save preset ... ",
                                          IPresetManager::ToLogString(data.mId));
        if (self != nullptr)
            ShowError(SaveFailureText(id.mName, mPresetManager.LastSaveWroteFile(), existed));
        return false;
    }
    // No signal for a copy made from a playlist entry, because the entry stays loaded.
    if (self != nullptr && !playlistCopy)
        mSaveDone.Emit(*this);
    return true;
}

void BrowserToolbarPreset::PopupSaveClosed()
{
    ReleaseToggles();
}

// Each popup is checked for existence first. JUCE's isVisible reads the component's own flag, so a
// hidden parent does not count.
bool BrowserToolbarPreset::IsPopupShowing() const
{
    return (mSavePopupAlive != nullptr && mSavePopupAlive->isVisible()) ||
           (mMessagePopupAlive != nullptr && mMessagePopupAlive->isVisible());
}

// Local time, with 14:07 ending the text as 14h07. The result is empty when the time can't be
// converted. The text takes 14 characters for a four-digit year, well within the buffer.
std::string BrowserToolbarPreset::FormatTimestamp(std::time_t when)
{
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
        return {};
    std::array<char, 32> buffer{};
    const size_t length = std::strftime(buffer.data(), buffer.size(), "%Y%m%d_%Hh%M", &local);
    return length == 0 ? std::string() : std::string(buffer.data(), length);
}

std::string BrowserToolbarPreset::MakeTimestamp() const
{
    // A clock set in mClock replaces the system time, which makes the result repeatable.
    return FormatTimestamp(mClock ? mClock() : std::time(nullptr));
}
} // namespace JuceKelvoraLib
