/*
 * Puts each test in a runtime folder of its own and supplies the two ends of a channel that a test
 * can drive by hand. SetUp points XDG_RUNTIME_DIR at a new folder, and channel paths are then
 * worked out from it, so the raw sockets and the library meet at the same place. The raw reads
 * share one waiting routine and give up at a fixed end time. The log capture and the recording
 * handler are filled through callbacks that hold a pointer to them, so they guard their lists with
 * a mutex and must outlive whatever calls them.
 */
#include "IpcTestRig.h"

#include "basictools/ipc/SocketSupport.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IpcTests
{
void PrivateRuntimeFolder::SetUp()
{
    // Kept as an optional so that TearDown can tell a variable that was unset from one that was
    // set but empty.
    if (const char* saved = std::getenv("XDG_RUNTIME_DIR"))
        mSavedRuntime = saved;
    // A writable array, because mkdtemp replaces the X characters in place. It creates the folder
    // with mode 0700, which the library demands of a runtime folder.
    char pattern[] = "/tmp/vexo-ipc-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mRuntime = pattern;
    ::setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1);
    // Stops the test if the library would use its fallback folder, which is shared with the user's
    // other programs.
    ASSERT_EQ(ChannelFolder(), ChannelFolderPath());
}

void PrivateRuntimeFolder::TearDown()
{
    if (mSavedRuntime)
        ::setenv("XDG_RUNTIME_DIR", mSavedRuntime->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    // A test may have changed the folder's mode, and without the owner's rights its content could
    // not be deleted.
    std::filesystem::permissions(mRuntime, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(mRuntime, ignored);
}

ChannelLogCapture::ChannelLogCapture()
{
    // The sink holds this object's address, so the destructor has to replace it.
    SetChannelLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    });
}

ChannelLogCapture::~ChannelLogCapture()
{
    SetChannelLogSink({});
}

std::vector<std::string> ChannelLogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

std::string ChannelLogCapture::Text() const
{
    std::string text;
    // Lines() takes the lock and returns a copy. Holding the mutex here as well would deadlock, as
    // it is not recursive.
    for (const std::string& line : Lines())
        text += line + "\n";
    return text;
}

RawSocket::~RawSocket()
{
    Close();
}

RawSocket& RawSocket::operator=(RawSocket&& other) noexcept
{
    // Without this check, moving a socket onto itself would close its descriptor.
    if (this != &other)
    {
        Close();
        mDescriptor = other.mDescriptor;
        other.mDescriptor = -1;
    }
    return *this;
}

void RawSocket::Close()
{
    CloseDescriptor(mDescriptor);
}

RawSocket RawSocket::ConnectTo(const std::string& channel)
{
    return ConnectToPath(ChannelPathsFor(channel).mSocket);
}

RawSocket RawSocket::ConnectToPath(const std::string& path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const SSocketAddress address = MakeSocketAddress(path);
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0)
    {
        ::close(descriptor);
        return RawSocket();
    }
    return RawSocket(descriptor);
}

void RawSocket::Send(const std::string& bytes)
{
    size_t offset = 0;
    while (offset < bytes.size())
    {
        // send may accept only part of the bytes, so the loop goes on from the offset.
        // MSG_NOSIGNAL turns a closed peer into a test failure instead of a fatal signal.
        const ssize_t sent = ::send(mDescriptor, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
        ASSERT_GT(sent, 0) << std::strerror(errno);
        offset += static_cast<size_t>(sent);
    }
}

bool RawSocket::WaitReadable(std::chrono::steady_clock::time_point end) const
{
    for (;;)
    {
        // Computed anew on each turn, so an interrupted poll does not extend the deadline. The
        // cast rounds towards zero: with 0.4 ms left the wait is 0, which still polls once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() < 0)
            return false;
        pollfd wanted{mDescriptor, POLLIN, 0};
        if (::poll(&wanted, 1, static_cast<int>(left.count())) > 0)
            return true;
    }
}

bool RawSocket::ReadExactly(char* into, size_t size, std::chrono::steady_clock::time_point end)
{
    size_t have = 0;
    while (have < size)
    {
        if (!WaitReadable(end))
            return false;
        const ssize_t got = ::recv(mDescriptor, into + have, size - have, MSG_DONTWAIT);
        // Zero bytes means that the peer closed. EAGAIN and EINTR only lead to another wait.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0)
            have += static_cast<size_t>(got);
    }
    return true;
}

std::optional<std::string> RawSocket::ReadFrameBody(std::chrono::milliseconds deadline)
{
    // One end time covers both the length and the body, so a slow peer cannot use the deadline
    // twice.
    const auto end = std::chrono::steady_clock::now() + deadline;
    unsigned char length[4];
    if (!ReadExactly(reinterpret_cast<char*>(length), sizeof length, end))
        return std::nullopt;
    // A frame of length 0 gives an empty string, which differs from the empty optional of a failed
    // read.
    std::string body(ReadFrameLength(length), '\0');
    if (!ReadExactly(body.data(), body.size(), end))
        return std::nullopt;
    return body;
}

bool RawSocket::WaitForClose(std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    char skipped[4096];
    for (;;)
    {
        if (!WaitReadable(end))
            return false;
        const ssize_t got = ::recv(mDescriptor, skipped, sizeof skipped, MSG_DONTWAIT);
        // A peer that closes with our bytes still unread causes ECONNRESET instead of a plain end,
        // so both count as closed.
        if (got == 0 || (got < 0 && errno == ECONNRESET))
            return true;
    }
}

RawServer::RawServer(const std::string& channel) : mPath(ChannelPathsFor(channel).mSocket)
{
    if (!PreparePrivateFolder(ChannelFolder()))
        return;
    mListening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const SSocketAddress address = MakeSocketAddress(mPath);
    // bind fails if the path already exists, so this cannot share a channel with a running server.
    // IsListening then reports false.
    if (::bind(mListening, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0 ||
        ::listen(mListening, 8) != 0)
        CloseDescriptor(mListening);
}

RawServer::~RawServer()
{
    // Removes the path only if this object bound it, so a failed start does not delete someone
    // else's socket.
    if (mListening >= 0)
        ::unlink(mPath.c_str());
    CloseDescriptor(mListening);
}

RawSocket RawServer::Accept(std::chrono::milliseconds deadline)
{
    pollfd wanted{mListening, POLLIN, 0};
    if (::poll(&wanted, 1, static_cast<int>(deadline.count())) <= 0)
        return RawSocket();
    return RawSocket(::accept4(mListening, nullptr, nullptr, SOCK_CLOEXEC));
}

MessageHandler RecordingHandler::Handler()
{
    return [this](std::shared_ptr<IMessageServer::Session> session, const std::string& text, bool replyExpected) {
        {
            // The lock ends before mOnMessage runs, so that callback may call Count or Received.
            // The message is recorded first, so WaitForCount can return while the callback is
            // still running.
            std::lock_guard<std::mutex> lock(mMutex);
            mReceived.push_back({session, text, replyExpected, session->GetName(), session->GetId()});
        }
        if (mOnMessage)
            mOnMessage(*session, text, replyExpected);
    };
}

std::vector<SReceived> RecordingHandler::Received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

size_t RecordingHandler::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived.size();
}

bool RecordingHandler::WaitForCount(size_t count, std::chrono::milliseconds deadline) const
{
    return TestWaits::PollUntil([&] { return Count() >= count; }, deadline);
}
} // namespace IpcTests
