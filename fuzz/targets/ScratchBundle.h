#pragma once

// The bundle the description readers' targets lay out in the scratch folder: the process's
// descriptor tables emptied and the resources found in the bundle's folder.

#include "FuzzSupport.h"

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"

#include "basictools/Resources.h"

namespace VexoFuzz
{
// The resources folder of the scratch bundle, relative to the scratch folder.
inline constexpr const char* kResources = "Vexo V.vst3/Contents/Resources/";

// Empty tables: a process that runs several targets (the fuzz benchmark) may hold another
// target's description, and a second description is not read into a filled table.
inline void ResetScratchBundle()
{
    WrapperLib::ProcessorDescriptors::DeleteInstance();
    WrapperLib::InstrumentParamDescArray::DeleteInstance();
    CSingleton<Kelvora::Resources>::DeleteInstance();
    Kelvora::Resources& resources = *CSingleton<Kelvora::Resources>::Instance();
    resources.InitPaths(ScratchFolder() + "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so");
    resources.SetResourcesFolder(ScratchFolder() + kResources);
}
} // namespace VexoFuzz
