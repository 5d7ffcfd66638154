/*
 * Reads files and checks destination paths for preset bundles. MapIntoRoot tests each path
 * component first and the resulting path against the root second, and answers with an empty string
 * on refusal, whereas ReadWholeFile throws.
 */
#include "jucekelvoralib/src/Preset/PresetBundleFiles.h"

#include "jucekelvoralib/src/Preset/PresetFile.h"
#include "jucekelvoralib/src/Preset/PresetPathRules.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace JuceKelvoraLib
{
namespace PresetBundle
{
namespace
{
namespace fs = std::filesystem;

bool HasOnlyPlainComponents(const fs::path& relative)
{
    if (relative.empty())
        return false;
    for (const fs::path& component : relative)
        if (!IsSafePresetPathComponent(component.string()))
            return false;
    return true;
}
} // namespace

std::string ReadWholeFile(const std::string& path)
{
    // The error_code overload makes a missing file answer false, so it ends in the runtime_error
    // below.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        throw std::runtime_error("not a regular file: " + path);
    std::ifstream stream(path, std::ios::binary);
    if (!stream.is_open())
        throw std::runtime_error("cannot open " + path);
    return ReadFileToString(stream);
}

bool IsPlainRelativePath(const std::string& path)
{
    const fs::path stored(path);
    return !stored.is_absolute() && HasOnlyPlainComponents(stored);
}

std::string MapIntoRoot(const std::string& root, const std::string& path)
{
    if (root.empty())
        return {};
    const fs::path given(path);
    if (given.is_absolute())
    {
        // relative_path drops the root part, so only the names after it are tested.
        if (!HasOnlyPlainComponents(given.relative_path()))
            return {};
        return IsPathInsideRoot(root, path) ? path : std::string();
    }
    if (!HasOnlyPlainComponents(given))
        return {};
    // With root "/p", "Bank/x" becomes "/p/Bank/x"; an empty root was refused above because the
    // join would stay relative.
    const std::string mapped = (fs::path(root) / given).string();
    return IsPathInsideRoot(root, mapped) ? mapped : std::string();
}
} // namespace PresetBundle
} // namespace JuceKelvoraLib
