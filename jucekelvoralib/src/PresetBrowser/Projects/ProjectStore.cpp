// The project store's operations: the folders, names, listing, creating, saving, deleting,
// the modified flag and the views' attachment. Project names become file names, so every
// name is checked as one path component before it reaches the file system.

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectLog.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"
#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"

#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <locale>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

namespace
{
// The dot is part of it, because ListProjects compares it with path::extension(), which returns
// the dot too.
const char* const kProjectArchiveExtension = ".kplst";
} // namespace

// The classic locale keeps the result independent of the user's locale, so two names that clash on
// one machine clash on another.
std::string StringToLower(const std::string& text)
{
    return StringUtils::StringToLower(text, std::locale::classic());
}

ProjectController::ProjectController(std::string projectTypeName, std::string userDataFolder)
    : mProjectTypeName(std::move(projectTypeName)), mFolder(std::move(userDataFolder))
{
}

ProjectController::~ProjectController()
{
    // Both views hold a pointer back to this controller; detaching them here keeps them from
    // calling one that no longer exists.
    SetProjectComponent(nullptr);
    SetProjectList(nullptr);
}

void ProjectController::SetProjectComponent(IProjectView* view)
{
    // Setting the same view again skips this, so its back pointer is not cleared.
    if (mProjectComponent != nullptr && mProjectComponent != view)
        mProjectComponent->mAttachedTo = nullptr;
    mProjectComponent = view;
    if (view != nullptr)
        view->mAttachedTo = this;
}

// A list is activated once per attachment, and only when the store is ready. One attached before
// Initialize has finished is left for Initialize to activate.
void ProjectController::SetProjectList(IProjectListView* list)
{
    bool activate = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mProjectList != nullptr && mProjectList != list)
            mProjectList->mAttachedTo = nullptr;
        mProjectList = list;
        if (list != nullptr)
            list->mAttachedTo = this;
        // Attaching a list already activated does nothing more. Detaching with null forgets it, so
        // the same list is activated again when it returns.
        activate = list != nullptr && mReady.load() && mActivatedList != list;
        if (activate || list == nullptr)
            mActivatedList = list;
    }
    // Outside the lock: the list's activation asks the controller back.
    if (activate)
        list->Activate();
}

// The order matters: the folder must exist before the demo project and the info file are handled,
// and the list is activated last, when there is something to show. Without a usable folder the
// store still becomes ready, only with no projects.
void ProjectController::Initialize()
{
    const std::string folder = GetProjectsFolder();
    if (folder.empty())
    {
        LogProject(CLog::kError, "The user data folder is not an absolute path; no project is kept: " + mFolder);
    }
    else
    {
        // With its parents: at a first start the user data folder may not exist yet.
        if (!fs::exists(folder))
            fs::create_directories(folder);
        InstallShippedDemoProject();
        ReadProjectInfo();
    }
    IProjectListView* activate = nullptr;
    {
        // mReady changes under the lock SetProjectList reads it under, so a list attached at the
        // same moment is activated by exactly one of the two.
        std::lock_guard<std::mutex> lock(mMutex);
        mReady.store(true);
        if (mProjectList != nullptr && mActivatedList != mProjectList)
            activate = mActivatedList = mProjectList;
    }
    if (activate != nullptr)
        activate->Activate();
}

std::int64_t ProjectController::Now() const
{
    return mClock ? mClock() : static_cast<std::int64_t>(std::time(nullptr));
}

// An empty result means that nothing can be kept. The other path methods pass it on as an empty
// path, so callers test for that instead of building a path from nothing.
std::string ProjectController::GetProjectsFolder() const
{
    // Relative to the working folder the projects would land anywhere.
    if (mFolder.empty() || !fs::path(mFolder).is_absolute())
        return {};
    return (fs::path(mFolder) / "projects").string();
}

// The name is not checked here; callers do that first. The extension is appended, not substituted,
// so "Live 1.2" becomes "Live 1.2.kplst" and the stem taken in ListProjects gives "Live 1.2" back.
std::string ProjectController::GetProjectArchivePath(const std::string& name) const
{
    const std::string folder = GetProjectsFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / (name + kProjectArchiveExtension)).string();
}

std::string ProjectController::GetProjectInfoPath() const
{
    const std::string folder = GetProjectsFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / "project_info.xml").string();
}

