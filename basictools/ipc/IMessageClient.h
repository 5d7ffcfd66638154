#pragma once

// The client end of the local messaging library: it connects to a channel by name, sends
// messages with or without awaiting an answer (at most one answer awaited at a time) and
// receives the server's notifications through a callback. Failures come back as results;
// nothing here throws for a transport failure.

#include "basictools/ipc/IPCErrorCode.h"

#include <functional>
#include <string>
#include <utility>

namespace Kelvora::IPC
{
using NotificationCallback = std::function<void(const std::string&)>;

class IMessageClient
{
public:
    IMessageClient(std::string ownName, std::string serverName)
        : mOwnName(std::move(ownName)), mServerName(std::move(serverName))
    {
    }
    virtual ~IMessageClient() = default;
    IMessageClient(const IMessageClient&) = delete;
    IMessageClient& operator=(const IMessageClient&) = delete;

    // Replaces the sender name of this object's later messages.
    virtual void SetName(const std::string& name) { mOwnName = name; }
    virtual IPCErrorCode SendMessage(const std::string& text, bool connectIfNeeded) = 0;
    // Returns once the message is handed over; the answer is collected with WaitForReply.
    virtual IPCErrorCode SendMessageWithReply(const std::string& text, bool connectIfNeeded) = 0;
    virtual IPCErrorCode WaitForReply(std::string& reply) = 0;
    // The result and whether a connection was attempted.
    virtual std::pair<IPCErrorCode, bool> ConnectIfNeeded() = 0;
    virtual IPCErrorCode Connect() = 0;

    std::string GetName() const { return mOwnName; }
    const std::string& GetServerName() const { return mServerName; }

private:
    std::string mOwnName;
    const std::string mServerName;
};
} // namespace Kelvora::IPC
