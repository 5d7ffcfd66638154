#pragma once

#include "basictools/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace WrapperLib
{
// One processor library the instrument needs.
struct ProcessorDescriptor
{
    std::string mLibraryPath;           // libpath + "/lib" + libname + ".dylib"
    std::string mProcessorInstanceName; // unique in the registry
    int32_t mProcessorId = -1;          // the descriptor's index in the registry
    bool mIsMain = false;
};

// The processors of the process, filled by the first description read and shared by every
// plug-in instance. Lookups never throw: a miss gives the not-found descriptor (id -1).
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
    friend class CSingleton<ProcessorDescriptors>;

public:
    ~ProcessorDescriptors() override = default;

    // False (and an error line) when either text is empty; nothing is added then.
    bool Add(const std::string& libraryPath, const std::string& instanceName, bool isMain);
    bool HasInstance(const std::string& instanceName) const;

    const ProcessorDescriptor& GetByIndex(int32_t index) const;
    const ProcessorDescriptor& FindByInstanceName(const std::string& instanceName) const;
    // The first descriptor whose library path contains fullName; the first one for "".
    const ProcessorDescriptor& FindByFullName(const std::string& fullName) const;
    const ProcessorDescriptor& GetMain() const;
    uint32_t GetCount() const { return static_cast<uint32_t>(mDescriptors.size()); }
    const ProcessorDescriptor& GetNotFound() const { return mNotFound; }

    // One line per descriptor: "ProcessorDescriptor idx<i> Type:<path> Name:<name> Id:<id>".
    std::string Dump() const;

    // Forgets the descriptors added after the first count, so that a failed read leaves
    // nothing behind.
    void Truncate(uint32_t count);

private:
    ProcessorDescriptors() = default;

    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mNotFound;
};
} // namespace WrapperLib