// The folder lies among the archives, but its name has no extension, so ListProjects passes over
// it.
std::string ProjectController::GetTempFolder() const
{
    const std::string folder = GetProjectsFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / "tmp").string();
}

void ProjectController::ShowCurrentProject()
{
    if (mProjectComponent != nullptr)
        mProjectComponent->SetCurrentProjectName(mCurrentProjectName);
    if (mProjectList != nullptr)
        mProjectList->SelectProject(mCurrentProjectName);
}

// The folder decides which projects exist; the info file only orders them. Listing can also write,
// since names the info file lacks are added to it. On a file system error the names gathered so
// far are returned.
std::vector<std::string> ProjectController::ListProjects()
{
    std::vector<std::string> names;
    const std::string folder = GetProjectsFolder();
    if (folder.empty())
        return names;
    try
    {
        std::error_code error;
        const fs::file_status status = fs::status(folder, error);
        if (!fs::exists(status))
        {
            LogProject(CLog::kWarning, "Project folder does not exist, a new one will be created : " + folder);
            fs::create_directories(folder);
            return names;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == kProjectArchiveExtension)
                names.push_back(entry.path().stem().string());

        // Those the info file knows come first, in its order.
        std::vector<SProjectInfoEntry> entries = ReadProjectList(true);
        // Names before next are already placed. With names A, B, C and dated entries C, A, the
        // first swap gives C, B, A and the second C, A, B. An entry whose archive is gone matches
        // nothing and is passed over.
        size_t next = 0;
        for (const SProjectInfoEntry& entry : entries)
        {
            if (next >= names.size())
                break;
            // An undated entry gives its name no place; it stays among the rest, after the dated
            // ones.
            if (entry.mDate.empty())
                continue;
            for (size_t k = next; k < names.size(); ++k)
                if (names[k] == entry.mName)
                {
                    std::swap(names[next], names[k]);
                    ++next;
                    break;
                }
        }
        // Undated entries carry a name too: a second listing adds nothing.
        std::vector<std::string> unlisted;
        for (const std::string& name : names)
        {
            bool carried = false;
            for (const SProjectInfoEntry& entry : entries)
                carried = carried || entry.mName == name;
            if (!carried)
                unlisted.push_back(name);
        }
        if (!unlisted.empty())
            AddUndatedProjectEntries(unlisted);
    }
    catch (const fs::filesystem_error& failure)
    {
        LogProject(CLog::kError, std::string("Failed to find/create project directory: ") + failure.what());
    }
    return names;
}

// Case is ignored because many file systems would store "Bass" and "bass" as one archive, and
// saving the second would overwrite the first. An unsafe name counts as unavailable.
bool ProjectController::IsProjectNameAvailable(const std::string& name)
{
    if (!IsSafeNameComponent(name))
        return false;
    const std::string lower = StringToLower(name);
    for (const std::string& listed : ListProjects())
        if (StringToLower(listed) == lower)
            return false;
    return true;
}

// The user is asked only when there is something to lose: a named, modified project that is still
// listed beside at least one other. The tests that read the folder come last, so the cheap ones
// usually spare them.
bool ProjectController::PromptApplies(bool skipPrompt)
{
    return !skipPrompt && mProjectComponent != nullptr && !mCurrentProjectName.empty() && mModified &&
           ListProjects().size() > 1 && !IsProjectNameAvailable(mCurrentProjectName);
}

bool ProjectController::CreateNewProject(const std::string& name, bool skipPrompt, bool withDefaultContent)
{
    if (!IsProjectNameAvailable(name))
        return false;
    // Stays true when the prompt is shown: the answer may come later, so true then means that the
    // request was accepted, not that the project exists.
    bool made = true;
    if (PromptApplies(skipPrompt))
    {
        // The answer may arrive after the controller is gone. The callback tests this token before
        // it touches any member, and the name is captured by value for the same reason.
        std::weak_ptr<int> alive = mAlive;
        mProjectComponent->PromptSaveBeforeAction(
            "Do you want to save changes on " + mProjectTypeName + " " + mCurrentProjectName +
                " before creating a new one ?",
            [this, alive, name, withDefaultContent] {
                return !alive.expired() && CommitNewProject(name, withDefaultContent);
            });
    }
    else
    {
        made = CommitNewProject(name, withDefaultContent);
    }
    if (mProjectList != nullptr)
        mProjectList->RefreshList();
    return made;
}

