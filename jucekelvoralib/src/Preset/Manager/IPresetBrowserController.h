#pragma once

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPlaylistController;
class IPresetDatabase;
class IPresetDatabaseFiles;
class IRemoteConsoleLookups;

// The preset browser's controller, as the undo of preset loads and the preset manager
// reach it. The defaults serve a browser without a database.
class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;

    // What the hardware display shows of the preset just loaded. mLive: the playlists' live
    // view is up, and mGroup and mItem describe its selection; otherwise mText is the current
    // preset's display text.
    struct SLoadedPresetDisplay
    {
        bool mLive = false;
        std::string mGroup;
        std::string mItem;
        std::string mText;
    };

    // Null until the browser has created its playlist controller.
    virtual IPlaylistController* GetPlaylistController() = 0;

    // Null without a database.
    virtual IPresetDatabaseFiles* GetDatabaseFiles() { return nullptr; }
    // The remote console's preset lookups; null without a database.
    virtual IRemoteConsoleLookups* GetConsoleLookups() { return nullptr; }
    // The folder of the database file; empty without a database.
    virtual std::string GetDatabaseFolder() const { return std::string(); }
    // The file of the visible database preset with the identity's name, instrument and pack
    // (and factory flag when matchFactory); empty when there is none.
    virtual std::string FindPresetPath(const PresetDataId& /*id*/, bool /*matchFactory*/) const
    {
        return std::string();
    }
    virtual bool PresetNameExists(const std::string& /*name*/) const { return false; }
    virtual bool PackExists(const std::string& /*pack*/) const { return false; }
    // Refreshes the filter lists and the result list.
    virtual void UpdateSmartFilledControllers(bool /*refilter*/) {}
    // Called by the preset manager before it hands the browser out: a browser that left its
    // first lists for later makes them here.
    virtual void PrepareForReading() {}
    // An editor is opening: what the browser hands over after its start (its first lists, the
    // playlists' import, the polls of other instances) waits for the editor's first frame, so
    // that the message thread reads nothing of the database before it. The frame's arrival
    // may be told from the thread that paints it. The hold is asked again when the editor's
    // build ends.
    virtual void HoldHandOverForEditorFrame() {}
    // The editor's first frame came, or the editor goes.
    virtual void OnEditorFrameShown() {}
    // Whether a view shows the browser's lists (the instance's editor is visible): the poll for
    // other instances' changes to the library runs only while one does.
    virtual void SetListsShown(bool /*shown*/) {}
    // Ends the browser's background work and waits for it. Its owner calls it before it
    // deletes the browser: that work calls the browser's virtual operations, which must not
    // meet a destructor of the browser's classes already running.
    virtual void StopBackgroundWork() {}
    // Loads the preset file into the slot (0: the edited preset); false when the browser did
    // not take the path.
    virtual bool LoadPresetFile(int32_t /*slot*/, const std::string& /*path*/, bool /*readOption*/) { return false; }
    virtual void OnPresetLoaded(const PresetData& /*preset*/) {}
    virtual void OnPresetSaving(const PresetData& /*preset*/) {}
    // The preset loader applied a pending preset (slotLoad: into slot 1 or 2).
    virtual void OnPendingPresetLoaded(bool /*slotLoad*/) {}
    // Nothing: the browser leaves the hardware display as it is after a load.
    virtual std::optional<SLoadedPresetDisplay> DescribeLoadedPresetForDisplay() { return std::nullopt; }
    // A load into the slot (-1: every slot) was applied.
    virtual void SelectEntryOfCurrentPreset(int32_t /*slot*/) {}
    // The statements of the preset database; null until the database exists.
    virtual IPresetDatabase* GetDatabase() { return nullptr; }
    // False: the browser forgets every view it knows (the editor's views are about to go).
    virtual void SetGuiActive(bool /*active*/) {}
    // The catalogue keys, as decimal texts, of the instruments the browser registered at
    // start, in the order they were named; none without a database.
    virtual std::vector<std::string> GetInstrumentKeys() const { return {}; }
    // The name under which the instrument's splash image is stored: its catalogue name here,
    // as no catalogue entry lists variants.
    virtual std::string GetSplashName(int32_t instrumentIndex) const
    {
        return instrumentIndex < 0 ? std::string() : GetInstrumentName(static_cast<InstrumentId>(instrumentIndex));
    }

    // --- What the preset menus list. Mode 2 and instrument 62 place no condition; bank 0 is
    // the factory packs, 1 the user packs, any other value both; an empty pack or type name
    // places no condition. Every list comes ordered by lower-case name; the presets carry
    // their current type and their hidden-in-browser value. Names travel as bound values.
    virtual std::vector<std::string> QueryPackNames(int /*bank*/, int /*mode*/, uint32_t /*instrument*/)
    {
        return {};
    }
    virtual std::vector<std::string> QueryPresetTypeNames(int /*mode*/, const std::string& /*pack*/, int /*bank*/,
                                                          uint32_t /*instrument*/)
    {
        return {};
    }
    virtual std::vector<PresetDataId> QueryPresetNames(int /*mode*/, const std::string& /*pack*/, int /*bank*/,
                                                       const std::string& /*type*/, uint32_t /*instrument*/)
    {
        return {};
    }
    // Every preset of the mode and instrument.
    virtual std::vector<PresetDataId> CountPresetsQuery(int /*mode*/, uint32_t /*instrument*/) { return {}; }
    // The presets of the current result list, in display order.
    virtual std::vector<PresetDataId> GetResultPresets() const { return {}; }
    // The type names selected as filter.
    virtual std::set<std::string> GetSelectedTypeNames() const { return {}; }
};
} // namespace JuceKelvoraLib
