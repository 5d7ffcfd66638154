#pragma once

// One client connection of the XPC transport's server. All of its events, and the handler
// calls they lead to, run on the server's queue.

#include "basictools/ipc/IMessageServer.h"
#include "basictools/ipc/xpclite/XpcConnection.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kelvora::IPC
{
// Final-event waits that a session destroyed on the server's queue could not do there: the
// queue would wait for itself. The serving task settles them.
class DeferredReleases
{
public:
    void Add(std::shared_future<void> finalEvent, XpcLite::XpcConnectionPtr connection);
    // Releases the connections whose final event has come.
    void ReleaseSettled();
    // Waits for each final event at most `wait`, then releases every connection.
    void ReleaseAll(std::chrono::milliseconds wait);
    size_t Count() const;

private:
    struct SEntry
    {
        std::shared_future<void> mFinalEvent;
        XpcLite::XpcConnectionPtr mConnection;
    };
    mutable std::mutex mMutex;
    std::vector<SEntry> mEntries;
};

class XPCSession : public IMessageServer::Session, public std::enable_shared_from_this<XPCSession>
{
public:
    // Sets the peer connection's event handler and resumes it.
    static std::shared_ptr<XPCSession> Create(int64_t number, std::string channelName,
                                              XpcLite::XpcConnectionPtr peer, IMessageServer::MessageHandler handler,
                                              std::shared_ptr<DeferredReleases> deferred);
    ~XPCSession() override;

    bool Reply(const std::string& text) override;
    bool IsValid() const override { return true; }
    std::string GetName() const override;
    int64_t GetId() const override { return mNumber; }

    void Send(const std::string& text);
    // Marks the session closed and cancels the peer connection; once only.
    void Close();
    bool IsClosed() const;
    // Whether the peer connection has delivered its final event.
    bool HasFinalEvent() const;

    // A session's wait for its final event, off the server's queue.
    static constexpr std::chrono::milliseconds kFinalEventWait{1000};

private:
    // What the peer connection's events reach: it outlives the session when the session goes
    // before its final event.
    struct SLink
    {
        std::weak_ptr<XPCSession> mSession;
        std::atomic<bool> mClosed{false};
        std::promise<void> mFinalPromise;
        std::shared_future<void> mFinalEvent;
        std::atomic<bool> mFinalCame{false};
    };

    XPCSession(int64_t number, std::string channelName, XpcLite::XpcConnectionPtr peer,
               IMessageServer::MessageHandler handler, std::shared_ptr<DeferredReleases> deferred);
    static void OnEvent(const std::shared_ptr<SLink>& link, const XpcLite::XpcObjectPtr& event);
    void OnMessage(const XpcLite::XpcDictionary& message);

    const int64_t mNumber;
    const std::string mServerName;
    XpcLite::XpcConnectionPtr mPeer;
    const IMessageServer::MessageHandler mHandler;
    const std::shared_ptr<DeferredReleases> mDeferred;
    const std::shared_ptr<SLink> mLink;
    mutable std::mutex mMutex;
    std::string mPeerName;
    XpcLite::XpcDictionaryPtr mPendingAnswer;
};
} // namespace Kelvora::IPC
