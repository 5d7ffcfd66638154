// The info viewer's actions on the shown presets: the favourite toggle, saving, stepping on
// and the deletion with its question.

#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/NotDoneText.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include <filesystem>

namespace JuceKelvoraLib
{
void PresetInfoViewer::SetPresetFavorite(int value)
{
    PresetBrowserController& controller = Controller();
    controller.SetFavorite(mInfo.mFields.presetKeys, value > 0);
    if (IsMultipleSelection())
        return;
    mPresetManager.SetEditedPresetFavorite(value > 0);
    NotifyEditedPresetChanged();
}

void PresetInfoViewer::NotifyEditedPresetChanged()
{
    // A listener may take others out of the set: each is told only while it is still in it.
    const std::set<IPresetManager::IListener*> listeners = mPresetManager.GetListeners();
    for (IPresetManager::IListener* listener : listeners)
        if (mPresetManager.GetListeners().count(listener) != 0)
            listener->OnEditedPresetChanged();
}

void PresetInfoViewer::SavePreset(int value)
{
    if (value != 0 && (!mEditing || ApplyChanges()))
        mSave.Emit(*this);
}

void PresetInfoViewer::SaveAndLoadNextPreset()
{
    ApplyChanges();
    Controller().StepSelectionDeferred(1, true);
}

PresetInfoViewer::SPendingDeletion PresetInfoViewer::CaptureDeletion()
{
    PresetBrowserController& controller = Controller();
    const SPresetInfos& shown = mInfo.mFields;
    SPendingDeletion deletion;
    const PlaylistController* playlists = controller.GetPlaylistControllerObject();
    if (playlists != nullptr && playlists->mCurrentRow != -1 && shown.presetKeys.size() == 1 &&
        !shown.filePath.empty() && shown.filePath == playlists->GetCurrentPreset().mFilePath)
    {
        deletion.mPlaylistPath = shown.filePath;
        return deletion;
    }
    Database& database = controller.GetModel().mDatabase;
    for (const std::string& key : shown.presetKeys)
        if (!key.empty())
            deletion.mKeysAndPaths.emplace_back(key, controller.RowWriter().GetPresetPath(database, key));
    return deletion;
}

void PresetInfoViewer::DeletePresets(int value)
{
    if (value == 0 || !Controller().AreViewsAttached())
        return;
    if (mEditing)
    {
        ShowInfos(mInfo.mFields);
        mEditing = false;
        UpdateEditState();
    }
    if (mMessagePopupAlive == nullptr)
        return;
    mMessagePopup->ShowInfo();
    mMessagePopup->SetTitleText("Delete Presets");
    if (!IsEditable())
    {
        mMessagePopup->SetMessage("You are not allowed to delete the selected presets");
        mMessagePopup->SetButton(0, "Ok", nullptr, true, true);
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    const size_t count = mInfo.mFields.presetKeys.size();
    if (count == 0)
        return;
    const std::string text = "Are you sure you want to delete " + std::to_string(count) +
                             (count == 1 ? " preset ?" : " presets ?");
    juce::Component::SafePointer<juce::Component> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [this, self, deletion = CaptureDeletion()] { return self == nullptr || OnDeleteConfirmed(deletion); }, true,
        true);
    mMessagePopup->SetButton(1, "Cancel", nullptr, true, true);
    mMessagePopup->SetMessage(text);
    mMessagePopup->OpenComponent(std::string());
}

std::string PresetInfoViewer::NotChangedText(const std::vector<std::string>& names, const std::string& done)
{
    return PresetsNotDoneText(names, done);
}

bool PresetInfoViewer::OnDeleteConfirmed(const SPendingDeletion& deletion)
{
    PresetBrowserController& controller = Controller();
    Database& database = controller.GetModel().mDatabase;
    if (!deletion.mPlaylistPath.empty())
    {
        // A refusal is told by the playlists in the popup, as the failures below are.
        if (PlaylistController* playlists = controller.GetPlaylistControllerObject())
            playlists->RemovePresetFromPlaylists({deletion.mPlaylistPath});
        controller.Scanner().CleanOrphanRows(database, true);
        return true;
    }
    std::vector<std::string> kept;
    for (const auto& [key, path] : deletion.mKeysAndPaths)
        if (!controller.DeletePreset(key, path))
            kept.push_back(std::filesystem::path(path).filename().string());
    // Shown in the popup still open: its Ok then closes this message.
    if (!kept.empty())
        ShowMessage("Delete Presets", NotChangedText(kept, "deleted"));
    controller.OnPresetsDeleted();
    controller.Scanner().CleanOrphanRows(database, true);
    controller.UpdateSmartFilledControllers(true);
    // No preset is loaded in its place: the sound and its edits stay, a deleted current
    // preset without a row until Save or Save As stores it again.
    controller.Refilter(true, true);
    return true;
}
} // namespace JuceKelvoraLib
