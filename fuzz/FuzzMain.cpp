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
// 256 MB of quarantined frees beside the 250 MB a target holds, and scripts/fuzz counts a
// target whose resident size grows by more than 64 MB after its first 1 000 inputs as a
// finding: a quarantine that fills slowly over a run, or freed pages the allocator never hands
// back, would look like a reader that keeps something per input. A small quarantine still
// catches uses of recent frees; freed pages go back to the system within half a second.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=500";
}
