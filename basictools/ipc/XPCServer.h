#pragma once

// The server end of the XPC transport: a serving task creates the listener for the channel's
// service name on the serial queue "IPCServer_dispatch_queue", ticks every 50 ms and shuts
// everything down on stop. Accepting, messages, handler calls, notifications, local messages
// and clean-up all run on that one queue.

#include "basictools/ipc/IMessageServer.h"
#include "basictools/ipc/XPCSession.h"
#include "basictools/ipc/xpclite/XpcQueue.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kelvora::IPC
{
class XPCServer : public IMessageServer
{
public:
    explicit XPCServer(std::string channelName);
    ~XPCServer() override;

    void RunServer(const MessageHandler& handler) override;
    bool IsRunning() const override;
    void StopServer() override;
    void Notify(std::weak_ptr<Session> session, const std::string& text) override;
    bool HasPendingNotifications() const override { return mPendingNotifications->load() != 0; }
    bool IsValid() const override { return true; }
    void PostLocalMessage(const std::string& source, const std::string& text) override;

    static constexpr const char* kQueueLabel = "IPCServer_dispatch_queue";
    static constexpr std::chrono::milliseconds kTick{50};

private:
    void Serve(std::promise<void>& started);
    void ServeWith(std::promise<void>& report);
    void OnListenerEvent(const XpcLite::XpcObjectPtr& event);
    XpcLite::XpcQueuePtr GetQueue() const;

    MessageHandler mHandler;
    std::vector<std::shared_ptr<XPCSession>> mSessions;
    mutable std::mutex mQueueMutex;
    XpcLite::XpcQueuePtr mQueue;
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mListenerInvalid{false};
    std::future<void> mServing;
    std::atomic<bool> mHasTask{false}; // mServing is valid; readable from any thread
    // Shared with the queued steps, which may outlive a stopped server on a queue that a
    // session's connection still holds.
    const std::shared_ptr<std::atomic<int32_t>> mPendingNotifications = std::make_shared<std::atomic<int32_t>>(0);
    int64_t mNextSession = 0;
    const std::shared_ptr<DeferredReleases> mDeferred = std::make_shared<DeferredReleases>();
};
} // namespace Kelvora::IPC
