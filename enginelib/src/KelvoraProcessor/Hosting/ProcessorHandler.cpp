/*
 * Runs one processor through its life: the constructor creates it, Initialize starts it and
 * collects its parameters, SetUpProcessing fixes the sample rate and block size, Process feeds it
 * blocks, and Terminate stops it. The flag mIsInitialized guards the steps after Initialize, which
 * return false while it is unset. The copied record mInfo steers the rest: its version decides
 * whether a block goes straight to the processor or through the rebufferizer. The destructor stops
 * a processor that is still running and then releases it.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorHandler.h"

#include "basictools/Log.h"

#include <cstring>

namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "process";
// Bounds the direct table to 65536 pointers, however large an index a processor reports.
constexpr uint32_t kMaxIndexedParam = 1u << 16;

CLog* Logger()
{
    return CSingleton<CLog>::Instance();
}

// Null when the object does not implement the interface, whatever version its record states, so
// callers test the pointer as well as the version.
Processor::IProcessor_V2* AsV2(Processor::IProcessor* processor)
{
    return dynamic_cast<Processor::IProcessor_V2*>(processor);
}

// Enters or replaces; true when the key was there already.
template <class Map, class Key, class Value>
bool Assign(Map& map, const Key& key, const Value& value)
{
    // try_emplace leaves an existing entry as it was, hence the separate assignment below.
    auto [entry, inserted] = map.try_emplace(key, value);
    if (!inserted)
        entry->second = value;
    return !inserted;
}

Processor::IProcessor_V4* AsV4(Processor::IProcessor* processor)
{
    return dynamic_cast<Processor::IProcessor_V4*>(processor);
}
} // namespace

// Reports nothing when there is no factory; a handler left without a processor is refused later,
// by Initialize.
PlugInHandler::PlugInHandler(const std::string& name, Processor::IProcessorFactory* factory)
    : mName(name)
{
    if (factory != nullptr)
        mProcessor = factory->CreateProcessor();
}

PlugInHandler::~PlugInHandler()
{
    if (mIsInitialized)
    {
        // Must come before Release, which destroys the processor. A failed stop does not prevent
        // the release.
        PlugInHandler::Terminate();
        Logger()->Log(kCategory, CLog::kInfo, "Dtor (call terminate) for plugins ", mName, "...");
    }
    // The interface's destructor is protected, so the library destroys its own object through
    // Release.
    if (mProcessor != nullptr)
        mProcessor->Release();
}

bool PlugInHandler::ResetBuffers()
{
    mRebufferizer.Reset();
    return true;
}

bool PlugInHandler::ProcessPre(Processor::KelvoraProcessData* /*block*/)
{
    return false;
}

bool PlugInHandler::Initialize(int32_t /*unused*/, bool directProcessing)
{
    if (mProcessor == nullptr)
    {
        Logger()->Log(kCategory, CLog::kError, "Processor has not been initialized");
        return false;
    }
    bool started = false;
    if (InitProcessor(mProcessor, mRebufferizer, directProcessing, true, started))
        return true;
    // Leave nothing half-started: the processor accepted its start, the rest failed.
    if (started)
        mProcessor->Terminate();
    // A failed start may already have entered some parameters; they must not outlive it.
    ClearTables();
    return false;
}

// The table holds pointers to the entries of mParamInfos, so the two must be emptied together.
void PlugInHandler::ClearTables()
{
    mParamIndices.clear();
    mParamInfos.clear();
    mParamInfoTable.clear();
    mIsInitialized = false;
}

// Builds the table that finds a parameter by index without a map search. It must run again
// whenever mParamInfos has changed, since it stores the addresses of that map's entries.
void PlugInHandler::IndexParamInfos()
{
    mParamInfoTable.clear();
    // Indices far apart stay in the map alone: the table would be mostly empty.
    if (mParamInfos.empty() || mParamInfos.rbegin()->first >= kMaxIndexedParam)
        return;
    // Sized by the largest key: indices 0, 1 and 5 give six places, of which 2, 3 and 4 stay null.
    mParamInfoTable.assign(mParamInfos.rbegin()->first + 1, nullptr);
    for (const auto& [index, info] : mParamInfos)
        mParamInfoTable[index] = &info;
}

const Processor::ProcessorParamInfo* PlugInHandler::FindParamInfoOutsideTable(int32_t index) const
{
    // Tested before the cast, which would turn -1 into the key 4294967295.
    if (index < 0)
        return nullptr;
    const auto key = static_cast<uint32_t>(index);
    // Not in the table: absent, or entered by a start that failed half-way.
    auto found = mParamInfos.find(key);
    return found != mParamInfos.end() ? &found->second : nullptr;
}

