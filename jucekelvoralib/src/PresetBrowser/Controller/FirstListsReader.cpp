// The first lists read off the message thread: a reader of its own (a controller without
// views on a connection of its own) makes them from the browser's state as it was when the
// reading began, and the message thread takes them over in one step. The edited preset's
// lookups go with them: the reader asks them, and the views' first update after the hand-over
// finds the answers in the lists' record; any other time they go to the database.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetInfoSelection.h"

#include <type_traits>

namespace JuceKelvoraLib
{
bool SListState::operator==(const SListState& other) const
{
    return mSelections == other.mSelections && mEnabled == other.mEnabled && mList == other.mList &&
           mInstrumentKey == other.mInstrumentKey;
}

SListState PresetBrowserController::CaptureListState()
{
    SListState state;
    const std::array<SmartFilledController*, 8> controllers = Categories().GetFilterControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        state.mSelections[i] = controllers[i]->mSelectedValues;
        state.mEnabled[i] = controllers[i]->mEnabled;
    }
    state.mList = mList;
    state.mInstrumentKey = mInstrumentKey;
    // The current preset is selected when the lists come, whether or not it was applied yet.
    state.mCurrentPreset = GetCurrentPresetId();
    state.mCurrentInstrument = mPresetManager != nullptr
                                   ? InstrumentOfEditedRow(mPresetManager->GetEditedPreset().mPreset)
                                   : state.mCurrentPreset.mInstrumentIndex;
    state.mOpensPlaylists = mPlaylistController != nullptr && !mPlaylistController->HasDatabase();
    SPlaylistImportPlan plan;
    if (mPlaylistController != nullptr && mPlaylistController->PlanImportRead(plan))
        state.mPlaylistImport = std::move(plan);
    return state;
}

void PresetBrowserController::ApplyListState(const SListState& state)
{
    const std::array<SmartFilledController*, 8> controllers = Categories().GetFilterControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        controllers[i]->mSelectedValues = state.mSelections[i];
        controllers[i]->mEnabled = state.mEnabled[i];
    }
    mList = state.mList;
    mInstrumentKey = state.mInstrumentKey;
}

std::unique_ptr<PresetBrowserController> PresetBrowserController::MakeListReader(
    const std::string& databasePath, const std::vector<std::string>& instrumentNames,
    SBrowserControllerOptions options) const
{
    return std::make_unique<PresetBrowserController>(databasePath, nullptr, instrumentNames, std::move(options));
}

std::unique_ptr<SFirstLists> PresetBrowserController::ReadFirstLists(const SListState& state) const
{
    SBrowserControllerOptions options = mOptions;
    // The browser's connection has checked the file and applied the schema's rule already.
    options.mDatabase.mCheckIntegrity = false;
    options.mDatabase.mOpenOnFirstUse = false;
    const std::unique_ptr<PresetBrowserController> reader =
        MakeListReader(mDatabaseFilePath, mInstrumentNames, std::move(options));
    reader->SetUpFilterControllers();
    reader->ApplyListState(state);
    auto lists = std::make_unique<SFirstLists>();
    lists->mState = state;
    if (state.mCurrentPreset.mInstrumentIndex != 0)
    {
        reader->mFirstLists.mLookupRecord = &lists->mLookups;
        lists->mCurrentPresetPath = reader->FindPresetFilePath(state.mCurrentPreset, true);
        RecordPresetLookups(*reader, state.mCurrentPreset, state.mCurrentInstrument);
        reader->mFirstLists.mLookupRecord = nullptr;
    }
    // The filters' set-up read the descriptions; without a view the refilter reads only the
    // result rows.
    reader->UpdateSmartFilledControllers(true);
    const std::array<SmartFilledController*, 8> controllers = reader->Categories().GetFilterControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        SCategoryLists& category = lists->mCategories[i];
        category.mDescriptions = std::move(controllers[i]->mDescriptions);
        category.mValues = std::move(controllers[i]->mValues);
        category.mSelectedValues = std::move(controllers[i]->mSelectedValues);
        category.mAvailableValues = std::move(controllers[i]->mAvailableValues);
    }
    lists->mSubtypesByType = std::move(reader->mCategories.mSubtypesController.mSubtypesByType);
    lists->mCharacteristicsByType = std::move(reader->mCategories.mCharacteristicsController.mTypeValues);
    lists->mDesignerCounts = std::move(reader->mCategories.mDesignersController.mDesignerCounts);
    lists->mEntries = std::move(reader->mModel.mEntries);
    lists->mFilterQuery = std::move(reader->mQuery.LastFilterQuery());
    if (state.mOpensPlaylists)
    {
        try
        {
            lists->mPlaylistDatabase = PlaylistController::OpenDatabase(mDatabaseFilePath);
        }
        catch (const std::exception& error)
        {
            // The import opens it then, as before.
            LogDatabase(CLog::kError, "The playlists' connection could not be opened with the lists: ", error.what());
        }
    }
    // The import reads the database after the update that fills it, as it waits for it.
    if (state.mPlaylistImport && !mUpdate.IsWaitingForUpdate())
    {
        try
        {
            lists->mPlaylistImport =
                PlaylistController::ReadImport(reader->HooksAs<IPlaylistHooks>(), *state.mPlaylistImport, lists->mPlaylistDatabase);
        }
        catch (const std::exception& error)
        {
            // The import reads them then, as before.
            LogDatabase(CLog::kError, "The playlists could not be read with the lists: ", error.what());
        }
    }
    return lists;
}

