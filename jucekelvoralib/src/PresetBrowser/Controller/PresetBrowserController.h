#pragma once

// The preset browser's model side, a facade: it owns the model (the database connection), the filter categories, the
// playlists, projects and browse tree, and its parts: the row writer, the library scanner, the lookup tables, the
// result query, the browse cursor, the remote console's lookups and the update task, which keeps the database in step
// with the preset files on a thread and connection of its own. Everything else runs on the message thread. It hands
// its parts out (RowWriter(), Scanner(), Lookups(), Query(), Categories(), UpdateTask(), GetConsoleLookups()): a
// caller names the part whose step it asks for.

#include "jucekelvoralib/src/PresetBrowser/Controller/BrowseCursor.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserControllerOptions.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/BrowserRecords.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/FirstLists.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/LibraryUpdateTask.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetDatabaseFiles.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/RemoteConsoleLookups.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserConditions.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/ResultListListeners.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/LibraryScanner.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/LookupTables.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/FilterCategories.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistHooks.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetManager;
class PlaylistController;
class PresetLoader;

class PresetBrowserController;
// The concrete controller behind the preset manager; std::runtime_error when there is none.
PresetBrowserController& BrowserControllerOf(IPresetManager& manager);

class PresetBrowserController : public juce::MultiTimer,
                                public IPresetBrowserResultListListener,
                                public IPresetBrowserResultListHeaderListener,
                                public IPresetBrowserController,
                                public IPresetDatabaseFiles,
                                public PresetBrowserConditions
{
public:
    static constexpr int kUpdateTimer = LibraryUpdateTask::kUpdateTimer;
    static constexpr int kPendingEntryTimer = 1;
    static constexpr int kPlaylistImportTimer = LibraryUpdateTask::kPlaylistImportTimer;
    static constexpr int kIdlePollMs = LibraryUpdateTask::kIdlePollMs;
    static constexpr uint32_t kAddFailed = PresetRowWriter::kAddFailed;

    // Opens and prepares the database and registers the instruments; starts nothing. The update task calls virtual
    // operations (WriteScanBatch, PostScanHook): the owner stops it (StopBackgroundWork) before deleting the browser,
    // as the preset manager does, or a derived class calls StopBackgroundTasks in its own destructor.
    PresetBrowserController(std::string databasePath, IPresetManager* presetManager,
                            std::vector<std::string> instrumentNames, SBrowserControllerOptions options = {});
    ~PresetBrowserController() override;
    PresetBrowserController(const PresetBrowserController&) = delete;
    PresetBrowserController& operator=(const PresetBrowserController&) = delete;

    // --- Lifecycle.
    // Before Initialize: the filter lists, the result list and the browse tree wait for the first PrepareForReading
    // (a browser nobody reads never runs their queries). Only for a browser reached through the preset manager.
    void DeferInitialLists() { mFirstLists.mDeferInitialLists = true; }
    void Initialize(bool updateDatabase, bool inBackground, bool saveFavorites);
    void PrepareForReading() override;
    // The update task's (its state: UpdateTask()).
    void HoldHandOverForEditorFrame() override { mUpdate.HoldHandOverForEditorFrame(); }
    void OnEditorFrameShown() override { mUpdate.OnEditorFrameShown(); }
    void SetListsShown(bool shown) override { mUpdate.SetListsShown(shown); }
    bool AreInitialListsPending() const { return mFirstLists.mInitialListsPending; }
    // A view whose update needs the library's rows waits for the first lists: call runs once they are taken or made,
    // inside that step (message thread).
    void CallWhenListsArrive(std::function<void()> call);
    // The first lists' hand-over runs (the views' update in it included).
    bool IsHandingOverFirstLists() const { return mFirstLists.mLookupAnswers != nullptr; }
    // The instrument the info viewer finds the edited preset's row by: a host multi-instrument preset that is not a
    // multi is its first slot's.
    static int32_t InstrumentOfEditedRow(const PresetData& edited);
    // The edited preset's lookups (keys, path, characteristics, tags) on the browser's connection; the first lists'
    // hand-over answers them as the list reader found them (and the reader records what it asked).
    int LookUp(const std::string& sql, const SqlValues& values, Database::RowCallback callback, void* param);
    std::string LookUpText(const std::string& sql, const SqlValues& values);
    void timerCallback(int timerId) override;
    // The body of the database update, on the connection it runs on.
    void UpdateFeaturedAndDescriptions(Database& database, bool synchronous);
    void StopBackgroundTasks();
    void StopBackgroundWork() override { StopBackgroundTasks(); }

    // --- The operations the views reach (their bodies come with the filter and browsing work).
    // Clears the search text and the selections (the tags' excepted; the my-banks list only with refilter) and
    // refilters when asked.
    virtual void ResetFilters(bool refilter);
    // Refills every category's value list from the visible presets of the browser's instruments, whatever the current
    // selections.
    void UpdateSmartFilledControllers(bool refilter) override;
    virtual uint64_t CountAllPresets();
    // Hidden presets count too.
    virtual uint64_t CountInstrumentPresets();
    virtual std::string GetDefaultPresetPath();
    // rebuild: the query runs again; selectCurrent: the view then selects the current preset.
    virtual void Refilter(bool rebuild, bool selectCurrent);
    // The view recounts its result list (after the rows were replaced); nothing without a view.
    void RefreshResultListView();
    // Set while a refilter or the view's first update runs (ScopedViewUpdate.h).
    class ScopedViewUpdate;
    bool IsViewUpdateRunning() const { return mRefiltering; }
    // The current preset's display text on the hardware's screen; answers it.
    std::string UpdateHardwareDisplay();
    // Clears the favourites and recent modes, and the user-presets mode unless told not to; true when that one was on.
    bool ClearResultModes(bool userPresetsToo = true);
    // --- Selection and loading. False when nothing was handed to the loader (LoadEntry) or when the loader did not
    // prepare the preset (LoadPresetFile).
    virtual bool LoadEntry(int32_t index);
    bool LoadPresetFile(int32_t slot, const std::string& path, bool readOption) override;
    // The path the loader gets: a relative one joined to the presets folder; empty when it leaves the presets and
    // playlist folders (links resolved) and is no file of the library's rows.
    std::string ResolvePresetFilePath(const std::string& path);
    virtual PresetDataId GetCurrentPresetId();
    virtual std::string GetInstrumentName(const PresetDataId& id);
    // After a load into the slot was applied (-1: every slot).
    void SelectEntryOfCurrentPreset(int32_t slot) override;
    void ShowMyPresets();
    void ShowLikedSounds();
    void ShowRecentlyPlayed();
    virtual bool SelectQuickType(int32_t current, int32_t requested);
    virtual void SetViewsAttached(bool attached);
    bool AreViewsAttached() const { return mViews.mViewsAttached; }
    virtual void RefreshResults();
    bool SelectPlaylist(int32_t index);
    bool SelectPlaylistPreset(int32_t position);
    // kind 0, 1, 2: the fifth, third and fourth switch.
    void SetNavigationSwitch(int32_t kind, bool value);
    void SetPreviousLock(bool value) { mOptionSwitches[1] = value; }
    void SetNextLock(bool value) { mOptionSwitches[0] = value; }
    const std::array<bool, 5>& GetNavigationSwitches() const { return mOptionSwitches; }
    bool IsBrowsingKeysActive() const { return mWalk.mBrowsingKeysActive; }
    // --- Step-wise browsing. A rebuild ends a walk in progress.
    virtual void RebuildBrowseTree();
    const BrowseNode& GetBrowseTreeRoot() const { return mWalk.mBrowseTreeRoot; }
    const BrowseNode* GetCurrentBrowseNode() const { return mWalk.mCurrentBrowseNode; }
    void StepBrowseNode(int32_t step);
    void EnterBrowseNode();
    void LeaveBrowseNode();
    void HighlightBrowseNode();
    // (instrument name, preset name) of the entry made pending; empty outside the entries.
    std::pair<std::string, std::string> SetPendingEntry(int32_t index);
    // (group, item): the result cursor moved by step, wrapping, past unreadable entries.
    virtual std::pair<std::string, std::string> StepSelection(int32_t step);
    // A second step while the load waits cancels it.
    void StepSelectionDeferred(int32_t step, bool immediate);
    virtual void LoadBrowsedSelection();
    bool IsBrowsingBlocked() const;
    using SBrowseDisplay = JuceKelvoraLib::SBrowseDisplay;
    virtual SBrowseDisplay StepBrowseGroup(int32_t step);
    virtual SBrowseDisplay EnterBrowseGroup();
    virtual std::pair<std::string, std::string> BeginPresetBrowsing();
    virtual SBrowseDisplay BeginFilterBrowsing();
    virtual void BrowsePrevious(bool plain);
    virtual void BrowseNext(bool plain);
    virtual SBrowseDisplay GetBrowseNodeDisplay();
    using EPlaylistKey = JuceKelvoraLib::EPlaylistKey;
    virtual bool OnPlaylistKeyPressed(EPlaylistKey key);
    std::string DescribePlaylistItem() const;
    static std::pair<std::string, std::string> DescribePlaylistSelection(const PlaylistController& playlists);
    virtual std::string GetDisplayTitle(const std::string& instrumentName);
    virtual std::string GetCurrentPresetDisplayText();
    std::optional<SLoadedPresetDisplay> DescribeLoadedPresetForDisplay() override;
    virtual std::string GetBrowseDisplayText(const std::string& group, const std::string& item);
    // Run after the product's own folder was scanned and at the end of the update.
    virtual void PostScanHook() {}
    // The reader of the first lists on the update task: a controller without views or preset manager on a connection of
    // its own. A class that changes the filter query's hooks makes its own kind.
    virtual std::unique_ptr<PresetBrowserController> MakeListReader(const std::string& databasePath,
                                                                    const std::vector<std::string>& instrumentNames,
                                                                    SBrowserControllerOptions options) const;

    // --- The result list's and its header's events.
    void OnRowClicked(int32_t row, bool doubleClick) override;
    void OnSelectionChanged(const std::vector<int32_t>& rows) override;
    void OnFavoriteClicked(int32_t row, const SBrowserRow& record) override;
    void OnColumnTypeChanged(uint64_t column, uint64_t typeIndex, bool refresh) override;
    void OnSortColumnChanged(uint64_t column, uint64_t typeIndex, bool ascending) override;
    void OnFavoritesToggled(bool on, bool refresh) override;
    void OnFeaturedToggled(bool on, bool refresh) override;
    virtual void NotifySelectionChanged();
    // The favourite write of one entry, which keeps the edited preset in step when the entry is the current one.
    virtual void WriteEntryFavorite(int32_t row, bool favorite);
    // Sets the flag in the rows and the files of the presets; the result list is refiltered once.
    virtual void SetFavorite(const std::vector<std::string>& keys, bool favorite);
    // The entry made current, 0 when the step fell back to the first entry, -1 when none was (any step in a playlist).
    virtual int32_t SelectNextPreset();
    virtual int32_t SelectPreviousPreset();
    // Whether the toolbar's steps stay in the result list while a playlist runs.
    virtual bool ForcesResultList() { return false; }
    virtual void RefreshFilterPanels();
    // The entry of the same name and pack, tried at hint first; -1 when none.
    int32_t FindEntryIndex(const PresetDataId& id, int32_t hint) const;
    // The first entry with a path from `from` on (or down to 0) becomes current unless unreadable; nothing loads.
    void SelectEntryForward(int32_t from);
    void SelectEntryBackward(int32_t from);
    void SetSortState(int32_t order, bool descending, int32_t secondary, bool secondaryDescending);

    // --- The result query's hooks (its steps and the list's state: Query()).
    using SFilterConditions = JuceKelvoraLib::SFilterConditions;
    // Hooks of the query: the builder of the conditions ends with ExtendFilterQuery; the two conditions follow the
    // quick filters, leading first. Empty answers add nothing.
    virtual void ExtendFilterQuery(SFilterConditions& /*conditions*/) {}
    virtual std::string GetLeadingFilterCondition() { return std::string(); }
    virtual std::string GetTrailingFilterCondition() { return std::string(); }
    // A category's selection changed.
    virtual void OnFilterChanged(SmartFilledController* controller);
    void SeedRandomEngine(uint32_t seed) { mRandomEngine.seed(seed); }

    // --- Attachment of the views. Null throws std::runtime_error; a view without its project panel throws CException
    // unless the reduced view is on (the panels stay attached).
    virtual void setToolbarComponent(IBrowserToolbar* toolbar);
    virtual void setBrowserComponent(IBrowserView* view);
    // A view that goes away; its panels detach themselves.
    void DetachView(IBrowserView* view);
    void DetachToolbar(IBrowserToolbar* toolbar);
    // The database library is loaded and the browser's file open.
    bool IsDatabaseAvailable() const;
    // The library's folder refuses writes (the database is open read-only): the popup says that
    // `what` ("The heart of \"Lead\"") could not be stored, and the answer is true; false, with
    // nothing shown, while the library can be written.
    bool RefuseWhileReadOnly(const std::string& what);
    // The chip panel that goes away.
    void DetachChipPanel(IFilterPanel* panel);
    IPresetManager* GetPresetManager() const { return mPresetManager; }
    IBrowserView* GetBrowserView() const { return mViews.mBrowserView; }
    IBrowserToolbar* GetToolbar() const { return mViews.mToolbar; }
    bool IsProjectViewAttached() const { return mProjectController.GetProjectComponent() != nullptr; }
    ActiveFilterList& GetActiveFilters() { return mActiveFilters; }
    // Removes the active filter at index (invoke: its callback toggles it off first; one entry: always emptied).
    void RemoveActiveFilter(int32_t index, bool invoke);
    // Shows the active filters as chips; nothing before a view is attached.
    void UpdateResultList();
    // Brings the active filters of that kind in line with the panel's selection: entries whose listed value is no
    // longer selected leave, newly selected values join in order. A null panel is left alone.
    void RefreshFilterComponent(ActiveFilterList& filters, IFilterPanel* panel, int32_t kind);

    // --- Lists for the views. Instrument key 62 stands for every instrument, mode 2 for both.
    static constexpr uint32_t kAllInstruments = ICategoryHooks::kAllInstruments;
    static constexpr int kAllModes = ICategoryHooks::kAllModes;
    // factoryMode 0: factory packs, 1: user packs, other: all.
    std::vector<std::string> QueryPackNames(int factoryMode, int mode, uint32_t instrumentKey) override;
    // The preset menus' lists (IPresetBrowserController); pack and type names are bound.
    std::vector<std::string> QueryPresetTypeNames(int mode, const std::string& pack, int bank,
                                                  uint32_t instrumentKey) override;
    std::vector<PresetDataId> QueryPresetNames(int mode, const std::string& pack, int bank, const std::string& type,
                                               uint32_t instrumentKey) override;
    std::vector<PresetDataId> CountPresetsQuery(int mode, uint32_t instrumentKey) override;
    std::vector<PresetDataId> GetResultPresets() const override;
    std::set<std::string> GetSelectedTypeNames() const override
    {
        return mCategories.mTypesController.mSelectedValues;
    }
    virtual void ListCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out);
    virtual void ListCharacteristicNames(std::vector<std::string>& out);
    // kind 0: factory packs, 1: user packs, other: all; in the order the packs were registered.
    std::vector<std::string> BuildPacksQuery(int kind);
    std::vector<PresetDataId> ListPresetsOfMode(int mode, uint32_t instrumentKey);
    void ListTypeNames(std::vector<std::string>& out);
    void ListSubtypeNames(const std::string& type, std::vector<std::string>& out);
    // The type of the static table that lists the subtype; ("", false) when none does.
    static std::pair<std::string, bool> FindTypeOfSubtypeInTable(const std::string& subtype);
    static std::vector<std::string> FlattenNameLists(const std::map<std::string, std::vector<std::string>>& lists);

    // --- The row writer's virtual steps (the others: RowWriter()).
    virtual uint32_t addPresetFromFile(Database& database, const PresetDataId& id, const std::string& path,
                                       uint64_t time, bool ownTransaction, bool hideInBrowser);
    virtual uint32_t AddOrUpdatePresetRow(Database& database, const PresetDataId& id, const std::string& path,
                                          uint64_t time, bool ownTransaction);

    // --- The library scan's hooks and the browser's own scan steps (the scanner's: Scanner()).
    // The scan's batch writer; a derived browser may write the batch its own way.
    virtual void WriteScanBatch(Database& database, const ScanEntry* entries, size_t count, bool hideInBrowser,
                                std::vector<int64_t>& keys);
    // Tells the preset manager's listeners the rows changed as a whole, so lists made of them are rebuilt; any thread.
    void AnnouncePresetRowsChanged();
    // An edit of the library's presets raises the counter the other instances' polls follow,
    // inside its own transaction before the commit: 0, or the failed write's code (the edit
    // then rolls back). Once committed, this instance takes the value as its own.
    int RaiseLibraryEditCount(LibraryUpdateTask::SOwnCount& count);
    void CountLibraryEdit(const LibraryUpdateTask::SOwnCount& count);
    // Another instance's edit: the lists show what is stored, the selection and scroll kept.
    bool FollowOtherInstances();

    // --- Preset lookups (message thread).
    PresetDataId GetPresetIdFromDatabase(const std::string& condition, const SqlValues& values);
    virtual PresetDataId GetPresetIdByKey(int64_t key);
    PresetDataId GetPresetIdByFilePath(const std::string& path);
    virtual std::string FindPresetFilePath(const PresetDataId& id, bool matchFactory);
    // The author of the user preset saved last, empty without one.
    std::string FindLastUserAuthor();
    bool PresetNameExists(const std::string& name) const override;
    bool PackNameExists(const std::string& name);
    // Row reader of the filter query: param is the model.
    static int ReadPresetEntryRow(void* model, int columnCount, char** texts, char** names);
    // The key of the subtype under that type, as text; "" when either is unknown.
    std::string GetSubtypeKey(const std::string& subtype, const std::string& type);
    // The edited preset's row: by its file when it has one, else by its pack, instrument, name and kind.
    std::string FindEditedPresetKey(const std::string& filePath, const std::string& pack, int32_t instrument,
                                    const std::string& name, bool factory, bool hidden);

    // --- Info edits. False, with the file and the row unchanged, when the preset cannot be found or read, a name is
    // refused, the target exists already or the write fails.
    bool updatePreset(const SPresetInfoEdits& edits, const std::string& key, bool writeComment,
                      bool characteristicsFromDatabase, bool tagsFromDatabase);

    // --- Deleting presets. A playlist copy goes through the playlist controller.
    // False, logged, when the preset stays (its rows could not go, or their commit failed).
    bool DeletePreset(const std::string& key, const std::string& path);
    bool DeletePresetAtPath(const std::string& path);
    // After the info panel deleted presets, before the orphan rows go.
    virtual void OnPresetsDeleted() {}
    // Asked by the info viewer before a refresh: false leaves it as it is.
    virtual bool AllowsInfoViewerUpdate() { return true; }
    // Twice per run of UpdateFeaturedAndDescriptions: after the featured list and after the descriptions.
    virtual void OnFeaturedPresetsUpdated() {}
    // A hardware slot choice: false, the text untouched, when it is not taken.
    virtual bool SelectSlotFromHardware(int /*part*/, int /*slotIndex*/, std::string& /*text*/) { return false; }

    // --- Favourites, featured presets and descriptions.
    void SaveFavoritesToInfoFiles(uint32_t instrumentKey);
    void SaveFavoritesStep();
    void UpdateFeatured(Database& database);
    void UpdateDescriptions(Database& database);

    // --- Playlists.
    virtual void CreatePlaylistController();
    virtual bool IsPlaylistLiveViewActive() const;
    IPlaylistController* GetPlaylistController() override;
    PlaylistController* GetPlaylistControllerObject() const { return mPlaylistController.get(); }
    virtual ProjectController& GetProjectController() { return mProjectController; }
    // Not owned; null forgets it. A view that goes away detaches itself.
    void SetPlaylistComponent(IPlaylistView* view);
    IPlaylistView* GetPlaylistComponent() const { return mViews.mPlaylistComponent; }
    void DetachPlaylistView(IPlaylistView* view);

    // --- IPresetBrowserController and IPresetDatabaseFiles.
    IPresetDatabaseFiles* GetDatabaseFiles() override { return this; }
    IRemoteConsoleLookups* GetConsoleLookups() override { return &mConsoleLookups; }
    std::string GetDatabaseFolder() const override;
    std::string FindPresetPath(const PresetDataId& id, bool matchFactory) const override;
    bool PackExists(const std::string& pack) const override;
    IPresetDatabase* GetDatabase() override { return &mModel.mDatabase; }
    std::vector<std::string> GetInstrumentKeys() const override { return mModel.mInstrumentKeys; }
    std::string GetPresetFilePath(const PresetDataId& id, bool factory) const override;
    bool AddOrUpdatePresetFile(const PresetDataId& id, const std::string& path, uint64_t time,
                               bool inTransaction) override;
    void UpdateSmartFilledControllers() override { UpdateSmartFilledControllers(false); }
    void RefreshResultList(bool view) override { Refilter(true, view); }

    // --- The parts, handed out: a caller names the part it asks.
    PresetRowWriter& RowWriter() { return mRowWriter; }
    LibraryScanner& Scanner() { return mScanner; }
    const LibraryUpdateTask& UpdateTask() const { return mUpdate; }
    ResultQuery& Query() { return mQuery; }
    const ResultQuery& Query() const { return mQuery; }
    LookupTables& Lookups() { return mLookupTables; }
    FilterCategories& Categories() { return mCategories; }
    const FilterCategories& Categories() const { return mCategories; }

    // --- State the tests and the neighbours read.
    // Each part's own interface of the one object that answers what the parts ask (BrowserHooks.h): IPresetRowHooks,
    // IResultQueryHooks, ILibraryUpdateHooks, ILibraryScanHooks, ILookupTableHooks, ICategoryHooks, IPlaylistHooks.
    template <class IHooks> IHooks& HooksAs();
    PresetBrowserModel& GetModel() { return mModel; }
    const std::string& GetDatabaseFilePath() const { return mDatabaseFilePath; }
    // Makes the row of the result list current; nothing out of range.
    void SelectResultRow(int32_t row);
    // What a click on the current row does: it loads.
    virtual void ActivateCurrentRow();
    // The browser view's result list: the keyboard focus, and a key it answers (false: not used).
    void FocusResultList();
    bool PassKeyToResultList(int keyCode);
    bool HasResultList() const;
    std::string GetSharedDataFolder() const;
    std::string GetUserDataFolder() const;
    int64_t Now() const;

