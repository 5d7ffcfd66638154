/*
 * Keeps one module handle and one entry count behind a mutex, so entry, exit and both queries see
 * the two change together.
 */
#include "platform/vst3/ModuleEntry.h"

#include <mutex>

namespace
{
std::mutex sModuleMutex;
int sEntryCount = 0;
void* sModuleHandle = nullptr;
} // namespace

extern "C"
{
bool ModuleEntry(void* sharedLibraryHandle)
{
    std::lock_guard<std::mutex> lock(sModuleMutex);
    if (sEntryCount++ == 0)
        sModuleHandle = sharedLibraryHandle;
    return true;
}

bool ModuleExit()
{
    std::lock_guard<std::mutex> lock(sModuleMutex);
    // Checked before the decrement, so an unmatched exit cannot take the count below zero.
    if (sEntryCount == 0)
        return false;
    // After two entries the first exit leaves 1 and keeps the handle; the second reaches 0 and
    // clears it.
    if (--sEntryCount == 0)
        sModuleHandle = nullptr;
    return true;
}

bool bundleEntry(void* sharedLibraryHandle)
{
    return ModuleEntry(sharedLibraryHandle);
}

bool bundleExit()
{
    return ModuleExit();
}
}

namespace Steinberg
{
void* GetModuleHandle()
{
    std::lock_guard<std::mutex> lock(sModuleMutex);
    return sModuleHandle;
}

int ModuleEntryCount()
{
    std::lock_guard<std::mutex> lock(sModuleMutex);
    return sEntryCount;
}
} // namespace Steinberg
