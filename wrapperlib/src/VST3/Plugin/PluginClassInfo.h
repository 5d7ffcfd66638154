#pragma once

// What the host sees of the plug-in before creating it: the one class of the factory and
// the identifiers that the VST3 and VST2 entries share.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <cstdint>

namespace WrapperLib
{
// The 16 bytes "KelvAVISVexoProc", for the VST3 factory and the VST2 wrapper alike.
extern const Steinberg::TUID kProcessorClassId;
// "Vexo", first character in the most significant byte.
constexpr int32_t kVst2UniqueId = ('V' << 24) | ('e' << 16) | ('x' << 8) | 'o';

const Steinberg::PFactoryInfo& GetFactoryInfo();
const Steinberg::PClassInfo2& GetProcessorClassInfo();
} // namespace WrapperLib
