#pragma once

// What a component from which presets can be dragged offers the drop targets: the dragged
// presets, read once into a cache on request, and a callback a target leaves to be run once
// the drag has ended.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetDragSource
{
public:
    virtual ~IPresetDragSource() = default;

    // The file of the one dragged preset; empty when several (or none) are dragged.
    virtual std::string GetDraggedPresetPath() { return std::string(); }
    virtual std::vector<PresetData> GetDraggedPresets() = 0;
    virtual int GetDraggedPresetCount() = 0;

    void CacheDraggedPresets();
    void ClearCachedPresets();
    // Runs the stored callback once on the message thread, later. The posted task owns the
    // callback, so the source may be gone (or refill its callback) by then.
    void DragEnded();
    // The number a drop target shows.
    int CountDraggedPresets();

    std::function<void()> mDragEndedCallback;
    std::vector<PresetData> mCachedPresets;
    bool mCacheFilled = false;
};

// A playlist view that drags its entries: dropped on the result list, they leave the playlist.
class IPlaylistDragSource
{
public:
    virtual ~IPlaylistDragSource() = default;
    virtual void DeleteCurrentSelection() = 0;
};
} // namespace JuceKelvoraLib
