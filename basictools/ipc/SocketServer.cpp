#include "basictools/ipc/SocketServer.h"

#include "basictools/ipc/ChannelLog.h"
#include "basictools/ipc/ChannelPaths.h"
#include "basictools/ipc/SocketFrame.h"
#include "basictools/ipc/SocketSession.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kelvora::IPC
{
SocketServer::SocketServer(std::string channelName) : IMessageServer(std::move(channelName))
{
    mSessions.reserve(5);
}

SocketServer::~SocketServer()
{
    SocketServer::StopServer();
}

bool SocketServer::IsRunning() const
{
    return mHasTask.load() && !mStop.load();
}

void SocketServer::RunServer(const MessageHandler& handler)
{
    if (IsRunning())
        return;
    // A serving thread that ended by itself is collected before the new one starts.
    CollectServingTask();
    mRunning = false;
    mSessions.clear();
    mSessionCounter = 0;
    mStop = false;
    mHandler = handler;
    {
        std::lock_guard<std::mutex> lock(mRunningMutex);
        mLoopEnded = false;
    }
    std::packaged_task<void()> task([this] { ServerLoop(); });
    mServing = task.get_future();
    mHasTask = true;
    mThread = std::thread(std::move(task));
    std::unique_lock<std::mutex> lock(mRunningMutex);
    mRunningChanged.wait(lock, [this] { return mRunning.load() || mLoopEnded; });
}

void SocketServer::StopServer()
{
    mStop = true;
    mWake.Signal();
    CollectServingTask();
    mRunning = false;
}

void SocketServer::CollectServingTask()
{
    if (mServing.valid())
    {
        try
        {
            mServing.get();
        }
        catch (...)
        {
            // Whatever ended the serving thread ends with it; the caller learns nothing.
        }
    }
    if (mThread.joinable())
        mThread.join();
    mHasTask = false;
}

void SocketServer::Notify(std::weak_ptr<Session> session, const std::string& text)
{
    if (!IsRunning() || session.expired())
        return;
    {
        std::lock_guard<std::mutex> lock(mNotificationsMutex);
        mNotifications.push_back({std::move(session), text});
    }
    mWake.Signal();
}

bool SocketServer::HasPendingNotifications() const
{
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    return !mNotifications.empty();
}

void SocketServer::PostLocalMessage(const std::string& source, const std::string& text)
{
    if (!IsRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(mPostedMutex);
        mPosted.emplace_back(source, text);
    }
    mWake.Signal();
}

void SocketServer::ServerLoop()
{
    std::exception_ptr failure;
    try
    {
        while (!mStop)
            ServeOnce();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    // The final steps run however the loop ended, so the socket and the lock never outlive it.
    try
    {
        FinalSteps();
    }
    catch (...)
    {
        if (!failure)
            failure = std::current_exception();
    }
    // A loop that ended by itself counts as a stop it requested; the next RunServer starts anew.
    mStop = true;
    {
        std::lock_guard<std::mutex> lock(mRunningMutex);
        mLoopEnded = true;
    }
    mRunningChanged.notify_all();
    if (failure)
        std::rethrow_exception(failure);
}

void SocketServer::ServeOnce()
{
    if (mListening.load() < 0)
        SetUpListening();
    ReportRunning();
    DeliverNotifications(false);
    HandlePostedMessages();
    const int listening = mListening.load();
    if (listening < 0)
    {
        Pause(kPollMs);
        return;
    }

    std::vector<pollfd> descriptors{{listening, POLLIN, 0}, {mWake.GetDescriptor(), POLLIN, 0}};
    std::vector<std::shared_ptr<SocketSession>> polled;
    for (const auto& session : mSessions)
    {
        if (!session || session->GetSocket() < 0 || session->GetState() == SocketSession::State::Closed)
            continue;
        const short events = session->GetState() == SocketSession::State::Writing ? POLLOUT : POLLIN;
        descriptors.push_back({session->GetSocket(), events, 0});
        polled.push_back(session);
    }
    if (::poll(descriptors.data(), descriptors.size(), kPollMs) < 0)
        return;
    if (descriptors[1].revents != 0)
        mWake.Drain();
    if (descriptors[0].revents & POLLIN)
        AcceptOne();
    for (size_t k = 0; k < polled.size(); ++k)
    {
        const pollfd& found = descriptors[k + 2];
        SocketSession& session = *polled[k];
        if (found.revents == 0 || session.GetState() == SocketSession::State::Closed)
            continue;
        if (found.events == POLLIN)
            session.OnReadable();
        else
            session.Flush(false);
    }
    CloseOverdueSessions();
}

void SocketServer::CloseOverdueSessions()
{
    const auto now = std::chrono::steady_clock::now();
    for (const auto& session : mSessions)
        if (session)
            (void)session->CloseIfFrameOverdue(now, kFrameTimeLimit);
}

size_t SocketServer::OpenSessions() const
{
    return static_cast<size_t>(std::count_if(mSessions.begin(), mSessions.end(), [](const auto& session) {
        return session && session->GetState() != SocketSession::State::Closed;
    }));
}

void SocketServer::Refuse(int& socket)
{
    // A fresh socket's send buffer takes the short frame at once; if not, the close says it.
    const std::string frame = BuildServerFrame(GetChannelName(), kMessageKind, kTooManySessions);
    (void)!::send(socket, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    CloseDescriptor(socket);
}

void SocketServer::SetUpListening()
{
    const SChannelPaths paths = ChannelPathsFor(GetChannelName());
    mSocketPath = paths.mSocket;
    int listening = -1;
    const auto abandon = [&] {
        CloseDescriptor(listening);
        CloseListeningSocket();
        Pause(kPollMs);
    };
    const std::string notServed = ": channel \"" + GetChannelName() + "\" not served";
    mPathReport.Report(paths.mRefusal.empty() || paths.mFits ? paths.mRefusal : paths.mRefusal + notServed);
    if (!paths.mFits)
        return abandon();
    if (!PreparePrivateFolder(paths.mFolder))
    {
        mFolderReport.Report(PrivateFolderProblem(paths.mFolder) + notServed);
        return abandon();
    }
    mFolderReport.Report({});
    listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listening < 0)
        return abandon();
    mLock = ::open(paths.mLock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mLock < 0 || ::flock(mLock, LOCK_EX | LOCK_NB) != 0)
    {
        CloseDescriptor(mLock);
        return abandon();
    }
    // The lock is ours: a socket at the path belongs to a server that is gone.
    RemoveOwnSocketFile(mSocketPath);
    const SSocketAddress address = MakeSocketAddress(mSocketPath);
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address.mAddress), address.mLength) != 0)
        return abandon();
    mBound = true;
    if (::chmod(mSocketPath.c_str(), 0600) != 0 || ::listen(listening, 3) != 0)
        return abandon();
    mListening = listening;
}

