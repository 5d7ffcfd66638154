#pragma once

// What the library update task (LibraryUpdateTask.h) asks of the browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/FirstLists.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
// What the update task asks of the browser; the update's body and the scan's passes run on
// the task's thread, everything else on the message thread.
class ILibraryUpdateHooks
{
public:
    virtual ~ILibraryUpdateHooks() = default;
    // The update's body on the connection it runs on.
    virtual void UpdateFeaturedAndDescriptions(Database& database, bool synchronous) = 0;
    virtual void UpdatePresetVariation(Database& database, const std::string& path) = 0;
    virtual void RunVariationsPass(Database& database) = 0;
    // What the lists depend on now; the lists of a state read whole (any thread); the lists
    // shown in one step (false when they were not for the browser's state any more); the
    // first lists made on the message thread.
    virtual SListState CaptureListState() = 0;
    virtual std::unique_ptr<SFirstLists> ReadFirstLists(const SListState& state) const = 0;
    virtual bool TakeFirstLists(std::unique_ptr<SFirstLists> lists) = 0;
    virtual void MakeInitialLists() = 0;
    // The filter categories read their descriptions again.
    virtual void ReadDescriptions() = 0;
    virtual void UpdateSmartFilledControllers(bool refilter) = 0;
    virtual void Refilter(bool rebuild, bool selectCurrent) = 0;
    virtual void RunStepsKeptUntilListed() = 0;
    // Another instance changed the library: the lists and playlists read again, the current
    // preset, the selection's rows still there and the scroll kept.
    // False when the lists cannot follow now (a refilter or the first lists under way): the
    // next poll follows then.
    virtual bool FollowOtherInstances() = 0;
    // The playlists' import of the older storage, when the browser has playlists.
    virtual void ImportPlaylists() = 0;
    virtual int64_t Now() const = 0;
};
} // namespace JuceKelvoraLib
