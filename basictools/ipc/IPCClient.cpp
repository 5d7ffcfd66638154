#include "basictools/ipc/IPCClient.h"

#include "basictools/ipc/SocketClient.h"
#include "basictools/ipc/TransportKind.h"
#include "basictools/ipc/XPCClient.h"

namespace Kelvora::IPC
{
namespace
{
std::unique_ptr<IMessageClient> MakeClient(const std::string& ownName, const std::string& serverName, int kind,
                                           NotificationCallback callback, uint32_t timeoutMs, bool privileged,
                                           bool connectNow)
{
    if (kind == kTransportSocket)
        return std::make_unique<SocketClient>(ownName, serverName, std::move(callback), timeoutMs, connectNow);
    if (kind == kTransportXpc)
        return std::make_unique<XPCClient>(ownName, serverName, std::move(callback), timeoutMs, privileged,
                                           connectNow);
    throw UnavailableTransport(kind);
}
} // namespace

IPCClient::IPCClient(const std::string& ownName, const std::string& serverName, int kind,
                     NotificationCallback callback, uint32_t timeoutMs, bool privileged, bool connectNow)
    : IMessageClient(ownName, serverName),
      mTransport(MakeClient(ownName, serverName, kind, std::move(callback), timeoutMs, privileged, connectNow))
{
    if (connectNow)
        (void)ConnectIfNeeded();
}

IPCClient::IPCClient(const std::string& ownName, const std::string& serverName, NotificationCallback callback,
                     uint32_t timeoutMs, bool privileged, bool connectNow)
    : IPCClient(ownName, serverName, kTransportXpc, std::move(callback), timeoutMs, privileged, connectNow)
{
}

IPCClient::~IPCClient() = default;

IPCErrorCode IPCClient::SendMessage(const std::string& text, bool connectIfNeeded)
{
    if (connectIfNeeded)
    {
        if (const auto [result, attempted] = ConnectIfNeeded(); result)
            return result;
    }
    return mTransport->SendMessage(text, false);
}

IPCErrorCode IPCClient::SendMessageWithReply(const std::string& text, bool connectIfNeeded)
{
    if (connectIfNeeded)
    {
        if (const auto [result, attempted] = ConnectIfNeeded(); result)
            return result;
    }
    return mTransport->SendMessageWithReply(text, false);
}
} // namespace Kelvora::IPC
