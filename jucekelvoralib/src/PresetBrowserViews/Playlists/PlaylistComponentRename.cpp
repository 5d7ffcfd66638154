// Renaming rows in place, new playlists and duplicated rows in the playlist view. Every change
// runs as a task posted to the message thread, after the event that asked for it: the rebuild
// that follows a change destroys the items, the editor that committed a name among them.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <functional>

namespace JuceKelvoraLib
{
namespace
{
// The task runs only while the view lives.
void PostRenameTask(PlaylistComponent& view, std::function<void(PlaylistComponent&)> task)
{
    juce::Component::SafePointer<PlaylistComponent> self(&view);
    juce::MessageManager::callAsync([self, task = std::move(task)] {
        if (self != nullptr)
            task(*self);
    });
}

constexpr const char* kRenameRefusedTitle = "Action canceled";
} // namespace

void PlaylistComponent::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent& /*event*/)
{
    // The item too may go with a rebuild before the task runs.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> item(component);
    PostRenameTask(*this, [item](PlaylistComponent& view) {
        view.RebuildIfFailed("open editor task", [&] {
            if (item != nullptr)
                view.OpenItemEditor(item.getComponent());
        });
    });
}

void PlaylistComponent::OpenItemEditor(DeclarativeUI::SmartComponent* component)
{
    if (RowOfItem(component) < 0)
        return;
    std::string text;
    PlaylistComponentEditableButton* item = nullptr;
    if (auto* preset = dynamic_cast<PresetsDetailComponent*>(component))
    {
        item = preset;
        text = preset->mPreset.mName;
    }
    else if (auto* header = dynamic_cast<PlaylistDetailComponent*>(component))
    {
        item = header;
        text = header->mPlaylist.mName;
    }
    if (item == nullptr)
        return;
    item->ShowEditor();
    TextBox* box = item->GetEditor();
    if (box == nullptr)
        return;
    box->SetEditable(true);
    // The rows have no background of their own: the selection is drawn over the row's
    // highlight, and the selected name in that colour, or it would not show.
    const juce::Colour under = GetItemHoverColour();
    box->mEditor.setColour(juce::TextEditor::highlightColourId, EditorSelectionColour(under));
    box->mEditor.setColour(juce::TextEditor::highlightedTextColourId, under.withAlpha(1.0f));
    // The focus again, now that the box takes it.
    box->SetEditingState(true);
    box->SetText(text);
    box->SelectAll();
    box->AddListener(this);
}

void PlaylistComponent::CreateNewPlaylistAndEdit()
{
    if (!mController.CreateNewPlaylist())
        return;
    // The rows were rebuilt: a new playlist has no presets, so its header is the last row.
    const int last = GetItemCount() - 1;
    if (last < 0)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    AutoScrollToIndex(last);
    mSelection = {last};
    mAnchorRow = last;
    RefreshItemStates();
    NotifySelectionChanged();
    if (self == nullptr)
        return;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> item(GetItem(last));
    PostRenameTask(*this, [item](PlaylistComponent& view) {
        view.RebuildIfFailed("open new playlist editor task", [&] {
            if (item != nullptr && dynamic_cast<PlaylistDetailComponent*>(item.getComponent()) != nullptr)
                view.OpenItemEditor(item.getComponent());
        });
    });
}

void PlaylistComponent::PlaylistButtonTextValidated(int idx, const std::string& name)
{
    if (name == mController.GetPlaylist(idx).mName)
        return;
    CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, LOG_SOURCE, " [ ", "PlaylistButtonTextValidated", " ] ",
                                      "Update Playlist ", name, " in index ", idx);
    PostRenameTask(*this, [idx, name](PlaylistComponent& view) {
        view.RebuildIfFailed("rename task", [&] { view.RunRenameTask(idx, name); });
    });
}

void PlaylistComponent::RunRenameTask(int idx, const std::string& name)
{
    juce::Component::SafePointer<juce::Component> self(this);
    std::string refusal;
    if (!mController.RenamePlaylist(idx, name, &refusal))
    {
        if (self != nullptr && !refusal.empty())
            ShowMessage(kRenameRefusedTitle, refusal);
        return;
    }
    if (self != nullptr)
        mPlaylistAdded.Emit(*this);
}

void PlaylistComponent::PresetButtonTextValidated(int playlistIdx, int presetIdx, const std::string& name)
{
    if (name.empty())
        return;
    PostRenameTask(*this, [playlistIdx, presetIdx, name](PlaylistComponent& view) {
        view.RebuildIfFailed("preset rename task", [&] {
            juce::Component::SafePointer<juce::Component> self(&view);
            std::string refusal;
            if (!view.mController.RenamePreset(playlistIdx, presetIdx, name, &refusal) && self != nullptr)
                view.ShowMessage(kRenameRefusedTitle, refusal.empty() ? "This preset name is not allowed." : refusal);
        });
    });
}

void PlaylistComponent::DuplicateCurrentSelection()
{
    // Paths and playlist positions, never rows: the rows change while the task runs.
    std::vector<std::string> paths;
    std::vector<int32_t> playlists;
    for (const int row : mSelection)
    {
        if (row < 0 || static_cast<size_t>(row) >= mController.mRows.size())
            continue;
        const SPlaylistRow& entry = mController.mRows[static_cast<size_t>(row)];
        if (entry.mIsPlaylist)
            playlists.push_back(entry.mPlaylist.mIdx);
        else
            paths.push_back(entry.mPreset.mFilePath);
    }
    if (paths.empty() && playlists.empty())
        return;
    PostRenameTask(*this, [paths, playlists](PlaylistComponent& view) {
        view.RebuildIfFailed("duplicate task", [&] { view.RunDuplicateTask(paths, playlists); });
    });
}

void PlaylistComponent::RunDuplicateTask(const std::vector<std::string>& paths, const std::vector<int32_t>& playlists)
{
    juce::Component::SafePointer<juce::Component> self(this);
    PlaylistController& controller = mController;
    // Each copy just before the preset it copies.
    for (const std::string& path : paths)
    {
        const int32_t row = controller.FindPresetRowByPath(path);
        const int32_t playlist = row != -1 ? controller.GetPlaylistOfRow(row) : -1;
        const int32_t header = playlist != -1 ? controller.FindHeaderRow(playlist) : -1;
        if (header == -1)
            controller.DropInConcert({path}, -1, -1);
        else
            controller.DropInConcert({path}, playlist, row - header - 1);
    }
    int32_t count = controller.GetPlaylistCount();
    bool failed = false;
    for (const int32_t idx : playlists)
    {
        const SPlaylist& source = controller.GetPlaylist(idx);
        const std::string name = source.mName;
        if (name.empty() || !controller.CreatePlaylist(name, count, true))
        {
            failed = true;
            continue;
        }
        // The source's presets as they are now, its own new copies included.
        std::vector<std::string> sources;
        for (const SPlaylistPreset& preset : controller.GetPlaylist(idx).mPresets)
            sources.push_back(preset.mFilePath);
        if (!sources.empty())
            controller.DropInConcert(sources, count, -1);
        ++count;
    }
    if (failed && self != nullptr)
        ShowMessage("Duplicate Error", "An error occured while duplicating playlists.");
}
} // namespace JuceKelvoraLib
