/*
 * Defines the interface ID of IStandaloneHostBridge in a single translation unit.
 */
#include "platform/vst3/IStandaloneHostBridge.h"

namespace Vexo
{
DEF_CLASS_IID(IStandaloneHostBridge)
}
