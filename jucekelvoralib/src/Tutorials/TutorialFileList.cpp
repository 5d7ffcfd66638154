// The listing of the tutorials folder. The player and the editor name tutorials by position,
// and the file system hands entries out in no useful order (ext4: hash order), so the listing
// is sorted.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace JuceKelvoraLib
{
namespace fs = std::filesystem;

std::vector<TutorialAction::TutorialFile> TutorialAction::ListTutorialFiles(const std::string& folder)
{
    std::vector<TutorialFile> files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;

    std::vector<std::string> paths;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error))
    {
        // A link, to a file or a folder, is not followed: the tutorials are what lies below.
        std::error_code statusError;
        const fs::file_status status = walk->symlink_status(statusError);
        if (statusError || !fs::is_regular_file(status))
            continue;
        const std::string name = walk->path().filename().string();
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            paths.push_back(walk->path().string());
    }

    // std::string compares as unsigned bytes.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    if (paths.size() > kMaxFiles)
    {
        CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kWarning, LOG_SOURCE, " [TutorialAction] ", paths.size(),
                                          " tutorial files in ", folder, ": only the first ", kMaxFiles, " are read");
        paths.resize(kMaxFiles);
    }
    for (std::string& path : paths)
    {
        std::string name = fs::path(path).filename().string();
        name.resize(name.size() - 4);
        files.emplace_back(std::move(name), std::move(path));
    }
    return files;
}

std::vector<TutorialAction::TutorialFile> TutorialAction::ListMergedTutorialFiles(const std::string& folder,
                                                                                  const std::string& userFolder)
{
    // The shipped folder may be read-only: the user's edits live in a copy of their own, whose
    // file of a relative path takes the place of the shipped one.
    std::map<std::string, TutorialFile> byRelativePath;
    for (const std::string* root : {&folder, &userFolder})
        for (TutorialFile& file : ListTutorialFiles(*root))
        {
            const std::string relative = fs::path(file.second).lexically_relative(*root).generic_string();
            byRelativePath[relative] = std::move(file);
        }
    std::vector<TutorialFile> files;
    files.reserve(byRelativePath.size());
    for (auto& entry : byRelativePath)
        files.push_back(std::move(entry.second));
    if (files.size() > kMaxFiles)
        files.resize(kMaxFiles);
    return files;
}
} // namespace JuceKelvoraLib
