/*
 * Decides whether a file name stays inside the folders the plug-in reads from.
 * NeedsContainmentCheck is a cheap look at the text alone, while IsInside expands the home folder,
 * resolves the path on disk and compares it with the given folders. GetInstallationFolders
 * supplies such a list.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/InstallationPaths.h"

#include "basictools/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace WrapperLib::InstallationPaths
{
namespace fs = std::filesystem;

namespace
{
// The resolved form with a trailing separator, so that "/a/bc" is not taken for "/a/b".
std::string Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    // When the disk cannot be consulted, ".." is removed by text alone and symbolic links are not
    // followed.
    if (error)
        resolved = fs::absolute(path).lexically_normal();
    std::string text = resolved.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}
} // namespace

bool NeedsContainmentCheck(const std::string& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '~'))
        return true;
    // Compares whole components, so "a/../b" is caught but "a..b/c" is not.
    for (const fs::path& part : fs::path(name))
        if (part == "..")
            return true;
    return false;
}

std::string ExpandHome(const std::string& name)
{
    if (name.empty() || name[0] != '~' || (name.size() > 1 && name[1] != '/'))
        return name;
    const char* home = std::getenv("HOME");
    // With HOME unset, "~/x" becomes "/x".
    return std::string(home != nullptr ? home : "") + name.substr(1);
}

std::vector<std::string> GetInstallationFolders()
{
    Resources* resources = CSingleton<Resources>::Instance();
    // The search list is filled on first use; an empty one means the paths were not set up yet.
    if (resources->GetFolders().empty())
        resources->InitPaths();
    std::vector<std::string> folders;
    if (!resources->GetResourcesFolder().empty())
        folders.push_back(resources->GetResourcesFolder());
    for (const std::string& folder : resources->GetFolders())
        folders.push_back(folder);
    return folders;
}

bool IsInside(const std::string& path, const std::string& base,
              const std::vector<std::string>& folders)
{
    const std::string expanded = ExpandHome(path);
    // "~user" forms are not expanded anywhere, so they cannot be shown to be inside.
    if (!expanded.empty() && expanded[0] == '~')
        return false;
    fs::path target(expanded);
    // With an empty base, a relative path is resolved against the current directory.
    if (target.is_relative() && !base.empty())
        target = fs::path(base) / target;
    const std::string resolved = Resolved(target);
    for (const std::string& folder : folders)
    {
        if (folder.empty())
            continue;
        const std::string root = Resolved(folder);
        // Both sides end in a separator, so the folder itself also counts as inside.
        if (resolved.compare(0, root.size(), root) == 0)
            return true;
    }
    return false;
}
} // namespace WrapperLib::InstallationPaths
