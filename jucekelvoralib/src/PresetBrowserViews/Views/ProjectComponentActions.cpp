// What the project panel asks and does: the save question before a store operation, saving,
// saving as, a new project, renaming with the name checks and their refusals, and the project
// menu with its export dialog.

#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Presets/SetAsideFile.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectExportLocation.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectRefusalPopup.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace ProjectComponentParts
{
// Numbered names tried for a taken one before the name is refused: the store may refuse
// every form of a name (a path it cannot make), and the search must end.
constexpr int kMaxNameNumber = 1000;
} // namespace ProjectComponentParts

// Gives the message popup found by InitAfterAllGUILoaded, or null after a warning. Callers must
// handle null, because the layout can be rebuilt while the panel lives.
IMessagePopup* ProjectComponent::MessagePopupOrWarn()
{
    // The safe pointer holds the plain component type, so the popup interface is reached by a
    // cast. A destroyed popup yields null here just as one that was never found does.
    auto* popup = dynamic_cast<IMessagePopup*>(mMessagePopup.getComponent());
    if (popup == nullptr)
        WarnMissing(kMessagePopupName);
    return popup;
}

// The counterpart of MessagePopupOrWarn for the name dialog. The three dialog openers below return
// without doing anything when it gives null.
ProjectSavePopup* ProjectComponent::SavePopupOrWarn()
{
    if (mSavePopup == nullptr)
        WarnMissing(kSavePopupName);
    return mSavePopup.getComponent();
}

// The panel's refusals in this file go through here. The popup handed on may be null, in which
// case the only trace left here is the warning from MessagePopupOrWarn.
void ProjectComponent::ShowRefusal(const std::string& text)
{
    ShowProjectRefusal(MessagePopupOrWarn(), text);
}

// Sets up both answers and opens the popup without waiting, so the answers run later from the
// button callbacks. "Yes" goes through SaveProjectThen, which runs the action only after a
// successful save; "No" runs it directly.
void ProjectComponent::PromptSaveBeforeAction(const std::string& text, std::function<bool()> action,
                                              std::function<void()> cancelled)
{
    IMessagePopup* popup = MessagePopupOrWarn();
    if (popup == nullptr)
    {
        // Nothing asked, nothing done: what waited for the answer is called off too.
        if (cancelled)
            cancelled();
        return;
    }
    popup->ShowInfo();
    // The move leaves the parameter unspecified, so it must come after the null-popup branch
    // above, which still calls it.
    popup->SetDismissAction(std::move(cancelled));
    popup->SetTitleText("Warning");
    popup->GetMessageComponent().SetTextMultiline(true);
    popup->SetMessage(text);
    juce::Component::SafePointer<ProjectComponent> self(this);
    // The owner's name is copied now because the action may replace the project and rebuild the
    // interface, after which the panel can no longer be asked for its name when a failure is
    // logged.
    const std::string owner = getName().toStdString();
    popup->SetButton(
        1, "No",
        [self, owner, action] {
            if (self != nullptr && action)
                Guard(owner, "No", [&] { action(); });
            return true;
        },
        true, true);
    popup->SetButton(
        0, "Yes",
        [self, owner, action] {
            if (self == nullptr)
                return true;
            Guard(owner, "Yes", [&] {
                // The continuation carries its own Guard: when no project is recorded it runs from
                // the name dialog's callback, long after the Guard around this call has returned.
                // It holds no pointer to the panel, so it may run even if the save led to the
                // panel's destruction.
                self->SaveProjectThen([owner, action] {
                    if (action)
                        Guard(owner, "Yes", [&] { action(); });
                });
            });
            return true;
        },
        true, true);
    popup->OpenComponent(std::string());
}

void ProjectComponent::SaveProject()
{
    SaveProjectThen({});
}

// Two paths: a recorded project is saved at once and the continuation follows directly; without
// one the continuation is passed on to the name dialog. An empty continuation, as SaveProject
// passes, means just save.
void ProjectComponent::SaveProjectThen(const Continuation& then)
{
    if (!Projects().ReadProjectDescription().empty())
    {
        // What follows a save (a load, a new project) would drop what the save did not keep.
        std::string why;
        bool saved = false;
        // Both ways of failing end in the same refusal. A false result leaves the reason empty,
        // while an exception saying "disk full" makes the text read "could not be saved: disk
        // full. Nothing else was done".
        try
        {
            saved = Projects().SaveProject();
        }
        catch (const std::exception& failure)
        {
            why = std::string(": ") + failure.what();
        }
        if (!saved)
        {
            ShowRefusal("The " + TypeWord() + " \"" + Projects().GetCurrentProjectName() + "\" could not be saved" + why +
                        ". Nothing else was done; its playlists are as they were.");
            // Returning before the continuation is what protects unsaved changes: a waiting load
            // or new project must not run after a failed save.
            return;
        }
        if (then)
            then();
        return;
    }
    CSingleton<CLog>::Instance()->Log("project", CLog::kNotice, "Trying to save a new project. Redirecting to SaveAs.");
    // The action waits for the name: run now, it would replace the unsaved project first.
    SaveProjectAsThen(then);
}

