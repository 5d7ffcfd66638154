// The modules' live data kept aside while a new project or a load replaces it, and put back
// when the operation cannot finish: a failure half-way leaves the playlists the user had.

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectLog.h"

#include "basictools/Log.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

std::string ProjectController::KeptAsItWas() const
{
    return mCurrentProjectName.empty() ? std::string("Nothing was changed.")
                                       : "Nothing was changed: \"" + mCurrentProjectName + "\" is kept as it was.";
}

std::string ProjectController::UnpackRefusal(const std::string& name) const
{
    return "The " + mProjectTypeName + " \"" + name + "\" could not be loaded: its file could not be unpacked. " +
           KeptAsItWas();
}

std::string ProjectController::GetAsideFolder() const
{
    const std::string folder = GetProjectsFolder();
    return folder.empty() ? std::string() : (fs::path(folder) / "tmp_kept").string();
}

void ProjectController::DropModulesAside()
{
    const std::string aside = GetAsideFolder();
    std::error_code error;
    if (aside.empty() || !fs::exists(fs::symlink_status(aside, error)))
        return;
    // remove_all removes a link itself, never what it points at.
    fs::remove_all(aside, error);
    if (error)
        LogProject(CLog::kWarning, "Cannot remove the folder " + aside + ": " + error.message());
}

std::string ProjectController::KeepModulesAside()
{
    const std::string aside = GetAsideFolder();
    if (aside.empty())
        return {};
    // What an earlier session left there is of no use now.
    DropModulesAside();
    std::error_code error;
    if (!fs::create_directory(aside, error) || error)
    {
        LogProject(CLog::kError, "Cannot set the current data aside in " + aside + ": " + error.message());
        return {};
    }
    for (const std::unique_ptr<IProjectModule>& module : mModules)
    {
        bool copied = false;
        try
        {
            std::error_code missing;
            // A module with nothing live yet has nothing to put back.
            if (!fs::exists(fs::symlink_status(module->GetPath(), missing)))
                continue;
            copied = CopyModuleFiles(*module, aside);
        }
        catch (const std::out_of_range&)
        {
            // A module whose data cannot be found has none to keep, as a load skips it.
            continue;
        }
        catch (const std::exception& failure)
        {
            LogProject(CLog::kError, "Cannot set " + module->GetName() + " aside: " + failure.what());
        }
        if (!copied)
        {
            DropModulesAside();
            return {};
        }
    }
    return aside;
}

std::string ProjectController::PutModulesBack(const std::string& aside, size_t count, size_t reloaded)
{
    std::string remains;
    for (size_t i = 0; i < count && i < mModules.size(); ++i)
    {
        IProjectModule& module = *mModules[i];
        fs::path kept;
        try
        {
            kept = fs::path(aside) / ModuleEntryName(module);
        }
        catch (const std::out_of_range&)
        {
            continue;
        }
        std::error_code error;
        const bool back = !fs::exists(fs::symlink_status(kept, error)) || RestoreModuleFiles(module, kept.string());
        if (!back || (i < reloaded && !module.Reload()))
        {
            LogProject(CLog::kError, "Cannot put " + module.GetName() + " back from " + kept.string());
            remains += (remains.empty() ? "" : " ") + std::string("Its ") + module.GetName() +
                       " could not be put back: what the editor shows may differ from its files until the next "
                       "start; the stored " + mProjectTypeName + " archives are untouched.";
        }
    }
    DropModulesAside();
    return remains;
}
} // namespace JuceKelvoraLib