// Starts a processor and adds its parameters to the handler's tables. With reset false the
// existing entries stay and the new ones are numbered after them. A false result can leave the
// tables partly filled, and when started is true the caller must also terminate the processor.
bool PlugInHandler::InitProcessor(Processor::IProcessor* processor, Rebufferizer& rebufferizer,
                                  bool directProcessing, bool reset, bool& started)
{
    CLog* log = Logger();
    started = false;
    if (!processor->Initialize(this))
    {
        log->Log(kCategory, CLog::kError, "Processor init failed");
        return false;
    }
    // From here on any failure leaves a running processor behind, which is what the caller learns
    // from this flag.
    started = true;

    if (reset)
    {
        mParamIndices.clear();
        mParamInfos.clear();
        mParamIdOffset = 0;
    }
    else
    {
        // Past the largest index taken, not the count: sparse indices would otherwise be
        // shared by both processors.
        mParamIdOffset = mParamInfos.empty() ? 0 : mParamInfos.rbegin()->first + 1;
    }

    const uint32_t parameterNumber = processor->GetInfo().mParameterNumber;
    for (uint32_t i = 0; i < parameterNumber; ++i)
    {
        Processor::ProcessorParamInfo info;
        // The record is a local without initial values, so the preset gives fields that the
        // library does not write a known content.
        Processor::PresetParamInfo(info);
        int32_t index = -1;
        if (!processor->GetParameterInfo(i, &index, &info))
        {
            log->Log(kCategory, CLog::kError,
                     "ERROR : Processor Parameters info can not be accessed for idx ", i);
            return false;
        }
        // If the largest key so far is 7, the offset is 8 and the next processor's index 0 becomes
        // key 8.
        const uint32_t key = mParamIdOffset + static_cast<uint32_t>(index);
        // strnlen keeps the read inside the array when a name fills all 256 bytes and has no
        // terminating NUL.
        const std::string name(info.mName, strnlen(info.mName, sizeof info.mName));

        // Duplicates never stop the start: the later declaration wins in both tables.
        if (Assign(mParamIndices, name, key))
            log->Log(kCategory, CLog::kError, "Duplicate param name: ", name, ", idx: ", i,
                     ", paramId:", key);
        // Two names sharing one key both stay in mParamIndices, and both then lead to the later
        // record.
        if (Assign(mParamInfos, key, info))
            log->Log(kCategory, CLog::kError, "Duplicate param id: ", key, " for param: ", name,
                     ", idx: ", i);
    }

    IndexParamInfos();
    // Only logged: a processor without parameters still starts.
    if (parameterNumber == 0)
        log->Log(kCategory, CLog::kError,
                 "assert fail  => inProcessor.GetInfo().mParameterNumber != 0\nat file : PlugInHandler +",
                 __LINE__, "\nERROR : inProcessor.GetInfo().mParameterNumber empty !");

    // The record always describes the handler's own processor; the direct flag hides the
    // version so that the processor is driven block by block.
    mInfo = Processor::ProcessorInfo{};
    if (mProcessor != nullptr)
    {
        Processor::IProcessor_V2* versioned = AsV2(mProcessor);
        const Processor::ProcessorInfo& source = mProcessor->GetInfo();
        // Version 4 copies 28 bytes, which leaves mRebufferedOutputEvents 0. With the direct flag
        // only the first 12 are copied, so version, block size and feedback number all read 0: no
        // feedback buffers are made, the rebufferizer is not initialised and Process passes blocks
        // straight on.
        const std::size_t bytes = (!directProcessing && versioned != nullptr)
                                      ? Processor::InfoBytesForVersion(source.mVersion)
                                      : Processor::kInfoBytesUnversioned;
        std::memcpy(&mInfo, &source, bytes);
    }

    mFeedbackBuffers.resize(mInfo.mFeedbackNumber);
    mFeedbackPointers.resize(mFeedbackBuffers.size());
    for (std::size_t k = 0; k < mFeedbackBuffers.size(); ++k)
    {
        mFeedbackBuffers[k].resize(kFeedbackBufferSize, 0.0f);
        // Taken after the resize, which may move the samples to new memory.
        mFeedbackPointers[k] = mFeedbackBuffers[k].data();
    }

    if (mInfo.mVersion > 1 && !rebufferizer.Init(mInfo))
    {
        log->Log(kCategory, CLog::kError, "Rebufferizer init failed");
        return false;
    }
    // The blocks carry the handler's own feedback buffers (GetFeedbackBuffers): written in place.
    rebufferizer.SetPrivateFeedback(mFeedbackPointers.data());
    // Set last, once every step has succeeded, because the processing and parameter calls rely on
    // it.
    mIsInitialized = true;
    return true;
}

