#include "jucekelvoralib/src/Preset/Files/FactoryPresetInstall.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

void Refuse(const std::string& path, const char* why)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, "Shipped preset ", path, " not installed: ", why);
}

// Any existing folder or file from the root down to the target that is a symbolic link.
bool PassesLink(const std::string& root, const std::vector<std::string>& components)
{
    fs::path at(root);
    std::error_code error;
    for (const std::string& component : components)
    {
        at /= component;
        const fs::file_status status = fs::symlink_status(at, error);
        if (error || !fs::exists(status))
            return false;
        if (fs::is_symlink(status))
            return true;
    }
    return false;
}
} // namespace

std::vector<std::string> ListShippedPresets(const std::string& shippedRoot)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator it(shippedRoot, error), end; !error && it != end; it.increment(error))
    {
        const fs::file_status status = it->symlink_status(error);
        if (!error && fs::is_regular_file(status))
            paths.push_back(it->path().lexically_relative(shippedRoot).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

int InstallShippedPresets(const std::string& shippedRoot, const std::string& presetRoot,
                          const std::vector<std::string>& relativePaths)
{
    int installed = 0;
    for (const std::string& relative : relativePaths)
    {
        const std::vector<std::string> components = Split(relative);
        if (!std::all_of(components.begin(), components.end(), IsSafePresetPathComponent))
        {
            Refuse(relative, "unsafe path");
            continue;
        }
        // Every start finds the shipped presets installed: with safe components and no link
        // on the way, an existing target lies inside the tree and stays; only a missing one
        // needs the full checks (which resolve both paths) before it is copied.
        std::error_code error;
        if (!PassesLink(presetRoot, components) &&
            fs::exists(fs::symlink_status(presetRoot + "/" + relative, error)))
            continue;
        const std::string source = JoinPresetPath(shippedRoot, components);
        const std::string target = JoinPresetPath(presetRoot, components);
        if (source.empty() || target.empty())
        {
            Refuse(relative, "outside the preset tree");
            continue;
        }
        if (PassesLink(presetRoot, components) || fs::is_symlink(fs::symlink_status(source, error)))
        {
            Refuse(relative, "symbolic link");
            continue;
        }
        // The user's copy, changed or not, stays.
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        fs::create_directories(fs::path(target).parent_path(), error);
        if (!error && fs::copy_file(source, target, fs::copy_options::none, error) && !error)
            ++installed;
        else
            Refuse(relative, error ? error.message().c_str() : "copy failed");
    }
    return installed;
}
} // namespace JuceKelvoraLib
