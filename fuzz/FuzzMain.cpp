// The libFuzzer entry of one target, named by VEXO_FUZZ_ENTRY at compile time.

#include "FuzzTargets.h"

#ifndef VEXO_FUZZ_ENTRY
#error "VEXO_FUZZ_ENTRY names the target's entry"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return VexoFuzz::VEXO_FUZZ_ENTRY(data, size);
}
