#pragma once

// Connections of the local XPC-like layer, over UNIX-domain stream sockets in the private
// per-user channel folder. A listener serves a name; a client connection to a name makes no
// contact when it is created: it connects when it is resumed, and an absent service arrives as
// the connection-invalid event. Every connection delivers its events, one at a time, on its
// target queue; after a cancel (or a failure) its last event is connection-invalid, delivered
// exactly once. A reply block is called exactly once, with the answer or with
// connection-invalid. Each resumed connection has one input/output thread of its own.

#include "basictools/ipc/SocketSupport.h"
#include "basictools/ipc/xpclite/OrphanThreads.h"
#include "basictools/ipc/xpclite/XpcObject.h"
#include "basictools/ipc/xpclite/XpcQueue.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

namespace Kelvora::IPC::XpcLite
{
// Creation flags.
inline constexpr uint64_t kXpcListener = 1;
// Kept and passed on; this system has no privileged service namespace, so it selects nothing.
inline constexpr uint64_t kXpcPrivileged = 2;

enum class XpcRole
{
    Listener,
    Client,
    Peer // a connection that a listener accepted
};

// The socket name of a service in the channel folder.
std::string XpcEndpointName(const std::string& serviceName);

class XpcConnection : public XpcObject, public std::enable_shared_from_this<XpcConnection>
{
public:
    using EventHandler = std::function<void(const XpcObjectPtr&)>;
    using ReplyBlock = std::function<void(const XpcObjectPtr&)>;

    // With kXpcListener, a listener on the queue (which must be given); otherwise a client
    // connection whose events go to the queue, or to a private queue of its own when none is
    // given.
    static std::shared_ptr<XpcConnection> CreateMachService(const std::string& name, XpcQueuePtr queue,
                                                            uint64_t flags);
    ~XpcConnection() override;
    XpcConnection(const XpcConnection&) = delete;
    XpcConnection& operator=(const XpcConnection&) = delete;

    XpcType GetType() const override { return XpcType::Connection; }
    XpcRole GetRole() const { return mRole; }
    const std::string& GetName() const { return mName; }
    bool IsPrivileged() const { return mPrivileged; }

    // Both belong before Resume.
    void SetEventHandler(EventHandler handler);
    void SetTargetQueue(XpcQueuePtr queue);
    XpcQueuePtr GetTargetQueue() const;
    void Resume();
    void Cancel();

    // A reply dictionary (XpcDictionary::CreateReply) goes out as the answer to its request.
    // A message above the size cap is refused and ends the connection.
    void SendMessage(const XpcDictionary& message);
    // The block runs on the reply queue, or on the connection's queue when none is given.
    void SendMessageWithReply(const XpcDictionary& message, XpcQueuePtr replyQueue, ReplyBlock block);

    // Test hooks (XpcTestHooks.h).
    void InjectEvent(XpcErrorKind kind);
    void InjectFailure();

private:
    struct SWaiter
    {
        XpcQueuePtr mQueue;
        ReplyBlock mBlock;
    };

    XpcConnection(XpcRole role, std::string name, uint64_t flags, XpcQueuePtr queue, int socket);

    void Run();
    bool SetUpListening();
    void RunListener();
    void RunStream();
    bool Establish();
    // Reads what arrived and hands on every whole frame; false when the stream is over or bad.
    bool ReadAvailable(std::string& input);
    bool WriteOutgoing();
    bool HandleFrame(const char* body, size_t size);
    void Post(XpcObjectPtr event);
    void Deliver(const XpcObjectPtr& event);
    // Closes the socket, then delivers the final event and fails every awaited reply.
    void Finish();
    void ReleaseEndpoint();
    void Queue(std::string frame);

    const XpcRole mRole;
    const std::string mName;
    const bool mPrivileged;
    mutable std::mutex mMutex;
    EventHandler mHandler;
    XpcQueuePtr mTargetQueue;
    bool mResumed = false;
    bool mCancelled = false;
    bool mFailed = false;
    bool mFinished = false;
    bool mFinalPosted = false;
    std::deque<std::string> mOutgoing;
    std::map<uint64_t, SWaiter> mWaiting;
    uint64_t mNextRequest = 1;
    // Owned by the input/output thread once the connection is resumed.
    int mSocket = -1;
    size_t mWritten = 0; // bytes of the first outgoing frame already sent
    int mLock = -1;
    bool mListening = false; // set before the thread starts
    std::string mEndpoint;
    dev_t mBoundDevice = 0;
    ino_t mBoundInode = 0;
    WakeEvent mWake;
    const OrphanThreads::EndedFlag mEnded = OrphanThreads::MakeEndedFlag();
    std::thread mThread;
};
using XpcConnectionPtr = std::shared_ptr<XpcConnection>;
} // namespace Kelvora::IPC::XpcLite
