// What a click on a project row does: open or load the project, or the row's menu with its
// export (through the file chooser) and its deletion (asked through the layout's popup).

#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"

#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectExportLocation.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectRefusalPopup.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

void ProjectList::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    Guard("click", [&] {
        for (size_t i = 0; i < GetItemCount(); ++i)
        {
            const ProjectItemComponent* row = GetProjectRow(i);
            if (row == nullptr || row != component)
                continue;
            if (event.mods.isPopupMenu() || event.mods.isCtrlDown())
                ShowRowMenu(row->GetProjectName());
            else
                ProjectListItemDraggedOrClicked(i, false);
            return;
        }
    });
}

void ProjectList::ShowRowMenu(const std::string& name)
{
    const std::string& word = Projects() != nullptr ? Projects()->GetProjectTypeName() : std::string();
    SMenuOptions options;
    options.mAtMousePosition = true;
    juce::Component::SafePointer<ProjectList> self(this);
    mMenuPresenter->Show(
        *this, {SMenuItem(kExportItem, "Export " + word), SMenuItem(kDeleteItem, "Delete " + word)},
        [self, name](int chosen) {
            if (self == nullptr)
                return;
            self->Guard("menu", [&] {
                if (chosen == kDeleteItem)
                    self->DeleteProject(name, false);
                else if (chosen == kExportItem)
                    self->ExportProject(name);
            });
        },
        options);
}

void ProjectList::ExportProject(const std::string& name)
{
    const std::string word = Projects() != nullptr ? Projects()->GetProjectTypeName() : std::string();
    SFileChooserRequest request;
    request.mTitle = "Export " + word + " to";
    if (Projects() != nullptr)
        request.mInitialLocation = ProposeProjectExportPath(*Projects(), name);
    request.mWildcard = "*.kplst";
    request.mFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting;
    juce::Component::SafePointer<ProjectList> self(this);
    mFileChooser->Launch(request, [self, name](const std::vector<std::string>& paths) {
        if (self == nullptr || paths.empty() || paths.front().empty())
            return;
        self->Guard("export", [&] {
            if (self->Projects() != nullptr)
                self->Projects()->ExportProject(name, paths.front(), false, [self](const std::string& why) {
                    if (self == nullptr)
                        return;
                    auto* popup = dynamic_cast<IMessagePopup*>(self->mMessagePopup.getComponent());
                    if (popup == nullptr)
                        self->WarnMissing(kPopupName);
                    ShowProjectRefusal(popup, why);
                });
        });
    });
}

void ProjectList::DeleteProject(const std::string& name, bool closeView)
{
    auto* popup = dynamic_cast<IMessagePopup*>(mMessagePopup.getComponent());
    if (popup == nullptr)
    {
        WarnMissing(kPopupName);
        return;
    }
    const std::string word = Projects() != nullptr ? Projects()->GetProjectTypeName() : std::string();
    popup->ShowInfo();
    popup->SetTitleText("Warning");
    popup->GetMessageComponent().SetTextMultiline(true);
    popup->SetMessage("Are you sure you want to delete " + word + " \"" + name +
                      "\" ? This will delete any presets it contains. This process cannot be undone.");
    popup->SetButton(1, "Cancel", [] { return true; }, true, true);
    juce::Component::SafePointer<ProjectList> self(this);
    popup->SetButton(
        0, "Delete",
        [self, name, closeView, word, popup] {
            if (self == nullptr)
                return true;
            self->Guard("delete", [&] {
                if (closeView)
                    self->ClosePlaylistView();
                if (self != nullptr && self->Projects() != nullptr && !self->Projects()->DeleteProject(name))
                    ShowProjectRefusal(popup, "The " + word + " \"" + name +
                                                         "\" could not be deleted: its file cannot be removed. It "
                                                         "is left as it was.");
            });
            return true;
        },
        true, true);
    popup->OpenComponent(std::string());
}

void ProjectList::ProjectListItemDraggedOrClicked(size_t index, bool dragged)
{
    const ProjectItemComponent* row = GetProjectRow(index);
    if (row == nullptr)
        return;
    mDragged = dragged;
    const std::string name = row->GetProjectName();
    if (name == CurrentProjectName())
    {
        if (dragged)
            ShowBrowsePanel(true);
        else
            Raise(mOpenViewSignal);
    }
    else
    {
        juce::Component::SafePointer<ProjectList> self(this);
        juce::MessageManager::callAsync([self, name] {
            if (self != nullptr)
                self->RunPostedLoad(name);
        });
    }
    SelectIndex(static_cast<int>(index), true);
}

void ProjectList::RunPostedLoad(const std::string& name)
{
    juce::Component::SafePointer<ProjectList> self(this);
    bool started = false;
    const bool guarded = Guard("load", [&] {
        // A refresh since the click may have taken the project away.
        if (FindRow(name).has_value() && Projects() != nullptr)
            started = Projects()->LoadProject(name, false, false, true);
    });
    // An archive that could not be unpacked (its folder taking no file, a full disk) is told,
    // not only logged.
    if (!guarded && self != nullptr && Projects() != nullptr)
        ShowProjectRefusal(dynamic_cast<IMessagePopup*>(mMessagePopup.getComponent()), Projects()->UnpackRefusal(name));
    // Presets dropped for a load that did not start would go to the next project loaded.
    if (self != nullptr && !started)
        mPendingPresets.clear();
}

void ProjectList::AddPendingPresets(bool result)
{
    std::vector<PresetData> presets = std::move(mPendingPresets);
    mPendingPresets.clear();
    if (!result || presets.empty())
        return;
    if (PlaylistController* playlists = Playlists())
        AddToLastPlaylist(*playlists, presets);
}
} // namespace JuceKelvoraLib
