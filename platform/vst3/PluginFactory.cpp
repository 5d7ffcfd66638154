/*
 * Holds a list of class records, each pairing a description with a creation function, and answers
 * a host's questions from it by index. RegisterClass fills the list; the three class info calls
 * look a record up through FindClass and copy it out in their own format, while createInstance
 * searches by class id instead. The object lives by its own reference count, starting at one, and
 * deletes itself when that count reaches zero.
 */
#include "platform/vst3/PluginFactory.h"

#include <cstring>
#include <new>

namespace Steinberg
{
PluginFactory::PluginFactory(const PFactoryInfo& info) : mInfo(info)
{
}

PluginFactory::~PluginFactory()
{
    if (mHostContext != nullptr)
        mHostContext->release();
}

bool PluginFactory::RegisterClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    try
    {
        // Room is made before the record is appended, so a failed allocation leaves the list
        // untouched and is reported as false instead of an exception. With 10 records in a
        // capacity of 10, the next call reserves 20.
        if (mClasses.size() == mClasses.capacity())
            mClasses.reserve(mClasses.size() + kClassGrowth);
        mClasses.push_back(SClass{info, create, context});
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid))
    {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
    return static_cast<uint32>(FUnknownPrivate::atomicAdd(mRefCount, 1));
}

uint32 PLUGIN_API PluginFactory::release()
{
    // The new count is kept in a local because the members are gone once the object has deleted
    // itself.
    const int32 left = FUnknownPrivate::atomicAdd(mRefCount, -1);
    if (left == 0)
        delete this;
    return static_cast<uint32>(left);
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    std::memcpy(info, &mInfo, sizeof(PFactoryInfo));
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

// Null for an index outside the list; the info calls turn that into kInvalidArgument. The pointer
// goes into the vector, so a later RegisterClass that reallocates makes it stale.
const PluginFactory::SClass* PluginFactory::FindClass(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mClasses.size())
        return nullptr;
    return &mClasses[static_cast<size_t>(index)];
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const SClass* entry = FindClass(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    *info = PClassInfo();
    // The record is kept in the larger PClassInfo2 form, so the short form is filled field by
    // field.
    std::memcpy(info->cid, entry->mInfo.cid, sizeof(TUID));
    info->cardinality = entry->mInfo.cardinality;
    strncpy8(info->category, entry->mInfo.category, PClassInfo::kCategorySize);
    strncpy8(info->name, entry->mInfo.name, PClassInfo::kNameSize);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const SClass* entry = FindClass(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    std::memcpy(info, &entry->mInfo, sizeof(PClassInfo2));
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const SClass* entry = FindClass(index);
    if (info == nullptr || entry == nullptr)
        return kInvalidArgument;
    info->fromAscii(entry->mInfo);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;
    // The first record with this id decides the result: were an id registered twice, the later
    // record would not be reached.
    for (const SClass& entry : mClasses)
    {
        // Byte by byte: a class id read from a class record (or kept in one) is aligned to four
        // bytes only, and the SDK's comparison loads eight at a time.
        if (std::memcmp(entry.mInfo.cid, cid, sizeof(TUID)) != 0)
            continue;
        if (entry.mCreate == nullptr)
            return kResultFalse;
        FUnknown* instance = entry.mCreate(entry.mContext);
        if (instance == nullptr)
            return kOutOfMemory;
        // The created reference is handed on through the interface the caller asked for.
        const tresult result = instance->queryInterface(iid, obj);
        // A successful query added the caller's reference, so dropping the creation reference
        // leaves the caller as the holder. After a failed query the same release gives up the
        // creation reference, so the unused instance is not leaked.
        instance->release();
        if (result != kResultOk)
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    return kInvalidArgument;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown* context)
{
    // The new context is referenced before the old one is released: if both are the same object,
    // releasing first could destroy it while it is being set again. Null just drops the held
    // context.
    if (context != nullptr)
        context->addRef();
    if (mHostContext != nullptr)
        mHostContext->release();
    mHostContext = context;
    return kResultOk;
}
} // namespace Steinberg
