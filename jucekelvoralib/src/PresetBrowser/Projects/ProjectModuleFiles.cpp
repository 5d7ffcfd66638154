// The project controller's file operations: a module's live data copied into a project's
// working folder, put back from an unpacked project, and the folder copy both use. Project
// folders come from archives, so the copy follows no link and a restore never replaces the
// live folder before the project's whole copy stands beside it.

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectLog.h"

#include "basictools/Log.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

namespace
{
const char* const kCorruptedProject = "Error while restoring project file. The project is corupted.";
constexpr int kMaxSiblingTries = 1000;

// The path without a final separator or dot segments, so that its last component is its name.
fs::path Normalised(const std::string& path)
{
    fs::path normal = fs::path(path).lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    return normal;
}

// A name beside the folder that nothing holds yet ("" when none is found).
fs::path FreeSibling(const fs::path& folder, const char* suffix)
{
    std::error_code error;
    for (int i = 0; i < kMaxSiblingTries; ++i)
    {
        fs::path candidate = folder;
        candidate += suffix + std::to_string(i);
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
    return {};
}

// Whether the live folder is one a restore may remove: absolute, neither the root nor the home
// folder, and named like the project's entry.
bool MayReplace(const fs::path& live, const fs::path& saved)
{
    if (!live.is_absolute() || live == live.root_path() || live.filename() != saved.filename())
        return false;
    const char* home = std::getenv("HOME");
    return home == nullptr || *home == '\0' || Normalised(home) != live;
}

bool IsWithin(const fs::path& path, const fs::path& folder)
{
    auto part = path.begin();
    for (const fs::path& component : folder)
    {
        if (part == path.end() || *part != component)
            return false;
        ++part;
    }
    return true;
}


// The copy made beside the live folder takes its place; the old folder goes last.
void ReplaceFolder(const fs::path& saved, const fs::path& live)
{
    const fs::path fresh = FreeSibling(live, ".restoring-");
    const fs::path old = FreeSibling(live, ".replaced-");
    if (fresh.empty() || old.empty())
        throw std::runtime_error("No free name beside " + live.string());
    std::error_code error;
    const bool hadLive = fs::exists(fs::symlink_status(live, error));
    try
    {
        ProjectController::CopyDirectory(saved.string(), fresh.string(), false);
        if (hadLive)
            fs::rename(live, old);
        try
        {
            fs::rename(fresh, live);
        }
        catch (const fs::filesystem_error&)
        {
            if (hadLive)
                fs::rename(old, live);
            throw;
        }
    }
    catch (...)
    {
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
        throw;
    }
    if (hadLive)
        fs::remove_all(old, error);
    if (error)
        LogProject(CLog::kWarning, "Restored project file; the replaced folder " + old.string() + " stays: " + error.message());
}
} // namespace

bool ProjectController::SaveModuleFiles(IProjectModule& module, const std::string& folder)
{
    // A module that could not write its data would put a stale copy into the project.
    if (!module.Save())
    {
        LogProject(CLog::kWarning, "Cannot save project: module " + module.GetName() + " was not saved");
        return false;
    }
    return CopyModuleFiles(module, folder);
}

std::string ProjectController::ModuleEntryName(const IProjectModule& module)
{
    return module.GetFileName().empty() ? Normalised(module.GetPath()).filename().string() : module.GetFileName();
}

bool ProjectController::CopyModuleFiles(const IProjectModule& module, const std::string& folder)
{
    const std::string path = module.GetPath();
    std::error_code error;
    if (path.empty() || !fs::exists(path, error) || !fs::exists(folder, error))
    {
        LogProject(CLog::kWarning, "Cannot save project: Cannot copy " + path);
        return false;
    }
    try
    {
        if (fs::is_directory(path))
            CopyDirectory(path, (fs::path(folder) / Normalised(path).filename()).string(), false);
        else
            fs::copy_file(path, fs::path(folder) / module.GetFileName(), fs::copy_options::overwrite_existing);
    }
    catch (const fs::filesystem_error& failure)
    {
        LogProject(CLog::kWarning, "Cannot save project: Cannot copy " + path + " - " + failure.what());
        return false;
    }
    return true;
}

bool ProjectController::RestoreModuleFiles(IProjectModule& module, const std::string& saved)
{
    const fs::path target = Normalised(module.GetPath());
    const fs::path source = Normalised(saved);
    // A module without a file name keeps a folder.
    const bool folderModule = module.GetFileName().empty();
    std::error_code error;
    // Only a real entry of the module's own kind replaces live data.
    const fs::file_status entry = fs::symlink_status(source, error);
    if (folderModule ? !fs::is_directory(entry) : !fs::is_regular_file(entry))
    {
        LogProject(CLog::kWarning, kCorruptedProject);
        return false;
    }
    const fs::file_status live = fs::symlink_status(target, error);
    if (folderModule && (!MayReplace(target, source) || (fs::exists(live) && !fs::is_directory(live))))
    {
        LogProject(CLog::kWarning, "Error while restoring project file: the live folder " + target.string() + " is not replaced by " +
             source.string());
        return false;
    }
    try
    {
        if (folderModule)
            ReplaceFolder(source, target);
        else
            fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
    catch (const std::exception& failure)
    {
        // The live data has not changed: a folder's copy is made aside first.
        LogProject(CLog::kWarning, std::string("Error while restoring project file: ") + failure.what());
        return false;
    }
    return true;
}

void ProjectController::CopyDirectory(const std::string& source, const std::string& destination, bool allowExisting)
{
    std::error_code error;
    const fs::path from = Normalised(source);
    if (!fs::is_directory(fs::symlink_status(from, error)))
        throw std::runtime_error("Source directory " + source + " does not exist or is not a directory");
    const fs::path to = Normalised(destination);
    // A copy into its own source would go on copying what it made.
    if (IsWithin(fs::absolute(to).lexically_normal(), fs::absolute(from).lexically_normal()))
        throw std::runtime_error("Destination directory " + destination + " lies inside the source directory " +
                                 source);
    const fs::file_status existing = fs::symlink_status(to, error);
    if (!fs::exists(existing))
    {
        if (!fs::create_directory(to))
            throw std::runtime_error("Cannot create destination directory " + destination);
    }
    else if (!allowExisting || !fs::is_directory(existing) || !fs::is_empty(to))
    {
        throw std::runtime_error("Destination directory " + destination + " already exists or is not empty");
    }

    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it)
    {
        // Relative to the source: a target can only lie under the destination.
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status status = it->symlink_status();
        if (fs::is_directory(status))
        {
            if (!fs::exists(fs::symlink_status(target, error)))
                fs::create_directory(target);
        }
        else if (fs::is_regular_file(status))
        {
            fs::copy_file(it->path(), target, fs::copy_options::none);
        }
        else
        {
            LogProject(CLog::kWarning,
                       "CopyDirectory: skipped " + it->path().string() + ", neither a folder nor a regular file");
        }
    }
}
} // namespace JuceKelvoraLib
