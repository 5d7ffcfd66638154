#pragma once

// What the socket transport's two ends share below the frame: the wake-up event of a serving
// or worker thread, readiness waits with poll (no fixed descriptor sets, so a host holding
// thousands of descriptors is no problem), the peer check and the socket address.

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

// The address of a socket path (at most the transport's path length) and its length.
struct SSocketAddress
{
    sockaddr_un mAddress{};
    socklen_t mLength = 0;
};
SSocketAddress MakeSocketAddress(const std::string& path);

// Removes the file at the path only when it is a socket of this user: a stale socket of an
// earlier server, never a file or a link that something else put there.
void RemoveOwnSocketFile(const std::string& path);

// Closes the descriptor when it is open and marks it closed.
void CloseDescriptor(int& descriptor);
} // namespace Kelvora::IPC
