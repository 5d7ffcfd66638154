#pragma once

// The stage view's two kinds of item button: a song of the concert, and a preset of the song
// shown, which knows its song and its place in that song's list. An item takes clicks on its
// whole rectangle: its off background is its container's, often transparent, and a text row
// must not ignore a click between its letters.

#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class PlaylistLiveItem : public Button
{
public:
    explicit PlaylistLiveItem(const std::string& name) : Button(name, true) { SetAlphaHitTest(false); }
};

class PresetLiveComponent : public Button
{
public:
    PresetLiveComponent(const std::string& name, int32_t playlistIndex, int32_t presetIdx)
        : Button(name, true), mPlaylistIndex(playlistIndex), mPresetIdx(presetIdx)
    {
        SetAlphaHitTest(false);
    }

    int32_t mPlaylistIndex;
    // The idx of the entry in its song's preset list.
    int32_t mPresetIdx;
};
} // namespace JuceKelvoraLib
