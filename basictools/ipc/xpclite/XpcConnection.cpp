/*
 * Carries XPC-like messages over UNIX-domain stream sockets, with the socket work of a resumed
 * connection done on a thread of its own. Callers change state under mMutex and signal mWake; the
 * thread polls the socket and the wake descriptor together, then accepts, reads or writes. Decoded
 * requests and messages go through Post to the target queue, where Deliver calls the handler,
 * while an answer goes straight to the queue of its waiter. Both loops end in Finish, which gives
 * up the socket, posts the connection-invalid event and fails the replies still awaited.
 */
#include "basictools/ipc/xpclite/XpcConnection.h"

#include "basictools/ipc/ChannelPaths.h"
#include "basictools/ipc/xpclite/XpcTestHooks.h"
#include "basictools/ipc/xpclite/XpcWire.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Kelvora::IPC::XpcLite
{
namespace
{
// Every connection, for the test hooks that reach the ones a test does not own.
struct SRegistry
{
    std::mutex mMutex;
    std::vector<std::weak_ptr<XpcConnection>> mConnections;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

void Register(const XpcConnectionPtr& connection)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    auto& list = registry.mConnections;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& entry) { return entry.expired(); }),
               list.end());
    list.push_back(connection);
}

void SetNonBlocking(int socket)
{
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags >= 0)
        ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}
} // namespace

std::string XpcEndpointName(const std::string& serviceName)
{
    return "xpc." + serviceName;
}

XpcConnectionPtr XpcConnection::CreateMachService(const std::string& name, XpcQueuePtr queue, uint64_t flags)
{
    const XpcRole role = (flags & kXpcListener) != 0 ? XpcRole::Listener : XpcRole::Client;
    if (role == XpcRole::Client && !queue)
        queue = XpcQueue::Create("xpc.client." + name);
    XpcConnectionPtr connection(new XpcConnection(role, name, flags, std::move(queue), -1));
    Register(connection);
    return connection;
}

XpcConnection::XpcConnection(XpcRole role, std::string name, uint64_t flags, XpcQueuePtr queue, int socket)
    : mRole(role), mName(std::move(name)), mPrivileged((flags & kXpcPrivileged) != 0), mTargetQueue(std::move(queue)),
      mSocket(socket)
{
}

XpcConnection::~XpcConnection()
{
    // No shared_ptr is left by now, so weak_from_this yields an expired pointer and a final event
    // posted from here on reaches no handler. Awaited reply blocks are still queued, since they
    // need nothing of the connection.
    Cancel();
    // The input/output thread holds no reference to its connection, so the last one goes on
    // another thread; were it that thread's own, the thread is joined elsewhere once it ends.
    if (mThread.joinable())
    {
        if (mThread.get_id() == std::this_thread::get_id())
            OrphanThreads::Adopt(std::move(mThread), mEnded);
        else
            mThread.join();
    }
    OrphanThreads::JoinEnded();
    CloseDescriptor(mSocket);
}

void XpcConnection::SetEventHandler(EventHandler handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHandler = std::move(handler);
}

void XpcConnection::SetTargetQueue(XpcQueuePtr queue)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (queue)
        mTargetQueue = std::move(queue);
}

XpcQueuePtr XpcConnection::GetTargetQueue() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTargetQueue;
}

void XpcConnection::Resume()
{
    {
        // Resuming twice, or after a cancel, does nothing, so at most one thread is started. A
        // Cancel that comes between this block and the thread's start is not lost: it finds
        // mResumed set and leaves the ending to the thread, whose loop checks mCancelled before it
        // polls.
        std::lock_guard<std::mutex> lock(mMutex);
        if (mResumed || mCancelled)
            return;
        mResumed = true;
    }
    // A listener's name is served once Resume returns, as a registered service would be: a
    // client connection made afterwards finds it.
    if (mRole == XpcRole::Listener)
        mListening = SetUpListening();
    std::lock_guard<std::mutex> lock(mMutex);
    // The flag is captured by value because the connection may be gone when it is stored, if the
    // destructor ran on this very thread. Otherwise the destructor's join keeps `this` valid for
    // Run.
    mThread = std::thread([this, ended = mEnded] {
        Run();
        ended->store(true);
    });
}

