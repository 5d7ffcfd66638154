#pragma once

// The Linux VST3 module entry points. A host calls ModuleEntry after loading the module and
// ModuleExit before unloading it; calls may nest, and only the outermost pair counts.
// bundleEntry and bundleExit are the same functions under the bundle names.

#include "pluginterfaces/base/fplatform.h"

extern "C"
{
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle);
// False without a matching ModuleEntry.
SMTG_EXPORT_SYMBOL bool ModuleExit();
SMTG_EXPORT_SYMBOL bool bundleEntry(void* sharedLibraryHandle);
SMTG_EXPORT_SYMBOL bool bundleExit();
}

namespace Steinberg
{
// The handle the outermost ModuleEntry received; null outside an entry.
void* GetModuleHandle();
// How many ModuleEntry calls are not yet matched by ModuleExit.
int ModuleEntryCount();
} // namespace Steinberg
