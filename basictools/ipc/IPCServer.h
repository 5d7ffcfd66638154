#pragma once

// The server facade: owns one transport server of the kind asked for and forwards to it.

#include "basictools/ipc/IMessageServer.h"
#include "basictools/ipc/TransportKind.h"

#include <memory>
#include <string>

namespace Kelvora::IPC
{
class IPCServer : public IMessageServer
{
public:
    // Throws std::invalid_argument for a kind whose transport is not available.
    IPCServer(const std::string& channelName, int kind);
    ~IPCServer() override;

    void RunServer(const MessageHandler& handler) override { mTransport->RunServer(handler); }
    bool IsRunning() const override { return mTransport->IsRunning(); }
    void StopServer() override { mTransport->StopServer(); }
    void Notify(std::weak_ptr<Session> session, const std::string& text) override
    {
        mTransport->Notify(std::move(session), text);
    }
    bool HasPendingNotifications() const override { return mTransport->HasPendingNotifications(); }
    bool IsValid() const override { return mTransport->IsValid(); }
    void PostLocalMessage(const std::string& source, const std::string& text) override
    {
        mTransport->PostLocalMessage(source, text);
    }

private:
    std::unique_ptr<IMessageServer> mTransport;
};
} // namespace Kelvora::IPC
