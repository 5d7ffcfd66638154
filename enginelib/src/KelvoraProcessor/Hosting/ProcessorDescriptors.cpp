/*
 * Keeps the processor descriptors in one list, in the order they were added, and answers each
 * search by scanning from the front, so the first match wins. A descriptor's id equals its
 * position, because Add numbers at the end and Truncate removes only from the end. A failed search
 * logs an error and returns a reference to the shared not-found descriptor, so callers must check
 * the id before using the result. Nothing here takes a lock.
 */
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"

#include "basictools/Log.h"

namespace WrapperLib
{
namespace
{
void LogDescriptionError(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("description", CLog::kError, text);
}
} // namespace

// Names are not compared with those already stored; a caller that needs them unique asks
// HasInstance first.
bool ProcessorDescriptors::Add(const std::string& libraryPath, const std::string& instanceName,
                               bool isMain)
{
    if (libraryPath.empty() || instanceName.empty())
    {
        LogDescriptionError("empty id or type of descriptor");
        return false;
    }
    ProcessorDescriptor descriptor;
    descriptor.mLibraryPath = libraryPath;
    descriptor.mProcessorInstanceName = instanceName;
    // Read before the push, so the third descriptor gets id 2, its own index.
    descriptor.mProcessorId = static_cast<int32_t>(mDescriptors.size());
    descriptor.mIsMain = isMain;
    mDescriptors.push_back(std::move(descriptor));
    return true;
}

bool ProcessorDescriptors::HasInstance(const std::string& instanceName) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == instanceName)
            return true;
    return false;
}

// The reference points into the vector: a later Add or Truncate may invalidate it.
const ProcessorDescriptor& ProcessorDescriptors::GetByIndex(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mDescriptors.size())
    {
        LogDescriptionError("parameter not found");
        return mNotFound;
    }
    return mDescriptors[static_cast<size_t>(index)];
}

const ProcessorDescriptor& ProcessorDescriptors::FindByInstanceName(const std::string& instanceName) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == instanceName)
            return descriptor;
    LogDescriptionError("ProcessorDescriptors: processor not found: " + instanceName);
    return mNotFound;
}

// This is a plain substring test: "verb" also matches a path ending in "libReverb.dylib", so a
// short name can pick an earlier, unrelated library.
const ProcessorDescriptor& ProcessorDescriptors::FindByFullName(const std::string& fullName) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mLibraryPath.find(fullName) != std::string::npos)
            return descriptor;
    LogDescriptionError("The processor fullname has not been found in any libpath xml tags for " +
                        fullName);
    return mNotFound;
}

const ProcessorDescriptor& ProcessorDescriptors::GetMain() const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mIsMain)
            return descriptor;
    LogDescriptionError("ProcessorDescriptors: main processor not found.");
    return mNotFound;
}

std::string ProcessorDescriptors::Dump() const
{
    std::string text;
    for (size_t i = 0; i < mDescriptors.size(); ++i)
    {
        const ProcessorDescriptor& descriptor = mDescriptors[i];
        text += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + descriptor.mLibraryPath +
                " Name:" + descriptor.mProcessorInstanceName +
                " Id:" + std::to_string(descriptor.mProcessorId) + "\n";
    }
    return text;
}

void ProcessorDescriptors::Truncate(uint32_t count)
{
    // Without this test resize could grow the list: a count of 5 with 3 descriptors would append
    // two blank ones with id -1.
    if (count < mDescriptors.size())
        mDescriptors.resize(count);
}
} // namespace WrapperLib
