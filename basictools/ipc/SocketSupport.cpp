#include "basictools/ipc/SocketSupport.h"

#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kelvora::IPC
{
WakeEvent::WakeEvent() : mDescriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeEvent::~WakeEvent()
{
    CloseDescriptor(mDescriptor);
}

void WakeEvent::Signal()
{
    const uint64_t one = 1;
    if (mDescriptor >= 0)
        (void)!::write(mDescriptor, &one, sizeof one);
}

void WakeEvent::Drain()
{
    uint64_t count = 0;
    if (mDescriptor >= 0)
        (void)!::read(mDescriptor, &count, sizeof count);
}

SReadiness WaitFor(int socket, short events, int wakeDescriptor, int milliseconds)
{
    pollfd descriptors[2]{};
    nfds_t count = 0;
    int socketIndex = -1;
    int wakeIndex = -1;
    if (socket >= 0)
    {
        socketIndex = static_cast<int>(count);
        descriptors[count++] = {socket, events, 0};
    }
    if (wakeDescriptor >= 0)
    {
        wakeIndex = static_cast<int>(count);
        descriptors[count++] = {wakeDescriptor, POLLIN, 0};
    }
    SReadiness found;
    if (::poll(descriptors, count, milliseconds) <= 0)
        return found;
    found.mReady = socketIndex >= 0 && descriptors[socketIndex].revents != 0;
    found.mWoken = wakeIndex >= 0 && descriptors[wakeIndex].revents != 0;
    return found;
}

bool PeerIsSameUser(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

std::string SocketPathProblem(const std::string& path)
{
    if (path.empty())
        return "socket path is empty";
    if (path.size() <= kMaxSocketPathLength)
        return {};
    return "socket path \"" + path + "\" is " + std::to_string(path.size()) + " characters, over the " +
           std::to_string(kMaxSocketPathLength) + " a socket address holds";
}

SSocketAddress MakeSocketAddress(const std::string& path)
{
    SSocketAddress address;
    address.mAddress.sun_family = AF_UNIX;
    if (!SocketPathProblem(path).empty())
        return address;
    std::memcpy(address.mAddress.sun_path, path.data(), path.size());
    address.mLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    address.mFits = true;
    return address;
}

void RemoveOwnSocketFile(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid())
        ::unlink(path.c_str());
}

void CloseDescriptor(int& descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}
} // namespace Kelvora::IPC
