#include "jucekelvoralib/src/PresetBrowser/Scan/ScanFolderListing.h"

#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanThreads.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace JuceKelvoraLib
{
namespace
{
namespace fs = std::filesystem;

// A folder opened for the times of its files; -1 when it could not be (each file is then
// looked at through its path).
struct ScopedFolderHandle
{
    explicit ScopedFolderHandle(const std::string& folder)
        : mFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~ScopedFolderHandle()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    ScopedFolderHandle(const ScopedFolderHandle&) = delete;
    ScopedFolderHandle& operator=(const ScopedFolderHandle&) = delete;
    const int mFd;
};

// False when the stop came before the folder's end.
bool ListFolder(SListedFolder& folder, const std::atomic<bool>& stop)
{
    // Canonical once per folder: a linked pack folder gives the path stored before.
    folder.mPath = GetCanonicalPath(folder.mPath);
    // Each file's time read through the open folder: one stat without the path's walk.
    const ScopedFolderHandle handle(folder.mPath);
    std::error_code error;
    std::error_code entryError;
    for (fs::directory_iterator file(folder.mPath, error), end; !error && file != end; file.increment(error))
    {
        if (stop)
            return false;
        std::string name = file->path().filename().string();
        if (name.empty() || !file->is_regular_file(entryError))
            continue;
        if (name[0] == '.')
        {
            static const std::string kAside = ".deleting";
            if (name.size() > kAside.size() + 1 &&
                name.compare(name.size() - kAside.size(), kAside.size(), kAside) == 0)
                folder.mSetAside.push_back(name.substr(1, name.size() - kAside.size() - 1));
            continue;
        }
        SListedFile& listed = folder.mFiles.emplace_back();
        listed.mPath.reserve(folder.mPath.size() + 1 + name.size());
        listed.mPath.assign(folder.mPath).append("/").append(name);
        const bool linked = file->is_symlink(entryError);
        if (linked)
            listed.mPath = GetCanonicalPath(listed.mPath);
        listed.mTime = handle.mFd >= 0 && !linked ? GetModificationTimeAt(handle.mFd, name.c_str())
                                                  : GetModificationTime(listed.mPath);
        listed.mName = std::move(name);
    }
    return true;
}
} // namespace

bool ListPackFolders(std::vector<SListedFolder>& folders, unsigned threads, const std::atomic<bool>& stop)
{
    const size_t helpers = std::min<size_t>(std::max(threads, 1u) - 1, folders.empty() ? 0 : folders.size() - 1);
    ForEachIndexOnThreads(folders.size(), helpers, stop, [&](size_t index) { return ListFolder(folders[index], stop); });
    return !stop;
}
} // namespace JuceKelvoraLib
