/*
 * Shares one curve among all requests with the same type number and parameters, building it
 * through CreatePotardMapping on the first request. The hash has to agree with MappingKey's
 * equality, which is why zeros and NaNs are normalised before their bits are used.
 */
#include "basictools/math/mapping/PotardMappingCache.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <cmath>
#include <cstring>

namespace Kelvora::MappingTools
{
namespace
{
// Both zeros compare equal, so neither may change the hash; every NaN is one key.
size_t FloatBits(float value)
{
    if (value == 0.0f)
        return 0;
    if (std::isnan(value))
        return 0x7FC00000u;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

size_t MappingKeyHash::operator()(const MappingKey& key) const
{
    return static_cast<size_t>(static_cast<uint32_t>(key.type)) ^ (FloatBits(key.p1) << 1) ^
           (FloatBits(key.p2) << 1);
}

PotardMappingCache& PotardMappingCache::Instance()
{
    static PotardMappingCache cache;
    return cache;
}

PotardMappingCache::PotardMappingCache()
{
    mCurves.max_load_factor(1.0f);
}

const IPotardMapping* PotardMappingCache::Get(uint32_t type, float p1, float p2)
{
    const MappingKey key{static_cast<int32_t>(type), p1, p2};
    // Held while the curve is built, so a key is built only once. The mutex is not recursive:
    // creating a curve must not call back into this cache.
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mCurves.find(key);
    if (found != mCurves.end())
        return found->second.get();
    // Built before the insertion, so an exception leaves the map as it was.
    std::unique_ptr<IPotardMapping> curve = CreatePotardMapping(type, p1, p2);
    return mCurves.emplace(key, std::move(curve)).first->second.get();
}

size_t PotardMappingCache::Size() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCurves.size();
}
} // namespace Kelvora::MappingTools
