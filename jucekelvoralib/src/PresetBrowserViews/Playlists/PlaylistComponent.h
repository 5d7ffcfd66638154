#pragma once

// The browser's playlist view: a header row per playlist and a numbered row per preset, in
// the order of the playlist controller's rows (item i is row i). A click loads a preset, the
// arrows walk through the presets, Delete, Ctrl+C and Ctrl+V delete, copy and paste rows,
// and a popup click opens the row menu. The notes of a single selected playlist are
// published to a notes panel. Changes run as tasks posted to the message thread; a task
// whose view has gone does nothing.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ViewSignal.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/widgets/lists/PlaylistViewBase.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMenuPresenter;
class IPresetManager;
class MessagePopup;
class PresetBrowserController;
class PresetSavePopup;
class ZoomableComponent;

class PlaylistComponent : public PlaylistViewBase,
                          public PlaylistController::IView,
                          public SavePopupListener,
                          public IPlaylistView,
                          public IPlaylistDragSource,
                          public IPresetDragSource,
                          public juce::DragAndDropTarget
{
public:
    static constexpr const char* kDragDescription = "DRAG_PRESETS_FROM_PLAYLISTS";
    static constexpr const char* kWarnPreference = "Pref_WarnAboutPresetDuplication";
    static constexpr int kDraggingLineHeight = 5;
    // The menu's ids.
    enum EMenuId
    {
        kMenuCopy = 2,
        kMenuPaste = 3,
        kMenuDelete = 4,
        kMenuDuplicate = 5,
        kMenuSaveAsPreset = 6,
    };

    // Throws std::runtime_error without a preset browser controller.
    PlaylistComponent(const std::string& name, IPresetManager& presetManager, PlaylistController& controller,
                      unsigned int slotIndex);
    ~PlaylistComponent() override;

    static PlaylistComponent* Create(const XmlTools::Node* node, const std::string& name,
                                     IPresetManager& presetManager, DeclarativeUI::SShared& shared);

    // ---- Building.
    // Finds "MessagePopup", "PresetSavePopup" and "Playlists Zoomable" (throws when one is
    // missing or of another class), builds the items and follows the controller; nothing
    // but the base's look-up for a slot other than 0.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void BuildItems();
    void ClearItems() override;
    bool IsItemHighlighted(int row) const override;
    std::string GetDragDescription() const override { return kDragDescription; }
    // A playlist's row by its name (unique), an entry's by its copy's file (one per entry).
    std::string GetEntryKey(const EditableButton& item) const override;
    void NotifySelectionChanged() override;
    void NotifyShowingChanged(bool showing) override;
    void OnItemActivated(int row) override;
    void ShowContextMenu(EditableButton& item) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Over a playlist's header the tooltip tells how presets get there.
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // ---- PlaylistController::IView.
    void OnPlaylistsChanged() override;
    bool IsEditingARow() const override;
    void OnCurrentRowChanged(int32_t row) override;
    void AutoScrollToIndex(int32_t row) override;
    void SetSelectedRow(int32_t row) override;

    // ---- IPlaylistView: the browser's view has no live view of its own.
    bool IsLiveViewVisible() const override { return false; }

    // ---- Notes, messages, popups.
    void SetSelectedPlaylistNotes(const std::string& notes);
    void ShowMessage(const std::string& title, const std::string& text);
    // The warning that dropped presets become copies, until its box was ticked once.
    void OpenPopupPresetDuplication();
    void ShowDraggingLine(int y);
    bool PopupSaveOk(const PresetDataId& id) override;

    // ---- Deleting, moving and copying rows.
    // The row under the point (view coordinates); with upperHalfBefore, the row after which
    // an insertion there goes.
    int GetItemIndexAt(int x, int y, bool upperHalfBefore) const;
    // The row after which the rows go when moved (or copied) to the point; -2 when refused.
    int GetInsertIndex(const juce::DragAndDropTarget::SourceDetails& details, const std::set<int>& rows,
                       bool copy) const;
    int GetInsertIndexAt(juce::Point<int> position, const std::set<int>& rows, bool copy) const;
    // Captures the rows as paths and names and posts the move or copy after targetRow.
    void MoveItems(int targetRow, const std::set<int>& rows, bool copy, bool refillClipboard);
    // Asks, then deletes the selected playlists and presets.
    void DeleteCurrentSelection() override;
    // Whether the menu offers Save As Preset: one preset row selected.
    bool CanSaveAsPreset() const;

    // ---- Renaming in place and duplicating.
    // A double click opens the item's name editor (as a task: the click has selected the row).
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    // The editor on the item's own name, all of it selected; nothing for another component.
    void OpenItemEditor(DeclarativeUI::SmartComponent* component);
    // The slot "CreateNewPlaylist": the new playlist selected at the end, its editor opened.
    void CreateNewPlaylistAndEdit();
    // A header's committed name: posts the rename unless the name is the playlist's own.
    void PlaylistButtonTextValidated(int idx, const std::string& name);
    // A preset row's committed name, renamed in a task: the editor that committed it goes
    // with the rebuild that follows.
    void PresetButtonTextValidated(int playlistIdx, int presetIdx, const std::string& name);
    bool CanDuplicate() const { return !mSelection.empty(); }
    // Copies the selected presets in place and the selected playlists to the end.
    void DuplicateCurrentSelection();

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    const std::set<int>& GetClipboard() const { return mClipboard; }
    bool GetPasteCopies() const { return mPasteCopies; }
    PlaylistController& GetController() const { return mController; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }
    DeclarativeUI::SmartComponent& GetDraggingLine() const { return *mDraggingLine; }
    PresetData& GetPresetToSave() { return mPresetToSave; }
    bool IsFollowingController() const { return mFollowing; }

private:
    struct SCaptured
    {
        std::vector<std::string> mPaths;
        std::vector<std::string> mNames;
    };
    // Where a paste goes, by names: the rows may change before its task runs.
    struct SPasteTarget
    {
        bool mHasPlaylist = false;
        std::string mPlaylistName;
        // Empty on a header row: the paste goes first in the playlist.
        std::string mPresetPath;
    };
    SCaptured Capture(const std::set<int>& rows) const;
    SPasteTarget CapturePasteTarget(int targetRow) const;
    void RunMoveTask(int targetRow, const SCaptured& captured, int targetPlaylist);
    void RunCopyTask(const SPasteTarget& target, const SCaptured& captured, bool refill);
    // Moves the playlist of that name after playlist d; false when it stayed.
    bool MovePlaylist(int32_t from, int32_t to);
    void DeleteCaptured(const SCaptured& captured);
    void OnMenuChosen(int id, int builds, int pasteTarget);
    void CopySelection();
    int FindHeaderOfPlaylistNamed(const std::string& name) const;
    // The row a captured target stands at now: its preset's row in its playlist (the
    // playlist's last row when the preset left it), its header without a preset; -2 when the
    // playlist is gone.
    int FindTargetRow(const SPasteTarget& target) const;
    void RunRenameTask(int idx, const std::string& name);
    void RunDuplicateTask(const std::vector<std::string>& paths, const std::vector<int32_t>& playlists);
    // Runs the call at a callback boundary (Guarded); after a failure the items are built
    // again from the controller.
    void RebuildIfFailed(const char* where, FunctionRef call);

    IPresetManager& mPresetManager;
    PresetBrowserController* mBrowserController;
    unsigned int mSlotIndex;
    int mDropTargetRow = -1;
    std::set<int> mClipboard;
    bool mPasteCopies = true;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    MessagePopup* mMessagePopup = nullptr;
    PresetSavePopup* mSavePopup = nullptr;
    PresetData mPresetToSave;
    ZoomableComponent* mZoomable = nullptr;
    ViewSignal<DeclarativeUI::e_void_void> mItemDropped;
    ViewSignal<DeclarativeUI::e_void_void> mPlaylistAdded;
    ViewSignal<DeclarativeUI::e_void_int> mPlaylistNbChanged;
    ViewSignal<DeclarativeUI::e_void_int> mDisplayPlaylistNotes;
    ViewSignal<DeclarativeUI::e_void_string> mSetPlaylistNotesText;
    ViewSignal<DeclarativeUI::e_void_string> mSetPlaylistNotesLabel;
    PlaylistController& mController;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    // Counts the rebuilds: a menu chosen after one does nothing.
    int mBuilds = 0;
    bool mFollowing = false;

    // ---- Drag and drop, saving an entry as a preset, importing bundles.
public:
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    // The presets of the selected preset rows, in row order; unreadable files are left out.
    std::vector<PresetData> GetDraggedPresets() override;
    int GetDraggedPresetCount() override { return GetSelectedPresetCount(); }
    int GetDropTargetRow() const { return mDropTargetRow; }
    // Opens the save popup on the one selected entry, later: the edited state for the loaded
    // entry, the stored file for another.
    void SavePresetAs();
    // Asks for a playlist bundle or a preset bundle and adds its content to the playlists.
    void ImportInPlaylists();
    // The dialog's seam; the toolkit's asynchronous dialog until a test sets another.
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser);
    std::string GetImportPattern() const;

protected:
    // A new drag hands out the presets of the selection it starts with.
    void OnDragStarting() override { ClearCachedPresets(); }

private:
    bool IsOwnDrag(const SourceDetails& details) const;
    // The source of a preset drag; null for an own drag or another source.
    IPresetDragSource* PresetSourceOf(const SourceDetails& details) const;
    bool CanTakePresets(int32_t playlist, int count) const;
    void HideDraggingLine();
    void RepaintDropTarget(int previousTarget);
    void DropPresets(IPresetDragSource& source, const SourceDetails& details);
    void RunSaveAsTask(const std::string& path);
    void ImportChosenFile(const std::string& path);
    void ReportImportFailure(const char* category, int line, const std::string& path);

    std::unique_ptr<IFileChooser> mFileChooser;
};
} // namespace JuceKelvoraLib
