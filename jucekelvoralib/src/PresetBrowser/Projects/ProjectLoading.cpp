// Moving projects between the store and archives: opening a stored project, reverting it,
// importing an archive from anywhere as a new project, exporting one, and the demo project.
// Archives come from other users, so they are unpacked only through the checking unpacker,
// and every name they give is checked before it becomes a path.

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectLog.h"

#include "jucekelvoralib/src/Preset/Records/PresetNameValidation.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PlaylistArchiveUnpack.h"

#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

namespace
{
const char* const kDemoProjectName = "Demo Playlist";
constexpr int kMaxImportNumber = 9999;


bool IsProjectArchiveExtension(const fs::path& path)
{
    return path.extension() == ".kplst" || path.extension() == ".qdconcert";
}

// The unpacked project's top entry: the first by name (byte order), so that the result does not
// depend on the file system's order. It must be a folder.
fs::path FindProjectRoot(const fs::path& folder)
{
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path());
    if (entries.empty())
        throw fs::filesystem_error("Directory is empty !", folder, std::make_error_code(std::errc::no_such_file_or_directory));
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    if (!fs::is_directory(fs::symlink_status(entries.front())))
        throw fs::filesystem_error("Path doesn't exsists or is not a directory", entries.front(),
                                   std::make_error_code(std::errc::not_a_directory));
    return entries.front();
}
} // namespace

void ProjectController::SetDemoPresetSelector(std::function<void()> select)
{
    mSelectDemoPreset = std::move(select);
}

std::string ProjectController::GetLoadFolder() const
{
    const std::string folder = GetProjectsFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / "tmp_loadproject").string();
}

bool ProjectController::LoadProject(const std::string& name, bool force, bool skipPrompt, bool notifyList)
{
    if (name.empty() || mLoading || !IsSafeNameComponent(name) || GetProjectsFolder().empty())
        return false;
    if (name == mCurrentProjectName && !force)
        return false;
    if (PromptApplies(skipPrompt))
    {
        std::weak_ptr<int> alive = mAlive;
        mProjectComponent->PromptSaveBeforeAction(
            "Do you want to save changes on " + mProjectTypeName + " " + mCurrentProjectName + " before closing it ?",
            [this, alive, name, notifyList] {
                if (alive.expired())
                    return false;
                try
                {
                    return LoadProjectFromArchive(name, notifyList);
                }
                catch (const std::exception& failure)
                {
                    // Past the question no view tells what its own click would: the store does.
                    LogProject(CLog::kError, "Impossible to load project " + name + ": " + failure.what());
                    if (mProjectComponent != nullptr)
                        mProjectComponent->ShowRefusal(UnpackRefusal(name));
                    return false;
                }
            },
            // Presets dropped for this load go with its question: no later load takes them.
            [this, alive] {
                if (!alive.expired() && mProjectList != nullptr)
                    mProjectList->AddPendingPresets(false);
            });
        return true;
    }
    return LoadProjectFromArchive(name, notifyList);
}

bool ProjectController::ReloadCurrentProject()
{
    return LoadProject(mCurrentProjectName, true, true, true);
}

bool ProjectController::LoadProjectFromArchive(const std::string& name, bool notifyList)
{
    mLoading = true;
    bool result = false;
    try
    {
        result = RestoreFromArchive(name, notifyList);
    }
    catch (...)
    {
        if (mProjectList != nullptr)
            mProjectList->AddPendingPresets(false);
        mLoading = false;
        throw;
    }
    if (mProjectList != nullptr)
        mProjectList->AddPendingPresets(result);
    mLoading = false;
    return result;
}

