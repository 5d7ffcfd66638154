/*
 * Holds the path rules and file steps by which additional files leave and enter a bundle. On
 * export, files are read into memory records that carry a relative travel name instead of their
 * source path. On import, a record's path is mapped below a root, checked for a link and for
 * existing content, and only then written. Both directions test path components with the same
 * rule, so a name accepted on export meets that test again on import.
 */
#include "jucekelvoralib/src/Preset/Files/PresetBundleFiles.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetPathRules.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"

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
    // An empty path has no components, so the loop below would accept it.
    if (relative.empty())
        return false;
    for (const fs::path& component : relative)
        if (!IsSafePresetPathComponent(component.string()))
            return false;
    return true;
}

template <class... Args>
void LogAdditionalFile(const Args&... values)
{
    CSingleton<CLog>::Instance()->Log("preset", CLog::kError, "Import : ", values...);
}
} // namespace

std::string ReadWholeFile(const std::string& path)
{
    std::error_code error;
    // With the error code overload a missing or inaccessible path gives false instead of a
    // filesystem exception, so callers need to catch only std::runtime_error.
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
    // Nothing can lie inside an unnamed root; callers treat the empty result as a refusal.
    if (root.empty())
        return {};
    const fs::path given(path);
    if (given.is_absolute())
    {
        // relative_path drops the leading "/", which is no component name: "/data/a.wav" is tested
        // as "data" and "a.wav".
        if (!HasOnlyPlainComponents(given.relative_path()))
            return {};
        return IsPathInsideRoot(root, path) ? path : std::string();
    }
    if (!HasOnlyPlainComponents(given))
        return {};
    // Joining an absolute path would discard root, so that case has to return before this. Root
    // "/lib" with "s/a.wav" gives "/lib/s/a.wav", which must still pass the check against root.
    const std::string mapped = (fs::path(root) / given).string();
    return IsPathInsideRoot(root, mapped) ? mapped : std::string();
}
std::vector<FileToImport> CollectFilesToExport(const std::vector<FileToExport>& files, const std::string& operation)
{
    const auto log = [&operation](const std::string& text, const std::string& path) {
        CSingleton<CLog>::Instance()->Log("preset", CLog::kError, operation, " : ", text, path);
    };
    std::vector<FileToImport> collected;
    for (const FileToExport& file : files)
    {
        std::error_code ignored;
        // Only logs; a missing file is left out by the regular file test further down.
        if (!fs::exists(file.mSourcePath, ignored))
            log("Couldn't find file to export: ", file.mSourcePath);
        // Only relative paths travel, so an import can never be steered to a place of the
        // sender's choosing.
        if (!IsPlainRelativePath(file.mDestinationPath))
        {
            log("File to export has no relative bundle path: ", file.mDestinationPath);
            continue;
        }
        // Only regular files are read: a folder would "open" and give a senseless size.
        if (!fs::is_regular_file(file.mSourcePath, ignored))
            continue;
        std::ifstream source(file.mSourcePath, std::ios::binary);
        if (!source.is_open())
            continue;
        // The record is appended last, so a failed read loses this one file and leaves no
        // half-filled record in the list.
        try
        {
            FileToImport entry;
            entry.mContent = ReadFileToString(source);
            entry.mPath = file.mDestinationPath;
            collected.push_back(std::move(entry));
        }
        catch (const std::runtime_error&)
        {
            log("Failed to read file for export: ", file.mSourcePath);
        }
    }
    return collected;
}

bool WriteAdditionalFile(const FileToImport& file, const std::string& filesRoot)
{
    // A bare name such as "a.wav" counts as success, so skipping it does not turn the import's
    // result false.
    if (fs::path(file.mPath).parent_path().empty())
    {
        LogAdditionalFile("Additional file: ", file.mPath, " has an empty parent directory");
        return true;
    }
    const std::string target = MapIntoRoot(filesRoot, file.mPath);
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing is refused as
    // well; the exists call below would follow it and report nothing there.
    if (target.empty() || fs::is_symlink(fs::symlink_status(target, error)))
    {
        LogAdditionalFile("Additional file: ", file.mPath, " is outside the import folder");
        return false;
    }
    if (fs::exists(target, error))
    {
        std::string existing;
        try
        {
            existing = ReadWholeFile(target);
        }
        catch (const std::runtime_error&)
        {
            LogAdditionalFile("Couldn't import additional file: ", file.mPath);
            return false;
        }
        // Importing the same bundle twice therefore succeeds without writing the file again.
        if (existing == file.mContent)
            return true;
        LogAdditionalFile("Additional file: ", file.mPath, " would replace a different existing file");
        return false;
    }
    // Folders are made only after the checks, so a refused file leaves no new ones behind. The
    // error is tested rather than the result, which is also false when the folder already exists.
    fs::create_directories(fs::path(target).parent_path(), error);
    if (error || !WriteFileAtomically(target, file.mContent))
    {
        LogAdditionalFile("Couldn't import additional file: ", file.mPath);
        return false;
    }
    return true;
}
} // namespace PresetBundle
} // namespace JuceKelvoraLib
