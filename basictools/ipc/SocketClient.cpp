#include "basictools/ipc/SocketClient.h"

#include "basictools/ipc/ChannelLog.h"
#include "basictools/ipc/ChannelPaths.h"
#include "basictools/ipc/SocketFrame.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>

namespace Kelvora::IPC
{
namespace
{
using Clock = std::chrono::steady_clock;

bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// The time one exchange step may take: it has run out once at least one readiness wait has
// passed and the time-out has gone by since the start (so a time-out of 0 allows one wait).
class StepDeadline
{
public:
    explicit StepDeadline(uint32_t timeoutMs) : mStart(Clock::now()), mTimeoutMs(timeoutMs) {}

    bool Expired() const { return mWaited && Elapsed() >= mTimeoutMs; }

    void Wait(int socket, short events)
    {
        const int64_t remaining = static_cast<int64_t>(mTimeoutMs) - Elapsed();
        const int slice = remaining <= 0 ? (mWaited ? 0 : SocketClient::kPollMs)
                                         : static_cast<int>(std::min<int64_t>(SocketClient::kPollMs, remaining));
        (void)WaitFor(socket, events, -1, slice);
        mWaited = true;
    }

private:
    int64_t Elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mStart).count();
    }

    const Clock::time_point mStart;
    const uint32_t mTimeoutMs;
    bool mWaited = false;
};

// Sends or receives all the bytes, waiting for readiness within the deadline; a time-out or a
// failure leaves the stream unusable, and the caller closes it.
IPCErrorCode Transfer(int socket, char* bytes, size_t size, bool sending, StepDeadline& deadline)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t moved = sending ? ::send(socket, bytes + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                      : ::recv(socket, bytes + done, size - done, MSG_DONTWAIT);
        if (moved > 0)
        {
            done += static_cast<size_t>(moved);
            continue;
        }
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && WouldBlock())
        {
            if (deadline.Expired())
                return IPCErrorCode(IPCErrorCode::kTimedOut);
            deadline.Wait(socket, sending ? POLLOUT : POLLIN);
            continue;
        }
        // An error, or the end of the stream: the server has gone.
        return IPCErrorCode(IPCErrorCode::kNoConnection);
    }
    return IPCErrorCode::Success();
}
} // namespace

SocketClient::SocketClient(std::string ownName, std::string serverName, NotificationCallback callback,
                           uint32_t timeoutMs, bool connectNow)
    : IMessageClient(std::move(ownName), std::move(serverName)), mTimeoutMs(timeoutMs), mCallback(std::move(callback))
{
    mWorker = std::thread([this] { WorkerLoop(); });
    if (connectNow)
        (void)ConnectIfNeeded();
}

SocketClient::~SocketClient()
{
    mStop = true;
    mWake.Signal();
    if (mResult)
    {
        mResult->wait();
        mResult.reset();
    }
    if (mWorker.joinable())
        mWorker.join();
    CloseConnection();
}

void SocketClient::SetTestHooks(WorkerGate gate, RequestEnded ended)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mGate = std::move(gate);
    mEnded = std::move(ended);
}

bool SocketClient::IsConnected() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSocket >= 0;
}

std::optional<IPCErrorCode> SocketClient::CheckBeforeSending(bool connectIfNeeded)
{
    if (mResult)
        return IPCErrorCode(IPCErrorCode::kBusy);
    if (connectIfNeeded)
    {
        const auto [result, attempted] = ConnectIfNeeded();
        (void)attempted;
        if (result)
            return result;
    }
    // Nothing would ever connect this client for a queued request: refuse it at once.
    if (!IsConnected())
        return IPCErrorCode(IPCErrorCode::kNoConnection);
    return std::nullopt;
}

IPCErrorCode SocketClient::SendMessage(const std::string& text, bool connectIfNeeded)
{
    if (const auto early = CheckBeforeSending(connectIfNeeded))
        return *early;
    QueueRequest(text, false);
    const IPCErrorCode result = mResult->get();
    mResult.reset();
    return result;
}