bool ProjectController::RestoreFromArchive(const std::string& name, bool notifyList)
{
    const std::string archive = GetProjectArchivePath(name);
    std::error_code error;
    if (!fs::is_regular_file(archive, error))
    {
        LogProject(CLog::kError, "Impossible to load project " + name + ". File not found: " + archive);
        return false;
    }
    const fs::path unpack = GetLoadFolder();
    try
    {
        // remove_all removes a link itself, never what it points at.
        fs::remove_all(unpack);
        fs::create_directories(unpack);
    }
    catch (const fs::filesystem_error& failure)
    {
        LogProject(CLog::kWarning, "Cannot remove folder " + unpack.string() + ": " + failure.what());
    }
    UnpackProjectArchive(archive, unpack.string());

    const fs::path root = unpack / (name + ".kplst");
    for (const fs::directory_entry& entry : fs::directory_iterator(unpack))
        if (IsProjectArchiveExtension(entry.path()) && entry.path() != root)
        {
            fs::rename(entry.path(), root, error);
            if (error)
            {
                LogProject(CLog::kWarning, "Cannot rename imported project folder: " + error.message());
                return false;
            }
            break;
        }
    // The live data goes aside first: a module that cannot take the project in gets it back.
    const std::string aside = KeepModulesAside();
    const auto refuse = [&](const std::string& why, const std::string& remains) {
        fs::remove_all(unpack, error);
        LogProject(CLog::kError, "Impossible to load project " + name + ": " + why);
        if (mProjectComponent != nullptr)
            mProjectComponent->ShowRefusal("The " + mProjectTypeName + " \"" + name + "\" could not be loaded: " + why +
                                           " " +
                                           (remains.empty() ? KeptAsItWas() : remains));
        return false;
    };
    if (aside.empty())
        return refuse("the current " + mProjectTypeName + " could not be set aside first.", {});
    // A module whose data the project does not hold loads empty; one whose data cannot be put
    // in place ends the load, the live data and the current project as they were.
    std::vector<IProjectModule*> absent;
    for (size_t i = 0; i < mModules.size(); ++i)
    {
        IProjectModule& module = *mModules[i];
        std::string entry;
        try
        {
            const fs::path data = fs::path(module.GetPath()).lexically_normal();
            entry = data.has_filename() ? data.filename().string() : data.parent_path().filename().string();
        }
        catch (const std::out_of_range&)
        {
            LogProject(CLog::kWarning, "Error in project openning: " + module.GetFileName() + " not found in archive.");
            continue;
        }
        const fs::path saved = root / entry;
        if (!fs::exists(fs::symlink_status(saved, error)))
        {
            absent.push_back(&module);
            continue;
        }
        if (!RestoreModuleFiles(module, saved.string()))
            return refuse("its data could not be put in place.", PutModulesBack(aside, i, 0));
    }
    fs::remove_all(unpack, error);
    if (error)
        LogProject(CLog::kWarning, "Cannot remove folder " + unpack.string() + ": Unknown Error");
    for (IProjectModule* module : absent)
    {
        // Emptied and written, so that neither a reload nor the next save brings back the
        // previous project's data.
        LogProject(CLog::kNotice, "Project " + name + " holds no " + module->GetName() + ": it loads empty");
        module->Clear(true);
        module->Save();
    }
    for (size_t i = 0; i < mModules.size(); ++i)
        if (!mModules[i]->Reload())
            return refuse("its " + mModules[i]->GetName() + " could not be taken in.",
                          PutModulesBack(aside, mModules.size(), i));
    DropModulesAside();

    mCurrentProjectName = name;
    ShowCurrentProject();
    UpdateProjectInfo(false);
    LogProject(CLog::kNotice, "Project " + name + " successfully loaded");
    if (mProjectList != nullptr)
    {
        mProjectList->RefreshList();
        if (notifyList)
            mProjectList->OpenPlaylistView();
    }
    SetModified(false);
    return true;
}

bool ProjectController::ImportProject(const std::string& path)
{
    const fs::path source(path);
    if (!IsProjectArchiveExtension(source) || source.stem().empty() || GetProjectsFolder().empty())
        return false;
    const std::vector<std::string> before = ListProjects();
    const std::string base = source.stem().string();
    std::string candidate = base;
    // A base the name rule refuses would never be made available by a number.
    for (int number = 1; IsSafeNameComponent(base) && !IsProjectNameAvailable(candidate); ++number)
    {
        if (number > kMaxImportNumber)
        {
            candidate.clear();
            break;
        }
        candidate = base + " (" + std::to_string(number) + ")";
    }
    if (!IsSafeNameComponent(base) || candidate.empty())
    {
        LogProject(CLog::kWarning, "Cannot import project " + path + ": invalid project name");
        return false;
    }
    const std::string destination = GetProjectArchivePath(candidate);
    try
    {
        Repack(path, destination, true);
        std::vector<SProjectInfoEntry> entries = ReadProjectList(true);
        entries.push_back({candidate, std::to_string(Now())});
        WriteProjectInfo(entries);
        const std::vector<std::string> after = ListProjects();
        if (mProjectList != nullptr && after.size() == before.size() + 1)
        {
            size_t k = 0;
            while (k < before.size() && before[k] == after[k])
                ++k;
            if (!after[k].empty())
            {
                mProjectList->RefreshList();
                mProjectList->SelectProjectItem(after[k]);
            }
        }
        return true;
    }
    catch (const fs::filesystem_error& failure)
    {
        LogProject(CLog::kWarning,
                   "Cannot prepare and import project " + path + " to " + destination + ": " + failure.what());
        return false;
    }
}

