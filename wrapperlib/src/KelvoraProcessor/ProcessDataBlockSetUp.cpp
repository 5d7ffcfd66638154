// Audio side, before each processor's block: completes the slot's processor data block.

#include "KelvoraProcessor/ProcessDataManager.h"

#include "KelvoraProcessor/ProcessDataPosition.h"
#include "KelvoraProcessor/ProcessorHandler.h"

#include "Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace WrapperLib
{
void ProcessDataManager::SetUpKelvoraProcessData(Steinberg::Vst::ProcessData& /*data*/,
                                                 Processor::KelvoraProcessData& /*block*/, uint32_t /*slot*/,
                                                 IProcessorSlots& /*slots*/)
{
}

void ProcessDataManager::AddParameterPacketOnAudioEngineQueue(Processor::KelvoraProcessData& /*block*/,
                                                              IProcessorSlots& /*slots*/, uint32_t /*paramId*/,
                                                              int32_t /*sampleOffset*/, bool /*deferred*/,
                                                              float /*value*/)
{
}

void ProcessDataManager::ProcessMidiEventInSlots(uint32_t /*slot*/, Processor::KelvoraProcessData& /*block*/,
                                                 const Processor::KelvoraMIDIPacket& /*packet*/,
                                                 bool /*fromQueue*/)
{
}
} // namespace WrapperLib
