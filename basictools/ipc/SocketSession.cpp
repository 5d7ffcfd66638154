#include "basictools/ipc/SocketSession.h"

#include "basictools/ipc/SocketFrame.h"
#include "basictools/ipc/SocketSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Kelvora::IPC
{
namespace
{
bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}
} // namespace

SocketSession::SocketSession(int64_t id, std::string channelName, MessageHandler handler, int socket)
    : mId(id), mSocket(socket), mChannelName(std::move(channelName)), mHandler(std::move(handler))
{
    if (mSocket >= 0)
        mState = State::Idle;
}

SocketSession::~SocketSession()
{
    Close();
}

bool SocketSession::Reply(const std::string& text)
{
    if (!mReplyExpected)
        return false;
    mReplyExpected = false;
    Send(kMessageKind, text, false);
    return true;
}

bool SocketSession::SendNotification(const std::string& text, bool blocking)
{
    if (mState != State::Idle)
        return false;
    Send(kNotificationKind, text, blocking);
    return true;
}

void SocketSession::Send(const char* kind, const std::string& text, bool blocking)
{
    if (mState == State::Closed)
        return;
    mOutput = BuildServerFrame(mChannelName, kind, text);
    mRemaining = static_cast<uint32_t>(mOutput.size());
    Flush(blocking);
}

void SocketSession::Flush(bool blocking)
{
    if (mState == State::Closed)
        return;
    mState = State::Writing;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBlockingFlushLimitMs);
    while (mRemaining != 0)
    {
        const char* from = mOutput.data() + (mOutput.size() - mRemaining);
        const ssize_t sent = ::send(mSocket, from, mRemaining, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0)
        {
            mRemaining -= static_cast<uint32_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && WouldBlock())
        {
            if (!blocking)
                return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
            {
                Close();
                return;
            }
            (void)WaitFor(mSocket, POLLOUT, -1, static_cast<int>(left.count()));
            continue;
        }
        Close();
        return;
    }
    mOutput.clear();
    mState = State::Idle;
}

void SocketSession::Close()
{
    if (mState != State::Closed)
        CloseDescriptor(mSocket);
    mState = State::Closed;
}

bool SocketSession::CloseIfFrameOverdue(std::chrono::steady_clock::time_point now, std::chrono::milliseconds limit)
{
    // A frame is under way only once a byte of it came: an idle session waits freely.
    if (mState != State::ReadingLength && mState != State::ReadingBody)
        return false;
    if (now - mFrameStart < limit)
        return false;
    Close();
    return true;
}

void SocketSession::OnReadable()
{
    for (;;)
    {
        if (mState == State::Idle)
        {
            mState = State::ReadingLength;
            mFrameStart = std::chrono::steady_clock::now();
            mRemaining = sizeof mLength;
            mInput.clear();
            mInput.str({});
        }
        if (mState == State::ReadingLength && !ReadLength())
            return;
        if (mState == State::ReadingBody && !ReadBody())
            return;
        if (mState != State::ReadingBody)
            return;
        HandleFrame();
        // A reply still being written: read again once it has gone out.
        if (mState == State::Writing || mState == State::Closed)
            return;
        mState = State::Idle;
    }
}

bool SocketSession::ReadLength()
{
    while (mRemaining != 0)
    {
        const size_t have = sizeof mLength - mRemaining;
        const ssize_t got = ::read(mSocket, mLength + have, mRemaining);
        if (got > 0)
        {
            mRemaining -= static_cast<uint32_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && WouldBlock())
        {
            if (have == 0)
                mState = State::Idle;
            return false;
        }
        Close();
        return false;
    }
    mRemaining = ReadFrameLength(mLength);
    if (mRemaining > kMaxFrameBody)
    {
        Close();
        return false;
    }
    mState = State::ReadingBody;
    return true;
}

bool SocketSession::ReadBody()
{
    char buffer[1024];
    while (mRemaining != 0)
    {
        const ssize_t got = ::read(mSocket, buffer, std::min<size_t>(mRemaining, sizeof buffer));
        if (got > 0)
        {
            mInput.write(buffer, got);
            mRemaining -= static_cast<uint32_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && WouldBlock())
            return false;
        Close();
        return false;
    }
    return true;
}

void SocketSession::HandleFrame()
{
    SFrameHeader header;
    if (!ParseFrameHeader(mInput, header))
    {
        Close();
        return;
    }
    mPeerName = header.mSource;
    mReplyExpected = header.mReplyExpected;
    if (!mHandler)
        return;
    const std::string payload = ReadRemainingLines(mInput);
    try
    {
        mHandler(shared_from_this(), payload, mReplyExpected);
    }
    catch (...)
    {
        // A handler's failure ends this conversation only: its client sees the connection
        // close, and the server keeps serving the others.
        Close();
    }
}
} // namespace Kelvora::IPC
