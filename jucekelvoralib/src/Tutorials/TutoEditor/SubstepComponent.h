#pragma once

// One text block of the current step in the step editor: a multi-line editor for its text, a
// combo box for its style and a "Remove" button. Every change goes straight into the
// controller's model; the row keeps nothing but its index.

#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib::TutoEditor
{
class SubstepComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::ComboBox::Listener,
                         public TutoCompObserver
{
public:
    static constexpr juce::uint32 kRemoveColour = 0xFF8B0000;

    // The row of substep `index` of the controller's current step, at its place in the parent,
    // width wide and height high.
    SubstepComponent(int index, TutoEditorController* controller, int width, int height);
    ~SubstepComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void Update() override {}

    int GetIndex() const { return mIndex; }
    juce::TextEditor& GetEditor() { return mEditor; }
    juce::ComboBox& GetStyleBox() { return mStyleBox; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }

private:
    // The row's substep, or null with nothing loaded, no current step or no such substep.
    TutoSubstep* Substep() const;

    int mIndex = 0;
    // Before the button that uses it, so that it outlives it.
    TELookAndFeel mLookAndFeel;
    juce::TextEditor mEditor;
    juce::ComboBox mStyleBox;
    juce::TextButton mRemoveButton{"Remove"};
    TutoEditorController* mController = nullptr;
};
} // namespace JuceKelvoraLib::TutoEditor
