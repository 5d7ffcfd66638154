#pragma once

// The host's side of the plug-in's remote console: command lines sent through the console's
// channel, as vexo_console sends them, the host's own work going on while a reply is awaited
// (the console runs each command on the plug-in's message thread, which the host drives).

#include "basictools/ipc/SocketClient.h"

#include <functional>
#include <string>

namespace DemoHost
{
class ConsoleClient
{
public:
    explicit ConsoleClient(uint32_t replyTimeoutMs);

    // The reply, printed with the line; `turn` runs over and over until it has come. "(not
    // sent)" when the line could not be sent; empty when no reply came in the time-out.
    std::string Ask(const std::string& line, const std::function<void()>& turn);

private:
    Kelvora::IPC::SocketClient mClient;
};
} // namespace DemoHost
