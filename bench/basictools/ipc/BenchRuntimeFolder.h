#pragma once

// A private runtime folder of the benchmark process for the channels, removed at exit.

#include <cstdlib>
#include <filesystem>

namespace IpcBenchSupport
{
inline void UsePrivateRuntimeFolder()
{
    static char folder[] = "/tmp/vexo-ipc-bench-XXXXXX";
    static const bool made = [] {
        if (::mkdtemp(folder) == nullptr)
            return false;
        ::setenv("XDG_RUNTIME_DIR", folder, 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)made;
}
} // namespace IpcBenchSupport
