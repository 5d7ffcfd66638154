#pragma once

// The window's top band: the pack box on the left half, the validation button on the right.
// Choosing a pack selects it in the browser and, on the Validation and Featured tabs, copies its
// presets; the button starts the validation run on the Validation tab. Both jobs take their
// inputs from a snapshot made at the click.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/ComboBoxSoundDesigner.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace JuceKelvoraLib::SoundDesignManager
{
class ToolbarSoundDesigner : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    // The validation run over a pack's snapshot.
    using ValidationJob = std::function<SoundDesignerModeController::Job(SPackSnapshot)>;

    explicit ToolbarSoundDesigner(SoundDesignerModeController& controller);
    ~ToolbarSoundDesigner() override;

    void resized() override;
    // Transparent: the window's background shows through.
    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    // "Result List" selects no pack (the browser's result list), any other text that pack.
    void SelectPackFromBox();
    // The button stays disabled until the run is given.
    void SetValidationJob(ValidationJob job);
    // The tabs show the button on the Validation tab only.
    void ShowValidateButton(bool visible);

    ComboBoxSoundDesigner& GetPackBox() { return mPackBox; }
    juce::TextButton& GetValidateButton() { return mValidateButton; }

private:
    // Before the controls that use them: they outlive them.
    SDLookAndFeel mButtonLookAndFeel;
    SDLookAndFeel mBoxLookAndFeel;
    SoundDesignerModeController* mController;
    ComboBoxSoundDesigner mPackBox;
    juce::TextButton mValidateButton;
    ValidationJob mValidationJob;
};
} // namespace JuceKelvoraLib::SoundDesignManager
