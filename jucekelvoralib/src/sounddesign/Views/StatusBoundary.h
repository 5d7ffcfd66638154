#pragma once

// A toolkit callback of the sound-design window: what it throws (the missing browser, a
// database error) is logged under "gui", shown red in the status bar, and goes no further.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include "jucekelvoralib/src/Support/FunctionRef.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::SoundDesignManager
{
// True when the call returned.
bool GuardWithStatus(SoundDesignerModeController& controller, const juce::Component& component, const char* where,
                     FunctionRef call);
} // namespace JuceKelvoraLib::SoundDesignManager
