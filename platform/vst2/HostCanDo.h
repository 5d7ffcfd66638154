#pragma once

// The host's capability query, the one way this layer asks a VST2 host what it can do.

#include "platform/vst2/Vst2Interface.h"

namespace Vst2
{
// True when the host answers the query with more than 0: hosts answer 1, 0 or -1. False
// without a callback.
inline bool HostCanDo(HostCallback callback, Effect* effect, const char* capability)
{
    return callback != nullptr && callback(effect, kHostCanDo, 0, 0, const_cast<char*>(capability), 0.0f) > 0;
}
} // namespace Vst2