void XpcConnection::Cancel()
{
    bool finishHere = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCancelled)
            return;
        mCancelled = true;
        // Decided under the lock but acted on after it: Finish and Post lock mMutex themselves,
        // and one thread cannot lock a std::mutex twice.
        finishHere = !mResumed;
    }
    // A connection never resumed has no thread to end it.
    if (finishHere)
        Finish();
    else
        mWake.Signal();
}

void XpcConnection::InjectEvent(XpcErrorKind kind)
{
    // Connection-invalid is refused: Post would take it for the final event and then drop the real
    // one from Finish.
    if (kind != XpcErrorKind::ConnectionInvalid)
        Post(ErrorObject(kind));
}

void XpcConnection::InjectFailure()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFailed = true;
    }
    mWake.Signal();
}

void XpcConnection::Queue(std::string frame)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mCancelled || mFinished)
            return;
        mOutgoing.push_back(std::move(frame));
    }
    mWake.Signal();
}

void XpcConnection::SendMessage(const XpcDictionary& message)
{
    const XpcFrameKind kind = message.mRepliesTo ? XpcFrameKind::Reply : XpcFrameKind::Message;
    auto frame = EncodeXpcFrame(kind, message.mRepliesTo.value_or(0), message);
    if (frame)
        return Queue(std::move(*frame));
    InjectFailure();
}

void XpcConnection::SendMessageWithReply(const XpcDictionary& message, XpcQueuePtr replyQueue, ReplyBlock block)
{
    if (!replyQueue)
        replyQueue = GetTargetQueue();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Testing the state and recording the waiter under one lock gives the block its single
        // call: Finish sets mFinished and takes mWaiting under the same lock, so it either finds
        // this waiter or has already made this test fail. Nor can the frame be sent before its
        // waiter is recorded.
        if (!mCancelled && !mFinished)
        {
            const uint64_t number = mNextRequest++;
            auto frame = EncodeXpcFrame(XpcFrameKind::Request, number, message);
            // An oversized request still gets its one answer: the failure that ends the connection.
            mWaiting[number] = {replyQueue, std::move(block)};
            if (frame)
                mOutgoing.push_back(std::move(*frame));
            else
                mFailed = true;
            mWake.Signal();
            return;
        }
    }
    replyQueue->Async([block = std::move(block)] { block(ErrorObject(XpcErrorKind::ConnectionInvalid)); });
}

void XpcConnection::Post(XpcObjectPtr event)
{
    XpcQueuePtr queue;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mFinalPosted || !mTargetQueue)
            return;
        // Set under the same lock as the test above, so of two connection-invalid posts only the
        // first is queued; later events of any kind are dropped.
        mFinalPosted = IsError(event, XpcErrorKind::ConnectionInvalid);
        queue = mTargetQueue;
    }
    // Weak: a connection that its owners released takes its undelivered events with it.
    queue->Async([weak = weak_from_this(), event = std::move(event)] {
        if (const auto self = weak.lock())
            self->Deliver(event);
    });
}

void XpcConnection::Deliver(const XpcObjectPtr& event)
{
    EventHandler handler;
    {
        // The handler is copied and then called without the lock, so it may itself call Cancel,
        // SendMessage or SetEventHandler on this connection without a deadlock.
        std::lock_guard<std::mutex> lock(mMutex);
        handler = mHandler;
    }
    if (handler)
        handler(event);
    if (IsError(event, XpcErrorKind::ConnectionInvalid))
    {
        // Nothing follows the final event: what the handler holds is let go now.
        EventHandler released;
        // `released` is declared before the guard and so destroyed after it: the handler's
        // captures go with mMutex unlocked, and their destructors may call into the connection.
        std::lock_guard<std::mutex> lock(mMutex);
        released.swap(mHandler);
    }
}

void XpcConnection::Run()
{
    if (mRole == XpcRole::Listener)
        RunListener();
    else
        RunStream();
    Finish();
}

void XpcConnection::Finish()
{
    // The socket and, for a listener, the path and the lock are given up before the final event is
    // posted, so a handler that reacts to it finds the name no longer served.
    CloseDescriptor(mSocket);
    ReleaseEndpoint();
    std::map<uint64_t, SWaiter> waiting;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFinished = true;
        mOutgoing.clear();
        waiting.swap(mWaiting);
    }
    const auto& invalid = ErrorObject(XpcErrorKind::ConnectionInvalid);
    Post(invalid);
    for (auto& [number, waiter] : waiting)
        waiter.mQueue->Async([block = std::move(waiter.mBlock), invalid] { block(invalid); });
}

