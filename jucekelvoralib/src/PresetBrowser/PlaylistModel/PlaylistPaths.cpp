/*
 * Translates preset paths between the form relative to a playlist's folder and the full path on
 * disk, and tells whether a path is missing. The two resolvers return an empty string for a path
 * they refuse, so callers must test for it. The writer refuses nothing: a path outside the folder
 * is cut down to its last parts.
 */
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistPaths.h"

#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/PathTools.h"

#include <filesystem>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

constexpr int kCopyPathParts = 4;

bool IsRegularFileNotLink(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error)) && !error;
}

// path relative to base, "/" separated, when it lies strictly below it; "" otherwise.
std::string RelativeBelow(const fs::path& base, const fs::path& path)
{
    // Compares whole components, not characters: from /a/b, the path /a/bc gives ../bc and is
    // refused.
    const fs::path relative = path.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return relative.generic_string();
}
} // namespace

bool IsMissingPath(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A status that cannot be determined counts as missing too, as does a link whose target is
    // gone, since status follows links.
    return status.type() == fs::file_type::not_found || (error && status.type() == fs::file_type::none);
}

std::string ResolvePlaylistPresetPath(const std::string& folder, const std::string& playlist, const std::string& path)
{
    const fs::path relative(path);
    if (path.empty() || relative.has_root_name() || relative.has_root_directory() ||
        !IsSafePresetPathComponent(playlist))
        return {};
    // Counts components, the file name included: a/b/c/f passes with four, a fifth is refused.
    int parts = 0;
    for (const fs::path& part : relative)
        if (!IsSafePresetPathComponent(part.string()) || ++parts > kCopyPathParts)
            return {};
    const std::string base = PathTools::JoinPath(folder, playlist);
    const std::string full = PathTools::JoinPath(base, path);
    if (!IsPathInsideRoot(base, full) || !IsRegularFileNotLink(full))
        return {};
    return full;
}

std::string WrittenPlaylistPresetPath(const std::string& folder, const std::string& playlist,
                                      const std::string& stored)
{
    const fs::path path(stored);
    if (!path.has_root_directory())
        return stored;
    if (!folder.empty() && !playlist.empty())
    {
        const fs::path base = (fs::path(folder) / playlist).lexically_normal();
        std::string relative = RelativeBelow(base, path.lexically_normal());
        if (relative.empty())
        {
            // A stored path may have its links resolved where the folder has them not.
            std::error_code baseError;
            std::error_code pathError;
            const fs::path realBase = fs::weakly_canonical(base, baseError);
            const fs::path realPath = fs::weakly_canonical(path, pathError);
            if (!baseError && !pathError)
                relative = RelativeBelow(realBase, realPath);
        }
        if (!relative.empty())
            return relative;
    }
    // Outside the folder, the last kCopyPathParts components are kept: /a/b/c/d/e/f has the base
    // /a/b and gives c/d/e/f. A shorter path stops at the root, so /x/y gives x/y.
    fs::path base = path;
    for (int i = 0; i < kCopyPathParts; ++i)
        base = base.parent_path();
    std::string rest = stored.substr(std::min(base.string().size(), stored.size()));
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    return rest;
}

std::string ResolveLegacyItemPath(const std::string& root, const std::string& path)
{
    const std::string joined = root + path;
    // Checked before normalising, which would fold /r/a/../b into /r/b and hide the step up.
    for (const fs::path& part : fs::path(joined))
        if (part == "..")
            return {};
    const std::string normal = fs::path(joined).lexically_normal().string();
    std::error_code error;
    if (root.empty() || !IsPathInsideRoot(root, normal) || !fs::is_regular_file(normal, error))
        return {};
    return normal;
}
} // namespace JuceKelvoraLib
