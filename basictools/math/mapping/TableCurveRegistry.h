#pragma once

#include "basictools/math/mapping/TablePotardMapping.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Kelvora::MappingTools
{
// The process-wide store of table curves by name; a name, once registered, keeps its table.
class TableCurveRegistry
{
public:
    static TableCurveRegistry& Instance();

    const TablePotardMapping* Find(const std::string& name) const;
    // False, keeping the first table, when the name is taken.
    bool Insert(const std::string& name, std::unique_ptr<TablePotardMapping> table);

private:
    TableCurveRegistry() = default;

    mutable std::mutex mMutex;
    std::unordered_map<std::string, std::unique_ptr<TablePotardMapping>> mTables;
};
} // namespace Kelvora::MappingTools