bool XpcConnection::Establish()
{
    const SChannelPaths paths = ChannelPathsFor(XpcEndpointName(mName));
    if (!paths.mFits || !IsPrivateFolder(paths.mFolder))
        return false;
    mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0)
        return false;
    const SSocketAddress address = MakeSocketAddress(paths.mSocket);
    if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0 ||
        !PeerIsSameUser(mSocket))
        return false;
    SetNonBlocking(mSocket);
    return true;
}

void XpcConnection::RunStream()
{
    if (mRole == XpcRole::Client && !Establish())
        return;
    std::string input;
    for (;;)
    {
        bool wantWrite = false;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mCancelled || mFailed)
                break;
            // POLLOUT is asked for only while frames wait: an idle socket is nearly always
            // writable, and poll would keep returning at once.
            wantWrite = !mOutgoing.empty();
        }
        pollfd descriptors[2] = {{mSocket, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                                 {mWake.GetDescriptor(), POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (descriptors[1].revents != 0)
            mWake.Drain();
        const short found = descriptors[0].revents;
        // A hang-up is read like data, so whole frames the peer sent before closing are still
        // handed on; recv returning 0 then ends the loop.
        if ((found & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0 && !ReadAvailable(input))
            break;
        if ((found & POLLOUT) != 0 && !WriteOutgoing())
            break;
    }
    // A cancel still hands over what was already sent, as far as the socket takes it now.
    if (mSocket >= 0)
        WriteOutgoing();
}

bool XpcConnection::ReadAvailable(std::string& input)
{
    char chunk[16384];
    for (;;)
    {
        const ssize_t got = ::recv(mSocket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got == 0)
            return false;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            break;
        }
        input.append(chunk, static_cast<size_t>(got));
        // A peer cannot make this side buffer more than one frame above the cap.
        size_t used = 0;
        // Hands on whole frames and keeps the rest in `input` for the next read. With a body of 10
        // bytes complete and 5 of a second body's 20 received, the first pass handles the 10, the
        // second stops because 5 < 20, and the erase leaves the second length field and its 5
        // bytes.
        while (input.size() - used >= kXpcLengthBytes)
        {
            const uint32_t length = ReadXpcLength(reinterpret_cast<const unsigned char*>(input.data() + used));
            if (length > kMaxXpcBody)
                return false;
            // The loop condition guarantees at least kXpcLengthBytes unread bytes, so this
            // unsigned subtraction cannot wrap.
            if (input.size() - used - kXpcLengthBytes < length)
                break;
            if (!HandleFrame(input.data() + used + kXpcLengthBytes, length))
                return false;
            used += kXpcLengthBytes + length;
        }
        input.erase(0, used);
    }
    return true;
}

bool XpcConnection::HandleFrame(const char* body, size_t size)
{
    auto frame = DecodeXpcBody(body, size);
    if (!frame)
        return false;
    auto dictionary = std::make_shared<XpcDictionary>(std::move(frame->mDictionary));
    switch (frame->mKind)
    {
    case XpcFrameKind::Request:
        // The request's number is what CreateReply copies into the answer. The link back to the
        // connection is weak, so a request that is kept for a later answer does not keep its
        // connection alive.
        dictionary->mAwaitsReply = frame->mNumber;
        dictionary->mRemote = weak_from_this();
        [[fallthrough]];
    case XpcFrameKind::Message:
        Post(std::move(dictionary));
        return true;
    case XpcFrameKind::Reply:
        break;
    }
    SWaiter waiter;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mWaiting.find(frame->mNumber);
        // An answer nobody asked for ends nothing; it is dropped.
        if (found == mWaiting.end())
            return true;
        // Taken out under the lock, so a second answer with the same number finds no waiter and
        // the block is not called again.
        waiter = std::move(found->second);
        mWaiting.erase(found);
    }
    waiter.mQueue->Async([block = std::move(waiter.mBlock), answer = std::move(dictionary)] { block(answer); });
    return true;
}

