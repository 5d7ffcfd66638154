#pragma once

// The current project's panel in the playlists column: its name with the modified mark, the
// date of its last save, the save button while it has unsaved changes, the demo's keys (open it
// as shipped; leave it, shown while it is open), and the project menu (save as, rename, revert,
// import, export, delete, the preset entries and the autosave option). The store does the work; the panel chooses the question, the name checks and the
// texts. Every question goes through the layout's popups, the menu and the export dialog
// through asynchronous seams, and each answer acts only while the panel exists.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/Support/FileChooser.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
class PlaylistComponent;
class PlaylistController;
class ProjectController;
class ProjectList;
class ProjectSavePopup;

namespace DeclarativeUI
{
class IMessagePopup;
}

class ProjectComponent : public DeclarativeUI::SmartComponent, public IProjectView
{
public:
    static constexpr const char* kDefaultName = "New Concert (unsaved)";
    static constexpr size_t kLongestWholeName = 22;
    static constexpr size_t kCutNameBytes = 19;
    static constexpr const char* kDatePrefix = "Last updated on ";

    static constexpr const char* kSaveContainerName = "Save Current Project Container";
    static constexpr const char* kMenuButtonName = "Current Concert Menu Button";
    static constexpr const char* kNameTextName = "Current Concert Name Display";
    static constexpr const char* kDateTextName = "Current Concert Description";
    static constexpr const char* kButtonStripName = "Project Panel Buttons";
    // Optional: shown while the demo is the current project, the way back to the user's own.
    static constexpr const char* kLeaveDemoButtonName = "Leave Demo Project Button";
    static constexpr const char* kSavePopupName = "ProjectSavePopup";
    static constexpr const char* kMessagePopupName = "MessagePopup";
    static constexpr const char* kProjectListName = "Project List";
    static constexpr const char* kPlaylistViewName = "Playlists Filter";

    enum EMenuItem
    {
        kSaveAsItem = 1,
        kRenameItem = 2,
        kRevertItem = 3,
        kImportItem = 4,
        kExportItem = 5,
        kDeleteItem = 6,
        kSavePresetAsItem = 7,
        kAutosaveItem = 9,
        kUpdatePresetItem = 10,
    };

    // Throws std::runtime_error while the manager has no browser controller.
    ProjectComponent(const std::string& name, IPresetManager& manager);
    ~ProjectComponent() override;

    void UpdateAfterChildrenLoading() override;
    // std::runtime_error naming the first shared component missing; those found before stay.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* root) override;

    // ---- The store's view ----
    // No name ("": no current project) shows the default name, unmarked, and no save button.
    void SetCurrentProjectName(const std::string& name) override;
    // "Yes" saves, then runs the action; "No" runs it alone. Without the message popup nothing
    // is asked and nothing run.
    void PromptSaveBeforeAction(const std::string& text, std::function<bool()> action,
                                std::function<void()> cancelled = {}) override;

    void UpdateProjectDate();
    void SaveProject();
    void SaveProjectAs();
    void NewProject();
    // Saves the project under the name (numbered when taken); false when refused or not saved.
    bool SendSaveProjectAs(const std::string& name);
    // The current project saved under the new name and its old archive removed, or, told in
    // the popup, nothing done when the old archive cannot go.
    void RenameCurrentProject(const std::string& old, const std::string& name);
    void ShowProjectMenu();
    // The pristine demo, opened afresh (a demo already open goes back to its shipped state);
    // the message popup says so when it cannot be opened.
    void LoadDemoProject();
    // The menu's rows as they stand now; throws while there is no playlist controller.
    std::vector<SMenuItem> BuildMenuItems();

    // The name as the panel shows it: cut to 19 bytes and "..." past 22 bytes (never inside
    // a character), then "*" when modified.
    static std::string ShownName(const std::string& name, bool modified);
    // "Last updated on " and the local date of the seconds since 1970; "" for a text that is no
    // number, or a time the calendar cannot hold.
    static std::string DateText(const std::string& seconds);

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }

private:
    using Continuation = std::function<void()>;

    ProjectController& Projects() const { return *mProjectController; }
    const std::string& TypeWord() const;
    PlaylistController& GetPlaylistController() const;
    bool IsAutosaveOn() const;
    // Saves the current project, or asks for a name when none is recorded; then (after the
    // save, for a name asked) runs the continuation.
    void SaveProjectThen(const Continuation& then);
    void SaveProjectAsThen(const Continuation& then);
    void RenameProject();
    void ExportProject();
    void RunMenuChoice(int chosen);
    void ShowRefusal(const std::string& text) override;
    DeclarativeUI::IMessagePopup* MessagePopupOrWarn();
    ProjectSavePopup* SavePopupOrWarn();
    // Runs a call at a toolkit boundary: what it throws is logged under "project" with the
    // owner's name (taken before the call, which may delete the panel).
    static bool Guard(const std::string& owner, const char* where, FunctionRef call);
    bool Guard(const char* where, FunctionRef call) { return Guard(getName().toStdString(), where, call); }
    // A component the panel works with is missing: one warning per name.
    void WarnMissing(const char* name);

    ProjectController* mProjectController = nullptr; // not owned
    IPresetManager& mPresetManager;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mMenuButton;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mDateText;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mButtonStrip;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSaveContainer;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mMessagePopup;
    juce::Component::SafePointer<ProjectSavePopup> mSavePopup;
    juce::Component::SafePointer<ProjectList> mProjectList;
    juce::Component::SafePointer<PlaylistComponent> mPlaylistView;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mNameText;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mLeaveDemoButton;

    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
    std::unique_ptr<IFileChooser> mFileChooser = CreateAsyncFileChooser();
    std::set<std::string> mWarnedMissing;
};
} // namespace JuceKelvoraLib
