/*
 * Holds the named tables behind a mutex; Find's pointers stay valid because no table is replaced
 * or removed.
 */
#include "basictools/math/mapping/TableCurveRegistry.h"

namespace Kelvora::MappingTools
{
TableCurveRegistry& TableCurveRegistry::Instance()
{
    static TableCurveRegistry registry;
    return registry;
}

const TablePotardMapping* TableCurveRegistry::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mTables.find(name);
    return found != mTables.end() ? found->second.get() : nullptr;
}

bool TableCurveRegistry::Insert(const std::string& name, std::unique_ptr<TablePotardMapping> table)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // With a taken name nothing is stored, and the rejected table is destroyed on return.
    return mTables.try_emplace(name, std::move(table)).second;
}
} // namespace Kelvora::MappingTools
