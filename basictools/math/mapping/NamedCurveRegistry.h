#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Kelvora::MappingTools
{
// The process-wide store of curves built from tags, keyed by the whole tag text as
// written. Separate from the type-number cache: the two never share a curve.
class NamedCurveRegistry
{
public:
    static NamedCurveRegistry& Instance();

    const IPotardMapping* Find(const std::string& tag) const;
    // Stores the curve under the tag unless one is there already; returns the stored one.
    const IPotardMapping* Store(const std::string& tag, std::unique_ptr<IPotardMapping> curve);
    size_t Size() const;

private:
    NamedCurveRegistry();

    mutable std::mutex mMutex;
    std::unordered_map<std::string, std::unique_ptr<IPotardMapping>> mCurves;
};
} // namespace Kelvora::MappingTools