bool ProjectController::ExportProject(const std::string& name, const std::string& destination, bool skipPrompt,
                                      FailureReport report)
{
    if (!skipPrompt && mProjectComponent != nullptr && mModified && name == ReadProjectDescription())
    {
        std::weak_ptr<int> alive = mAlive;
        mProjectComponent->PromptSaveBeforeAction(
            "Do you want to save the current " + mProjectTypeName + " before exporting ?",
            [this, alive, name, destination, report] {
                return !alive.expired() && ExportProjectToFile(name, destination, report);
            });
        return true;
    }
    return ExportProjectToFile(name, destination, report);
}

bool ProjectController::ExportProjectToFile(const std::string& name, const std::string& destination,
                                            const FailureReport& report)
{
    const auto refuse = [&](const std::string& why) {
        LogProject(CLog::kWarning, "Cannot export project " + name + " to " + destination + ": " + why);
        if (report)
            report("Nothing was written to " + destination + ": " + why);
        return false;
    };
    const fs::path target(destination);
    std::error_code error;
    if (!IsSafeNameComponent(name) || GetProjectsFolder().empty() ||
        !fs::is_regular_file(GetProjectArchivePath(name), error))
        return refuse("the " + mProjectTypeName + " \"" + name + "\" has no stored file.");
    if (!IsSafeNameComponent(target.filename().string()))
        return refuse("the file name \"" + target.filename().string() +
                      "\" is not allowed (none of , ; : ! ? = < > # \" / \\, and no space or full stop at either end).");
    if (!fs::is_directory(target.parent_path(), error))
        return refuse("its folder does not exist.");
    try
    {
        Repack(GetProjectArchivePath(name), destination, false);
    }
    catch (const std::exception& failure)
    {
        // The archive is written beside its place and renamed at the end: a failure leaves none.
        return refuse(std::string(failure.what()) + ".");
    }
    mLastExportFolder = target.parent_path().string();
    return true;
}

void ProjectController::Repack(const std::string& source, const std::string& destination, bool forImport)
{
    try
    {
        const std::string work = PrepareTempFolder();
        UnpackProjectArchive(source, work);
        const fs::path root = FindProjectRoot(work);
        for (const std::unique_ptr<IProjectModule>& module : mModules)
        {
            if (forImport)
                module->PrepareForImport(root.string());
            else
                module->PrepareForExport(root.string());
        }
        // The work folder's contents: the project's root keeps its name.
        WriteArchive(work, destination, {});
    }
    catch (...)
    {
        // Whatever failed, refused archives included, leaves no work folder behind.
        CleanTempFolder();
        throw;
    }
    CleanTempFolder();
}

bool ProjectController::LoadDemoProject()
{
    const std::string folder = GetProjectsFolder();
    std::error_code error;
    if (folder.empty() || !fs::is_regular_file(fs::path(folder) / "reserved" / (std::string(kDemoProjectName) + ".kplst"), error))
        return false;
    // The demo is opened without a question, as a project of its own would be: the user's
    // unsaved changes are offered for saving first, or they would be gone unasked.
    if (!IsDemoProjectLoaded() && PromptApplies(false))
    {
        std::weak_ptr<int> alive = mAlive;
        mProjectComponent->PromptSaveBeforeAction(
            "Do you want to save changes on " + mProjectTypeName + " " + mCurrentProjectName + " before closing it ?",
            [this, alive] { return !alive.expired() && OpenDemoProject(); });
        return true;
    }
    return OpenDemoProject();
}

