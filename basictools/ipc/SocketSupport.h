#pragma once

// What the socket transport's two ends share below the frame: the wake-up event of a serving
// or worker thread, readiness waits with poll (no fixed descriptor sets, so a host holding
// thousands of descriptors is no problem), the peer check and the socket address.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace Kelvora::IPC
{
// An eventfd that wakes a thread out of its poll at once.
class WakeEvent
{
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void Signal();
    // Empties the event after a poll reported it.
    void Drain();
    int GetDescriptor() const { return mDescriptor; }

private:
    int mDescriptor = -1;
};

// What a readiness wait found.
struct SReadiness
{
    bool mReady = false; // the socket is ready (or has hung up or failed)
    bool mWoken = false; // the wake event was signalled
};

// Waits at most `milliseconds` for the socket (-1: none) to be ready for `events` or for the
// wake event (-1: none). An interruption counts as nothing found.
SReadiness WaitFor(int socket, short events, int wakeDescriptor, int milliseconds);

// Whether the peer of a connected UNIX socket runs as the effective user of this process.
bool PeerIsSameUser(int socket);

// The longest socket path a socket address holds: its path field less the terminating zero.
inline constexpr size_t kMaxSocketPathLength = sizeof(sockaddr_un::sun_path) - 1;

// Why the path cannot be a socket's, naming the path and the limit; empty when it fits. A path
// is never cut: the cut path would be another socket, where the other end never looks.
std::string SocketPathProblem(const std::string& path);

// The address of a socket path and its length; mFits is false, and the address empty, when
// the path does not fit (SocketPathProblem says why).
struct SSocketAddress
{
    sockaddr_un mAddress{};
    socklen_t mLength = 0;
    bool mFits = false;
};
SSocketAddress MakeSocketAddress(const std::string& path);

// Removes the file at the path only when it is a socket of this user: a stale socket of an
// earlier server, never a file or a link that something else put there.
void RemoveOwnSocketFile(const std::string& path);

// Closes the descriptor when it is open and marks it closed.
void CloseDescriptor(int& descriptor);
} // namespace Kelvora::IPC
