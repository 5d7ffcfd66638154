#pragma once

// The window's five working tabs, their buttons along the left side. The tab in front decides
// the controller's active-tab code and whether the toolbar shows the validation button.

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::SoundDesignManager
{
class SoundDesignerModeController;
class ToolbarSoundDesigner;

class Tab : public juce::TabbedComponent
{
public:
    static constexpr int kDepth = 40;
    static constexpr juce::uint32 kTabColour = 0xFF27272D;

    // Adds the five pages, each observing the controller from its construction; the display's
    // width lays out the validation page.
    Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar, float displayWidth);
    ~Tab() override;

    // "Leveling" (or any other name) changes neither the code nor the button.
    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    float mDepth = static_cast<float>(kDepth);
    juce::Colour mTabColour{kTabColour};
    SoundDesignerModeController* mController;
    ToolbarSoundDesigner* mToolbar;
};
} // namespace JuceKelvoraLib::SoundDesignManager
