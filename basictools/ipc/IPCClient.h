#pragma once

// The client facade: owns one transport client of the kind asked for and forwards to it. Its
// own name is its own: SetName on the facade does not reach the transport.

#include "basictools/ipc/IMessageClient.h"
#include "basictools/ipc/TransportKind.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kelvora::IPC
{
class IPCClient : public IMessageClient
{
public:
    // Throws std::invalid_argument for a kind whose transport is not available. `privileged`
    // concerns the XPC transport only.
    IPCClient(const std::string& ownName, const std::string& serverName, int kind, NotificationCallback callback,
              uint32_t timeoutMs, bool privileged, bool connectNow);
    // The same on the XPC transport.
    IPCClient(const std::string& ownName, const std::string& serverName, NotificationCallback callback,
              uint32_t timeoutMs, bool privileged, bool connectNow);
    ~IPCClient() override;

    IPCErrorCode SendMessage(const std::string& text, bool connectIfNeeded) override;
    IPCErrorCode SendMessageWithReply(const std::string& text, bool connectIfNeeded) override;
    IPCErrorCode WaitForReply(std::string& reply) override { return mTransport->WaitForReply(reply); }
    std::pair<IPCErrorCode, bool> ConnectIfNeeded() override { return mTransport->ConnectIfNeeded(); }
    IPCErrorCode Connect() override { return mTransport->Connect(); }

private:
    std::unique_ptr<IMessageClient> mTransport;
};
} // namespace Kelvora::IPC