void ProjectComponent::SaveProjectAs()
{
    SaveProjectAsThen({});
}

// Opens the name dialog and leaves the save to its callback. The continuation runs only when the
// entered name is free and the store reports success; a taken name or a failed save shows a
// refusal and drops it.
void ProjectComponent::SaveProjectAsThen(const Continuation& then)
{
    ProjectSavePopup* popup = SavePopupOrWarn();
    if (popup == nullptr)
        return;
    popup->SetNameAndTitle(Projects().GetCurrentProjectName() + " Copy", "Save As");
    juce::Component::SafePointer<ProjectComponent> self(this);
    const std::string owner = getName().toStdString();
    // Copied rather than held by reference, since the callback runs later and uses the word after
    // the store has worked.
    const std::string word = TypeWord();
    popup->OpenWithCallback(
        [self, owner, word, then](const std::string& name) {
            if (self == nullptr)
                return;
            Guard(owner, "Save As", [&] {
                if (!self->Projects().IsProjectNameAvailable(name))
                {
                    self->ShowRefusal("This " + word + " name already exists.");
                    return;
                }
                // After this call the panel may be gone, so the success path touches nothing but
                // the captured continuation.
                if (self->Projects().SaveProjectAs(name))
                {
                    if (then)
                        then();
                }
                else
                    self->ShowRefusal("The " + word + " \"" + name +
                                      "\" could not be saved. Nothing else was done; its playlists are as they were.");
            });
        },
        std::string());
    if (mProjectList != nullptr)
        mProjectList->RefreshList();
    else
        WarnMissing(kProjectListName);
}

// Asks for a name and has the store create the project from the dialog's callback. An unusable
// name is told apart from a taken one, so the user knows which to change.
void ProjectComponent::NewProject()
{
    ProjectSavePopup* popup = SavePopupOrWarn();
    if (popup == nullptr)
        return;
    // Counted when the dialog is about to open, so a name entry that is abandoned counts too,
    // while a missing popup does not.
    mPresetManager.IncrementStatistic("Concert", "New");
    const std::string word = TypeWord();
    popup->SetNameAndTitle(std::string(), "New " + word);
    juce::Component::SafePointer<ProjectComponent> self(this);
    const std::string owner = getName().toStdString();
    popup->OpenWithCallback(
        [self, owner, word](const std::string& name) {
            if (self == nullptr)
                return;
            Guard(owner, "New", [&] {
                // Tested before the store is asked about availability, so an empty or invalid name
                // never reaches it and is refused as not allowed rather than as existing.
                const bool notAllowed = name.empty() || !IsValidPresetFileName(name);
                if (!notAllowed && self->Projects().IsProjectNameAvailable(name))
                {
                    // A project that could not be made is told by the store, naming why.
                    self->Projects().CreateNewProject(name, false, true);
                    return;
                }
                const char* refusal = notAllowed ? " name is not allowed." : " name already exists.";
                if (self != nullptr)
                    self->ShowRefusal("This " + word + refusal);
            });
        },
        std::string());
}

void ProjectComponent::RenameProject()
{
    ProjectSavePopup* popup = SavePopupOrWarn();
    if (popup == nullptr)
        return;
    const std::string word = TypeWord();
    // The name is fixed when the dialog opens and travels with the callback, so the refusal texts
    // and the later deletion refer to the project the user chose to rename.
    const std::string old = Projects().GetCurrentProjectName();
    popup->SetNameAndTitle(old, "Rename " + word);
    juce::Component::SafePointer<ProjectComponent> self(this);
    const std::string owner = getName().toStdString();
    popup->OpenWithCallback(
        [self, owner, word, old](const std::string& name) {
            if (self == nullptr)
                return;
            Guard(owner, "Rename", [&] {
                // The unchanged name, in any letter case, is taken by the project itself.
                if (!self->Projects().IsProjectNameAvailable(name))
                {
                    self->ShowRefusal("This " + word + " name already exists.");
                    return;
                }
                // Empty and invalid names are not checked in this callback; SendSaveProjectAs
                // refuses them before anything is saved.
                self->RenameCurrentProject(old, name);
            });
        },
        std::string());
}

