/*
 * Keeps one curve per tag text behind a mutex and hands out borrowed pointers, which stay valid
 * because entries are neither replaced nor removed.
 */
#include "basictools/math/mapping/NamedCurveRegistry.h"

namespace Kelvora::MappingTools
{
NamedCurveRegistry& NamedCurveRegistry::Instance()
{
    static NamedCurveRegistry registry;
    return registry;
}

NamedCurveRegistry::NamedCurveRegistry()
{
    mCurves.max_load_factor(1.0f);
}

const IPotardMapping* NamedCurveRegistry::Find(const std::string& tag) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mCurves.find(tag);
    return found != mCurves.end() ? found->second.get() : nullptr;
}

const IPotardMapping* NamedCurveRegistry::Store(const std::string& tag,
                                                std::unique_ptr<IPotardMapping> curve)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // If two threads build the same tag at once, the later curve is destroyed and both callers get
    // the first.
    return mCurves.try_emplace(tag, std::move(curve)).first->second.get();
}

size_t NamedCurveRegistry::Size() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurves.size();
}
} // namespace Kelvora::MappingTools
