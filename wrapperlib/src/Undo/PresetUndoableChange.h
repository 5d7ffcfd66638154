#pragma once

#include "wrapperlib/src/Undo/UndoableChange.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class IPresetManager;
}

namespace WrapperLib
{
// A preset load: the preset before and after it, and the playlist file selected before
// and after. Undo and redo load the preset again through the preset manager and move the
// playlist selection without loading the entry.
class PresetUndoableChange : public UndoableChange
{
public:
    PresetUndoableChange(JuceKelvoraLib::IPresetManager* presetManager,
                         const JuceKelvoraLib::PresetData& before,
                         const JuceKelvoraLib::PresetData& after, bool wasModified, int32_t part,
                         const std::string& playlistEntryBefore,
                         const std::string& playlistEntryAfter);

    // Both throw std::runtime_error when the preset manager has no browser controller.
    bool Redo() override;
    bool Undo() override;

    // "Preset Load : name", or "Preset Load (Part N) : name of part N".
    void UpdateDescription();

    JuceKelvoraLib::IPresetManager* mPresetManager;
    JuceKelvoraLib::PresetData mBefore;
    JuceKelvoraLib::PresetData mAfter;
    bool mWasModified;
    int32_t mPart;
    std::string mPlaylistEntryBefore;
    std::string mPlaylistEntryAfter;

private:
    void LoadAndSelect(const JuceKelvoraLib::PresetData& preset, const std::string& playlistEntry);
};
} // namespace WrapperLib
