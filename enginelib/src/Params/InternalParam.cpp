/*
 * Builds parameters that have no host counterpart and supplies the memory they live in. Both
 * constructors give the base a float default, then store and publish the real one. operator new
 * and operator delete must apply the same size test, so that a block returns to the source it came
 * from.
 */
#include "enginelib/src/Params/InternalParam.h"

#include "basictools/BlockPool.h"

namespace WrapperLib
{
InternalParam::InternalParam(uint32_t id, const std::string& displayName, bool hasItems,
                             const std::vector<std::string>& items, const std::string& unit,
                             const ParamValue& defaultValue)
    : BaseParameter(id, displayName, hasItems, items, unit,
                    defaultValue.IsFloat() ? defaultValue.GetFloat() : 0.0f)
{
    // The base took only a float, so a data default becomes the current value here, before it is
    // published.
    mValue = defaultValue;
    PublishValue(mValue);
}

InternalParam::InternalParam(uint32_t id, bool hasItems, const SParamTexts& texts, const ParamValue& defaultValue)
    : BaseParameter(id, hasItems, texts, defaultValue.IsFloat() ? defaultValue.GetFloat() : 0.0f)
{
    mValue = defaultValue;
    PublishValue(mValue);
}

void InternalParam::SetValue(const ParamValue& /*value*/, int32_t /*source*/)
{
}

namespace
{
BlockPool& InternalParamPool()
{
    // Never destroyed: a parameter that an object of static lifetime frees at exit still
    // finds it. Its slabs go once no parameter is left.
    static BlockPool* const pool = new BlockPool(sizeof(InternalParam));
    return *pool;
}
} // namespace

void* InternalParam::operator new(size_t size)
{
    static_assert(alignof(InternalParam) <= alignof(std::max_align_t), "the pool's blocks have the heap's alignment");
    // A derived class of a larger size would not fit the pool's fixed blocks.
    return size == sizeof(InternalParam) ? InternalParamPool().Allocate() : ::operator new(size);
}

void InternalParam::operator delete(void* block, size_t size) noexcept
{
    if (size == sizeof(InternalParam))
        InternalParamPool().Release(block);
    else
        ::operator delete(block);
}
} // namespace WrapperLib
