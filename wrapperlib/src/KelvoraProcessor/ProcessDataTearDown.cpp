// Audio side, after each processor's block: moves what the processor produced out of the block.

#include "KelvoraProcessor/ProcessDataManager.h"

#include "KelvoraProcessor/ProcessDataPosition.h"
#include "KelvoraProcessor/ProcessorHandler.h"

#include "Log.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace WrapperLib
{
void ProcessDataManager::TearDownKelvoraProcessData(Processor::KelvoraProcessData& /*block*/,
                                                    Steinberg::Vst::ProcessData& /*data*/, uint32_t /*slot*/,
                                                    IProcessorSlots& /*slots*/)
{
}

void ProcessDataManager::CollectKeyboardNotes(const Processor::KelvoraMIDIPacket* /*packets*/,
                                              uint32_t /*count*/, uint32_t /*slot*/, int32_t /*base*/)
{
}
} // namespace WrapperLib
