/*
 * Gathers the callbacks of seven interfaces into one object that keeps no state beyond a reference
 * to the controller. Most overrides pass straight through to the controller or to one of its
 * members, such as the lookup tables, the scanner or the categories. A call that is handed a
 * Database passes that same one on, so a part working on another connection stays on it.
 */
#pragma once

// The one object that answers what the browser's parts ask of it: the row writer's lookup keys
// and time (PresetRowWriter.h), the result query's hooks and conditions (ResultQuery.h), the
// update task's body, lists and refreshes (LibraryUpdateTask.h), the library scan's hooks
// (LibraryScanner.h), the lookup tables' connection test and text lookup (LookupTableHooks.h),
// the filter categories' (CategoryHooks.h) and the playlists' (PlaylistHooks.h). Each part is
// handed only its own interface of it.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

namespace JuceKelvoraLib
{
// Nested in the controller, so it can use the controller's members whatever their access. Where
// two interfaces declare the same signature, one override answers both: Now serves the row writer
// and the update task, RunVariationsPass the update task and the scan. Changing such a signature
// in one interface alone leaves the other's version without its override.
struct PresetBrowserController::Hooks final : IPresetRowHooks,
                                             IResultQueryHooks,
                                             ILibraryUpdateHooks,
                                             ILibraryScanHooks,
                                             ILookupTableHooks,
                                             ICategoryHooks,
                                             IPlaylistHooks
{
    // Only binds the reference and touches nothing in the owner, so it can run while the owner is
    // still being constructed.
    explicit Hooks(PresetBrowserController& owner) : mOwner(owner) {}

    // The row writer's.
    int64_t Now() const override { return mOwner.Now(); }
    // The caller's connection goes on to the lookup tables, here and in the three overrides below.
    // The update task has a connection of its own, so putting the controller's database in its
    // place would move the reads and inserts away from the connection the caller is working on.
    int GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert) override
    {
        return mOwner.mLookupTables.GetVariationKey(database, index, instrument, insert);
    }
    std::string GetTypeKey(Database& database, const std::string& type) override
    {
        return mOwner.mLookupTables.GetTypeKey(database, type);
    }
    std::string GetCharacteristicsTypeKey(Database& database, const std::string& type) override
    {
        return mOwner.mLookupTables.GetCharacteristicsTypeKey(database, type);
    }
    void InsertCharacteristicsTypes(Database& database,
                                    const std::map<std::string, std::vector<std::string>>& characteristics) override
    {
        mOwner.mLookupTables.InsertCharacteristicsTypes(database, characteristics);
    }

    // The result query's.
    void ExtendFilterQuery(SFilterConditions& conditions) override { mOwner.ExtendFilterQuery(conditions); }
    std::string GetLeadingFilterCondition() override { return mOwner.GetLeadingFilterCondition(); }
    std::string GetTrailingFilterCondition() override { return mOwner.GetTrailingFilterCondition(); }
    std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const override
    {
        return mOwner.GetInstrumentCondition(keys, withExclusion);
    }
    std::string GetExcludedInstrumentsCondition() const override { return mOwner.GetExcludedInstrumentsCondition(); }
    std::string GetVisibilityCondition() const override { return mOwner.GetVisibilityCondition(); }
    std::array<SmartFilledController*, 8> GetFilterControllers() override { return mOwner.mCategories.GetFilterControllers(); }
    // Tells by identity, not by content, whether a category reports to this very object; a
    // category of another controller has other hooks and gives false. With several bases, each
    // base part can lie at its own address, so the cast picks the ICategoryHooks part that the
    // category's pointer is compared with.
    bool OwnsCategory(const SmartFilledController& category) const override
    {
        return category.mHooks == static_cast<const ICategoryHooks*>(this);
    }

    // The update task's (Now above too).
    void UpdateFeaturedAndDescriptions(Database& database, bool synchronous) override
    {
        mOwner.UpdateFeaturedAndDescriptions(database, synchronous);
    }
    void UpdatePresetVariation(Database& database, const std::string& path) override
    {
        mOwner.Scanner().UpdatePresetVariation(database, path);
    }
    void RunVariationsPass(Database& database) override { mOwner.mLookupTables.RunVariationsPass(database); }
    // First of three steps: the state is captured by value, ReadFirstLists builds the lists from
    // that copy without needing a changeable hooks object, and TakeFirstLists hands them to the
    // controller.
    SListState CaptureListState() override { return mOwner.CaptureListState(); }
    std::unique_ptr<SFirstLists> ReadFirstLists(const SListState& state) const override
    {
        return mOwner.ReadFirstLists(state);
    }
    // Ownership moves to the controller here, so the caller's pointer is empty afterwards whatever
    // the result says.
    bool TakeFirstLists(std::unique_ptr<SFirstLists> lists) override { return mOwner.TakeFirstLists(std::move(lists)); }
    void MakeInitialLists() override { mOwner.MakeInitialLists(); }
    void ReadDescriptions() override
    {
        // The array has a fixed eight places and each pointer is used without a test, so
        // GetFilterControllers has to fill them all.
        for (SmartFilledController* controller : mOwner.mCategories.GetFilterControllers())
            controller->ReadDescriptions();
    }
    void UpdateSmartFilledControllers(bool refilter) override { mOwner.UpdateSmartFilledControllers(refilter); }
    void Refilter(bool rebuild, bool selectCurrent) override { mOwner.Refilter(rebuild, selectCurrent); }
    void RunStepsKeptUntilListed() override { mOwner.RunStepsKeptUntilListed(); }
    bool FollowOtherInstances() override { return mOwner.FollowOtherInstances(); }
    void ImportPlaylists() override
    {
        // The import is a static function that gets its work done through these hooks; the
        // playlist controller's existence only decides whether it runs at all.
        if (mOwner.mPlaylistController != nullptr)
            PlaylistController::ImportPlaylistLegacy(*this);
    }

