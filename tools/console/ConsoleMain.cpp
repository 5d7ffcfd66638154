// vexo_console: reads command lines from standard input, sends each to the plug-in's remote
// console and prints its reply ("help" lists the commands). The plug-in's stand-alone host must
// have started the console (vexo_demo_host --console SECONDS).

#include "basictools/ipc/IPCErrorCode.h"
#include "basictools/ipc/SocketClient.h"

#include <cstdint>
#include <iostream>
#include <string>

namespace
{
const char* const kChannel = "Vexo V.control";
constexpr uint32_t kReplyTimeoutMs = 2000;

// Codes without a case share one sentence; main prints the number beside it, which tells them
// apart.
const char* Explain(int32_t code)
{
    switch (code)
    {
    case Kelvora::IPC::IPCErrorCode::kNoConnection:
        return "no console is serving (start one with vexo_demo_host --console SECONDS)";
    case Kelvora::IPC::IPCErrorCode::kTimedOut:
        return "the console did not answer in time";
    case Kelvora::IPC::IPCErrorCode::kBusy:
        return "the client is busy";
    default:
        return "the message could not be exchanged";
    }
}
} // namespace

int main(int argc, char* argv[])
{
    // Commands come from standard input alone, so an argument just prints the usage: --help exits
    // with 0, anything else with 2.
    if (argc > 1)
    {
        std::cout << "usage: vexo_console < commands\n"
                     "  each line of standard input is one console command; its reply is printed.\n"
                     "  Type 'help' for the list of commands.\n";
        return std::string(argv[1]) == "--help" ? 0 : 2;
    }
    Kelvora::IPC::SocketClient client("vexo_console", kChannel, nullptr, kReplyTimeoutMs, false);
    int status = 0;
    std::string line;
    while (std::getline(std::cin, line))
    {
        if (line.empty())
            continue;
        // The code converts to true on failure, so the reply is awaited only after a successful
        // send, and result ends up holding the error of whichever step failed.
        Kelvora::IPC::IPCErrorCode result = client.SendMessageWithReply(line, true);
        std::string reply;
        if (!result)
            result = client.WaitForReply(reply);
        if (result)
        {
            std::cerr << "vexo_console: " << Explain(result.GetCode()) << " (code " << result.GetCode() << ")"
                      << std::endl;
            // A failed line does not end the run: later lines are still sent, but the exit status
            // stays 1 even when they succeed.
            status = 1;
            continue;
        }
        std::cout << reply << std::endl;
    }
    return status;
}
