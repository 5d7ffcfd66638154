#pragma once

// What the layer's tests use to reach connections they do not own and to inject what the
// system would otherwise decide: an interruption, an imminent termination, a failing listener.

#include "basictools/ipc/xpclite/XpcConnection.h"

#include <string>
#include <vector>

namespace Kelvora::IPC::XpcLite::XpcTestHooks
{
// The connections of that service name and role that still exist, oldest first.
std::vector<XpcConnectionPtr> LiveConnections(const std::string& serviceName, XpcRole role);
// Delivers connection-interrupted or termination-imminent as the connection's next event.
void DeliverError(const XpcConnectionPtr& connection, XpcErrorKind kind);
// Makes a listener fail as if the system had taken its service away.
void FailListener(const XpcConnectionPtr& listener);
} // namespace Kelvora::IPC::XpcLite::XpcTestHooks
