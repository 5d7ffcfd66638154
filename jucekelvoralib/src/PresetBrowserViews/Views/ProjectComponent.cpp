// The project panel's construction, the components it finds, and what it shows: the name with
// its mark, the date of the last save and the place of the button strip.

#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/ProjectList.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/dialogs/ProjectSavePopup.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableLookup.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ProjectComponent::ProjectComponent(const std::string& name, IPresetManager& manager)
    : SmartComponent(name), mPresetManager(manager)
{
    mProjectController = &BrowserControllerOf(manager).GetProjectController();
    const auto slot = [this](const char* name, void (ProjectComponent::*call)()) {
        RegisterSlot(name, e_void_void,
                     SlotOf<e_void_void>([this, name, call] { Guard(name, [&] { (this->*call)(); }); }));
    };
    slot("SaveProject", &ProjectComponent::SaveProject);
    slot("SaveProjectAs", &ProjectComponent::SaveProjectAs);
    slot("NewProject", &ProjectComponent::NewProject);
    slot("LoadDemoProject", &ProjectComponent::LoadDemoProject);
    RegisterSlot("RestoreUserDemoProject", e_void_void, SlotOf<e_void_void>([this] {
                     Guard("RestoreUserDemoProject", [&] { Projects().RestoreUserDemoProject(); });
                 }));
    RegisterSlot("PlaylistNbChanged", e_void_int, SlotOf<e_void_int>([this](int /*count*/) {
                     Guard("PlaylistNbChanged", [&] { UpdateProjectDate(); });
                 }));
    slot("ShowCurrentConcertMenu", &ProjectComponent::ShowProjectMenu);
}

// The store's link goes with ~IProjectView, so that a rebuilt interface leaves it no stale view.
ProjectComponent::~ProjectComponent() = default;

void ProjectComponent::UpdateAfterChildrenLoading()
{
    mSaveContainer = FindOptionalChild(kSaveContainerName, true);
    mMenuButton = FindOptionalChild(kMenuButtonName, true);
    mNameText = FindOptionalChild(kNameTextName, true);
    mDateText = FindOptionalChild(kDateTextName, true);
    mButtonStrip = FindOptionalChild(kButtonStripName, true);
    mLeaveDemoButton = FindOptionalChild(kLeaveDemoButtonName, true);
}

namespace ProjectComponentParts
{
// The component of that name below the root when it is of class T; else the error that
// disables the panel's use of it.
template <typename T>
SmartComponent* FindRequired(SmartComponent* root, const char* name, const char* ending)
{
    // The list and the playlist view sit in zoomable panels, outside their parents' children.
    SmartComponent* found = root != nullptr ? FindThroughZoomables(*root, name) : nullptr;
    if (dynamic_cast<T*>(found) == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + name + ending);
    return found;
}
} // namespace ProjectComponentParts

void ProjectComponent::InitAfterAllGUILoaded(SmartComponent* root)
{
    using ProjectComponentParts::FindRequired;
    constexpr const char* kDisabled = " not found, projects are disabled.";
    constexpr const char* kInToolbar = " not found  in BrowserToolbarPreset";
    mSavePopup = dynamic_cast<ProjectSavePopup*>(FindRequired<ProjectSavePopup>(root, kSavePopupName, kDisabled));
    mMessagePopup = FindRequired<IMessagePopup>(root, kMessagePopupName, kInToolbar);
    mProjectList = dynamic_cast<ProjectList*>(FindRequired<ProjectList>(root, kProjectListName, kInToolbar));
    mPlaylistView =
        dynamic_cast<PlaylistComponent*>(FindRequired<PlaylistComponent>(root, kPlaylistViewName, kInToolbar));
    // The store's current project once it has read the file, the file's until then; without one
    // the default name shows, never marked.
    SetCurrentProjectName(Projects().IsInitialized() ? Projects().GetCurrentProjectName()
                                                     : Projects().ReadProjectDescription());
}

