#pragma once

// The XPC transport's rig: an event log for the layer's connections, a gate that holds
// handlers until the test opens it, a layer service that answers or keeps what it is sent,
// and a raw layer client standing in for a transport client.

#include "IpcTestRig.h"

#include "basictools/ipc/ServiceName.h"
#include "basictools/ipc/xpclite/XpcConnection.h"
#include "basictools/ipc/xpclite/XpcTestHooks.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace IpcTests
{
using namespace Kelvora::IPC::XpcLite;

// Every event of a connection, in order. Shared, so that late events never reach a dead log.
class EventLog : public std::enable_shared_from_this<EventLog>
{
public:
    static std::shared_ptr<EventLog> Make() { return std::make_shared<EventLog>(); }
    XpcConnection::EventHandler Handler();
    void Record(const XpcObjectPtr& event);
    std::vector<XpcObjectPtr> Events() const;
    size_t CountOf(XpcErrorKind kind) const;
    bool WaitForInvalid(std::chrono::milliseconds deadline = TestWaits::kDeadline) const;
    // The "message" data of the dictionaries received.
    std::vector<std::string> Messages() const;
    bool WaitForMessages(size_t count) const;

private:
    mutable std::mutex mMutex;
    std::vector<XpcObjectPtr> mEvents;
};

// Holds whoever passes it until the test opens it.
class Gate
{
public:
    void Pass();
    void Open();
    bool WaitForArrivals(int count, std::chrono::milliseconds deadline = TestWaits::kDeadline) const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    bool mOpen = false;
    int mArrived = 0;
};

// A dictionary with the transport's two entries.
XpcDictionary MessageOf(const std::string& source, const std::string& text);

// A raw layer client of the channel's service: what a transport client would be, scripted.
class XpcPeer
{
public:
    explicit XpcPeer(const std::string& channel = kChannel);
    ~XpcPeer();
    void Send(const std::string& source, const std::string& text);
    // The text of the next notification from the server, checked to come from the channel.
    std::optional<std::string> NextNotification();
    const std::shared_ptr<EventLog>& Log() const { return mLog; }

private:
    XpcConnectionPtr mConnection;
    std::string mChannel;
    std::shared_ptr<EventLog> mLog = EventLog::Make();
    size_t mRead = 0;
};

// A layer listener standing in for a server: it keeps every connection and message it gets
// (on its own queue), answers a request whose text starts with "echo" with "re: " + text, and
// `mAnswer`, when set, replaces that answer.
class LayerService
{
public:
    explicit LayerService(const std::string& name);
    ~LayerService();
    std::vector<XpcConnectionPtr> Peers() const;
    std::vector<XpcDictionaryPtr> Received() const;
    bool WaitForReceived(size_t count) const;
    // Accepted connections are kept unresumed, for a test that resumes them itself.
    void KeepPeersIdle() { mIdle = true; }
    const XpcQueuePtr& Queue() const { return mQueue; }
    const XpcConnectionPtr& Listener() const { return mListener; }

    std::function<XpcDictionary(const std::string&)> mAnswer;

private:
    void OnMessage(const XpcConnectionPtr& peer, const XpcObjectPtr& event);

    XpcQueuePtr mQueue = XpcQueue::Create("test.service");
    XpcConnectionPtr mListener;
    std::shared_ptr<EventLog> mListenerLog = EventLog::Make();
    mutable std::mutex mMutex;
    std::vector<XpcConnectionPtr> mPeers;
    std::vector<XpcDictionaryPtr> mReceived;
    std::atomic<bool> mIdle{false};
};

// The connections a server accepted for the channel, oldest first.
inline std::vector<XpcConnectionPtr> AcceptedPeers(const std::string& channel = kChannel)
{
    return XpcTestHooks::LiveConnections(Kelvora::IPC::ServiceNameFor(channel), XpcRole::Peer);
}
} // namespace IpcTests