bool PresetBrowserController::TakeFirstLists(std::unique_ptr<SFirstLists> lists)
{
    if (lists == nullptr)
        return false;
    // The playlists' read holds for any state of the lists: a reading again does not repeat it.
    if (mPlaylistController != nullptr)
    {
        mPlaylistController->AdoptDatabase(std::move(lists->mPlaylistDatabase));
        mPlaylistController->KeepImportRead(std::move(lists->mPlaylistImport));
    }
    if (!mFirstLists.mInitialListsPending || lists->mState != CaptureListState())
        return false;
    mFirstLists.mInitialListsPending = false;
    // The views' updates in this step find the edited preset's lookups in the record.
    struct SAnswersInScope
    {
        const SLookupAnswers*& mAnswers;
        ~SAnswersInScope() { mAnswers = nullptr; }
    } answersInScope{mFirstLists.mLookupAnswers};
    mFirstLists.mLookupAnswers = &lists->mLookups;
    mFirstLists.mDescriptionsPending = false;
    const std::array<SmartFilledController*, 8> controllers = Categories().GetFilterControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
    {
        SCategoryLists& category = lists->mCategories[i];
        controllers[i]->mDescriptions = std::move(category.mDescriptions);
        controllers[i]->mValues = std::move(category.mValues);
        controllers[i]->mSelectedValues = std::move(category.mSelectedValues);
        controllers[i]->mAvailableValues = std::move(category.mAvailableValues);
    }
    mCategories.mSubtypesController.mSubtypesByType = std::move(lists->mSubtypesByType);
    mCategories.mCharacteristicsController.mTypeValues = std::move(lists->mCharacteristicsByType);
    mCategories.mDesignersController.mDesignerCounts = std::move(lists->mDesignerCounts);
    mModel.mEntries = std::move(lists->mEntries);
    mQuery.LastFilterQuery() = std::move(lists->mFilterQuery);
    if (mFirstLists.mSelectCurrentWhenPrepared)
    {
        mFirstLists.mSelectCurrentWhenPrepared = false;
        // A preset applied after the reading began is looked up here.
        const PresetDataId id = GetCurrentPresetId();
        const std::string path = lists->mState.mCurrentPreset == id
                                     ? lists->mCurrentPresetPath
                                     : FindPresetFilePath(id, true);
        if (id.mInstrumentIndex != 0 && !path.empty())
        {
            mModel.mCurrentPresetId = id;
            mModel.mCurrentPresetPath = path;
            mModel.mSelectedIndex = mModel.mEntries.FindFilePath(path);
            mModel.mPendingIndex = -1;
        }
        if (mViews.mToolbar != nullptr)
            mViews.mToolbar->RefreshCurrentPreset();
    }
    // The panels, the browse tree and the result list show the new lists at once.
    for (SmartFilledController* controller : controllers)
        controller->UpdateComponent();
    RebuildBrowseTree();
    Refilter(false, true);
    RunCallsWhenListsArrive();
    return true;
}

