/*
 * Paints one flat colour and answers its button, list and state callbacks with empty bodies, while
 * the constructor and destructor register the page with the controller and remove it again, so the
 * controller has to live longer than the page.
 */
#pragma once

// The "Leveling" tab: an empty page that observes the controller and acts on nothing.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::SoundDesignManager
{
class TabLeveling : public juce::Component, public juce::Button::Listener, public ObserverSoundDesigner
{
public:
    explicit TabLeveling(SoundDesignerModeController& controller);
    ~TabLeveling() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void buttonClicked(juce::Button*) override {}
    void OnPresetListChanged() override {}
    void OnStateChanged(const int&) override {}

private:
    SDLookAndFeel mLookAndFeel;
    SoundDesignerModeController* mController;
    // The leading FF is the alpha byte, so the fill is opaque.
    juce::Colour mBackgroundColour{0xFF27272D};
};
} // namespace JuceKelvoraLib::SoundDesignManager
