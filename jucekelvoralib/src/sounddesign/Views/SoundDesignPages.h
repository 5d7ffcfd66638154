#pragma once

// The five pages of the window's tabs, in their order.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
class SoundDesignerModeController;

struct SSoundDesignPage
{
    std::string mName;
    std::unique_ptr<juce::Component> mComponent;
};

// displayWidth: the width of the display the window was made for.
std::vector<SSoundDesignPage> MakeSoundDesignPages(SoundDesignerModeController& controller, float displayWidth);

} // namespace JuceKelvoraLib::SoundDesignManager
