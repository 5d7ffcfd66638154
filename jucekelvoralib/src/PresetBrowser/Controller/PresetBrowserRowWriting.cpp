// The browser's side of its row writer (PresetRowWriter.h): the lookup tables and the time it
// asks for, and the writers the views, the playlists and the tests reach through the browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
// Adapter that lets code holding only an IPresetRowLookups reach the browser's tables and clock.
// It keeps no state besides the reference to its owner, so each answer is the one the browser
// gives at the moment of the call.
struct PresetBrowserController::RowLookups final : IPresetRowLookups
{
    explicit RowLookups(PresetBrowserController& owner) : mOwner(owner) {}

    int64_t Now() const override { return mOwner.Now(); }
    // updatePreset asks through this interface for the variation keys of both instrument parts,
    // with insert false.
    int GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert) override
    {
        return mOwner.GetVariationKey(database, index, instrument, insert);
    }
    std::string GetTypeKey(Database& database, const std::string& type) override
    {
        return mOwner.GetTypeKey(database, type);
    }
    std::string GetCharacteristicsTypeKey(Database& database, const std::string& type) override
    {
        return mOwner.GetCharacteristicsTypeKey(database, type);
    }
    void InsertCharacteristicsTypes(Database& database,
                                    const std::map<std::string, std::vector<std::string>>& characteristics) override
    {
        mOwner.InsertCharacteristicsTypes(database, characteristics);
    }

    // A plain reference that does not keep the browser alive: a RowLookups must not be used after
    // its owner is destroyed.
    PresetBrowserController& mOwner;
};

// RowLookups is defined in this source file alone, so it has to be created here; callers own the
// result and see just the interface.
std::unique_ptr<IPresetRowLookups> PresetBrowserController::NewRowLookups(PresetBrowserController& owner)
{
    return std::make_unique<RowLookups>(owner);
}

// The last two parameters are both bools, so exchanging them compiles without complaint. No
// transaction is opened here; ownTransaction goes to the row writer as given.
uint32_t PresetBrowserController::addPresetFromFile(Database& database, const PresetDataId& id,
                                                    const std::string& path, uint64_t time, bool ownTransaction,
                                                    bool hideInBrowser)
{
    return mRowWriter.addPresetFromFile(database, id, path, time, ownTransaction, hideInBrowser);
}

uint32_t PresetBrowserController::AddOrUpdatePresetRow(Database& database, const PresetDataId& id,
                                                       const std::string& path, uint64_t time, bool ownTransaction)
{
    return mRowWriter.AddOrUpdatePresetRow(database, id, path, time, ownTransaction);
}

int64_t PresetBrowserController::GetOrAddTypeKey(Database& database, const std::string& type)
{
    return mRowWriter.GetOrAddTypeKey(database, type);
}

// The subtype comes before the type it belongs to. Both are strings, so the compiler will not
// catch them in the wrong order.
int64_t PresetBrowserController::GetOrAddSubtypeKey(Database& database, const std::string& subtype,
                                                    const std::string& type)
{
    return mRowWriter.GetOrAddSubtypeKey(database, subtype, type);
}

int64_t PresetBrowserController::GetOrAddPackKey(Database& database, const std::string& pack, bool factory)
{
    return mRowWriter.GetOrAddPackKey(database, pack, factory);
}

void PresetBrowserController::InsertTags(Database& database, const std::vector<std::string>& tags)
{
    mRowWriter.InsertTags(database, tags);
}

void PresetBrowserController::LinkPresetToTags(Database& database, const std::vector<std::string>& tags,
                                               const std::string& key, bool ownTransaction)
{
    mRowWriter.LinkPresetToTags(database, tags, key, ownTransaction);
}

// The map goes from a characteristics type to its values, the shape ReadCharacteristicPair builds:
// rows (a, T) and (b, T), value first, become T with the list a, b.
void PresetBrowserController::linkPresetToCharacteristics(
    Database& database, const std::map<std::string, std::vector<std::string>>& characteristics,
    const std::string& key, bool ownTransaction)
{
    mRowWriter.linkPresetToCharacteristics(database, characteristics, key, ownTransaction);
}

// Here the key comes before the data, the reverse of the two link methods above, and there is no
// ownTransaction parameter.
void PresetBrowserController::LinkPresetToMetadata(Database& database, const std::string& key,
                                                   const std::map<std::string, std::string>& metadata)
{
    mRowWriter.LinkPresetToMetadata(database, key, metadata);
}

int32_t PresetBrowserController::GetPresetKeyForPath(Database& database, const std::string& path)
{
    return mRowWriter.GetPresetKeyForPath(database, path);
}

// The key is decimal text: WriteFavorite turns 42 into "42" before asking. It treats an empty path
// as a file it cannot read, and then writes the flag to the row alone.
std::string PresetBrowserController::GetPresetPath(Database& database, const std::string& key)
{
    return mRowWriter.GetPresetPath(database, key);
}
} // namespace JuceKelvoraLib
