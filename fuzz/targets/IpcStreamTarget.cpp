// A byte stream from a peer through the socket server's frame reader: the input arrives on a
// connected socket, whose end is then closed, and the session reads it as the server would.

#include "FuzzTargets.h"

#include "basictools/ipc/SocketSession.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace VexoFuzz
{
int IpcStream(const uint8_t* data, size_t size)
{
    using Kelvora::IPC::SocketSession;
    // What fits the socket's buffer at once: the reader sees every byte of it.
    size = std::min<size_t>(size, 64 * 1024);
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    const ssize_t written = size == 0 ? 0 : ::send(ends[1], data, size, MSG_NOSIGNAL);
    ::shutdown(ends[1], SHUT_WR);
    if (written != static_cast<ssize_t>(size))
    {
        ::close(ends[0]);
        ::close(ends[1]);
        return 0;
    }
    auto session = std::make_shared<SocketSession>(
        1, "fuzz",
        [](std::shared_ptr<Kelvora::IPC::IMessageServer::Session> from, const std::string& payload, bool reply) {
            if (!payload.empty() && payload.front() == '\n')
                std::abort();
            if (reply && !from->Reply("ok"))
                std::abort();
        },
        ends[0]);
    char drained[4096];
    // Every round reads at least one byte or ends the session; the input is finite.
    for (size_t round = 0; round <= 4 * size + 16 && session->GetState() != SocketSession::State::Closed; ++round)
    {
        while (::recv(ends[1], drained, sizeof drained, MSG_DONTWAIT) > 0)
        {
        }
        if (session->GetState() == SocketSession::State::Writing)
            session->Flush(false);
        else
            session->OnReadable();
    }
    if (session->GetState() != SocketSession::State::Closed)
        std::abort(); // a stream that ended must end the session
    session.reset();
    ::close(ends[1]);
    return 0;
}
} // namespace VexoFuzz