// A rename is a save under the new name followed by deletion of the old archive. In that order a
// failing save leaves the old archive in place, and a failing deletion leaves both.
void ProjectComponent::RenameCurrentProject(const std::string& old, const std::string& name)
{
    ProjectController& projects = Projects();
    const std::string notRenamed = "The " + TypeWord() + " \"" + old + "\" could not be renamed";
    // The old archive must be able to go, or the rename would keep both.
    {
        // The probe lives only in this block, so it is destroyed before the save below begins.
        SetAsideFile probe(projects.GetProjectArchivePath(old));
        if (!probe.IsSetAside())
        {
            ShowRefusal(notRenamed + ": its file cannot be removed. It is left as it was.");
            return;
        }
    }
    juce::Component::SafePointer<ProjectComponent> self(this);
    // The two tests are separate because SendSaveProjectAs also returns true when the save
    // succeeded but the panel was destroyed by it.
    if (!SendSaveProjectAs(name) || self == nullptr)
        return;
    if (!projects.DeleteProject(old))
        ShowRefusal(notRenamed + ": it was saved as \"" + projects.GetCurrentProjectName() +
                    "\", and its file could not be removed. Both are kept.");
}

// Checks the name, finds a free form of it, saves, then selects the new entry in the list. The
// result speaks only of the save: it is true even when the list is missing or the entry could not
// be identified.
bool ProjectComponent::SendSaveProjectAs(const std::string& name)
{
    const std::string refused = "This " + TypeWord() + " name is not allowed";
    if (name.empty() || !IsValidPresetFileName(name))
    {
        ShowRefusal(refused);
        return false;
    }
    std::string candidate = name;
    int number = 1;
    // With "Set" and "Set (1)" taken, the candidates run "Set", "Set (1)", "Set (2)" and the last
    // is used. The number is always added to the original name, so suffixes do not pile up. After
    // "Set (1000)" is found taken too, number is 1001 and the name is refused.
    while (!Projects().IsProjectNameAvailable(candidate))
    {
        if (number > ProjectComponentParts::kMaxNameNumber)
        {
            ShowRefusal(refused);
            return false;
        }
        candidate = name + " (" + std::to_string(number++) + ")";
    }
    // Taken before the save, because the new entry is found by comparing the two listings.
    const std::vector<std::string> before = Projects().ListProjects();
    juce::Component::SafePointer<ProjectComponent> self(this);
    ProjectController& projects = Projects();
    if (!projects.SaveProjectAs(candidate))
    {
        ShowRefusal("The " + TypeWord() + " \"" + candidate + "\" could not be saved. Nothing was changed.");
        return false;
    }
    if (self == nullptr)
        return true;
    const std::vector<std::string> after = projects.ListProjects();
    // Only a listing grown by exactly one lets the comparison below name the new entry. It also
    // keeps after[at] in range when at reaches before.size().
    if (mProjectList == nullptr || after.size() != before.size() + 1)
        return true;
    size_t at = 0;
    // The first difference is the new entry, provided the others kept their order: from A, C to A,
    // B, C it stops at 1 and gives B; from A, C to A, C, D it runs to 2 and gives D.
    while (at < before.size() && before[at] == after[at])
        ++at;
    if (!after[at].empty())
    {
        // The list must be refreshed before the selection, so that it has a row for the new
        // project.
        mProjectList->RefreshList();
        if (mProjectList != nullptr)
            mProjectList->SelectProjectItem(after[at]);
    }
    return true;
}

bool ProjectComponent::IsAutosaveOn() const
{
    // A stored value counts as on only when it is exactly 1.0; 0.5, for instance, is off. The menu
    // toggle writes just 0.0 or 1.0.
    float value = 1.0f;
    // Absent means on.
    return !mPresetManager.GetPreferenceFloat(kPrefBypassPlaylistPresetAutosave, value) || value == 1.0f;
}