    // The library scan's (RunVariationsPass and GetInstrumentCondition above too).
    void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                        std::vector<int64_t>& keys) override
    {
        mOwner.WriteScanBatch(database, entries, count, hideInBrowser, keys);
    }
    void PostScanHook() override { mOwner.PostScanHook(); }
    // Ends in a kPresetManagerChanged message to the preset manager's listeners, or in nothing
    // when the controller has no manager.
    void AnnouncePresetRowsChanged() override { mOwner.AnnouncePresetRowsChanged(); }
    void InsertLookupValues(Database& database, const ScanLookupValues& values) override
    {
        mOwner.mLookupTables.InsertLookupValues(database, values);
    }

    // The lookup tables'.
    bool IsBrowserConnection(const Database& database) const override
    {
        // Compares addresses: a second Database opened on the same file is not the browser's
        // connection and gives false.
        return &database == &mOwner.mModel.mDatabase;
    }
    std::string LookUpText(const std::string& sql, const SqlValues& values) override
    {
        return mOwner.LookUpText(sql, values);
    }

    // The filter categories' (Refilter and UpdateSmartFilledControllers above too).
    Database& GetBrowserDatabase() override { return mOwner.mModel.mDatabase; }
    IBrowserView* GetBrowserView() const override { return mOwner.GetBrowserView(); }
    void OnFilterChanged(SmartFilledController* controller) override { mOwner.OnFilterChanged(controller); }
    IPresetManager* GetPresetManager() const override { return mOwner.GetPresetManager(); }
    void UpdateResultList() override { mOwner.UpdateResultList(); }
    FilterCategories& Categories() override { return mOwner.Categories(); }
    std::vector<std::string> BuildPacksQuery(int kind) override { return mOwner.BuildPacksQuery(kind); }
    std::vector<PresetDataId> QueryPresetNames(int mode, const std::string& pack, int bank, const std::string& type,
                                               uint32_t instrumentKey) override
    {
        return mOwner.QueryPresetNames(mode, pack, bank, type, instrumentKey);
    }
    std::string FindPresetFilePath(const PresetDataId& id, bool matchFactory) override
    {
        return mOwner.FindPresetFilePath(id, matchFactory);
    }
    bool DeletePresetAtPath(const std::string& path) override { return mOwner.DeletePresetAtPath(path); }
    std::string GetDatabaseFolder() const override { return mOwner.GetDatabaseFolder(); }
    // The interface passes no connection, so the clean-up runs on the browser's own rather than on
    // one belonging to a scan or an update.
    void CleanOrphanRows() override { mOwner.Scanner().CleanOrphanRows(mOwner.mModel.mDatabase, true); }

    // The playlists' (GetBrowserView and GetPresetManager above too).
    ProjectController& GetProjectController() override { return mOwner.GetProjectController(); }
    uint32_t addPresetFromFile(Database& database, const PresetDataId& id, const std::string& path, uint64_t time,
                               bool ownTransaction, bool hideInBrowser) override
    {
        return mOwner.addPresetFromFile(database, id, path, time, ownTransaction, hideInBrowser);
    }
    void RefreshResultList(bool view) override { mOwner.RefreshResultList(view); }
    bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) override
    {
        return mOwner.LoadPresetFile(slot, path, readOption);
    }
    IBrowserToolbar* GetToolbar() const override { return mOwner.GetToolbar(); }
    const std::string& GetDatabaseFilePath() const override { return mOwner.GetDatabaseFilePath(); }
    std::vector<std::string> GetInstrumentKeys() const override { return mOwner.GetInstrumentKeys(); }
    PlaylistController* GetPlaylistControllerObject() const override { return mOwner.GetPlaylistControllerObject(); }
    bool IsWaitingForUpdate() const override { return mOwner.UpdateTask().IsWaitingForUpdate(); }
    void CountLibraryEdit() override { mOwner.mUpdate.CountOwnEdit(); }

    // Not owned, and never rebound: this object must not be used after the controller is gone.
    // Constness stops at the reference, which is why const overrides such as IsWaitingForUpdate
    // can still call non-const methods of the controller.
    PresetBrowserController& mOwner;
};
} // namespace JuceKelvoraLib
