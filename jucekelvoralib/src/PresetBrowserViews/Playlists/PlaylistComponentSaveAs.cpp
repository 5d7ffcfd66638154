// Saving a playlist entry as a new preset, and importing bundles into the playlists.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

namespace JuceKelvoraLib
{
namespace
{
// Opens the save popup on the selected preset, and brings bundle files picked by the user into the
// playlists. SavePresetAs posts RunSaveAsTask, which loads the preset into mPresetToSave and
// passes its identity to the popup. ImportInPlaylists launches a file chooser and its callback
// gives the first chosen path to ImportChosenFile, which picks the import by file extension. Both
// paths may resume after the view is gone, so they hold a safe pointer to it.
constexpr int kPlaylistBundleLine = 362;
constexpr int kPresetBundleLine = 379;
constexpr const char* kImportError = "An error occured while importing ";

// Gives null without a browser, without a toolbar, or when the toolbar is of another type, so
// callers need a way to go on without it.
BrowserToolbarPreset* ToolbarOf(PresetBrowserController* browser)
{
    return browser != nullptr ? dynamic_cast<BrowserToolbarPreset*>(browser->GetToolbar()) : nullptr;
}
} // namespace

// True only for a single selected row that is a preset. The size test comes first because begin()
// of an empty set must not be read; the range test covers a selection that no longer fits the
// rows.
bool PlaylistComponent::CanSaveAsPreset() const
{
    if (mSelection.size() != 1)
        return false;
    const int row = *mSelection.begin();
    return row >= 0 && row < mController.GetRowCount() && !mController.mRows[static_cast<size_t>(row)].mIsPlaylist;
}

void PlaylistComponent::SavePresetAs()
{
    if (!CanSaveAsPreset())
        return;
    // The path, not the row: the rows may be rebuilt before the task runs.
    const std::string path = mController.mRows[static_cast<size_t>(*mSelection.begin())].mPreset.mFilePath;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    juce::MessageManager::callAsync([self, path] {
        if (self != nullptr)
            self->RebuildIfFailed("save as task", [&] { self->RunSaveAsTask(path); });
    });
}

// Does nothing if the preset has left the rows or its item is not a preset item. The current row
// is taken from memory and any other from its file.
void PlaylistComponent::RunSaveAsTask(const std::string& path)
{
    const int32_t row = mController.FindPresetRowByPath(path);
    const auto* item = dynamic_cast<const PresetsDetailComponent*>(GetItem(row));
    if (row < 0 || item == nullptr)
        return;
    // Cleared first so that nothing from an earlier save remains: the result of ReadPresetFile is
    // not looked at, and an empty name or pack below is what reveals a failed read.
    mPresetToSave = PresetData();
    if (row == mController.mCurrentRow)
        // The edited state, with the changes not saved yet.
        mPresetToSave = mPresetManager.GetCurrentPresetData();
    else
        ReadPresetFile(item->mPreset.mFilePath, mPresetToSave, true, false, true);
    const PresetDataId& id = mPresetToSave.mId;
    if (id.mName.empty() || id.mPack.empty() || mSavePopup == nullptr)
    {
        ShowMessage("Error", "An error occured while reading preset file.");
        return;
    }
    if (BrowserToolbarPreset* toolbar = ToolbarOf(mBrowserController))
        toolbar->OpenSaveAsPopup(*mSavePopup, id, this, 0);
    else
    {
        // No toolbar fills its lists: the popup opens on the identity alone.
        PresetDataId base = id;
        // Changed on a copy, so the identity kept in mPresetToSave stays as it was loaded.
        base.mPlaylistPreset = 0;
        mSavePopup->OpenSaveAs(base, this, 0);
    }
    mSavePopup->OpenComponent(std::string());
}

// Takes ownership and destroys the chooser held before. Passing null makes the next import create
// the default one.
void PlaylistComponent::SetFileChooser(std::unique_ptr<IFileChooser> chooser)
{
    mFileChooser = std::move(chooser);
}

std::string PlaylistComponent::GetImportPattern() const
{
    // The toolbar's own pattern, and playlist bundles, which the import tells apart.
    const BrowserToolbarPreset* toolbar = ToolbarOf(mBrowserController);
    // Without a toolbar there is no preset pattern to build on, so all files are offered.
    if (toolbar == nullptr)
        return "*";
    return toolbar->GetPresetFilePattern() + ";*" + kPlaylistExtension;
}

void PlaylistComponent::ImportInPlaylists()
{
    // The chooser is a member because the answer comes through a callback; a local one would be
    // destroyed when this method returns. It is created once and then reused.
    if (mFileChooser == nullptr)
        mFileChooser = CreateAsyncFileChooser();
    SFileChooserRequest request;
    request.mTitle = "Import";
    request.mWildcard = GetImportPattern();
    request.mFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    juce::Component::SafePointer<PlaylistComponent> self(this);
    mFileChooser->Launch(request, [self](const std::vector<std::string>& paths) {
        if (self == nullptr)
            return;
        self->RebuildIfFailed("import", [&] {
            // No path means that the choice was cancelled: the message popup is closed and nothing
            // is imported.
            if (paths.empty())
            {
                if (self->mMessagePopup != nullptr)
                    self->mMessagePopup->CloseComponent(std::string());
                return;
            }
            self->ImportChosenFile(paths.front());
        });
    });
}

// A playlist bundle is handed over whole to ImportArchive. Any other file is read as a preset
// bundle, and its presets are then added one by one.
void PlaylistComponent::ImportChosenFile(const std::string& path)
{
    // An ASCII comparison: the locale's rules would make other letters match.
    const juce::String extension = juce::File(juce::String::fromUTF8(path.c_str())).getFileExtension();
    if (extension.equalsIgnoreCase(juce::String(kPlaylistExtension)))
    {
        if (!BrowserToolbarPreset::ImportArchive(&mController, path))
            ReportImportFailure("playlist", kPlaylistBundleLine, path);
        return;
    }
    juce::Component::SafePointer<juce::Component> self(this);
    std::vector<PresetData> presets;
    // A false result is thrown as well, so that a refusal and an exception inside the import reach
    // the same test below.
    const std::optional<std::string> thrown = FailureOf([&] {
        if (!PresetBundle::Import(
                path, presets, [](PresetData&, std::vector<FileToImport>&) { return std::string(); },
                mPresetManager.GetUserSamplesFolder()))
            throw std::runtime_error("the bundle could not be imported");
    });
    if (thrown)
    {
        ReportImportFailure("preset", kPresetBundleLine, path);
        return;
    }
    // Presets need a playlist to go into. One is created only when there is none, and only after
    // the bundle was read, so a failed read leaves no empty playlist behind.
    if (mController.GetPlaylistCount() == 0 && !mController.CreateUntitledPlaylist())
    {
        ReportImportFailure("preset", kPresetBundleLine, path);
        return;
    }
    for (const PresetData& preset : presets)
    {
        // Adding a preset can end with the view gone, so this is tested before each use of
        // mController. The presets are in a local list and outlive the view.
        if (self == nullptr)
            return;
        mController.AddPresetsToPlaylist({preset}, -1, -1);
    }
}

// Logs the failure and shows the same text to the user. category is the log's category, and line
// only becomes part of the logged source text.
void PlaylistComponent::ReportImportFailure(const char* category, int line, const std::string& path)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, "PlaylistComponent:" + std::to_string(line) +
                                                                  " [ ImportInPlaylists ] " + kImportError + path);
    ShowMessage("Error", kImportError + path);
}
} // namespace JuceKelvoraLib
