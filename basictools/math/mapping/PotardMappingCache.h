#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Kelvora::MappingTools
{
// Every parameter takes part, also those a curve type ignores. A NaN parameter equals every
// NaN: compared as a float it would equal nothing, and each construction would add a curve.
struct MappingKey
{
    int32_t type;
    float p1;
    float p2;

    static bool SameParameter(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    bool operator==(const MappingKey& other) const
    {
        return type == other.type && SameParameter(p1, other.p1) && SameParameter(p2, other.p2);
    }
};

struct MappingKeyHash
{
    size_t operator()(const MappingKey& key) const;
};

// The process-wide store of curves built from type numbers: one object per distinct key,
// alive until process exit. Look-ups and insertions are serialised.
class PotardMappingCache
{
public:
    static PotardMappingCache& Instance();

    // The curve of the key, built on first demand; throws CException for an unknown type
    // or refused parameters, and then stores nothing.
    const IPotardMapping* Get(uint32_t type, float p1, float p2);
    size_t Size() const;

private:
    PotardMappingCache();

    mutable std::mutex mMutex;
    std::unordered_map<MappingKey, std::unique_ptr<IPotardMapping>, MappingKeyHash> mCurves;
};
} // namespace Kelvora::MappingTools