// Needs a successful Initialize. The block size is asked for again on each call, since it may
// depend on the sample rate.
bool PlugInHandler::SetUpProcessing(const Processor::SProcessSetUp& setUp)
{
    CLog* log = Logger();
    if (!mIsInitialized)
    {
        log->Log("init", CLog::kError, "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    if (mProcessor == nullptr)
        return false;
    if (mInfo.mVersion > 1)
    {
        Processor::IProcessor_V2* versioned = AsV2(mProcessor);
        if (versioned == nullptr)
            return false;
        const uint32_t blockSize = versioned->GetBlockSize(setUp.mSampleRate);
        if (mInfo.mVersion >= 4)
        {
            // From version 4 on, the processor gets the chosen block size back in its host record
            // before SetUp runs, so it can read it there.
            mInfo.mBlockSize = blockSize;
            if (Processor::IProcessor_V4* latest = AsV4(mProcessor))
                latest->WriteHostInfo(mInfo);
        }
        if (blockSize >= kMaxBlockSize)
        {
            log->Log(kCategory, CLog::kError, "New buffer size (", blockSize,
                     ") is bigger than max allowed (", "4096", ")");
            return false;
        }
        // A block of no samples would never be completed: the processor would never run.
        if (blockSize == 0)
        {
            log->Log(kCategory, CLog::kError, "New buffer size (0) is smaller than min allowed (1)");
            return false;
        }
        // Reached only with an accepted size; a refused one leaves the rebufferizer's size as it
        // was.
        mRebufferizer.SetBufferSize(blockSize);
        log->Log(kCategory, CLog::kNotice, "Changed rebufferized buffer size to ", blockSize,
                 " samples");
    }
    log->Log(kCategory, CLog::kNotice, "SetUpProcessing to audio engine, samplerate=",
             setUp.mSampleRate);
    return mProcessor->SetUp(setUp);
}

// From version 4 on the processor itself is asked at each call; otherwise the answer is the block
// size in the copied record, which is 0 for an unversioned or direct start.
uint32_t PlugInHandler::GetEffectiveBlockSize() const
{
    if (mInfo.mVersion >= 4)
        if (Processor::IProcessor_V4* latest = AsV4(mProcessor))
            return latest->GetProcessingBlockSize();
    return mInfo.mBlockSize;
}

bool PlugInHandler::Process(Processor::KelvoraProcessData* block)
{
    if (!mIsInitialized || mProcessor == nullptr)
        return false;
    // This is the version in mInfo, not the processor's own, so a version 5 processor started with
    // the direct flag also comes this way.
    if (mInfo.mVersion < 3)
        return mProcessor->Process(block);
    return ProcessRebufferized(mRebufferizer, block, mProcessor, mInfo.mVersion >= 4);
}

bool PlugInHandler::Terminate()
{
    if (!mIsInitialized)
    {
        Logger()->Log(kCategory, CLog::kError,
                      "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    // Same condition as for Init at the start, so only a rebufferizer that was initialised is
    // terminated. Its failure is logged but does not stop the shutdown.
    if (mInfo.mVersion > 1 && !mRebufferizer.Terminate())
        Logger()->Log(kCategory, CLog::kError, "Rebufferizer Terminate failed");
    // If the processor refuses, the tables and the flag stay, and Terminate can be called again.
    if (mProcessor != nullptr && !mProcessor->Terminate())
        return false;
    ClearTables();
    return true;
}

bool PlugInHandler::SetParameterValue(uint32_t index, float value)
{
    // The checks run from left to right, so the processor is not touched before a successful
    // start. The index goes through unchanged, without mParamIdOffset being taken off; the three
    // calls below work the same way.
    return mIsInitialized && mProcessor != nullptr && mProcessor->SetParameterValue(index, value);
}

bool PlugInHandler::GetParameterValue(uint32_t index, float* value)
{
    return mIsInitialized && mProcessor != nullptr && mProcessor->GetParameterValue(index, value);
}

bool PlugInHandler::SetParameterData(uint32_t index, const void* data, uint32_t* size)
{
    return mIsInitialized && mProcessor != nullptr && mProcessor->SetParameterData(index, data, size);
}

bool PlugInHandler::GetParameterData(uint32_t index, void* buffer, uint32_t* size)
{
    return mIsInitialized && mProcessor != nullptr && mProcessor->GetParameterData(index, buffer, size);
}

// Gives the key under which the parameter was entered, including the offset. On a miss index is
// left untouched, and after Terminate every name misses.
bool PlugInHandler::GetProcessorParamIndex(const std::string& name, uint32_t& index) const
{
    auto found = mParamIndices.find(name);
    if (found == mParamIndices.end())
        return false;
    index = found->second;
    return true;
}
} // namespace WrapperLib
