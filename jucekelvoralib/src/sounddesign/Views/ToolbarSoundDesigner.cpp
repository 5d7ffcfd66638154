// The toolbar's controls and the jobs they start.

#include "jucekelvoralib/src/sounddesign/Views/ToolbarSoundDesigner.h"

#include "jucekelvoralib/src/sounddesign/CollectPackPresets.h"
#include "jucekelvoralib/src/sounddesign/Views/StatusBoundary.h"

namespace JuceKelvoraLib::SoundDesignManager
{
namespace
{
// Connects the pack box and the validation button to the controller, turning a selection or a
// click into a pack load or a job. Both handlers run inside GuardWithStatus and read the active
// tab at the moment of the event. A pack change loads the pack first and only then takes the
// snapshot for its job. The button starts a run only when a job was given through SetValidationJob
// and the Validation tab is active.
constexpr juce::uint32 kValidateColour = 0xFF008000;
constexpr juce::uint32 kValidateOnColour = 0xFF0000FF;
} // namespace

ToolbarSoundDesigner::ToolbarSoundDesigner(SoundDesignerModeController& controller)
    : juce::Component("Sound design toolbar"), mController(&controller), mPackBox(controller),
      mValidateButton("Validate / Refresh")
{
    mPackBox.setTextWhenNothingSelected("Select Bank");
    mPackBox.setJustificationType(juce::Justification::centred);
    mValidateButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kValidateColour));
    mValidateButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(kValidateOnColour));
    mValidateButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mValidateButton.setEnabled(false);
    mValidateButton.setLookAndFeel(&mButtonLookAndFeel);
    mPackBox.setLookAndFeel(&mBoxLookAndFeel);
    mValidateButton.addListener(this);
    mPackBox.addListener(this);
    addAndMakeVisible(mValidateButton);
    addAndMakeVisible(mPackBox);
}

ToolbarSoundDesigner::~ToolbarSoundDesigner()
{
    mValidateButton.removeListener(this);
    mPackBox.removeListener(this);
}

void ToolbarSoundDesigner::resized()
{
    // Integer halves: a width of 301 gives each control 150 pixels and leaves the last column
    // uncovered.
    const int half = getWidth() / 2;
    mPackBox.setBounds(0, 0, half, getHeight());
    mValidateButton.setBounds(half, 0, half, getHeight());
}

void ToolbarSoundDesigner::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::transparentBlack);
}

void ToolbarSoundDesigner::SetValidationJob(ValidationJob job)
{
    mValidationJob = std::move(job);
    // Tests the member because the argument has been moved from; passing an empty function
    // disables the button again.
    mValidateButton.setEnabled(static_cast<bool>(mValidationJob));
}

void ToolbarSoundDesigner::ShowValidateButton(bool visible)
{
    mValidateButton.setVisible(visible);
    if (visible)
        mValidateButton.setButtonText("Validate/Refresh");
}

void ToolbarSoundDesigner::buttonClicked(juce::Button* button)
{
    if (button != &mValidateButton)
        return;
    GuardWithStatus(*mController, *this, "buttonClicked", [&] {
        // Checked again at the click, since the enabled state reflects only the job and not the
        // active tab.
        if (mController->mActiveTab != SoundDesignerModeController::kTabValidation || !mValidationJob)
            return;
        mController->RunJob(mValidationJob(mController->MakePackSnapshot()));
    });
}

void ToolbarSoundDesigner::SelectPackFromBox()
{
    const std::string text = mPackBox.getText().toStdString();
    mController->LoadPack(text == SoundDesignerModeController::kResultListName ? std::string() : text);
}

void ToolbarSoundDesigner::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &mPackBox)
        return;
    GuardWithStatus(*mController, *this, "comboBoxChanged", [&] {
        // Must come before the snapshot below, which would otherwise be made before the new pack
        // was loaded.
        SelectPackFromBox();
        const int tab = mController->mActiveTab;
        // On the other tabs a new choice just loads the pack and starts no job.
        if (tab == SoundDesignerModeController::kTabValidation || tab == SoundDesignerModeController::kTabFeatured)
            mController->RunJob(CollectPackPresets(*mController, mController->MakePackSnapshot()));
    });
}
} // namespace JuceKelvoraLib::SoundDesignManager
