#include "basictools/ipc/ChannelPaths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Kelvora::IPC
{
namespace
{
bool IsOwnedPrivateDirectory(const std::string& folder)
{
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}
} // namespace

std::string ChannelFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsOwnedPrivateDirectory(runtime))
        return std::string(runtime) + "/Kelvora";
    return "/tmp/Kelvora-" + std::to_string(::geteuid());
}

SChannelPaths ChannelPathsFor(const std::string& channelName)
{
    SChannelPaths paths;
    paths.mFolder = ChannelFolder();
    const std::string full = paths.mFolder + "/" + channelName;
    paths.mLock = full + ".lock";
    const size_t folderPart = paths.mFolder.size() + 1;
    paths.mFits = !channelName.empty() && folderPart < kMaxSocketPathLength;
    paths.mSocket = full.substr(0, kMaxSocketPathLength);
    return paths;
}

bool IsPrivateFolder(const std::string& folder)
{
    return IsOwnedPrivateDirectory(folder);
}

bool PreparePrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0)
    {
        // The creation mode passed the umask; the folder is ours, so set it exactly.
        if (::chmod(folder.c_str(), 0700) != 0)
            return false;
    }
    else if (errno != EEXIST)
        return false;
    return IsPrivateFolder(folder);
}
} // namespace Kelvora::IPC
