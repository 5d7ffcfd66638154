#pragma once

// The right-hand panel of the tutorial editor: the current step's title, its text blocks, the
// preset it preloads, the components and zones it points at, and a spell check of its texts.
// It rebuilds itself from the controller's model at every change. Message thread only.

#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoPresetMove.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib::TutoEditor
{
class SubstepComponent;

class TutoStepEditor : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public TutoCompObserver
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr juce::uint32 kGreen = 0xFF008000;
    static constexpr juce::uint32 kDarkBlue = 0xFF00008B;
    static constexpr const char* kCaptureFailed = "Preset capture failed: ";

    explicit TutoStepEditor(TutoEditorController* controller);
    ~TutoStepEditor() override;

    void Update() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    // The step's preset path below the user presets folder, "/<instrument>/Tutorials/<stem>_StepN".
    std::string PresetPathOfCurrentStep() const;
    void SetFileRenamer(FileRenamer rename) { mRename = std::move(rename); }

    juce::Label& GetTitleLabel() { return mTitleLabel; }
    juce::TextEditor& GetTitleEditor() { return mTitleEditor; }
    juce::Label& GetPresetLabel() { return mPresetLabel; }
    juce::TextButton& GetSavePresetButton() { return mSavePresetButton; }
    juce::Component& GetSubstepList() { return mSubstepList; }
    juce::Viewport& GetSubstepViewport() { return mSubstepViewport; }
    juce::TextButton& GetAddTextButton() { return mAddTextButton; }
    juce::Component& GetWarningList() { return mWarningList; }
    juce::Viewport& GetWarningViewport() { return mWarningViewport; }
    juce::TextButton& GetComponentSelectionButton() { return mComponentSelectionButton; }
    juce::TextButton& GetZonesSelectionButton() { return mZonesSelectionButton; }
    juce::TextButton& GetCheckSpellButton() { return mCheckSpellButton; }
    std::vector<SubstepComponent*> GetRows() const;

private:
    void AddText();
    void ToggleZones();
    void CapturePreset();
    void CheckSpell();
    void ClearRows();
    void ClearWarnings();
    // The 0-based place of the current step in the list, -1 without one.
    int CurrentPosition() const;

    TutoEditorController* mController = nullptr;
    // Before every button that uses it, so that it outlives them.
    TELookAndFeel mLookAndFeel;
    juce::Label mTitleLabel;
    juce::TextEditor mTitleEditor;
    juce::Label mPresetLabel;
    juce::TextButton mSavePresetButton{"Save current state as preloaded preset"};
    juce::Component mSubstepList;
    juce::Viewport mSubstepViewport;
    juce::TextButton mAddTextButton{"Add Text"};
    juce::Component mWarningList;
    juce::Viewport mWarningViewport;
    juce::Label mSpellLabel;
    juce::TextButton mComponentSelectionButton{"Component Selection"};
    juce::TextButton mZonesSelectionButton{"Zones Selection"};
    juce::TextButton mCheckSpellButton{"Check Spell"};
    std::vector<std::unique_ptr<SubstepComponent>> mRows;
    std::vector<std::unique_ptr<juce::Label>> mWarningLabels;
    juce::Colour mBackgroundColour{kBackgroundColour};
    FileRenamer mRename = RenameFile;
    float mBottomButtonHeight = 30.0f;
    float mBottomButtonWidth = 0.0f;
    float mFieldWidth = 250.0f;
    float mRowHeight = 30.0f;
    float mWarningLineHeight = 16.0f;
    float mSubstepHeight = 60.0f;
    float mSubstepGap = 5.0f;
    float mMargin = 10.0f;
};
} // namespace JuceKelvoraLib::TutoEditor
