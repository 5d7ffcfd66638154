/*
 * Turns the browser's current selection into value snapshots for queries and tasks, and tells the
 * window's observers about changes. A selected pack is queried from the browser; with none
 * selected, the rows of the result list stand in, known at first only by their file paths. Empty
 * selections end in one shared error status. Status text lives in the task state, so it can be
 * read while a worker writes it, whereas the observer list has no lock and belongs to the message
 * thread.
 */
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignTaskState.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <algorithm>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Every bank, user and factory alike.
constexpr int kAnyBank = 2;
} // namespace

void ReadResultListPresets(SPackSnapshot& snapshot)
{
    // Both lists are built aside and replaced together, so index i means the same preset in each:
    // three paths with the second unreadable leave two presets and two paths. If a read throws,
    // the snapshot keeps its old contents.
    std::vector<PresetDataId> presets;
    std::vector<std::string> paths;
    for (const std::string& path : snapshot.mPaths)
    {
        PresetDataId id;
        // Reading the rows off the message thread writes no file: a name that differs from
        // the place is the run's to report or fix, not the read's.
        if (!ReadPresetId(path, id, EStoredNames::kKeepFile))
            continue;
        presets.push_back(std::move(id));
        paths.push_back(path);
    }
    snapshot.mPresets = std::move(presets);
    snapshot.mPaths = std::move(paths);
}

void SoundDesignerModeController::AddObserver(ObserverSoundDesigner* observer)
{
    // The pointer is not owned, and an observer added twice is told twice; removal drops all its
    // entries.
    mObservers.push_back(observer);
}

void SoundDesignerModeController::RemoveObserver(ObserverSoundDesigner* observer)
{
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void SoundDesignerModeController::NotifyStateChanged()
{
    // An observer may remove another (or itself) while it is told: the ones gone are skipped.
    const std::vector<ObserverSoundDesigner*> observers = mObservers;
    // The loop walks the copy but looks each pointer up in the live list before using it, as a
    // removed observer may already be destroyed. One added during the loop is first told at the
    // next notification.
    for (ObserverSoundDesigner* observer : observers)
        if (std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
            observer->OnStateChanged(mActiveTab);
}

void SoundDesignerModeController::NotifyPresetListChanged()
{
    const std::vector<ObserverSoundDesigner*> observers = mObservers;
    for (ObserverSoundDesigner* observer : observers)
        if (std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
            observer->OnPresetListChanged();
}

SoundDesignerModeController::SStatus SoundDesignerModeController::GetStatus() const
{
    // Text and kind come from one locked read, so they belong to the same SetStatus call.
    auto [text, kind] = mTask->Status();
    return {std::move(text), kind};
}

void SoundDesignerModeController::SetStatus(const std::string& text, int kind)
{
    mTask->SetStatus(text, kind);
}

std::string SoundDesignerModeController::GetSelectedPack()
{
    const std::vector<std::string> packs = BrowserControllerOf(*mPresetManager).Categories().GetSelectedPacks();
    return packs.empty() ? std::string() : packs.front();
}

SPackSnapshot SoundDesignerModeController::TakeSelection(bool withPaths)
{
    PresetBrowserController& browser = BrowserControllerOf(*mPresetManager);
    SPackSnapshot snapshot;
    snapshot.mPack = GetSelectedPack();
    if (snapshot.mPack.empty())
    {
        snapshot.mPack = kResultListName;
        snapshot.mResultList = true;
        // The rows' paths are filled whatever withPaths says, since they are the only thing that
        // identifies these presets until their files are read.
        const ResultEntries& entries = browser.GetModel().mEntries;
        for (size_t index = 0; index < entries.size(); ++index)
            snapshot.mPaths.emplace_back(entries.FilePath(index));
        return snapshot;
    }
    snapshot.mPresets =
        browser.QueryPresetNames(PresetBrowserController::kAllModes, snapshot.mPack, kAnyBank, "", mInstrumentKey);
    if (withPaths)
    {
        snapshot.mPaths.reserve(snapshot.mPresets.size());
        // One path is pushed for each preset, whatever the lookup gives, which keeps the two lists
        // aligned by index.
        for (const PresetDataId& id : snapshot.mPresets)
            snapshot.mPaths.push_back(browser.FindPresetFilePath(id, true));
    }
    return snapshot;
}

void SoundDesignerModeController::ReportEmpty(const std::string& name)
{
    SetStatus("No Preset in bank " + name, kStatusError);
    NotifyStateChanged();
}

std::vector<PresetDataId> SoundDesignerModeController::QueryBankPresets()
{
    // A pack's presets come from the query without their files; for the result list the paths are
    // there anyway, and the files are read here on the calling thread.
    SPackSnapshot snapshot = TakeSelection(false);
    if (snapshot.mResultList)
        ReadResultListPresets(snapshot);
    if (snapshot.mPresets.empty())
        ReportEmpty(snapshot.mPack);
    // The explicit move is needed: returning a member of a local would otherwise copy the vector.
    return std::move(snapshot.mPresets);
}

SPackSnapshot SoundDesignerModeController::MakePackSnapshot()
{
    SPackSnapshot snapshot = TakeSelection(true);
    // Both lists are tested because a result list has no presets yet: three rows give zero presets
    // and three paths, which is not empty. Rows that cannot be read show only when the task reads
    // them.
    if (snapshot.mPresets.empty() && snapshot.mPaths.empty())
        ReportEmpty(snapshot.mPack);
    return snapshot;
}

void SoundDesignerModeController::LoadPack(const std::string& pack)
{
    PresetBrowserController& browser = BrowserControllerOf(*mPresetManager);
    SetStatus("Loading Pack " + pack, kStatusSuccess);
    // Selected before the query below, which takes its pack from the browser's selection and not
    // from the argument. An empty pack stays selected, but the browser is not refiltered for it.
    browser.Categories().SetSelectedPacks(std::vector<std::string>{pack});
    if (QueryBankPresets().empty())
    {
        // The query has already reported the empty selection and notified once, so observers get a
        // second state notification at the end.
        SetStatus("No Preset in bank " + pack, kStatusError);
    }
    else
    {
        browser.Refilter(true, true);
        SetStatus("Selected Pack " + pack, kStatusSuccess);
    }
    NotifyPresetListChanged();
    NotifyStateChanged();
}
} // namespace JuceKelvoraLib::SoundDesignManager
