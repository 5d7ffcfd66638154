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
    std::string mSocket; // the socket path, cut to fit a socket address
    std::string mLock;   // the lock file beside it: the uncut socket path + ".lock"
    bool mFits = false;  // false when the folder leaves no room for the channel in an address
};

// The longest socket path used: a socket address holds 108 bytes, the system's rule keeps 102.
inline constexpr size_t kMaxSocketPathLength = 102;

// $XDG_RUNTIME_DIR/Kelvora when that variable is an absolute path to a folder of the user's
// with mode 0700, else /tmp/Kelvora-<effective uid>.
std::string ChannelFolder();

// The paths of a channel in the folder above. The cut applies to the channel part only.
SChannelPaths ChannelPathsFor(const std::string& channelName);

// Whether the folder is one the channel can trust: a directory (not a link) owned by the
// effective user with mode exactly 0700.
bool IsPrivateFolder(const std::string& folder);

// Creates the folder with mode 0700 when it is missing (its parent must exist) and checks it.
bool PreparePrivateFolder(const std::string& folder);
} // namespace Kelvora::IPC
