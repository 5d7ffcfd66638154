#pragma once

// The toolbar's pack box: at each press it offers the packs of this instrument, then "Result
// List" (the browser's current result list).

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::SoundDesignManager
{
class SoundDesignerModeController;

class ComboBoxSoundDesigner : public juce::ComboBox
{
public:
    explicit ComboBoxSoundDesigner(SoundDesignerModeController& controller);

    // Refills the items and opens the popup (asynchronous); a failure goes to the status bar.
    void mouseDown(const juce::MouseEvent& event) override;
    // The pack names of every bank ordered by lower-case name, ids from 1, then "Result List".
    // Raises std::runtime_error without a browser controller.
    void Refill();

private:
    SoundDesignerModeController* mController;
};
} // namespace JuceKelvoraLib::SoundDesignManager