// Sets the live data aside, empties the modules, saves under the new name, and only then drops
// what was set aside. The name must already have been found available.
bool ProjectController::CommitNewProject(const std::string& name, bool withDefaultContent)
{
    const std::string kept = KeptAsItWas();
    // Logs the reason, shows it when a view is attached, and returns false so that a failing step
    // can return it directly.
    const auto refuse = [&](const std::string& why) {
        LogProject(CLog::kError, "New project " + name + " not made: " + why);
        if (mProjectComponent != nullptr)
            mProjectComponent->ShowRefusal("The " + mProjectTypeName + " \"" + name + "\" was not made: " + why);
        return false;
    };
    // The live data goes aside first: a module that cannot be emptied or a save that fails
    // puts it back, and then nothing has changed.
    const std::string aside = KeepModulesAside();
    // Nothing has been emptied yet, so there is nothing to put back.
    if (aside.empty())
        return refuse("the current " + mProjectTypeName + " could not be set aside first. " + kept);
    size_t cleared = 0;
    // Stops at the first module that refuses, so cleared is both the number emptied and the index
    // of the refusing one. If the second of three refuses, cleared is 1 and only the first was
    // emptied.
    while (cleared < mModules.size() && mModules[cleared]->Clear(!withDefaultContent))
        ++cleared;
    std::string why;
    if (cleared < mModules.size())
    {
        why = "its " + mModules[cleared]->GetName() + " could not be emptied.";
    }
    else if (!SaveUnderName(name))
    {
        why = "it could not be saved.";
    }
    if (!why.empty())
    {
        // Modules the failing one left alone hold what they held; those emptied get it back.
        const std::string remains = PutModulesBack(aside, cleared, cleared);
        // SaveUnderName has restored the old name if the save failed, so the views show the
        // project that is still current.
        ShowCurrentProject();
        return refuse(why + " " + (remains.empty() ? kept : remains));
    }
    // Only now does the new archive exist, so the old data is no longer needed for a way back.
    DropModulesAside();
    ShowCurrentProject();
    if (mProjectList != nullptr)
        mProjectList->OpenPlaylistView();
    return true;
}

// Returns a new, empty folder or throws. The caller must have checked that the projects folder is
// known, since an empty path is not handled here.
std::string ProjectController::PrepareTempFolder()
{
    const std::string folder = GetTempFolder();
    // A folder that survives its removal is tried once more, then reported.
    for (int attempt = 0;; ++attempt)
    {
        std::error_code error;
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as something in the way.
        if (fs::exists(fs::symlink_status(folder, error)))
        {
            CleanTempFolder();
            if (attempt == 0)
                continue;
        }
        try
        {
            // create_directory returns false without throwing when the directory is already there.
            // That is made a failure, because leftover files would otherwise end up in the next
            // archive.
            if (!fs::create_directory(folder))
                throw fs::filesystem_error("the folder could not be made", folder,
                                           std::make_error_code(std::errc::file_exists));
            return folder;
        }
        catch (const fs::filesystem_error& failure)
        {
            LogProject(CLog::kError, std::string("Cannot create temporary directory to save project files: ") + failure.what());
            throw;
        }
    }
}

// Failures are logged, not thrown, so SaveProject can call this while handling another exception
// without losing it.
void ProjectController::CleanTempFolder()
{
    const std::string folder = GetTempFolder();
    std::error_code error;
    if (folder.empty() || !fs::exists(fs::symlink_status(folder, error)))
        return;
    fs::remove_all(folder, error);
    if (error)
        LogProject(CLog::kError, "Cannot clean temporary project folder: " + error.message());
}

