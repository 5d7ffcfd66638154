#include "jucekelvoralib/src/PresetBrowser/Database/LinkIndexes.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"

#include <array>
#include <utility>

namespace JuceKelvoraLib
{
namespace
{
// The tag index is also the search index's (IF NOT EXISTS on both sides).
const std::array<std::pair<const char*, const char*>, 2> kLinkIndexes = {{
    {"Preset_Tags_Tag", "CREATE INDEX IF NOT EXISTS Preset_Tags_Tag ON Preset_Tags (tag_key)"},
    {"Preset_Characteristics_Characteristic",
     "CREATE INDEX IF NOT EXISTS Preset_Characteristics_Characteristic ON Preset_Characteristics "
     "(characteristic_key)"},
}};

bool LinkIndexesPresent(Database& database)
{
    for (const auto& [name, create] : kLinkIndexes)
        if (database.ExecuteCount("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?",
                                  {std::string(name)}) == 0)
            return false;
    return true;
}
} // namespace

bool PrepareLinkIndexes(Database& database)
{
    if (!database.IsLoaded())
        return false;
    if (LinkIndexesPresent(database))
        return true;
    // Without the link tables (a file the tables could not be made in) there is nothing to index.
    if (database.ExecuteCount("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                              "('Preset_Tags', 'Preset_Characteristics')") != 2)
        return false;
    Database::Transaction transaction(database);
    if (!transaction.IsOpen())
        return false;
    int result = 0;
    for (const auto& [name, create] : kLinkIndexes)
        if (result == 0)
            result = database.execute(create, nullptr, nullptr);
    if (result != 0 || transaction.Commit() != 0)
    {
        LogDatabase(CLog::kError, "The link indexes could not be made (", result,
                    "): the filter lists join every link");
        return false;
    }
    return true;
}
} // namespace JuceKelvoraLib
