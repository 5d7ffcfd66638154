#pragma once

namespace JuceKelvoraLib
{
class IPlaylistController;

// The preset browser's controller, as far as the undo of preset loads reaches it.
class IPresetBrowserController
{
public:
    virtual ~IPresetBrowserController() = default;

    // Null until the browser has created its playlist controller.
    virtual IPlaylistController* GetPlaylistController() = 0;
};
} // namespace JuceKelvoraLib
