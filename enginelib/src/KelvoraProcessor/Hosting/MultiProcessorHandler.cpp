/*
 * Runs a processor and its pre-processor as one handler. The base class drives the main processor;
 * this code adds the second one with its own rebufferizer and picks the target of a parameter
 * operation by comparing the index with mParamIdOffset. Both start together in Initialize and get
 * their settings in SetUpProcessing. Audio takes two separate calls, ProcessPre for the
 * pre-processor and Process for the main one.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/MultiProcessorHandler.h"

#include "basictools/Log.h"

namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "process";
}

MultiPlugInHandler::MultiPlugInHandler(const std::string& name, const ProcessorFactoryPair& factories)
    : PlugInHandler(name, factories.second)
{
    // The first factory may be null. The object can still be built then, but Initialize and
    // SetUpProcessing return false.
    if (factories.first != nullptr)
        mPreProcessor = factories.first->CreateProcessor();
}

MultiPlugInHandler::~MultiPlugInHandler()
{
    // Ended before the processor it feeds is released. That processor is given back through
    // Release, not delete.
    mPreRebufferizer.Terminate();
    if (mPreProcessor != nullptr)
        mPreProcessor->Release();
}

bool MultiPlugInHandler::ResetBuffers()
{
    mRebufferizer.Reset();
    mPreRebufferizer.Reset();
    return true;
}

bool MultiPlugInHandler::Process(Processor::KelvoraProcessData* block)
{
    return PlugInHandler::Process(block);
}

bool MultiPlugInHandler::ProcessPre(Processor::KelvoraProcessData* block)
{
    if (!mIsInitialized || mPreProcessor == nullptr || block == nullptr)
        return false;
    // Packets carry indexes of the shared table, while the pre-processor counts its own from 0:
    // with an offset of 40, index 43 becomes 3. The change is made in the caller's block, so
    // passing the same block twice would shift it twice.
    for (uint32_t p = 0; p < block->mParamPacketNumber; ++p)
        block->mParamPackets[p].mIndex -= static_cast<int32_t>(mParamIdOffset);
    return ProcessRebufferized(mPreRebufferizer, block, mPreProcessor, true);
}

bool MultiPlugInHandler::SetUpProcessing(const Processor::SProcessSetUp& setUp)
{
    if (mPreProcessor == nullptr || !mPreProcessor->SetUp(setUp))
        return false;
    if (!PlugInHandler::SetUpProcessing(setUp))
        return false;
    const uint32_t blockSize = mInfo.mBlockSize;
    // A size equal to kMaxBlockSize is refused too; accepted sizes stay strictly below it.
    if (blockSize >= kMaxBlockSize)
    {
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kError, "New buffer size (", blockSize,
                                          ") is bigger than max allowed (", "4096", ")");
        return false;
    }
    // A processor driven directly has no block size; its pre-processor is then not rebuffered.
    if (blockSize != 0)
        mPreRebufferizer.SetBufferSize(blockSize);
    return true;
}

bool MultiPlugInHandler::Initialize(int32_t /*unused*/, bool directProcessing)
{
    if (mProcessor == nullptr)
    {
        CSingleton<CLog>::Instance()->Log(kCategory, CLog::kError, "Processor has not been initialized");
        return false;
    }
    // Tells after a failed InitProcessor whether the processor still has to be terminated.
    bool started = false;
    if (!InitProcessor(mProcessor, mRebufferizer, directProcessing, true, started))
    {
        if (started)
            mProcessor->Terminate();
        ClearTables();
        return false;
    }
    // The main processor is already running here, so a missing or failing pre-processor has to
    // undo that start as well.
    bool preStarted = false;
    if (mPreProcessor != nullptr &&
        InitProcessor(mPreProcessor, mPreRebufferizer, directProcessing, false, preStarted))
        return true;
    // A handler whose second half failed is not usable: stop both and say so.
    if (preStarted)
        mPreProcessor->Terminate();
    PlugInHandler::Terminate();
    ClearTables();
    return false;
}

bool MultiPlugInHandler::Terminate()
{
    mPreRebufferizer.Terminate();
    if (mPreProcessor != nullptr && !mPreProcessor->Terminate())
        return false;
    return PlugInHandler::Terminate();
}

// Indexes from mParamIdOffset on belong to the pre-processor: with an offset of 40, 39 goes to the
// base class and 40 arrives as 0. The other three parameter operations split the same way.
bool MultiPlugInHandler::SetParameterValue(uint32_t index, float value)
{
    if (!IsPreProcessorIndex(index))
        return PlugInHandler::SetParameterValue(index, value);
    return mPreProcessor != nullptr && mPreProcessor->SetParameterValue(index - mParamIdOffset, value);
}

bool MultiPlugInHandler::GetParameterValue(uint32_t index, float* value)
{
    if (!IsPreProcessorIndex(index))
        return PlugInHandler::GetParameterValue(index, value);
    return mPreProcessor != nullptr && mPreProcessor->GetParameterValue(index - mParamIdOffset, value);
}

bool MultiPlugInHandler::SetParameterData(uint32_t index, const void* data, uint32_t* size)
{
    if (!IsPreProcessorIndex(index))
        return PlugInHandler::SetParameterData(index, data, size);
    return mPreProcessor != nullptr &&
           mPreProcessor->SetParameterData(index - mParamIdOffset, data, size);
}

bool MultiPlugInHandler::GetParameterData(uint32_t index, void* buffer, uint32_t* size)
{
    if (!IsPreProcessorIndex(index))
        return PlugInHandler::GetParameterData(index, buffer, size);
    return mPreProcessor != nullptr &&
           mPreProcessor->GetParameterData(index - mParamIdOffset, buffer, size);
}
} // namespace WrapperLib
