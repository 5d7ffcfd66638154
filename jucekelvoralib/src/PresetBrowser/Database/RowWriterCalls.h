#pragma once

// The row writer's steps as its owner offers them to the views, the playlists and the tests,
// each on the connection it is given. A base of the owner, so the owner's header lists none of
// them; the owner answers which writer they reach.

#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class RowWriterCalls
{
public:
    virtual ~RowWriterCalls() = default;

    int64_t GetOrAddTypeKey(Database& database, const std::string& type)
    {
        return RowWriter().GetOrAddTypeKey(database, type);
    }
    int64_t GetOrAddSubtypeKey(Database& database, const std::string& subtype, const std::string& type)
    {
        return RowWriter().GetOrAddSubtypeKey(database, subtype, type);
    }
    int64_t GetOrAddPackKey(Database& database, const std::string& pack, bool factory)
    {
        return RowWriter().GetOrAddPackKey(database, pack, factory);
    }
    void InsertTags(Database& database, const std::vector<std::string>& tags) { RowWriter().InsertTags(database, tags); }
    void LinkPresetToTags(Database& database, const std::vector<std::string>& tags, const std::string& key,
                          bool ownTransaction)
    {
        RowWriter().LinkPresetToTags(database, tags, key, ownTransaction);
    }
    void linkPresetToCharacteristics(Database& database,
                                     const std::map<std::string, std::vector<std::string>>& characteristics,
                                     const std::string& key, bool ownTransaction)
    {
        RowWriter().linkPresetToCharacteristics(database, characteristics, key, ownTransaction);
    }
    void LinkPresetToMetadata(Database& database, const std::string& key,
                              const std::map<std::string, std::string>& metadata)
    {
        RowWriter().LinkPresetToMetadata(database, key, metadata);
    }
    int32_t GetPresetKeyForPath(Database& database, const std::string& path)
    {
        return RowWriter().GetPresetKeyForPath(database, path);
    }
    std::string GetPresetPath(Database& database, const std::string& key)
    {
        return RowWriter().GetPresetPath(database, key);
    }

private:
    virtual PresetRowWriter& RowWriter() = 0;
};
} // namespace JuceKelvoraLib