// Returns true when all is sent or the socket is full, false on a real error. mWritten outlives
// the call: if 60 bytes of a 100-byte frame are taken before EAGAIN, the next call goes on at
// offset 60 with the other 40. Frames added meanwhile do not disturb the pointer, as push_back on
// a deque leaves references to its elements valid.
bool XpcConnection::WriteOutgoing()
{
    for (;;)
    {
        std::string* frame = nullptr;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mOutgoing.empty())
                return true;
            // Only this thread removes frames, so the front stays put while it is written.
            frame = &mOutgoing.front();
        }
        while (mWritten < frame->size())
        {
            const ssize_t sent =
                ::send(mSocket, frame->data() + mWritten, frame->size() - mWritten, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0)
            {
                if (errno == EINTR)
                    continue;
                return errno == EAGAIN || errno == EWOULDBLOCK;
            }
            mWritten += static_cast<size_t>(sent);
        }
        mWritten = 0;
        std::lock_guard<std::mutex> lock(mMutex);
        mOutgoing.pop_front();
    }
}

bool XpcConnection::SetUpListening()
{
    const SChannelPaths paths = ChannelPathsFor(XpcEndpointName(mName));
    if (!paths.mFits || !PreparePrivateFolder(paths.mFolder))
        return false;
    mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    mLock = ::open(paths.mLock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Another listener of the name holds the lock: this one fails, as a taken service would.
    if (mSocket < 0 || mLock < 0 || ::flock(mLock, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Done only with the lock held, since the path could otherwise be that of a running listener.
    // A socket file left behind must go first, because bind fails on an existing path. The lock
    // file itself may stay: what counts is the flock, which ends with its holder.
    RemoveOwnSocketFile(paths.mSocket);
    const SSocketAddress address = MakeSocketAddress(paths.mSocket);
    if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0)
        return false;
    struct stat bound {};
    if (::lstat(paths.mSocket.c_str(), &bound) == 0)
    {
        mEndpoint = paths.mSocket;
        mBoundDevice = bound.st_dev;
        mBoundInode = bound.st_ino;
    }
    // Clients cannot connect before listen, so the mode is already narrowed to the owner when the
    // first one gets in. On failure mEndpoint stays set, and Finish removes the socket file.
    return !mEndpoint.empty() && ::chmod(paths.mSocket.c_str(), 0600) == 0 && ::listen(mSocket, 16) == 0;
}

void XpcConnection::RunListener()
{
    if (!mListening)
        return;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mCancelled || mFailed)
                return;
        }
        pollfd descriptors[2] = {{mSocket, POLLIN, 0}, {mWake.GetDescriptor(), POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (descriptors[1].revents != 0)
            mWake.Drain();
        if ((descriptors[0].revents & POLLIN) == 0)
            continue;
        const int accepted = ::accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (accepted < 0)
            continue;
        if (!PeerIsSameUser(accepted))
        {
            ::close(accepted);
            continue;
        }
        // The peer starts on the listener's current queue and is not resumed here: nothing is read
        // from it until the listener's handler sets its handler and calls Resume. If the event is
        // never delivered, the peer is destroyed with it and its socket is closed.
        XpcConnectionPtr peer(new XpcConnection(XpcRole::Peer, mName, 0, GetTargetQueue(), accepted));
        Register(peer);
        Post(std::move(peer));
    }
}

void XpcConnection::ReleaseEndpoint()
{
    if (mRole != XpcRole::Listener)
        return;
    // Only the socket this listener made goes: not one that replaced it at the path.
    struct stat found {};
    if (!mEndpoint.empty() && ::lstat(mEndpoint.c_str(), &found) == 0 && S_ISSOCK(found.st_mode) &&
        found.st_dev == mBoundDevice && found.st_ino == mBoundInode)
        ::unlink(mEndpoint.c_str());
    mEndpoint.clear();
    // The lock goes last: released before the unlink, it would let a new listener bind the path
    // between the inode check and the removal.
    CloseDescriptor(mLock);
}

namespace XpcTestHooks
{
std::vector<XpcConnectionPtr> LiveConnections(const std::string& serviceName, XpcRole role)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    std::vector<XpcConnectionPtr> found;
    for (const auto& entry : registry.mConnections)
    {
        if (auto connection = entry.lock(); connection && connection->GetRole() == role &&
                                            connection->GetName() == serviceName)
            found.push_back(std::move(connection));
    }
    return found;
}

void DeliverError(const XpcConnectionPtr& connection, XpcErrorKind kind)
{
    connection->InjectEvent(kind);
}

void FailListener(const XpcConnectionPtr& listener)
{
    // The listener's thread leaves its loop, gives up the name and posts the final event, without
    // mCancelled being set.
    listener->InjectFailure();
}
} // namespace XpcTestHooks
} // namespace Kelvora::IPC::XpcLite
