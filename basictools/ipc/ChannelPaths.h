#pragma once

// Where a channel's endpoint lives. Only the user who runs the program may reach it: the
// socket and its lock lie in a folder of the user's own, mode 0700, which both ends check
// before they listen or connect. Every end of the library, and whatever else names a channel's
// endpoint, takes its paths from here.

#include <string>

namespace Kelvora::IPC
{
struct SChannelPaths
{
    std::string mFolder; // the per-user channel folder
    std::string mSocket; // the socket path, whole: a path is never cut to fit
    std::string mLock;   // the lock file beside it: the socket path + ".lock"
    bool mFits = false;  // false when no folder leaves room for the channel in a socket address
    // Why a socket path was refused, naming it and the limit, and the fallback used when one
    // was; empty when the first folder's path fits.
    std::string mRefusal;
};

// $XDG_RUNTIME_DIR/Kelvora when that variable is an absolute path to a folder of the user's
// with mode 0700, else the fallback folder.
std::string ChannelFolder();

// The per-user fallback folder: /tmp/Kelvora-<effective uid>.
std::string FallbackChannelFolder();

// The paths of a channel in the folder above; when its socket path there does not fit a
// socket address, the paths in the fallback folder, when those fit.
SChannelPaths ChannelPathsFor(const std::string& channelName);

// Whether the folder is one the channel can trust: a directory (not a link) owned by the
// effective user with mode exactly 0700.
bool IsPrivateFolder(const std::string& folder);

// Why the folder is not one the channel can trust (what it is, its owner and its mode); empty
// when it is.
std::string PrivateFolderProblem(const std::string& folder);

// Creates the folder with mode 0700 when it is missing (its parent must exist) and checks it.
bool PreparePrivateFolder(const std::string& folder);
} // namespace Kelvora::IPC