private:
    // Made first and gone last: the category controllers point back at the browser.
    FilterCategories mCategories;
    // The one object that answers the row writer, the result query, the update task, the scan, the lookup tables,
    // the filter categories and the playlists (BrowserHooks.h).
    struct Hooks;
    std::unique_ptr<Hooks> mHooks;
    LookupTables mLookupTables{HooksAs<ILookupTableHooks>()};
    PresetRowWriter mRowWriter{HooksAs<IPresetRowHooks>()};

    // The first lists, once the connection is the message thread's.
    void MakeInitialLists();
    // What the lists depend on, as the browser holds it now (message thread), and the same set on a list reader.
    SListState CaptureListState();
    void ApplyListState(const SListState& state);
    // The lists of that state read whole by a list reader (any thread; throws what the reader throws).
    std::unique_ptr<SFirstLists> ReadFirstLists(const SListState& state) const;
    // Shows the lists in one step while the first lists are awaited and their state is still the browser's; otherwise
    // false, keeping only the playlists' connection and read (they hold for any state).
    bool TakeFirstLists(std::unique_ptr<SFirstLists> lists);
    void LoadPendingEntry();
    PresetLoader* Loader() const;
    void SaveSortOrderAsSecondary();
    // The primary sort into its preference, which the view reads back when it builds the header.
    void KeepSortOrder();
    bool IsPlaylistStepping();
    // Walks the playlist rows from the current one; the first row without a leading text is selected (and loads), the
    // others become current on the way.
    void StepPlaylist(int32_t direction);
    void MakeEntryCurrent(int32_t index);
    // The favourite write of SetFavorite; refilter: once after all keys, when the rows show.
    // False when a preset's row or file could not keep the flag: both and its heart are as
    // before, and the popup names it.
    bool WriteFavorites(const std::vector<std::string>& keys, bool favorite, bool refilter);
    // One preset's flag in its row and its file (a shipped one's side file), or in neither.
    bool WriteFavorite(int64_t key, bool favorite);
    // Stops timer 1 when it runs, else starts it.
    void TogglePendingTimer(int milliseconds);
    // The toolbar's steps: a jump moves between sibling nodes of the browse tree.
    void BrowseStep(int32_t step, bool plain);
    // A step asked for while the listing update is awaited and nothing is listed is kept (true) and runs once the lists
    // are made: a first start's Next Preset would otherwise find no entry and be lost.
    bool KeepUntilListed(std::function<void()> step);
    void RunStepsKeptUntilListed();
    // Resets the filters and makes the mode the only result mode.
    void ShowResultMode(bool& mode);
    void SetUpFilterControllers();
    std::string FindPresetFilePathOn(Database& database, const PresetDataId& id, bool matchFactory) const;

    IPresetManager* mPresetManager;
    mutable PresetBrowserModel mModel;
    RemoteConsoleLookups mConsoleLookups{mModel, *this, *this};
    std::mt19937 mRandomEngine;
    std::array<bool, 5> mOptionSwitches{};
    bool mRefiltering = false;
    SFirstListsWait mFirstLists;
    ActiveFilterList mActiveFilters;
    SBrowseWalk mWalk;
    std::unique_ptr<PlaylistController> mPlaylistController;
    ProjectController mProjectController;
    SAttachedViews mViews;
    std::string mDatabaseFilePath;
    uint32_t mInstrumentKey = 51;
    SBrowserControllerOptions mOptions;
    // The names the instruments were registered by (the list reader registers the same).
    std::vector<std::string> mInstrumentNames;
    void RunCallsWhenListsArrive();
    // The lookups the views' first update makes of the preset the lists were read for.
    static void RecordPresetLookups(PresetBrowserController& reader, const PresetDataId& preset, int32_t instrument);
    // The result query's sources (PresetBrowserParts.cpp).
    SResultQuerySources QuerySources();
    ResultQuery mQuery{QuerySources(), HooksAs<IResultQueryHooks>()};
    SResultListState& mList = mQuery.List();
    // The steps through the live playlist's rows (BrowseCursor.cpp).
    BrowseCursor mCursor{mPlaylistController};
    // The claim, the update task, the idle poll and the first lists' hand-over (LibraryUpdateTask.h).
    LibraryUpdateTask mUpdate{{mModel, mDatabaseFilePath, mOptions, mFirstLists.mInitialListsPending, *this},
                              HooksAs<ILibraryUpdateHooks>()};
    // The library scan (PresetBrowserParts.cpp: its sources).
    SLibraryScanSources ScanSources();
    LibraryScanner mScanner{ScanSources(), HooksAs<IPresetRowHooks>(), HooksAs<ILibraryScanHooks>()};
};
} // namespace JuceKelvoraLib
