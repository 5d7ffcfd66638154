#include "jucekelvoralib/src/Preset/Files/FactoryPresetInstall.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

// The installed copy is the shipped file byte for byte (most are: no parse needed).
bool HoldsBytes(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return !error && size == bytes.size() && ReadBytes(path) == bytes;
}

// Read whole, as a load reads it: a file cut short may still hold its identity.
bool IsReadablePreset(const std::string& path)
{
    PresetData preset;
    return ReadPresetFile(path, preset, false, false, false);
}

// A free hidden name beside the file (the library scan passes over names that begin with "."):
// ".name.damaged", then ".name.damaged-2" and on.
std::string DamagedName(const fs::path& target)
{
    const std::string base = "." + target.filename().string() + ".damaged";
    std::error_code error;
    for (int n = 1;; ++n)
    {
        const fs::path candidate = target.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate.string();
    }
}

// An installed copy that no longer reads as a preset is the shipped one again, its damaged
// bytes kept beside it under a hidden name: the row, heart and playlist entries that name its
// path stay with it. A copy that reads (the user's edit) stays, and so does every copy while
// the shipped file itself does not read. True when restored.
bool RestoreDamagedCopy(const std::string& relative, const std::string& source, const std::string& target)
{
    const std::optional<std::string> shipped = ReadBytes(source);
    if (!shipped || HoldsBytes(target, *shipped) || IsReadablePreset(target) || !IsReadablePreset(source))
        return false;
    const std::string kept = DamagedName(target);
    std::error_code error;
    // Linked rather than copied where the file system allows: the damaged bytes as they are,
    // and the copy's place never empty.
    fs::create_hard_link(target, kept, error);
    if (error)
    {
        error.clear();
        fs::copy_file(target, kept, fs::copy_options::none, error);
    }
    if (error)
    {
        Refuse(relative, ("its damaged copy could not be kept: " + error.message()).c_str());
        return false;
    }
    if (!WriteFileAtomically(target, *shipped))
    {
        fs::remove(kept, error);
        Refuse(relative, "its damaged copy could not be replaced");
        return false;
    }
    CSingleton<CLog>::Instance()->Log("preset", CLog::kWarning, "Shipped preset ", relative,
                                      " did not read: restored, the damaged file kept as ", kept);
    return true;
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
        // on the way, an existing target lies inside the tree; it stays unless it no longer
        // reads. Only a missing one needs the full checks (which resolve both paths) before it
        // is copied.
        std::error_code error;
        const bool linked = PassesLink(presetRoot, components);
        const std::string existing = presetRoot + "/" + relative;
        const fs::file_status there = fs::symlink_status(existing, error);
        if (!linked && fs::exists(there))
        {
            const std::string shipped = shippedRoot + "/" + relative;
            if (fs::is_regular_file(there) && !fs::is_symlink(fs::symlink_status(shipped, error)) &&
                RestoreDamagedCopy(relative, shipped, existing))
                ++installed;
            continue;
        }
        const std::string source = JoinPresetPath(shippedRoot, components);
        const std::string target = JoinPresetPath(presetRoot, components);
        if (source.empty() || target.empty())
        {
            Refuse(relative, "outside the preset tree");
            continue;
        }
        if (linked || fs::is_symlink(fs::symlink_status(source, error)))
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