IPCErrorCode SocketClient::SendMessageWithReply(const std::string& text, bool connectIfNeeded)
{
    if (const auto early = CheckBeforeSending(connectIfNeeded))
        return *early;
    QueueRequest(text, true);
    return IPCErrorCode::Success();
}

IPCErrorCode SocketClient::WaitForReply(std::string& reply)
{
    if (!mResult)
        return IPCErrorCode(IPCErrorCode::kNothingAwaited);
    const IPCErrorCode result = mResult->get();
    mResult.reset();
    reply = mReplyText;
    return result;
}

std::pair<IPCErrorCode, bool> SocketClient::ConnectIfNeeded()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mSocket >= 0)
        return {IPCErrorCode::Success(), false};
    return {OpenConnection(), true};
}

IPCErrorCode SocketClient::Connect()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return OpenConnection();
}

void SocketClient::QueueRequest(const std::string& text, bool replyExpected)
{
    mPromise = std::promise<IPCErrorCode>();
    mResult = mPromise.get_future();
    mRequestSender = GetName();
    mRequestPayload = text;
    mRequestReplyExpected = replyExpected;
    mRequestPending.store(true);
    mWake.Signal();
}

IPCErrorCode SocketClient::OpenConnection()
{
    CloseConnection();
    const SChannelPaths paths = ChannelPathsFor(GetServerName());
    const std::string noConnection = ": no connection to channel \"" + GetServerName() + "\"";
    if (!paths.mFits)
    {
        mSetUpReport.Report(paths.mRefusal + noConnection);
        return IPCErrorCode(IPCErrorCode::kNoConnection, paths.mRefusal);
    }
    if (!IsPrivateFolder(paths.mFolder))
    {
        const std::string problem = PrivateFolderProblem(paths.mFolder);
        mSetUpReport.Report(problem + noConnection);
        return IPCErrorCode(IPCErrorCode::kNoConnection, problem);
    }
    mSetUpReport.Report({});
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return IPCErrorCode(IPCErrorCode::kNoConnection);
    const SSocketAddress address = MakeSocketAddress(paths.mSocket);
    // A server of another user at the path would receive every request: refuse it.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0 ||
        !PeerIsSameUser(socket))
    {
        CloseDescriptor(socket);
        return IPCErrorCode(IPCErrorCode::kNoConnection);
    }
    mSocket = socket;
    return IPCErrorCode::Success();
}

void SocketClient::CloseConnection()
{
    CloseDescriptor(mSocket);
}

IPCErrorCode SocketClient::CloseOnFailure(const IPCErrorCode& result)
{
    if (result)
        CloseConnection();
    return result;
}

void SocketClient::EndRequest(std::promise<IPCErrorCode>& promise, const IPCErrorCode& result)
{
    if (mEnded)
        mEnded(result);
    promise.set_value(result);
}

void SocketClient::WorkerLoop()
{
    while (!mStop)
    {
        bool gatePassed = false;
        if (mRequestPending.load())
        {
            WorkerGate gate;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                gate = mGate;
            }
            if (gate)
                gate(mStop);
            gatePassed = true;
        }
        if (mStop)
            break;
        int idleSocket = -1;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mRequestPending.load())
            {
                // A request queued after the check above passes the tests' gate first.
                if (mGate && !gatePassed)
                    continue;
                const std::string sender = mRequestSender;
                const std::string payload = mRequestPayload;
                const bool replyExpected = mRequestReplyExpected;
                // Moved out first: once the result is set the caller may queue the next request.
                std::promise<IPCErrorCode> promise = std::move(mPromise);
                mRequestPending = false;
                std::string reply;
                const IPCErrorCode result = mSocket < 0 ? IPCErrorCode(IPCErrorCode::kNoConnection)
                                                        : Exchange(sender, payload, replyExpected, reply);
                mReplyText = reply;
                EndRequest(promise, result);
                continue;
            }
            if (mSocket >= 0)
                DrainIdle();
            idleSocket = mSocket;
        }
        // The idle wait holds no lock, so Connect and a new request never wait for it.
        if (WaitFor(idleSocket, POLLIN, mWake.GetDescriptor(), kPollMs).mWoken)
            mWake.Drain();
    }
    if (mRequestPending.load())
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::promise<IPCErrorCode> promise = std::move(mPromise);
        mRequestPending = false;
        EndRequest(promise, IPCErrorCode(IPCErrorCode::kBusy));
    }
}

