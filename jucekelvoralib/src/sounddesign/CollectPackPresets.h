#pragma once

// The pack-selection task: copies the presets of the pack chosen at the click into the loaded
// list that the featured lists show.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

namespace JuceKelvoraLib::SoundDesignManager
{
// Fills a list of the job's own; its commit, on the message thread, makes it the controller's
// mLoadedPresets, so a view never paints a list the worker is filling. A cancel keeps what was
// collected so far.
SoundDesignerModeController::Job CollectPackPresets(SoundDesignerModeController& controller, SPackSnapshot snapshot);
} // namespace JuceKelvoraLib::SoundDesignManager
