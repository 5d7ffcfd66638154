// The remote console's command lines: each line of the input is one command, executed over
// the console tests' fake host (every family: parameters, MIDI, loads, help, completion).

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "tests/support/FakeConsoleHost.h"
#include "wrapperlib/src/Remote/RemoteController.h"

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
} // namespace

int ConsoleCommand(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ConsoleTest::FakeConsoleHost& host = Host();
    static WrapperLib::RemoteController console(&host, "fuzz.control");
    host.Clear();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty())
    {
        const size_t end = input.find('\n');
        // ExecuteCommand throws nothing: an exception that left it would end the run.
        (void)console.ExecuteCommand(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    return 0;
}
} // namespace VexoFuzz
