// The libFuzzer entry of every target: one executable, linked once, run under one link per
// target (fuzz_<target>), which picks the target by the name it was started under.

#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
VexoFuzz::Entry gEntry = nullptr;

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    constexpr const char* kPrefix = "fuzz_";
    const char* name = *argc > 0 ? BaseName((*argv)[0]) : "";
    if (std::strncmp(name, kPrefix, std::strlen(kPrefix)) == 0)
    {
        name += std::strlen(kPrefix);
        for (const VexoFuzz::STarget& target : VexoFuzz::kTargets)
        {
            if (std::strcmp(target.mName, name) == 0)
                gEntry = target.mEntry;
        }
    }
    if (gEntry == nullptr)
    {
        std::fprintf(stderr, "fuzz: started as '%s', which names no target; run one of:", (*argv)[0]);
        for (const VexoFuzz::STarget& target : VexoFuzz::kTargets)
            std::fprintf(stderr, " %s%s", kPrefix, target.mName);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return gEntry(data, size);
}

// The runs' resident-memory limit (512 MB) leaves no room for the address sanitizer's default
// 256 MB of quarantined frees beside the 250 MB a target holds, and scripts/fuzz counts a
// target whose resident size grows by more than 64 MB after its first 1 000 inputs as a
// finding: a quarantine that fills slowly over a run, or freed pages the allocator never hands
// back, would look like a reader that keeps something per input. A small quarantine still
// catches uses of recent frees; freed pages go back to the system within half a second.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=500";
}