bool ProjectController::OpenDemoProject()
{
    const std::string folder = GetProjectsFolder();
    if (folder.empty())
        return false;
    const fs::path reserved = fs::path(folder) / "reserved";
    const fs::path pristine = reserved / (std::string(kDemoProjectName) + ".kplst");
    const fs::path aside = reserved / (std::string(kDemoProjectName) + "_tmp.kplst");
    const fs::path user = GetProjectArchivePath(kDemoProjectName);
    std::error_code error;
    if (!fs::is_regular_file(pristine, error))
        return false;
    if (mDemoSession || fs::exists(fs::symlink_status(aside, error)))
    {
        // The demo was opened before, in this session or in one that ended inside it: what lies
        // aside is the user's own demo project and stays there, the demo archive is the demo's
        // copy and goes back as shipped. From inside the demo the project to return to stays.
        if (mCurrentProjectName != kDemoProjectName)
            mPreviousProjectName = mCurrentProjectName;
        fs::remove(user);
    }
    else
    {
        mPreviousProjectName = mCurrentProjectName;
        if (fs::exists(fs::symlink_status(user, error)))
            fs::rename(user, aside);
    }
    fs::copy_file(pristine, user, fs::copy_options::none);
    // Before the load, which shows the project: the panel then offers the way out of the demo.
    mDemoSession = true;
    const bool result = LoadProject(kDemoProjectName, true, true, true);
    if (mProjectComponent != nullptr)
    {
        if (!mSelectDemoPreset)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        mSelectDemoPreset();
    }
    ListProjects();
    return result;
}

void ProjectController::RestoreUserDemoProject()
{
    mDemoSession = false;
    if (mProjectList != nullptr)
        mProjectList->ClosePlaylistView();
    DeleteProject(kDemoProjectName);
    const std::string folder = GetProjectsFolder();
    if (folder.empty())
        return;
    const fs::path aside = fs::path(folder) / "reserved" / (std::string(kDemoProjectName) + "_tmp.kplst");
    std::error_code error;
    if (fs::exists(fs::symlink_status(aside, error)))
        fs::rename(aside, GetProjectArchivePath(kDemoProjectName));
    const std::vector<std::string> names = ListProjects();
    if (std::find(names.begin(), names.end(), mPreviousProjectName) != names.end())
        LoadProject(mPreviousProjectName, true, true, true);
}

bool ProjectController::IsDemoProjectLoaded() const
{
    return mDemoSession && mCurrentProjectName == kDemoProjectName;
}

bool ProjectController::InstallShippedDemoProject()
{
    const std::string folder = GetProjectsFolder();
    if (mShippedDemoProject.empty() || folder.empty())
        return false;
    std::error_code error;
    if (!fs::is_regular_file(mShippedDemoProject, error))
    {
        LogProject(CLog::kNotice, "No demo project ships at " + mShippedDemoProject);
        return false;
    }
    const fs::path reserved = fs::path(folder) / "reserved";
    const fs::path pristine = reserved / (std::string(kDemoProjectName) + ".kplst");
    const auto sameBytes = [&] {
        std::error_code sizeError;
        if (!fs::is_regular_file(pristine, sizeError) ||
            fs::file_size(pristine, sizeError) != fs::file_size(mShippedDemoProject, sizeError) || sizeError)
            return false;
        std::ifstream a(pristine, std::ios::binary);
        std::ifstream b(mShippedDemoProject, std::ios::binary);
        return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                          std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
    };
    if (sameBytes())
        return true;
    // Written beside and renamed into place: a start that stops half-way leaves the old copy whole.
    const fs::path partial = reserved / (std::string(kDemoProjectName) + ".kplst.part");
    fs::create_directories(reserved, error);
    if (!error)
        fs::copy_file(mShippedDemoProject, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, pristine, error);
    if (error)
    {
        const std::string reason = error.message();
        fs::remove(partial, error);
        LogProject(CLog::kWarning, "Cannot install the demo project into " + pristine.string() + ": " + reason);
        return false;
    }
    return true;
}
} // namespace JuceKelvoraLib
