#pragma once

// One preset's rows: its Preset_Id row, the lookup rows it points to and its links to tags,
// characteristics and metadata. Every writer takes the connection it runs on, so one code serves
// the update task and the message thread; the writer keeps no state of its own.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// What the row writer asks of the browser: the time, and the lookup tables it links to.
class IPresetRowHooks
{
public:
    virtual ~IPresetRowHooks() = default;
    // Seconds since 1970.
    virtual int64_t Now() const = 0;
    virtual int GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert) = 0;
    virtual std::string GetTypeKey(Database& database, const std::string& type) = 0;
    virtual std::string GetCharacteristicsTypeKey(Database& database, const std::string& type) = 0;
    virtual void InsertCharacteristicsTypes(Database& database,
                                            const std::map<std::string, std::vector<std::string>>& characteristics) = 0;
};

class PresetRowWriter
{
public:
    // What a writer that answers a key answers when its own transaction could not begin or commit.
    static constexpr uint32_t kAddFailed = 0xFFFFFFFF;

    explicit PresetRowWriter(IPresetRowHooks& hooks) : mHooks(hooks) {}
    PresetRowWriter(const PresetRowWriter&) = delete;
    PresetRowWriter& operator=(const PresetRowWriter&) = delete;

    // One asked for its own transaction runs nothing when that cannot begin; the two that answer
    // a key then answer kAddFailed (also when the commit failed).
    uint32_t addPresetFromFile(Database& database, const PresetDataId& id, const std::string& path, uint64_t time,
                               bool ownTransaction, bool hideInBrowser);
    // beforeCommit runs last in the transaction; its failure (not 0) rolls the row back.
    uint32_t AddOrUpdatePresetRow(Database& database, const PresetDataId& id, const std::string& path,
                                  uint64_t time, bool ownTransaction,
                                  const std::function<int()>& beforeCommit = nullptr);
    // The keys of the identity's lookup rows; addMissing makes those another instance removed.
    void ReadRowKeys(Database& database, const PresetDataId& id, bool addMissing, SPresetKeys& keys);
    int32_t InsertPresetRow(Database& database, const SPresetRowValues& row);
    // 0, or the failed statement's code (a caller that moves a file undoes it then).
    int UpdatePresetRow(Database& database, const SPresetRowUpdate& update);
    int64_t GetOrAddSoundDesignerKey(Database& database, const std::string& name);
    int64_t GetOrAddTypeKey(Database& database, const std::string& type);
    int64_t GetOrAddSubtypeKey(Database& database, const std::string& subtype, const std::string& type);
    int64_t GetOrAddPackKey(Database& database, const std::string& pack, bool factory);
    void AddInstrument(Database& database, uint32_t index);
    void InsertTags(Database& database, const std::vector<std::string>& tags);
    void LinkPresetToTags(Database& database, const std::vector<std::string>& tags, const std::string& key,
                          bool ownTransaction);
    void linkPresetToCharacteristics(Database& database,
                                     const std::map<std::string, std::vector<std::string>>& characteristics,
                                     const std::string& key, bool ownTransaction);
    // The characteristics and tags of the identity registered and linked to the row.
    void LinkPresetLookups(Database& database, const PresetDataId& id, const std::string& key);
    void LinkPresetToMetadata(Database& database, const std::string& key,
                              const std::map<std::string, std::string>& metadata);
    // -1 when the path has no row.
    int32_t GetPresetKeyForPath(Database& database, const std::string& path);
    std::string GetPresetPath(Database& database, const std::string& key);

private:
    IPresetRowHooks& mHooks;
};
} // namespace JuceKelvoraLib