std::vector<SMenuItem> ProjectComponent::BuildMenuItems()
{
    // The menu needs the playlists; their controller's absence leaves the slot as an error.
    GetPlaylistController();
    const std::string& word = TypeWord();
    std::vector<SMenuItem> items = {
        SMenuItem(kSaveAsItem, "Save " + word + " As"),  SMenuItem(kRenameItem, "Rename " + word),
        SMenuItem(kRevertItem, "Revert changes on " + word), SMenuItem(kImportItem, "Import Preset"),
        SMenuItem(kExportItem, "Export " + word),        SMenuItem(kDeleteItem, "Delete " + word),
    };
    SMenuItem separator;
    separator.mKind = SMenuItem::kSeparator;
    // This row depends on the playlist view's state at this moment, which is why the rows are
    // rebuilt for each opening of the menu.
    if (mPlaylistView != nullptr && mPlaylistView->CanSaveAsPreset())
    {
        items.push_back(separator);
        items.emplace_back(kSavePresetAsItem, "Save Preset As");
    }
    items.push_back(separator);
    const bool autosave = IsAutosaveOn();
    items.emplace_back(kAutosaveItem, "Revert changes when switching Preset");
    // The tick must be set while this row is still the last one, before "Update Preset" is
    // appended.
    items.back().mTicked = autosave;
    if (autosave)
        items.emplace_back(kUpdatePresetItem, "Update Preset");
    return items;
}

void ProjectComponent::ShowProjectMenu()
{
    const std::vector<SMenuItem> items = BuildMenuItems();
    // Without the menu button in the layout, the menu is attached to the panel itself.
    juce::Component& anchor = mMenuButton != nullptr ? static_cast<juce::Component&>(*mMenuButton) : *this;
    juce::Component::SafePointer<ProjectComponent> self(this);
    const std::string owner = getName().toStdString();
    mMenuPresenter->Show(anchor, items, [self, owner](int chosen) {
        // Zero is the menu closed without a choice, which is why the item ids start at 1.
        if (self != nullptr && chosen != 0)
            Guard(owner, "menu", [&] { self->RunMenuChoice(chosen); });
    });
}

// Called inside the menu callback's Guard, so an exception from an entry is logged. Entries that
// need the list or the playlist view check for it again, as it may have vanished while the menu
// was open.
void ProjectComponent::RunMenuChoice(int chosen)
{
    switch (chosen)
    {
        case kSaveAsItem:
            SaveProjectAs();
            break;
        case kRenameItem:
            RenameProject();
            break;
        case kRevertItem:
            Projects().ReloadCurrentProject();
            break;
        case kImportItem:
            if (mPlaylistView != nullptr)
                mPlaylistView->ImportInPlaylists();
            else
                WarnMissing(kPlaylistViewName);
            break;
        case kExportItem:
            ExportProject();
            break;
        case kDeleteItem:
            if (mProjectList != nullptr)
                mProjectList->DeleteProject(Projects().GetCurrentProjectName(), true);
            else
                WarnMissing(kProjectListName);
            break;
        case kSavePresetAsItem:
            if (mPlaylistView != nullptr)
                mPlaylistView->SavePresetAs();
            else
                WarnMissing(kPlaylistViewName);
            break;
        case kAutosaveItem:
            // The state is read again when the entry is chosen, not taken from the tick shown, and
            // its opposite is stored.
            mPresetManager.SetPreferenceFloat(kPrefBypassPlaylistPresetAutosave, IsAutosaveOn() ? 0.0f : 1.0f, false);
            break;
        case kUpdatePresetItem:
            GetPlaylistController().SaveCurrentPresetIfModified();
            break;
        default:
            break;
    }
}

void ProjectComponent::ExportProject()
{
    // The name is captured with the dialog, so the project exported is the one that was current
    // when the dialog opened, even if another has been loaded since.
    const std::string name = Projects().GetCurrentProjectName();
    SFileChooserRequest request;
    request.mTitle = "Export " + TypeWord() + " to";
    request.mInitialLocation = ProposeProjectExportPath(Projects(), name);
    request.mWildcard = "*.kplst";
    request.mFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<ProjectComponent> self(this);
    const std::string owner = getName().toStdString();
    mFileChooser->Launch(request, [self, owner, name](const std::vector<std::string>& paths) {
        // An empty list means no file was chosen, and it must be ruled out before paths.front() is
        // read.
        if (self == nullptr || paths.empty())
            return;
        Guard(owner, "export", [&] {
            // The failure callback tests the panel on its own, because it may be called after the
            // panel has gone.
            self->Projects().ExportProject(name, paths.front(), false, [self](const std::string& why) {
                if (self != nullptr)
                    self->ShowRefusal(why);
            });
        });
    });
}
} // namespace JuceKelvoraLib