std::string ProjectComponent::ShownName(const std::string& name, bool modified)
{
    std::string text = name;
    if (text.size() > kLongestWholeName)
    {
        size_t cut = kCutNameBytes;
        // Back to the first byte of a character: a name may come from an imported archive.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
            --cut;
        text = text.substr(0, cut) + "...";
    }
    if (modified)
        text += "*";
    return text;
}

std::string ProjectComponent::DateText(const std::string& seconds)
{
    if (seconds.empty())
        return {};
    const char* begin = seconds.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return {};
    // The info file is outside input: a time past the calendar's range gives no date.
    if (value > static_cast<unsigned long long>(std::numeric_limits<std::time_t>::max()))
        return {};
    const auto time = static_cast<std::time_t>(value);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return {};
    char buffer[64];
    if (std::strftime(buffer, sizeof buffer, "%d/%m/%Y", &local) == 0)
        return {};
    return std::string(kDatePrefix) + buffer;
}

void ProjectComponent::SetCurrentProjectName(const std::string& name)
{
    if (mNameText == nullptr)
        return;
    if (name.empty() && mProjectList != nullptr && Projects().IsInitialized())
        mProjectList->ClosePlaylistView();
    // Without a current project there is nothing to save: playlists edited before the first
    // project mark the store modified, and a lone "*" with a save button would name nothing.
    const bool modified = Projects().IsModified() && !name.empty();
    if (mSaveContainer != nullptr)
        mSaveContainer->setVisible(modified);
    else
        WarnMissing(kSaveContainerName);
    // The list's signal may have rebuilt the panel's children.
    if (mNameText == nullptr)
        return;
    if (mLeaveDemoButton != nullptr)
        mLeaveDemoButton->setVisible(Projects().IsDemoProjectLoaded());
    mNameText->SetText(name.empty() ? std::string(kDefaultName) : ShownName(name, modified));
    mNameText->repaint();
    if (mButtonStrip != nullptr)
    {
        mButtonStrip->setTopLeftPosition(mNameText->getRight(), mButtonStrip->getY());
        SmartComponent::UpdateRelativeBounds(mButtonStrip);
    }
    UpdateProjectDate();
}

void ProjectComponent::LoadDemoProject()
{
    juce::Component::SafePointer<ProjectComponent> self(this);
    const bool opened = Guard("LoadDemoProject", [&] {
        if (!Projects().LoadDemoProject())
            throw std::runtime_error("the demo project is not installed or did not load");
    });
    if (!opened && self != nullptr)
        ShowRefusal("The demo " + TypeWord() + " could not be opened.");
}

void ProjectComponent::UpdateProjectDate()
{
    if (mDateText == nullptr)
        return;
    mDateText->SetText(DateText(Projects().GetCurrentProjectDate()));
    mDateText->repaint();
}

const std::string& ProjectComponent::TypeWord() const
{
    return Projects().GetProjectTypeName();
}

PlaylistController& ProjectComponent::GetPlaylistController() const
{
    PlaylistController* playlists = BrowserControllerOf(mPresetManager).GetPlaylistControllerObject();
    if (playlists == nullptr)
        throw std::runtime_error("The playlist controller hasn't been created yet");
    return *playlists;
}

void ProjectComponent::WarnMissing(const char* name)
{
    if (!mWarnedMissing.insert(name).second)
        return;
    CSingleton<CLog>::Instance()->Log("project", CLog::kWarning,
                                      getName().toStdString() + ": no component \"" + name + "\" in the interface");
}

bool ProjectComponent::Guard(const std::string& owner, const char* where, FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (failure)
        CSingleton<CLog>::Instance()->Log("project", CLog::kError, owner + " " + where + ": " + *failure);
    return !failure.has_value();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateProjectComponent(const SWidgetArgs& args)
{
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return new ProjectComponent(args.mComponentName, *args.mPresetManager);
}
} // namespace JuceKelvoraLib::DeclarativeUI
