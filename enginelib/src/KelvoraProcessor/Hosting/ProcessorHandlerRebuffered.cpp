// The processor of fixed block size: host blocks pass through a rebufferizer.
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include <string>

namespace WrapperLib
{
namespace
{
void Report(Processor::IProcessor* processor, const std::string& message)
{
    if (processor->mProcessorHandler != nullptr)
        processor->mProcessorHandler->Log(message.c_str(), Processor::kLogError);
}
} // namespace

const PlugInHandler::SProcessorCasts& PlugInHandler::CastsOf(Processor::IProcessor* processor)
{
    // The interfaces of a processor never change: asked once, not in every block.
    for (const SProcessorCasts& casts : mCasts)
        if (casts.mProcessor == processor)
            return casts;
    SProcessorCasts& slot = mCasts[mCasts[0].mProcessor == nullptr ? 0 : 1];
    slot.mVersionThree = dynamic_cast<Processor::IProcessor_V3*>(processor);
    slot.mVersionFour = dynamic_cast<Processor::IProcessor_V4*>(processor);
    slot.mProcessor = processor;
    return slot;
}

bool PlugInHandler::ProcessRebufferized(Rebufferizer& rebufferizer,
                                        Processor::KelvoraProcessData* block,
                                        Processor::IProcessor* processor, bool versionFour)
{
    if (block == nullptr || block->mOutputs == nullptr)
    {
        Report(processor, "Ctor failed or no output channel");
        return false;
    }
    for (int32_t i = 0; i < block->mOutputNumber; ++i)
        if (block->mOutputs[i] == nullptr)
        {
            Report(processor, "Output channel " + std::to_string(i) + " empty (" +
                                  std::to_string(block->mOutputNumber) +
                                  " should have been allocated)");
            return false;
        }

    for (uint32_t m = 0; m < block->mMessagePacketNumber; ++m)
    {
        const Processor::MessagePacket& message = block->mMessagePackets[m];
        uint32_t size = static_cast<uint32_t>(message.mSize);
        processor->SetParameterData(static_cast<uint32_t>(message.mIndex), message.mData, &size);
    }

    auto readValue = [processor](uint32_t index) {
        float value = 0.0f;
        return processor->GetParameterValue(index, &value) ? value : 0.0f;
    };
    const SProcessorCasts& casts = CastsOf(processor);
    Processor::IProcessor_V3* three = casts.mVersionThree;
    Processor::IProcessor_V4* four = versionFour ? casts.mVersionFour : nullptr;
    // The rebufferizer flushes subnormals for the whole host block.
    auto runBlock = [processor, three, four](Processor::KelvoraProcessData& internal) {
        processor->BeginParameterChanges();
        for (uint32_t p = 0; p < internal.mParamPacketNumber; ++p)
            processor->SetParameterValue(static_cast<uint32_t>(internal.mParamPackets[p].mIndex),
                                         internal.mParamPackets[p].mValue);
        processor->EndParameterChanges();
        for (uint32_t e = 0; e < internal.mMidiPacketNumber; ++e)
            processor->ProcessEvent(internal.mMidiPackets[e]);
        if (four != nullptr)
            return four->ProcessBlock(internal);
        return three != nullptr && three->ProcessBlock(&internal);
    };
    if (three == nullptr || (versionFour && four == nullptr))
        return false;
    const bool result = rebufferizer.Process(*block, ParameterValueReader(readValue),
                                             BlockProcessor(runBlock));

    Processor::ParameterPacket* parameters = nullptr;
    uint32_t parameterCount = 0;
    if (processor->GetOutputParameters(&parameters, &parameterCount))
    {
        block->mOutputParamNumber = parameterCount;
        block->mOutputParams = parameters;
    }
    Processor::MessagePacket* data = nullptr;
    uint32_t dataCount = 0;
    if (processor->GetOutputData(&data, &dataCount))
    {
        block->mOutputDataNumber = dataCount;
        block->mOutputData = data;
    }
    if (mInfo.mRebufferedOutputEvents == 0)
    {
        Processor::KelvoraMIDIPacket* events = nullptr;
        uint32_t eventCount = 0;
        if (processor->GetOutputEvents(&events, &eventCount))
        {
            block->mMidiOutPacketNumber = eventCount;
            block->mMidiOutPackets = events;
        }
    }
    return result;
}
} // namespace WrapperLib
