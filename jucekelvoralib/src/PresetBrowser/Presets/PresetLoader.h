#pragma once

// Brings a preset picked in the browser into the edited preset, in two steps that the
// browser controller calls one right after the other: InitPresetToLoad reads, checks and
// converts the file into the pending preset, LoadPendingPreset hands it to the manager's
// Load. Message thread only.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class IPresetManager;

class PresetLoader
{
public:
    // The answers of InitPresetToLoad.
    static constexpr int kPrepared = 0;
    // The file cannot be opened for reading.
    static constexpr int kCannotOpen = 1;
    // The file is no preset, its instrument version cannot be read, or a newer major
    // version of its instrument made it.
    static constexpr int kRefused = 2;

    explicit PresetLoader(IPresetManager& manager);
    virtual ~PresetLoader();
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // Prepares the preset of the file for the slot (0: the whole preset; 1 or 2: a slot of
    // a host multi). For a slot, an empty path asks for the slot to be emptied.
    virtual int InitPresetToLoad(unsigned slot, const std::string& path, bool checkFileSystem);
    // Applies the pending preset, if any, and clears it. Throws std::runtime_error after the
    // load when no browser controller is installed.
    virtual void LoadPendingPreset();
    void ClearPendingPreset();

    // Both the pending preset's name and pack are set.
    bool HasPendingPreset() const;
    const PresetData& GetPendingPreset() const { return mPendingPreset; }
    unsigned GetSlot() const { return mSlot; }
    const std::string& GetPath() const { return mPath; }

private:
    // A failed preparation: no pending preset, and the undo recording that the preset change
    // switched off is given back (no load will end that change).
    int Refuse(int status);
    // False, with the error logged, when the version's major part is not a number.
    bool IsVersionAccepted(bool& refused) const;
    void ConvertFromOlderVersions();
    void RecordOpeningTime(const std::string& path);

    IPresetManager& mManager;
    PresetData mPendingPreset;
    uint32_t mSlot = 0;
    std::string mPath;
};
} // namespace JuceKelvoraLib
