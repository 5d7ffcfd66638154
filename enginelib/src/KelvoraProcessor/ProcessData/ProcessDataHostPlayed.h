#pragma once

// What the host played reaches the controller's parameters, the audio side: the last point is
// read here, inline, so that the block's walk over the host's changes does it without a call
// per change; QueueHostPlayed hands it over once the parameter's road is known.

#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include "enginelib/src/Params/ParamId.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

namespace WrapperLib
{
inline void ProcessDataManager::ReadHostPlayedPoint(Steinberg::Vst::IParamValueQueue& queue, int32_t pointCount,
                                                    SQueueLastPoint& last)
{
    Steinberg::int32 offset = 0;
    Steinberg::Vst::ParamValue value = 0.0;
    last.mRead = true;
    last.mOk = queue.getPoint(pointCount - 1, offset, value) == Steinberg::kResultOk;
    last.mOffset = offset;
    last.mValue = value;
}
} // namespace WrapperLib
