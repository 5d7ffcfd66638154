#pragma once

// The five pages of the window's tabs, in their order. A page whose view is not built yet is a
// stand-in of the page colour, logged once as a warning under "gui" when it is made.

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

// Paints the page colour and nothing else.
class StandInPage : public juce::Component
{
public:
    explicit StandInPage(const std::string& name);
    void paint(juce::Graphics& g) override;
};
} // namespace JuceKelvoraLib::SoundDesignManager