void SocketServer::CloseListeningSocket()
{
    int listening = mListening.exchange(-1);
    CloseDescriptor(listening);
    if (mLock >= 0)
    {
        if (mBound)
            RemoveOwnSocketFile(mSocketPath);
        CloseDescriptor(mLock);
    }
    mBound = false;
}

void SocketServer::ReportRunning()
{
    if (mRunning.exchange(true))
        return;
    {
        std::lock_guard<std::mutex> lock(mRunningMutex);
    }
    mRunningChanged.notify_all();
}

void SocketServer::DeliverNotifications(bool blocking)
{
    std::lock_guard<std::mutex> lock(mNotificationsMutex);
    for (auto entry = mNotifications.begin(); entry != mNotifications.end();)
    {
        const auto session = std::dynamic_pointer_cast<SocketSession>(entry->mSession.lock());
        const bool ours = session && std::find(mSessions.begin(), mSessions.end(), session) != mSessions.end();
        if (ours)
        {
            const auto state = session->GetState();
            if (state == SocketSession::State::Idle)
                session->SendNotification(entry->mText, blocking);
            else if (state != SocketSession::State::Closed)
            {
                ++entry; // reading or writing: it goes out once the session is idle
                continue;
            }
        }
        entry = mNotifications.erase(entry);
    }
}

void SocketServer::HandlePostedMessages()
{
    std::lock_guard<std::mutex> lock(mPostedMutex);
    for (const auto& [name, text] : mPosted)
    {
        if (!mHandler)
            continue;
        try
        {
            mHandler(std::make_shared<DummySession>(name), text, false);
        }
        catch (...)
        {
            // A posted message has no client to tell; the server keeps serving.
        }
    }
    mPosted.clear();
}

void SocketServer::AcceptOne()
{
    int socket = ::accept4(mListening.load(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // Only the user who runs the server may talk to it: another user's connection closes
    // before a byte of it is read.
    if (socket >= 0 && !PeerIsSameUser(socket))
        CloseDescriptor(socket);
    if (socket >= 0 && OpenSessions() >= kMaxSessions)
        return Refuse(socket);
    ++mSessionCounter;
    auto session =
        std::make_shared<SocketSession>(static_cast<int64_t>(mSessionCounter), GetChannelName(), mHandler, socket);
    const auto reusable = std::find_if(mSessions.begin(), mSessions.end(), [](const auto& entry) {
        return !entry || entry->GetState() == SocketSession::State::Closed;
    });
    if (reusable != mSessions.end())
        *reusable = std::move(session);
    else
        mSessions.push_back(std::move(session));
}

void SocketServer::FinalSteps()
{
    DeliverNotifications(true);
    mSessions.clear();
    CloseListeningSocket();
}

void SocketServer::Pause(int milliseconds)
{
    if (WaitFor(-1, 0, mWake.GetDescriptor(), milliseconds).mWoken)
        mWake.Drain();
}
} // namespace Kelvora::IPC
