// Normalised host values to processor values and back.
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <cmath>
#include <limits>

// The positioned prefix of these lines: the handler's name, the line and the operation.
#define SCALING_POSITION(operation) "PlugInHandler", ':', __LINE__, " [ ", operation, " ] "

namespace WrapperLib
{
namespace
{
// x × count truncated toward zero in single precision, limited to [0, count − 1]. A product
// outside the 32-bit range counts as the most negative integer (so it ends at 0).
int32_t Position(float value, uint32_t count)
{
    // Without this, the last position below would be -1.
    if (count == 0)
        return 0;
    // With a count of 4, 0.5 gives 2, and 1.0 gives 4, which is limited to 3 below.
    const float product = value * static_cast<float>(count);
    int32_t position = std::numeric_limits<int32_t>::min();
    // Converting a float outside the integer range is undefined, so the range is tested first; NaN
    // and infinity fail the test too. A huge positive value therefore ends at 0 and not at the
    // last position.
    if (std::isfinite(product) && product > -2147483648.0f && product < 2147483648.0f)
        position = static_cast<int32_t>(product);
    const int32_t last = static_cast<int32_t>(count) - 1;
    if (position > last)
        position = last;
    return position < 0 ? 0 : position;
}

float Spread(int32_t position, uint32_t count)
{
    // The counterpart of Position: positions 0 to count - 1 spread evenly over 0 to 1. Position 1
    // of 4 gives 0.333, and 0.333 × 4 = 1.33 truncates back to 1. A single value would divide by
    // zero, so it gets 0.
    return count == 1 ? 0.0f : static_cast<float>(position) / static_cast<float>(count - 1);
}
} // namespace

bool PlugInHandler::CreateParameterPacket(const ParamDescriptor& descriptor,
                                          Processor::ParameterPacket& packet, float value) const
{
    // The audio path's common case: a plain value of a parameter the processor knows passes as
    // it is; everything else takes the checked road.
    if (mIsInitialized && !descriptor.mHasItems)
    {
        const Processor::ProcessorParamInfo* found = FindParamInfo(descriptor.mProcessorParamIndex);
        if (found != nullptr && found->mName[0] != '\0')
        {
            packet.mIndex = descriptor.mProcessorParamIndex;
            packet.mSampleOffset = 0;
            packet.mValue = value;
            return true;
        }
    }
    // Repeats the checks made above, so that each failure is logged with its own message before
    // false is returned.
    return CreateScaledParameterPacket(descriptor, packet, value);
}

bool PlugInHandler::CreateScaledParameterPacket(const ParamDescriptor& descriptor,
                                                Processor::ParameterPacket& packet, float value) const
{
    CLog* log = CSingleton<CLog>::Instance();
    // Index and offset are written before the checks, so a call that returns false has already
    // changed them but not the value.
    packet.mIndex = descriptor.mProcessorParamIndex;
    packet.mSampleOffset = 0;
    if (!mIsInitialized)
    {
        log->Log("internal", CLog::kError, " The Pluginhandler is not initialized ",
                 SCALING_POSITION("CreateParameterPacket"));
        return false;
    }
    const Processor::ProcessorParamInfo* found = FindParamInfo(descriptor.mProcessorParamIndex);
    if (found == nullptr)
    {
        log->Log("internal", CLog::kError, SCALING_POSITION("CreateParameterPacket"),
                 "processor param id ", descriptor.mProcessorParamIndex, " (", descriptor.mName,
                 ") not found on audio engine");
        return false;
    }
    const Processor::ProcessorParamInfo& info = *found;
    // An empty name marks an entry that the processor does not know, so a found entry alone is not
    // enough.
    if (info.mName[0] == '\0')
    {
        log->Log("process", CLog::kError, SCALING_POSITION("CreateParameterPacket"),
                 "error paramid unknown");
        return false;
    }
    if (!descriptor.mHasItems)
    {
        packet.mValue = value;
        return true;
    }

    // ScaleParamValueToIProcessor: the item's processor value spread over the processor's
    // own number of values.
    const std::vector<int32_t>& values = descriptor.GetItemProcessorValues();
    // The position is counted over the item texts but used to index the processor values. The two
    // lists can differ in length, hence the bounds check below.
    const uint32_t itemCount = static_cast<uint32_t>(descriptor.GetItemTexts().size());
    // A processor that reports no number of values is taken to have as many as there are items.
    const uint32_t valueCount = info.mValuesNb != 0 ? info.mValuesNb : itemCount;
    // For three items with processor values 0, 2 and 5 and a processor with 6 values, 0.5 × 3 =
    // 1.5 gives position 1, which maps to 2 and is sent as 2 / 5 = 0.4.
    const int32_t position = Position(value, itemCount);
    if (static_cast<std::size_t>(position) >= values.size())
    {
        const std::size_t processor_values_size = values.size();
        const int32_t _tmp = position;
        log->Log("parameters", CLog::kError, "wrong value to map", LOG_VAR(_tmp),
                 LOG_VAR(processor_values_size));
    }
    else
    {
        const int32_t mapped = values[static_cast<std::size_t>(position)];
        // The unsigned cast turns a negative value into a very large one, so this one comparison
        // rejects both ends.
        if (static_cast<uint32_t>(mapped) < valueCount)
        {
            packet.mValue = Spread(mapped, valueCount);
            return true;
        }
        log->Log("parameters", CLog::kError, SCALING_POSITION("ScaleParamValueToIProcessor"),
                 "wrong value to map", '\n', "[LOG] ## desc.mName = ", descriptor.mName, '\n',
                 "[LOG] ## processor_values_size = ", values.size(), '\n',
                 "[LOG] ## _desc_value_mapped = ", mapped, '\n',
                 "[LOG] ## paraminfo.mValuesNb = ", info.mValuesNb);
    }
    log->Log("parameters", CLog::kError, SCALING_POSITION("CreateParameterPacket"), "couldnot map");
    // Both mapping failures arrive here and still return true. The packet then carries -1, which
    // Spread does not produce for a valid position, so a true result does not mean that the value
    // was mapped.
    packet.mValue = -1.0f;
    return true;
}

float PlugInHandler::ScaleIProcessorValueToParam(const ParamDescriptor& descriptor, float value) const
{
    // Needs no lookup, so plain values come back unchanged even for a parameter the processor does
    // not know.
    if (!descriptor.mHasItems)
        return value;
    CLog* log = CSingleton<CLog>::Instance();
    const Processor::ProcessorParamInfo* found = FindParamInfo(descriptor.mProcessorParamIndex);
    if (found == nullptr)
    {
        log->Log("internal", CLog::kError, SCALING_POSITION("ScaleIProcessorValueToParam"),
                 "processor param id ", descriptor.mProcessorParamIndex, " (", descriptor.mName,
                 ") not found on audio engine");
        // 0 is also the position of the first item, so only the log tells this failure from a real
        // result.
        return 0.0f;
    }
    const uint32_t valuesNb = found->mValuesNb;
    const std::vector<int32_t>& values = descriptor.GetItemProcessorValues();
    const uint32_t itemCount = static_cast<uint32_t>(descriptor.GetItemTexts().size());
    // Must be chosen as in CreateScaledParameterPacket, or values would not survive the way there
    // and back.
    const uint32_t valueCount = valuesNb != 0 ? valuesNb : itemCount;
    // Continuing the example with values 0, 2 and 5: 0.4 × 6 = 2.4 gives the processor value 2,
    // found at index 1 of 3 items, which returns 0.5.
    const int32_t processorValue = Position(value, valueCount);
    // The first match wins. If two items share a processor value, the later one comes back as the
    // earlier: with 0, 2 and 2, the third item returns as the second.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == processorValue)
            return Spread(static_cast<int32_t>(i), itemCount);

    log->Log("parameters", CLog::kError, SCALING_POSITION("ScaleIProcessorValueToParam"),
             "wrong value to map", '\n', "[LOG] ## inDesc.mName = ", descriptor.mName, '\n',
             "[LOG] ## processor_values_size = ", values.size(), '\n',
             "[LOG] ## processor_int = ", processorValue, '\n',
             "[LOG] ## info.mValuesNb = ", valuesNb, '\n',
             "[LOG] ## nb_processor_values = ", valueCount);
    return 0.0f;
}
} // namespace WrapperLib
