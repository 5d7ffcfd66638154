/*
 * Edits one text block of the current step. The constructor fills the text editor and the style
 * box from the model, and the listener callbacks write later changes back through Substep(), which
 * finds the block by its index each time. Removing a block goes through the controller, whose
 * observers then rebuild the rows. A row can outlast its block for a while, so each callback
 * checks that there is still something to change.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/SubstepComponent.h"

#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

namespace JuceKelvoraLib::TutoEditor
{
namespace
{
// The styles a row offers, under item ids equal to their numbers.
constexpr int kSubstepFirstListedStyle = 1;
constexpr int kSubstepLastListedStyle = 7;
} // namespace

SubstepComponent::SubstepComponent(int index, TutoEditorController* controller, int width, int height)
    : mIndex(index), mController(controller)
{
    mEditor.setMultiLine(true, true);
    mEditor.setReturnKeyStartsNewLine(true);
    mEditor.addListener(this);
    addAndMakeVisible(mEditor);

    for (int style = kSubstepFirstListedStyle; style <= kSubstepLastListedStyle; ++style)
        mStyleBox.addItem(juce::String(std::string(kTutorialTextStyles[static_cast<size_t>(style)])), style);
    mStyleBox.setSelectedId(kSubstepFirstListedStyle, juce::sendNotificationAsync);
    mStyleBox.addListener(this);
    addAndMakeVisible(mStyleBox);

    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kRemoveColour));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    addAndMakeVisible(mRemoveButton);
    mRemoveButton.addListener(this);

    const TutoSubstep* substep = Substep();
    mEditor.setText(substep == nullptr ? juce::String() : juce::String::fromUTF8(substep->text.c_str()), true);
    // A style the box does not list selects nothing: getSelectedId() then gives 0, and
    // comboBoxChanged() leaves the block's style alone.
    mStyleBox.setSelectedId(substep == nullptr ? 0 : substep->style, juce::sendNotificationAsync);
    setBounds(getX(), getY(), width, height);
    setName("Substep " + juce::String(index));
}

SubstepComponent::~SubstepComponent()
{
    mRemoveButton.setLookAndFeel(nullptr);
}

// Looked up anew on every call, because erasing from the substeps vector would leave a kept
// pointer dangling. Index 2 in a step of two blocks gives null.
TutoSubstep* SubstepComponent::Substep() const
{
    if (mController == nullptr || !mController->IsLoaded())
        return nullptr;
    TutoStep* step = mController->GetCurrentStep();
    if (step == nullptr || mIndex < 0 || static_cast<size_t>(mIndex) >= step->substeps.size())
        return nullptr;
    return &step->substeps[static_cast<size_t>(mIndex)];
}

void SubstepComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void SubstepComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 800 by 40 the editor spans x 0 to 600, the style box 600 to 700 and the button 750 to
    // 800, the last two from y 10 to 30.
    mEditor.setBounds(0, 0, 6 * w / 8, h);
    mStyleBox.setBounds(6 * w / 8, h / 4, w / 8, h / 2);
    mRemoveButton.setBounds(15 * w / 16, h / 4, w / 16, h / 2);
}

void SubstepComponent::buttonClicked(juce::Button* button)
{
    if (button != &mRemoveButton)
        return;
    // The controller's observers rebuild the rows, this one included: nothing of it is
    // touched after the calls.
    TutoEditorController* controller = mController;
    const int index = mIndex;
    if (controller == nullptr || !controller->IsLoaded() || controller->GetCurrentStep() == nullptr)
        return;
    LoggedFailureOf("SubstepComponent", "buttonClicked", [controller, index] {
        // Once block 0 of three is gone, the old block 1 answers to index 0, so the rows' indices
        // are stale until the observers have run.
        controller->RemoveSubstep(*controller->GetCurrentStep(), index);
        controller->NotifyObservers();
        controller->RefreshHighlights();
    });
}

void SubstepComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != &mEditor)
        return;
    // toStdString() gives UTF-8, the encoding the constructor reads back with fromUTF8().
    if (TutoSubstep* substep = Substep())
        substep->text = mEditor.getText().toStdString();
}

void SubstepComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &mStyleBox)
        return;
    // No selection (a title or image block, which the box does not list) changes nothing.
    const int id = mStyleBox.getSelectedId();
    if (id <= 0 || id >= static_cast<int>(kTutorialTextStyles.size()))
        return;
    if (TutoSubstep* substep = Substep())
        substep->style = id;
}
} // namespace JuceKelvoraLib::TutoEditor
