#pragma once

// The XPC transport's service names: the prefix followed by the channel name. Server and
// client must use the same prefix, a reverse-domain name ending in a dot.

#include <string>

namespace Kelvora::IPC
{
inline constexpr const char* ServiceNamePrefix = "app.vexov.ipc.";

inline std::string ServiceNameFor(const std::string& channelName)
{
    return ServiceNamePrefix + channelName;
}
} // namespace Kelvora::IPC
