#pragma once

// The client end of the XPC transport: one connection to the channel's service, at most one
// awaited answer, collected through a promise and future pair.

#include "basictools/ipc/IMessageClient.h"
#include "basictools/ipc/xpclite/XpcConnection.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace Kelvora::IPC
{
class XPCClient : public IMessageClient
{
public:
    // `timeoutMs` 0 waits for an answer without limit. `privileged` is passed on to the layer.
    XPCClient(const std::string& ownName, const std::string& serverName, NotificationCallback callback,
              uint32_t timeoutMs, bool privileged, bool connectNow);
    ~XPCClient() override;

    IPCErrorCode SendMessage(const std::string& text, bool connectIfNeeded) override;
    IPCErrorCode SendMessageWithReply(const std::string& text, bool connectIfNeeded) override;
    IPCErrorCode WaitForReply(std::string& reply) override;
    std::pair<IPCErrorCode, bool> ConnectIfNeeded() override;
    IPCErrorCode Connect() override;

    bool IsConnected() const { return mShared->mConnected.load(); }

private:
    // What the connection's events and reply blocks reach; it outlives a connection that
    // reports late.
    struct SShared
    {
        std::atomic<bool> mConnected{false};
        std::mutex mMutex;
        std::string mAnswerText;
        NotificationCallback mCallback;
    };

    // Sends the message; the answer promise, when given, is the request's own: its reply
    // block fulfils it, however late it runs.
    IPCErrorCode Send(const std::string& text, bool connectIfNeeded,
                      std::shared_ptr<std::promise<IPCErrorCode>> answer);
    void Disconnect();

    const std::shared_ptr<SShared> mShared = std::make_shared<SShared>();
    XpcLite::XpcConnectionPtr mConnection;
    std::future<IPCErrorCode> mAwaited;
    const uint32_t mTimeoutMs;
    const bool mPrivileged;
};
} // namespace Kelvora::IPC
