/*
 * Loads the processor libraries, keeps their factories and puts running handlers into slots. Init
 * checks the descriptors and sizes the slots, LoadPlugInsFactories then opens one library per
 * descriptor and starts the main processor in slot 0, and InitPlugIns fills, replaces or empties a
 * slot. The descriptor's position is the key shared by the descriptor list, the library list and
 * the factory map. A newly started handler is only marked for rebinding here; CheckBinding
 * connects its parameters later. Handlers depend on factories and factories on libraries, so
 * release runs in that order.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"

#include "basictools/DynamicLibrary.h"
#include "enginelib/src/KelvoraProcessor/Hosting/IParametersModifier.h"
#include "enginelib/src/KelvoraProcessor/ContentLoader/InstallationPaths.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace WrapperLib
{
namespace
{
CLog& Logger()
{
    return *CSingleton<CLog>::Instance();
}

// The name sits in a fixed-size array; strnlen stops at its end, so a name that fills the array
// without a terminator is still read within bounds.
std::string FactoryName(const Processor::IProcessorFactory& factory)
{
    return std::string(factory.mName, strnlen(factory.mName, sizeof factory.mName));
}
} // namespace

PlugInsManager::PlugInsManager() = default;

PlugInsManager::~PlugInsManager()
{
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot)
    {
        // A slot already in state 2 can never be swapped from 0, so waiting for it would not end.
        if (mSlotState[slot].load() == 2)
            continue;
        // Raised before the wait so that the user of the slot can see the request and let the
        // state return to 0.
        mLockRequest[slot].store(true);
        int32_t expected = 0;
        while (!mSlotState[slot].compare_exchange_strong(expected, 2))
        {
            // A failed exchange stores the state it found in expected. Without this reset the next
            // try would swap that busy state for 2 and take a slot still in use.
            expected = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Only the request is withdrawn; the state stays 2 while the handlers are destroyed below.
        mLockRequest[slot].store(false);
    }
    // Nothing created from a library may outlive it.
    while (!mPluginSlots.empty())
        mPluginSlots.pop_back();
    for (auto& entry : mPlugInFactories)
    {
        entry.second.mProcessor.reset();
        entry.second.mPreProcessor.reset();
    }
    mPlugInFactories.clear();
    while (!mLibraries.empty())
        mLibraries.pop_back();
}

// Prepares empty slots and validates the descriptors without opening a library. It has to run
// before LoadPlugInsFactories and InitPlugIns, which need the controller and the sized lists.
bool PlugInsManager::Init(IParametersModifier* controller)
{
    mController = controller;
    mFactoriesLoaded = false;
    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::Instance();
    // A single descriptor needs one slot only; with two or more, all kMaxSlots exist.
    const uint32_t count = descriptors.GetCount() == 1 ? 1 : kMaxSlots;
    mPluginSlots.clear();
    mPluginSlots.resize(count);
    // -1 marks a slot without a processor.
    mSlotIdToProcessorIdCache.assign(count, -1);
    mRebindPending.fill(false);
    mFeedbackBuffer.Init(count);
    for (auto& state : mSlotState)
        state.store(0);

    for (uint32_t i = 0; i < descriptors.GetCount(); ++i)
    {
        // The id must equal the position, because LoadDescriptor files the factories under the
        // position and InitPlugIns looks them up by processor id.
        const ProcessorDescriptor& descriptor = descriptors.GetByIndex(static_cast<int32_t>(i));
        if (descriptor.mProcessorInstanceName.empty() ||
            descriptor.mProcessorId != static_cast<int32_t>(i))
        {
            Logger().Log("description", CLog::kError, "one of the processor is bad");
            return false;
        }
        // Factories still held under this id make Init fail, so it is not a way to reload
        // libraries that are already open.
        if (mPlugInFactories.count(static_cast<int32_t>(i)) != 0)
        {
            Logger().Log("description", CLog::kError, "twice the same ", "\n[LOG] ## ",
                         "desc.mProcessorId", " = ", i, "\n[LOG] ## ",
                         "desc.mProcessorInstanceName", " = ", descriptor.mProcessorInstanceName,
                         " ProcessorDescriptor state:\n ", descriptors.Dump());
            return false;
        }
    }
    return true;
}

std::string PlugInsManager::LocateLibrary(const std::string& path)
{
    // The library is code: it is taken only from the installation's folders, by its
    // canonical absolute path, never through the working folder.
    std::string folder;
    if (path.empty() || !CSingleton<Kelvora::Resources>::Instance()->FindFile(path, folder, true))
    {
        Logger().Log("process", CLog::kError, "unable to find lib: ", path);
        return "";
    }
    std::error_code error;
    // canonical resolves links and ".." parts and fails for a file that does not exist, so the
    // folder test below sees the real location. If absolute fails it returns an empty path, which
    // canonical rejects, so one check of error covers both calls.
    const std::filesystem::path file =
        std::filesystem::canonical(std::filesystem::absolute(folder + path, error), error);
    if (error || !InstallationPaths::IsInside(file.string(), "",
                                              InstallationPaths::GetInstallationFolders()))
    {
        Logger().Log("process", CLog::kError, "unable to find lib: ", path);
        return "";
    }
    return file.string();
}

// mLibraries must already reach past index; LoadPlugInsFactories sizes it first. On failure
// neither a factory entry nor an open library remains for this index.
bool PlugInsManager::LoadDescriptor(uint32_t index)
{
    const ProcessorDescriptor& descriptor =
        ProcessorDescriptors::Instance()->GetByIndex(static_cast<int32_t>(index));
    const std::string file = LocateLibrary(descriptor.mLibraryPath);
    if (file.empty())
        return false;
    try
    {
        // Whatever came from the previous library goes before the library itself.
        mPlugInFactories.erase(static_cast<int32_t>(index));
        mLibraries[index] = std::make_unique<DynamicLibrary>();
        const ProcessorFactoryPair pair = PlugInHandler::LoadPlugIn(*mLibraries[index], file);
        SFactories& entry = mPlugInFactories[static_cast<int32_t>(index)];
        // The raw factory pointers pass into the entry's ownership here. The first may be null,
        // for a processor without pre-processor; the second is required.
        entry.mPreProcessor.reset(pair.first);
        entry.mProcessor.reset(pair.second);
        if (pair.second == nullptr)
        {
            // Nothing half-loaded stays behind: no entry, no open library.
            mPlugInFactories.erase(static_cast<int32_t>(index));
            mLibraries[index].reset();
            return false;
        }
        return true;
    }
    catch (...)
    {
        Logger().Log("process", CLog::kError, "ERROR : exception caught");
        // Same order as above: the factories go while the library they came from is still open.
        mPlugInFactories.erase(static_cast<int32_t>(index));
        mLibraries[index].reset();
        return false;
    }
}

// A descriptor that fails to load is logged and the loop goes on, so the other engines stay
// available although the result is false.
bool PlugInsManager::LoadPlugInsFactories()
{
    if (mFactoriesLoaded)
    {
        Logger().Log("internal", CLog::kError, "Plugins already loaded, no need to reload");
        return true;
    }
    const ProcessorDescriptors& descriptors = *ProcessorDescriptors::Instance();
    mLibraries.resize(descriptors.GetCount());
    bool result = true;
    for (uint32_t c = 0; c < descriptors.GetCount(); ++c)
    {
        const ProcessorDescriptor& descriptor = descriptors.GetByIndex(static_cast<int32_t>(c));
        if (LoadDescriptor(c))
        {
            // InitPlugIns stands left of && so that it runs even when an earlier descriptor has
            // failed. kLoadKindFactories differs from kLoadKindDirect, so the main processor does
            // not start in direct mode.
            if (descriptor.mIsMain)
                result = InitPlugIns(static_cast<int32_t>(c), 0, kLoadKindFactories) && result;
            continue;
        }
        Logger().Log("internal", CLog::kError, "could not load the engine ", "\n[LOG] ## ",
                     "processor_name.c_str()", " = ", descriptor.mProcessorInstanceName);
        result = false;
    }
    mFactoriesLoaded = true;
    return result;
}

bool PlugInsManager::InitPlugIns(int32_t processorId, uint32_t slot, int32_t loadKind)
{
    if (slot >= kMaxSlots)
    {
        Logger().Log("process", CLog::kError, "invalid processor slot id:", slot);
        return false;
    }
    // Init has not been given a controller yet.
    if (mController == nullptr)
        return false;
    // The lists can be shorter than kMaxSlots: with a single descriptor only slot 0 exists, and
    // slot 1 ends here.
    if (slot >= mSlotIdToProcessorIdCache.size())
    {
        Logger().Log("process", CLog::kError, "invalid processor slot id:", slot,
                     " (mSlotIdToProcessorIdCache Size:", mSlotIdToProcessorIdCache.size(), ")");
        return false;
    }
    if (slot >= mPluginSlots.size())
    {
        Logger().Log("process", CLog::kError, "invalid processor slot id:", slot,
                     " (mPluginSlots Size:", mPluginSlots.size(), ")");
        return false;
    }
    mSlotIdToProcessorIdCache[slot] = processorId;
    // -1 empties the slot, which succeeds even when it was empty before.
    if (processorId == -1)
    {
        if (mPluginSlots[slot] != nullptr)
            mPluginSlots[slot]->Terminate();
        mPluginSlots[slot].reset();
        return true;
    }
    const auto found = mPlugInFactories.find(processorId);
    if (found == mPlugInFactories.end())
    {
        Logger().Log("process", CLog::kError, "invalid processorid ", processorId,
                     " for mPlugInFactories");
        return false;
    }
    if (found->second.mProcessor == nullptr)
    {
        Logger().Log("process", CLog::kError, "invalid handler ", processorId,
                     " for mPlugInFactories");
        return false;
    }
    Processor::IProcessorFactory& factory = *found->second.mProcessor;
    const std::string name = FactoryName(factory);
    // The old handler goes first: it may hold a processor of the same factory.
    mPluginSlots[slot].reset();
    mPluginSlots[slot] =
        CreatePlugInHandler(name, {found->second.mPreProcessor.get(), &factory});
    if (!mPluginSlots[slot]->Initialize(0, loadKind == kLoadKindDirect))
    {
        // The name is a copy taken from the factory, so it is still valid for this message.
        Logger().Log("internal", CLog::kError, "could not init the engine ", name);
        // A processor that refused to start is not kept: the slot is left empty, so that no
        // half-started processor can be reached.
        mPluginSlots[slot].reset();
        mSlotIdToProcessorIdCache[slot] = -1;
        return false;
    }
    // SetSampleRate only stores the rate; this call hands it to the new handler. If it fails, the
    // handler stays in the slot and false is returned.
    const bool result = mPluginSlots[slot]->SetUpProcessing(Processor::SProcessSetUp{mSampleRate});
    // Makes the next CheckBinding look up the parameter indexes again, since those of the former
    // handler need not fit this one.
    mRebindPending[slot] = true;
    return result;
}
} // namespace WrapperLib
