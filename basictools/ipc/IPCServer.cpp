#include "basictools/ipc/IPCServer.h"

#include "basictools/ipc/SocketServer.h"
#include "basictools/ipc/TransportKind.h"
#include "basictools/ipc/XPCServer.h"

namespace Kelvora::IPC
{
namespace
{
std::unique_ptr<IMessageServer> MakeServer(const std::string& channelName, int kind)
{
    if (kind == kTransportSocket)
        return std::make_unique<SocketServer>(channelName);
    if (kind == kTransportXpc)
        return std::make_unique<XPCServer>(channelName);
    throw UnavailableTransport(kind);
}
} // namespace

IPCServer::IPCServer(const std::string& channelName, int kind)
    : IMessageServer(channelName), mTransport(MakeServer(channelName, kind))
{
}

IPCServer::~IPCServer()
{
    mTransport->StopServer();
}
} // namespace Kelvora::IPC