// Each module writes its files into the temporary folder, which is then packed into the archive.
// Returns false when a precondition or a module fails, but lets exceptions from preparing the
// folder or writing the archive through; SaveUnderName turns those into false.
bool ProjectController::SaveProject()
{
    if (mCurrentProjectName.empty() || GetProjectsFolder().empty() || !IsSafeNameComponent(mCurrentProjectName))
        return false;
    const std::string work = PrepareTempFolder();
    try
    {
        for (const std::unique_ptr<IProjectModule>& module : mModules)
        {
            // A module whose data is missing would leave a project without it over the good one.
            if (!SaveModuleFiles(*module, work))
            {
                CleanTempFolder();
                return false;
            }
            const std::string copied = ModuleEntryName(*module);
            std::error_code error;
            // A module's success is not taken at its word: its entry must be found in the work
            // folder before the existing archive is touched.
            if (copied.empty() || !fs::exists(fs::symlink_status(fs::path(work) / copied, error)))
            {
                LogProject(CLog::kWarning, "Cannot save project: " + module->GetName() + " did not reach the project");
                CleanTempFolder();
                return false;
            }
        }
        WriteArchive(work, GetProjectArchivePath(mCurrentProjectName), mCurrentProjectName + kProjectArchiveExtension);
    }
    catch (...)
    {
        CleanTempFolder();
        throw;
    }
    CleanTempFolder();
    UpdateProjectInfo(true);
    LogProject(CLog::kNotice, "Project " + mCurrentProjectName + " successfully saved");
    if (mProjectList != nullptr)
        mProjectList->RefreshList();
    // Does nothing if the flag was already clear, so a caller that changed the name has to refresh
    // the views itself, as SaveProjectAs does.
    SetModified(false);
    return true;
}

void ProjectController::WriteArchive(const std::string& folder, const std::string& archive,
                                     const std::string& rootName) const
{
    // A stream factory set on the controller takes the place of the one that opens real files.
    WriteProjectArchive(folder, archive, rootName,
                        mOpenArchiveStream ? mOpenArchiveStream : ProjectArchiveStreamFactory(OpenArchiveFileStream));
}

bool ProjectController::SaveProjectAs(const std::string& name)
{
    if (!IsProjectNameAvailable(name))
        return false;
    const bool saved = SaveUnderName(name);
    ShowCurrentProject();
    return saved;
}

bool ProjectController::SaveUnderName(const std::string& name)
{
    // The name changes once its archive exists: a view naming a project without a file would
    // save the next changes nowhere the list shows.
    const std::string previous = mCurrentProjectName;
    // SaveProject takes the archive path and the info entry from mCurrentProjectName, so the new
    // name has to be in place during the save and is taken back if it fails.
    mCurrentProjectName = name;
    bool saved = false;
    try
    {
        saved = SaveProject();
    }
    catch (const std::exception& error)
    {
        LogProject(CLog::kError, "Cannot save project " + name + ": " + error.what());
    }
    if (!saved)
        mCurrentProjectName = previous;
    return saved;
}

// Removes the archive and its info entry. The live modules are not touched, even when the current
// project is deleted; it merely loses its name.
bool ProjectController::DeleteProject(const std::string& name)
{
    if (!IsSafeNameComponent(name) || GetProjectsFolder().empty())
        return false;
    const std::string archive = GetProjectArchivePath(name);
    std::error_code error;
    // The link itself is tested, so a broken one can still be deleted. The path must also lie
    // inside the projects folder, as a second guard after the name check.
    if (!fs::exists(fs::symlink_status(archive, error)) || !IsPathInsideRoot(GetProjectsFolder(), archive))
        return false;
    // remove_all removes a link itself, never what it points at.
    fs::remove_all(archive, error);
    if (error)
    {
        LogProject(CLog::kError, "Cannot delete project " + name + ": " + error.message());
        return false;
    }
    const bool wasCurrent = name == mCurrentProjectName;
    // Cleared before the info file is written and the views are refreshed, since both follow the
    // current name.
    if (wasCurrent)
        mCurrentProjectName.clear();
    std::vector<SProjectInfoEntry> entries = ReadProjectList(true);
    const auto listed = std::find_if(entries.begin(), entries.end(),
                                     [&](const SProjectInfoEntry& entry) { return entry.mName == name; });
    if (listed != entries.end())
        entries.erase(listed);
    // The file forgets a deleted current project too, so the next start does not bring it back.
    if (listed != entries.end() || wasCurrent)
        WriteProjectInfo(entries);
    // The panel no longer names it nor shows its date.
    if (wasCurrent)
        ShowCurrentProject();
    if (mProjectList != nullptr)
        mProjectList->RefreshList();
    return true;
}

void ProjectController::SetModified(bool modified)
{
    // Editing may report a change many times; only a real switch writes the flag and refreshes the
    // views.
    if (modified == mModified)
        return;
    mModified = modified;
    WriteModifiedFlag();
    ShowCurrentProject();
}
} // namespace JuceKelvoraLib
