/*
 * Sends one line, then awaits its reply on a second thread while the calling thread repeats
 * `turn`, which has to keep the plug-in's messages running for the command to be carried out.
 */
#include "ConsoleClient.h"

#include <chrono>
#include <future>
#include <iostream>

namespace DemoHost
{
namespace
{
const char* const kConsoleChannel = "Vexo V.control";
}

ConsoleClient::ConsoleClient(uint32_t replyTimeoutMs)
    : mClient("demo host", kConsoleChannel, nullptr, replyTimeoutMs, true)
{
}

std::string ConsoleClient::Ask(const std::string& line, const std::function<void()>& turn)
{
    // A channel the client cannot reach says why (a path too long, a folder not private).
    if (const Kelvora::IPC::IPCErrorCode failed = mClient.SendMessageWithReply(line, true))
        return failed.GetMessage().empty() ? "(not sent)" : "(not sent: " + failed.GetMessage() + ")";
    // The launch policy matters: a deferred task would never report ready, and the loop below
    // would not end.
    auto answer = std::async(std::launch::async, [this] {
        std::string reply;
        mClient.WaitForReply(reply);
        return reply;
    });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        turn();
    const std::string reply = answer.get();
    std::cout << "  > " << line << "\n  " << reply << std::endl;
    return reply;
}
} // namespace DemoHost
