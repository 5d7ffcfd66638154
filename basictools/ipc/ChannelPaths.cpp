#include "basictools/ipc/ChannelPaths.h"

#include "basictools/ipc/SocketSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// "name (uid N)", or "uid N" for a uid without a name.
std::string DescribeUser(uid_t uid)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    const std::string number = "uid " + std::to_string(uid);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr)
        return std::string(found->pw_name) + " (" + number + ")";
    return number;
}

std::string OctalMode(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

SChannelPaths PathsIn(const std::string& folder, const std::string& channelName)
{
    SChannelPaths paths;
    paths.mFolder = folder;
    paths.mSocket = folder + "/" + channelName;
    paths.mLock = paths.mSocket + ".lock";
    paths.mRefusal = SocketPathProblem(paths.mSocket);
    paths.mFits = !channelName.empty() && paths.mRefusal.empty();
    return paths;
}
} // namespace

std::string ChannelFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && IsOwnedPrivateDirectory(runtime))
        return std::string(runtime) + "/Kelvora";
    return FallbackChannelFolder();
}

std::string FallbackChannelFolder()
{
    return "/tmp/Kelvora-" + std::to_string(::geteuid());
}

SChannelPaths ChannelPathsFor(const std::string& channelName)
{
    SChannelPaths paths = PathsIn(ChannelFolder(), channelName);
    if (paths.mFits || channelName.empty() || paths.mFolder == FallbackChannelFolder())
        return paths;
    SChannelPaths fallback = PathsIn(FallbackChannelFolder(), channelName);
    if (!fallback.mFits)
        return paths;
    fallback.mRefusal = paths.mRefusal + "; the channel uses \"" + fallback.mFolder + "\" instead";
    return fallback;
}

bool IsPrivateFolder(const std::string& folder)
{
    return IsOwnedPrivateDirectory(folder);
}

std::string PrivateFolderProblem(const std::string& folder)
{
    if (IsOwnedPrivateDirectory(folder))
        return {};
    struct stat info {};
    const std::string named = "channel folder \"" + folder + "\" ";
    if (::lstat(folder.c_str(), &info) != 0)
        return named + "cannot be used: " + std::strerror(errno);
    const std::string wanted =
        "; the channel needs a folder of " + DescribeUser(::geteuid()) + " with mode 0700, not a link";
    const std::string what = S_ISDIR(info.st_mode) ? "is a folder" : S_ISLNK(info.st_mode) ? "is a link" : "is a file";
    return named + what + " of owner " + DescribeUser(info.st_uid) + " with mode " + OctalMode(info.st_mode) + wanted;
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
