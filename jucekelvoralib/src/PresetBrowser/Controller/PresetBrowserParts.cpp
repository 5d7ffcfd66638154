// The browser's side of two of its owned parts, the row writer (PresetRowWriter.h) and the
// library update task (LibraryUpdateTask.h): for each, the nested view of the browser that
// answers what the part asks (the lookup tables and the time; the update's body, the lists and
// the refreshes), and the row writers the views, the playlists and the tests reach through the
// browser. The result query's side is PresetBrowserResultQuery.cpp.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

namespace JuceKelvoraLib
{
struct PresetBrowserController::RowLookups final : IPresetRowLookups
{
    explicit RowLookups(PresetBrowserController& owner) : mOwner(owner) {}

    int64_t Now() const override { return mOwner.Now(); }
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

    PresetBrowserController& mOwner;
};

std::unique_ptr<IPresetRowLookups> PresetBrowserController::NewRowLookups(PresetBrowserController& owner)
{
    return std::make_unique<RowLookups>(owner);
}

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

void PresetBrowserController::linkPresetToCharacteristics(
    Database& database, const std::map<std::string, std::vector<std::string>>& characteristics,
    const std::string& key, bool ownTransaction)
{
    mRowWriter.linkPresetToCharacteristics(database, characteristics, key, ownTransaction);
}

void PresetBrowserController::LinkPresetToMetadata(Database& database, const std::string& key,
                                                   const std::map<std::string, std::string>& metadata)
{
    mRowWriter.LinkPresetToMetadata(database, key, metadata);
}

int32_t PresetBrowserController::GetPresetKeyForPath(Database& database, const std::string& path)
{
    return mRowWriter.GetPresetKeyForPath(database, path);
}

std::string PresetBrowserController::GetPresetPath(Database& database, const std::string& key)
{
    return mRowWriter.GetPresetPath(database, key);
}

struct PresetBrowserController::UpdateHooks final : ILibraryUpdateHooks
{
    explicit UpdateHooks(PresetBrowserController& owner) : mOwner(owner) {}

    void UpdateFeaturedAndDescriptions(Database& database, bool synchronous) override
    {
        mOwner.UpdateFeaturedAndDescriptions(database, synchronous);
    }
    void UpdatePresetVariation(Database& database, const std::string& path) override
    {
        mOwner.UpdatePresetVariation(database, path);
    }
    void RunVariationsPass(Database& database) override { mOwner.RunVariationsPass(database); }
    SListState CaptureListState() override { return mOwner.CaptureListState(); }
    std::unique_ptr<SFirstLists> ReadFirstLists(const SListState& state) const override
    {
        return mOwner.ReadFirstLists(state);
    }
    bool TakeFirstLists(std::unique_ptr<SFirstLists> lists) override { return mOwner.TakeFirstLists(std::move(lists)); }
    void MakeInitialLists() override { mOwner.MakeInitialLists(); }
    void ReadDescriptions() override
    {
        for (SmartFilledController* controller : mOwner.GetFilterControllers())
            controller->ReadDescriptions();
    }
    void UpdateSmartFilledControllers(bool refilter) override { mOwner.UpdateSmartFilledControllers(refilter); }
    void Refilter(bool rebuild, bool selectCurrent) override { mOwner.Refilter(rebuild, selectCurrent); }
    void RunStepsKeptUntilListed() override { mOwner.RunStepsKeptUntilListed(); }
    void ImportPlaylists() override
    {
        if (mOwner.mPlaylistController != nullptr)
            PlaylistController::ImportPlaylistLegacy(mOwner);
    }
    int64_t Now() const override { return mOwner.Now(); }

    PresetBrowserController& mOwner;
};

std::unique_ptr<ILibraryUpdateHooks> PresetBrowserController::NewUpdateHooks(PresetBrowserController& owner)
{
    return std::make_unique<UpdateHooks>(owner);
}
} // namespace JuceKelvoraLib
