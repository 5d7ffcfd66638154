// The remote console's command lines: each line of the input is one command, executed over
// the console tests' fake host (every family: parameters, MIDI, loads, help), and then again
// with a completion request placed in it.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "tests/support/FakeConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include <string>
#include <string_view>

namespace VexoFuzz
{
namespace
{
ConsoleTest::FakeConsoleHost& Host()
{
    static ConsoleTest::FakeConsoleHost* host = [] {
        auto* made = new ConsoleTest::FakeConsoleHost;
        made->mBrowser->mPresets = {{"Saw", "Factory", 51, "/p/a/Saw.kvp"},
                                    {"Saw", "Beta", 2, "/p/b/Saw.kvp"},
                                    {"Host Set", "Factory", 60, "/p/Host Set.kvp"}};
        return made;
    }();
    return *host;
}

// The line with a completion request at a place and with an index its own bytes choose.
std::string WithCompletion(std::string_view line)
{
    const unsigned seed = line.empty() ? 0u : static_cast<unsigned char>(line.back());
    const size_t at = line.empty() ? 0 : seed % (line.size() + 1);
    std::string request = " --complete " + std::to_string(static_cast<int>(seed % 7) - 1) + " ";
    std::string result(line.substr(0, at));
    result += request;
    result += line.substr(at);
    // Every third line a last word forgets the index.
    if (seed % 3 == 0)
        result += " --complete";
    return result;
}
} // namespace

int ConsoleCommand(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ConsoleTest::FakeConsoleHost& host = Host();
    static WrapperLib::RemoteController console(&host, "");
    host.Clear();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty())
    {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        // ExecuteCommand throws nothing: an exception that left it would end the run.
        (void)console.ExecuteCommand(line);
        (void)console.ExecuteCommand(WithCompletion(line));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    return 0;
}
} // namespace VexoFuzz
