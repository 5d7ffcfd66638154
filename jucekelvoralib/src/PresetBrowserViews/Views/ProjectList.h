#pragma once

// The browser's column of projects: one row per stored project, the current one marked. A
// click opens a project (or its playlist view when it is the current one), the row's menu
// exports or deletes it, and presets dragged from a result list or a playlist view are
// dropped on a row, or held over it to open it.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/MouseEnterGroup.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/lists/SCList.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetDragSource;
class IPresetManager;
class PlaylistController;
class PresetBrowserController;

namespace DeclarativeUI
{
class IMessagePopup;
}

// One project's row: its name as text; its text takes the hover colour while the pointer is
// anywhere over the row or its children.
class ProjectItemComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::MouseEnterGroup
{
public:
    static constexpr const char* kNamePrefix = "Project_";

    struct SColours
    {
        juce::Colour mBgNormal{0u};
        juce::Colour mBgSelected{0u};
        juce::Colour mTextNormal{0u};
        juce::Colour mTextSelected{0u};
        juce::Colour mTextHover{0u};
    };

    ProjectItemComponent(const std::string& projectName, const SColours& colours);

    const std::string& GetProjectName() const { return mProjectName; }
    bool IsSelected() const { return mSelected; }
    // Marks the row as the current project's (background and text) or not.
    void SetSelected(bool selected);

    // The row alone: only repaints while the group is entered, so that moving onto a child
    // keeps the hover look.
    void mouseExit(const juce::MouseEvent& event) override;
    void OnMouseEnteredGroup(const juce::MouseEvent& event) override;
    void OnMouseLeftGroup(const juce::MouseEvent& event) override;

private:
    std::string mProjectName;
    SColours mColours;
    bool mSelected = false;
};

class ProjectList : public SCList, public juce::DragAndDropTarget, public juce::Timer, public IProjectListView
{
public:
    static constexpr int kRowHeight = 80;
    static constexpr int kHoldToOpenMilliseconds = 400;
    static constexpr int kExportItem = 1;
    static constexpr int kDeleteItem = 2;
    static constexpr const char* kBrowsePanelName = "Playlist Browse Panel";
    static constexpr const char* kPopupName = "MessagePopup";
    static constexpr const char* kCreateButtonName = "Create New Project Button";
    static constexpr const char* kStageToolbarName = "Toolbar_Preset_Stage";
    static constexpr const char* kSelectedIconName = "Selected Playlist Button Icon";

    // Throws std::runtime_error while the manager has no browser controller.
    ProjectList(const std::string& name, IPresetManager& manager);
    ~ProjectList() override;

    static ProjectList* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                               IPresetManager& manager);

    // ---- The store's view ----
    void Activate() override;
    void RefreshList() override;
    void SelectProject(const std::string& name) override;
    void SelectProjectItem(const std::string& name) override;
    void OpenPlaylistView() override;
    void ClosePlaylistView() override;
    void AddPendingPresets(bool result) override;

    // The current project's row opens its view (the browse panel during a drag); another row
    // is selected at once and its project loaded on the next message-loop turn.
    void ProjectListItemDraggedOrClicked(size_t index, bool dragged);
    // Asks through the layout's popup; "Delete" deletes (closing the view first with closeView).
    void DeleteProject(const std::string& name, bool closeView);

    // ---- Component ----
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;
    void LayoutChildren() override;
    void childBoundsChanged(juce::Component* child) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // ---- Presets dropped on a row ----
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    // Hold-to-open: the hovered row's project opens.
    void timerCallback() override;

    void SetColours(juce::Colour textActive, juce::Colour textHover, juce::Colour bgActive);
    juce::Colour GetTextColourActive() const { return mTextColourActive; }
    juce::Colour GetTextColourHover() const { return mTextColourHover; }
    juce::Colour GetBgColourActive() const { return mBgColourActive; }
    bool GetDisplayActiveness() const { return mDisplayActiveness; }
    size_t GetPendingPresetCount() const { return mPendingPresets.size(); }

    // The row of a project, null for an index past the rows or a row of another kind.
    ProjectItemComponent* GetProjectRow(size_t index) const;

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }

private:
    // A row held across refreshes: its index with its project's name, so that a refresh that
    // moves the rows cannot make it name another project.
    struct SHeldRow
    {
        size_t mIndex = 0;
        std::string mName;
    };

    ProjectController* Projects() const { return mAttachedTo; }
    // The browser's playlist controller, null when there is none yet.
    PlaylistController* Playlists() const;
    std::string CurrentProjectName() const;
    // The row of that project now, none when it is gone.
    std::optional<size_t> FindRow(const std::string& name) const;
    std::optional<size_t> FindRow(const std::optional<SHeldRow>& held) const;
    void PlaceSelectionIcon();
    void ShowBrowsePanel(bool show);
    using VoidSignal = DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>;
    // By a copy: a slot may delete the list.
    static void Raise(std::shared_ptr<VoidSignal> signal) { (*signal)(); }
    void ShowRowMenu(const std::string& name);
    void ExportProject(const std::string& name);
    void RunPostedLoad(const std::string& name);
    void DropOn(size_t index);
    // Appends the presets to the last playlist, all or none: one that cannot take them all
    // takes none, and the popup says why.
    void AddToLastPlaylist(PlaylistController& playlists, const std::vector<PresetData>& presets);
    IPresetDragSource* DragSource() const;
    void SetDragCursor(bool copying);
    // Runs a call at a toolkit boundary: what it throws is logged under "project".
    bool Guard(const char* where, FunctionRef call);
    // A component the list works with is missing: one warning per name.
    void WarnMissing(const char* name);

    IPresetManager& mPresetManager;
    PresetBrowserController* mBrowser = nullptr; // not owned
    ProjectController* mProjectController = nullptr; // not owned; the one to attach to

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mPlaylistBrowsePanel;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mMessagePopup;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mCreateNewProjectButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mPresetStageToolbar;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSelectedIcon;
    bool mInitialised = false;

    juce::Colour mTextColourActive{0u};
    juce::Colour mTextColourHover{0u};
    juce::Colour mBgColourActive{0u};

    std::shared_ptr<VoidSignal> mOpenViewSignal;
    std::shared_ptr<VoidSignal> mCloseViewSignal;
    std::shared_ptr<VoidSignal> mGoOnStageSignal;

    bool mDragged = false;
    bool mDisplayActiveness = false;
    std::optional<SHeldRow> mHoveredRow;
    std::optional<SHeldRow> mOpenedRow;
    // The drag's source component; what it offers is read at use, while it exists.
    juce::Component::SafePointer<juce::Component> mDragSource;
    std::vector<PresetData> mPendingPresets;

    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
    std::unique_ptr<IFileChooser> mFileChooser = CreateAsyncFileChooser();
    std::set<std::string> mWarnedMissing;
};
} // namespace JuceKelvoraLib