IPCErrorCode SocketClient::Exchange(const std::string& sender, const std::string& payload, bool replyExpected,
                                    std::string& reply)
{
    if (const IPCErrorCode sent = SendFrame(sender, payload, replyExpected); sent || !replyExpected)
        return sent;
    StepDeadline deadline(mTimeoutMs);
    for (;;)
    {
        std::stringstream body;
        bool notification = false;
        uint32_t length = 0;
        if (const IPCErrorCode read = ReadFrame(body, notification, length))
            return read;
        if (length != 0)
        {
            if (notification)
            {
                DispatchNotification(body);
                continue;
            }
            reply = ReadRemainingLines(body);
            return IPCErrorCode::Success();
        }
        // No reply within the time-out is no error: the reply is empty.
        if (deadline.Expired())
            return IPCErrorCode::Success();
        deadline.Wait(mSocket, POLLIN);
    }
}

void SocketClient::DrainIdle()
{
    while (mSocket >= 0)
    {
        std::stringstream body;
        bool notification = false;
        uint32_t length = 0;
        if (ReadFrame(body, notification, length) || length == 0)
            return;
        if (notification)
            DispatchNotification(body);
    }
}

IPCErrorCode SocketClient::SendFrame(const std::string& sender, const std::string& payload, bool replyExpected)
{
    std::string frame = BuildRequestFrame(sender, replyExpected, payload);
    StepDeadline deadline(mTimeoutMs);
    return CloseOnFailure(Transfer(mSocket, frame.data(), frame.size(), true, deadline));
}

IPCErrorCode SocketClient::ReadFrame(std::stringstream& body, bool& notification, uint32_t& length)
{
    length = 0;
    notification = false;
    StepDeadline deadline(mTimeoutMs);
    unsigned char lengthBytes[4];
    ssize_t got = -1;
    do
        got = ::recv(mSocket, lengthBytes, sizeof lengthBytes, MSG_DONTWAIT);
    while (got < 0 && errno == EINTR);
    if (got < 0 && WouldBlock())
        return IPCErrorCode::Success(); // nothing has arrived
    if (got <= 0)
    {
        CloseConnection();
        return IPCErrorCode(IPCErrorCode::kNoConnection);
    }
    if (const IPCErrorCode rest = CloseOnFailure(Transfer(mSocket, reinterpret_cast<char*>(lengthBytes) + got, sizeof lengthBytes - got, false, deadline)))
        return rest;
    const uint32_t bodyLength = ReadFrameLength(lengthBytes);
    // The stream cannot be resynchronised past a body it will not buffer: the connection ends.
    if (bodyLength > kMaxFrameBody)
    {
        CloseConnection();
        return IPCErrorCode(IPCErrorCode::kBadFrame);
    }
    char buffer[1024];
    for (uint32_t remaining = bodyLength; remaining != 0;)
    {
        const size_t piece = std::min<size_t>(remaining, sizeof buffer);
        if (const IPCErrorCode read = CloseOnFailure(Transfer(mSocket, buffer, piece, false, deadline)))
            return read;
        body.write(buffer, static_cast<std::streamsize>(piece));
        remaining -= static_cast<uint32_t>(piece);
    }
    length = bodyLength;
    if (length == 0)
        return IPCErrorCode::Success();
    SFrameHeader header;
    if (!ParseFrameHeader(body, header))
        return IPCErrorCode(IPCErrorCode::kBadFrame);
    notification = header.mNotification;
    return IPCErrorCode::Success();
}

void SocketClient::DispatchNotification(std::istream& body)
{
    if (!mCallback)
        return;
    try
    {
        mCallback(ReadRemainingLines(body));
    }
    catch (...)
    {
        // The callback's failure must not end the worker; the notification is dropped.
    }
}
} // namespace Kelvora::IPC
