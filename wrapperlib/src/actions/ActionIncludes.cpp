/*
 * Locates description files and keeps a per-thread stack of those being read. FindInstalledFile
 * checks where a file lies; a ReadingFile object then pushes it for the length of its scope,
 * refusing repeats and overlong chains.
 */
#include "wrapperlib/src/actions/ActionIncludes.h"

#include "enginelib/src/KelvoraProcessor/ContentLoader/InstallationPaths.h"

#include "basictools/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace WrapperLib::ActionDescription
{
namespace
{
// Outermost first; by resolved path, so that two spellings of one file are one file.
thread_local std::vector<std::string> tFilesBeingRead;

// Falls back to a purely textual cleanup when the file system reports an error: "/a/b/../c.xml"
// becomes "/a/c.xml".
std::string Resolved(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal().string() : resolved.string();
}
} // namespace

std::string FindInstalledFile(const std::string& name, bool warnIfMissing)
{
    const bool checked = InstallationPaths::NeedsContainmentCheck(name);
    const std::string searched = checked ? InstallationPaths::ExpandHome(name) : name;
    std::string path;
    if (!CSingleton<Resources>::Instance()->FindFilePath(searched, path, warnIfMissing))
        return {};
    // Tests the path that was found, not the name as written.
    if (checked && !InstallationPaths::IsInside(path, "", InstallationPaths::GetInstallationFolders()))
        throw IncludeRefused("xml file '" + name + "' is outside the installation folders.", __FILE__,
                             __LINE__);
    return path;
}

ReadingFile::ReadingFile(const std::string& path, const std::string& name)
{
    std::string resolved = Resolved(path);
    if (std::find(tFilesBeingRead.begin(), tFilesBeingRead.end(), resolved) != tFilesBeingRead.end())
        throw IncludeRefused("xml file '" + name + "' includes itself.", __FILE__, __LINE__);
    // With 16 files open, the 17th is refused.
    if (tFilesBeingRead.size() >= kMaxIncludeDepth)
        throw IncludeRefused("xml file '" + name + "' is nested deeper than " +
                                 std::to_string(kMaxIncludeDepth) + " files.",
                             __FILE__, __LINE__);
    // Comes last because a constructor that throws runs no destructor: a push before the checks
    // would never be popped.
    tFilesBeingRead.push_back(std::move(resolved));
}

ReadingFile::~ReadingFile()
{
    // Removes the last entry, whichever it is, so these objects must end in reverse order of
    // creation, as nested scopes do.
    tFilesBeingRead.pop_back();
}
} // namespace WrapperLib::ActionDescription
