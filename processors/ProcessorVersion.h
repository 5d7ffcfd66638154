#pragma once

// The interface version a build of the processor library implements, and the test faults
// it carries; every variant of the library is this source with other definitions.

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#ifndef VEXO_PROCESSOR_VERSION
#define VEXO_PROCESSOR_VERSION 5
#endif

namespace VexoSynth
{
constexpr uint32_t kInterfaceVersion = VEXO_PROCESSOR_VERSION;

#if VEXO_PROCESSOR_VERSION >= 4
using ProcessorBase = Processor::IProcessor_V4;
#elif VEXO_PROCESSOR_VERSION == 3
using ProcessorBase = Processor::IProcessor_V3;
#elif VEXO_PROCESSOR_VERSION == 2
using ProcessorBase = Processor::IProcessor_V2;
#else
using ProcessorBase = Processor::IProcessor;
#endif
} // namespace VexoSynth
