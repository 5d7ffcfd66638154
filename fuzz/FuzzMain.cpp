// The libFuzzer entry of one target, named by VEXO_FUZZ_ENTRY at compile time.

#include "FuzzTargets.h"

#ifndef VEXO_FUZZ_ENTRY
#error "VEXO_FUZZ_ENTRY names the target's entry"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return VexoFuzz::VEXO_FUZZ_ENTRY(data, size);
}

// The runs' resident-memory limit (512 MB) leaves no room for the address sanitizer's default
// 256 MB of quarantined frees beside the 250 MB a target holds: a reader that frees a lot
// would be stopped for memory it no longer holds. A smaller quarantine still catches uses of
// recent frees.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64";
}