void PresetBrowserController::CallWhenListsArrive(std::function<void()> call)
{
    mFirstLists.mCallsWhenListsArrive.push_back(std::move(call));
}

void PresetBrowserController::RunCallsWhenListsArrive()
{
    std::vector<std::function<void()>> calls;
    calls.swap(mFirstLists.mCallsWhenListsArrive);
    for (const std::function<void()>& call : calls)
    {
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            LogDatabase(CLog::kError, "A view's update after the first lists failed: ", error.what());
        }
    }
}

namespace
{
int ReplayLookupRows(const Database::Rows& rows, Database::RowCallback callback, void* param)
{
    if (callback == nullptr)
        return 0;
    std::vector<char*> texts;
    std::vector<char*> names;
    for (const auto& row : rows)
    {
        texts.clear();
        for (const auto& cell : row)
            texts.push_back(cell ? const_cast<char*>(cell->c_str()) : nullptr);
        names.assign(texts.size(), nullptr);
        if (callback(param, static_cast<int>(texts.size()), texts.data(), names.data()) != 0)
            break;
    }
    return 0;
}
} // namespace

std::string SLookupAnswers::Key(const std::string& sql, const SqlValues& values)
{
    std::string key = sql;
    for (const SqlValue& value : values)
    {
        key += '\x1f';
        std::visit(
            [&key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    key += 'n';
                else if constexpr (std::is_same_v<T, std::string>)
                    key += "s" + v;
                else
                    key += (std::is_same_v<T, double> ? "d" : "i") + std::to_string(v);
            },
            value);
    }
    return key;
}

int PresetBrowserController::LookUp(const std::string& sql, const SqlValues& values, Database::RowCallback callback,
                                    void* param)
{
    if (mFirstLists.mLookupAnswers != nullptr)
    {
        const auto found = mFirstLists.mLookupAnswers->mRows.find(SLookupAnswers::Key(sql, values));
        if (found != mFirstLists.mLookupAnswers->mRows.end())
            return ReplayLookupRows(found->second, callback, param);
    }
    if (mFirstLists.mLookupRecord == nullptr)
        return mModel.mDatabase.executeValues(sql, values, callback, param);
    Database::Rows rows;
    const int result = mModel.mDatabase.ExecuteRows(sql, values, rows);
    // A failed lookup is asked again when the views need it.
    if (result == 0)
        mFirstLists.mLookupRecord->mRows[SLookupAnswers::Key(sql, values)] = rows;
    ReplayLookupRows(rows, callback, param);
    return result;
}

std::string PresetBrowserController::LookUpText(const std::string& sql, const SqlValues& values)
{
    std::string text;
    SBoxedOutput<std::string> box{&text};
    LookUp(sql, values, &ReadFirstColumnText, &box);
    return text;
}

int32_t PresetBrowserController::InstrumentOfEditedRow(const PresetData& edited)
{
    const int32_t instrument = edited.mId.mInstrumentIndex;
    const bool hostMulti = instrument == 1 || instrument == 50 || instrument == 60;
    if (!hostMulti || edited.mId.mMode == 1)
        return instrument;
    return edited.mSlotIds.size() >= 2 ? edited.mSlotIds[0].mInstrumentIndex : 0;
}

void PresetBrowserController::RecordPresetLookups(PresetBrowserController& reader, const PresetDataId& preset,
                                                  int32_t instrument)
{
    // As the info viewer shows an edited preset that is not a playlist's copy: its keys, its
    // row, and that row's characteristics and tags; the whole characteristics list.
    reader.GetSubtypeKey(preset.mSubtype, preset.mType);
    PresetInfoSelection selection(&reader, nullptr);
    for (const bool factory : {false, true})
        selection.GetPackKey(preset.mPack, factory);
    const std::string key =
        reader.FindEditedPresetKey(std::string(), preset.mPack, instrument, preset.mName,
                                   preset.mFactory, preset.mHideInBrowser != 0);
    selection.mFields.presetKeys.push_back(key);
    // A preset without a row asks no characteristics, but its tags all the same.
    std::map<std::string, std::vector<std::string>> characteristics;
    selection.GetPresetCharacteristics(characteristics, -1);
    std::vector<std::string> tags;
    selection.GetPresetTags(tags, -1);
    reader.ListCharacteristicsByType(characteristics);
}
} // namespace JuceKelvoraLib
