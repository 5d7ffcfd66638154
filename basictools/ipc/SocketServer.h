#pragma once

// The server end of the socket transport: one serving thread per running server listens on
// the channel's socket (once it holds the channel's lock), accepts connections from the same
// user only, reads their frames, calls the handler and sends replies and notifications.

#include "basictools/ipc/ChannelLog.h"
#include "basictools/ipc/IMessageServer.h"
#include "basictools/ipc/SocketSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Kelvora::IPC
{
class SocketSession;

class SocketServer : public IMessageServer
{
public:
    explicit SocketServer(std::string channelName);
    ~SocketServer() override;

    void RunServer(const MessageHandler& handler) override;
    bool IsRunning() const override;
    void StopServer() override;
    void Notify(std::weak_ptr<Session> session, const std::string& text) override;
    bool HasPendingNotifications() const override;
    bool IsValid() const override { return mListening.load() >= 0; }
    void PostLocalMessage(const std::string& source, const std::string& text) override;

    // How long a serving thread waits at most in one poll, and between set-up attempts.
    static constexpr int kPollMs = 50;
    // A frame must be complete this long after its first bytes came, or its session closes.
    static constexpr std::chrono::milliseconds kFrameTimeLimit{5000};
    // The sessions served at once; a connection beyond them is refused with kTooManySessions.
    static constexpr size_t kMaxSessions = 8;
    static constexpr const char* kTooManySessions = "Error: too many sessions: at most 8 are served at once";

private:
    struct SNotification
    {
        std::weak_ptr<Session> mSession;
        std::string mText;
    };

    void ServerLoop();
    void ServeOnce();
    // Opens, locks, binds and listens; leaves no listening socket when any step fails.
    void SetUpListening();
    void CloseListeningSocket();
    void ReportRunning();
    void DeliverNotifications(bool blocking);
    void HandlePostedMessages();
    void AcceptOne();
    // Answers a connection beyond the limit with kTooManySessions and closes it.
    void Refuse(int& socket);
    size_t OpenSessions() const;
    void CloseOverdueSessions();
    void FinalSteps();
    // Waits for a finished or stopping serving thread and forgets it.
    void CollectServingTask();
    // Waits for the wake event at most that long.
    void Pause(int milliseconds);

    std::atomic<int> mListening{-1};
    int mLock = -1;
    bool mBound = false; // this server made the socket file at the path
    std::string mSocketPath;
    // Why the set-up fails, said once while it stays the same (it is retried every 100 ms).
    ChannelProblemReport mPathReport;
    ChannelProblemReport mFolderReport;
    MessageHandler mHandler;
    std::vector<std::shared_ptr<SocketSession>> mSessions;
    mutable std::mutex mNotificationsMutex;
    std::list<SNotification> mNotifications;
    std::mutex mPostedMutex;
    std::deque<std::pair<std::string, std::string>> mPosted;
    uint64_t mSessionCounter = 0;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mHasTask{false};
    std::mutex mRunningMutex;
    std::condition_variable mRunningChanged;
    bool mLoopEnded = false;
    std::future<void> mServing;
    std::thread mThread;
    WakeEvent mWake;
};
} // namespace Kelvora::IPC
