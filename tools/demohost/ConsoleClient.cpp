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
    if (mClient.SendMessageWithReply(line, true))
        return "(not sent)";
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
