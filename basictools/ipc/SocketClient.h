#pragma once

// The client end of the socket transport. One worker thread does all socket I/O: it sends the
// queued request, awaits its reply, and hands the server's notifications to the callback; the
// caller's operations hand requests over and collect the results through a future.

#include "basictools/ipc/ChannelLog.h"
#include "basictools/ipc/IMessageClient.h"
#include "basictools/ipc/SocketSupport.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace Kelvora::IPC
{
class SocketClient : public IMessageClient
{
public:
    // The time-out bounds a frame's send, a begun frame's read and the wait for a reply; with
    // 0 every wait ends after one poll of at most 50 ms.
    SocketClient(std::string ownName, std::string serverName, NotificationCallback callback, uint32_t timeoutMs,
                 bool connectNow);
    ~SocketClient() override;

    IPCErrorCode SendMessage(const std::string& text, bool connectIfNeeded) override;
    IPCErrorCode SendMessageWithReply(const std::string& text, bool connectIfNeeded) override;
    IPCErrorCode WaitForReply(std::string& reply) override;
    std::pair<IPCErrorCode, bool> ConnectIfNeeded() override;
    IPCErrorCode Connect() override;

    bool IsConnected() const;

    // Test seam: called on the worker before it takes up a queued request, with the stop flag.
    using WorkerGate = std::function<void(const std::atomic<bool>& stopping)>;
    // Test seam: called on the worker with the result of every request it ends.
    using RequestEnded = std::function<void(const IPCErrorCode&)>;
    void SetTestHooks(WorkerGate gate, RequestEnded ended);

    static constexpr int kPollMs = 50;

private:
    // Checks shared by both sends; the code to return early, if any.
    std::optional<IPCErrorCode> CheckBeforeSending(bool connectIfNeeded);
    void QueueRequest(const std::string& text, bool replyExpected);
    IPCErrorCode OpenConnection();
    void CloseConnection();
    IPCErrorCode CloseOnFailure(const IPCErrorCode& result);
    void WorkerLoop();
    IPCErrorCode Exchange(const std::string& sender, const std::string& payload, bool replyExpected,
                          std::string& reply);
    void DrainIdle();
    IPCErrorCode SendFrame(const std::string& sender, const std::string& payload, bool replyExpected);
    IPCErrorCode ReadFrame(std::stringstream& body, bool& notification, uint32_t& length);
    void DispatchNotification(std::istream& body);
    void EndRequest(std::promise<IPCErrorCode>& promise, const IPCErrorCode& result);

    int mSocket = -1;
    // Why connecting fails before a socket is tried, said once while it stays the same.
    ChannelProblemReport mSetUpReport;
    const uint32_t mTimeoutMs;
    NotificationCallback mCallback;
    std::string mRequestSender;
    std::string mRequestPayload;
    bool mRequestReplyExpected = false;
    std::atomic<bool> mRequestPending{false};
    std::string mReplyText;
    std::atomic<bool> mStop{false};
    std::promise<IPCErrorCode> mPromise;
    std::optional<std::future<IPCErrorCode>> mResult;
    WorkerGate mGate;
    RequestEnded mEnded;
    WakeEvent mWake;
    mutable std::mutex mMutex;
    std::thread mWorker;
};
} // namespace Kelvora::IPC
