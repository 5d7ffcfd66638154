#pragma once

// The "Utilities" page: bank-wide edits of the current preset list (affixes, capitalised
// names, the instrument, the macros), the check that every preset has one instrument, and
// one parameter got (filtered into the browser and a CSV file) or set across the list. The
// page only reads its controls at the click and starts the operations; the long ones run as
// the controller's task.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"
#include "jucekelvoralib/src/sounddesign/Views/TypeaheadEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace JuceKelvoraLib::SoundDesignManager
{
class TabUtils : public juce::Component,
                 public juce::Button::Listener,
                 public juce::ComboBox::Listener,
                 public ObserverSoundDesigner
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr juce::uint32 kGreenButtonColour = 0xFF008000;
    static constexpr juce::uint32 kOrangeButtonColour = 0xFFFFA500;
    static constexpr juce::uint32 kCheckButtonColour = 0xFF47464D;
    static constexpr int kLineThickness = 2;
    // The catalogue entries the instrument box offers: 0 to 60.
    static constexpr int kOfferedInstruments = 61;
    static constexpr int kValueLength = 10;
    static constexpr const char* kValueCharacters = "0123456789.";

    explicit TabUtils(SoundDesignerModeController& controller);
    ~TabUtils() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void OnPresetListChanged() override;
    void OnStateChanged(const int&) override {}

    // "Check": whether every preset of the current list has one instrument (message thread).
    void CheckSameInstrument();

    juce::TextEditor& GetAffixEditor() { return mAffixEditor; }
    juce::ComboBox& GetAffixPositionBox() { return mAffixPositionBox; }
    juce::ComboBox& GetAffixActionBox() { return mAffixActionBox; }
    juce::TextButton& GetAffixButton() { return mAffixButton; }
    juce::TextButton& GetFormatNameButton() { return mFormatNameButton; }
    juce::TextButton& GetCheckButton() { return mCheckButton; }
    juce::Label& GetParameterLabel() { return mParameterLabel; }
    TypeaheadEditor& GetParameterEditor() { return mParameterEditor; }
    juce::ComboBox& GetOperatorBox() { return mOperatorBox; }
    juce::TextEditor& GetValueEditor() { return mValueEditor; }
    juce::TextButton& GetGetSetButton() { return mGetSetButton; }
    juce::TextButton& GetResetResultListButton() { return mResetResultListButton; }
    juce::Label& GetInstrumentLabel() { return mInstrumentLabel; }
    juce::ComboBox& GetInstrumentBox() { return mInstrumentBox; }
    juce::TextButton& GetSetInstrumentButton() { return mSetInstrumentButton; }
    juce::TextButton& GetResetMacrosButton() { return mResetMacrosButton; }
    juce::ComboBox& GetBasePresetBox() { return mBasePresetBox; }

private:
    // The task's refusal while one runs; true when refused.
    bool RefusedForTask();
    // Every button, shown or not: they share the look.
    std::array<juce::TextButton*, 9> AllButtons();
    void StartParameterFlow();
    void SetInstrument();
    void ReloadSelectedPack();

    SoundDesignerModeController& mController;
    SDLookAndFeel mLookAndFeel;
    juce::Label mAffixLabel;
    juce::TextEditor mAffixEditor;
    juce::ComboBox mAffixPositionBox;
    juce::ComboBox mAffixActionBox;
    juce::TextButton mAffixButton{"OK"};
    juce::Label mFormatNameLabel;
    juce::TextButton mFormatNameButton{"AAA -> Aaa"};
    juce::TextButton mCheckButton{"Check"};
    juce::Label mParameterLabel;
    TypeaheadEditor mParameterEditor;
    juce::ComboBox mOperatorBox;
    juce::TextEditor mValueEditor;
    juce::TextButton mGetSetButton{"GET"};
    juce::TextButton mResetResultListButton{"Reset RL"};
    juce::Label mInstrumentLabel;
    juce::ComboBox mInstrumentBox;
    juce::TextButton mSetInstrumentButton{"SET"};
    // Laid out, never shown: their operations have no control on the page.
    juce::TextButton mConvertToMultiButton;
    juce::TextButton mResetMacrosButton{"ResetMacros"};
    juce::Label mBasePresetLabel;
    juce::ComboBox mBasePresetBox;
    juce::TextButton mDuplicateFxButton;
    juce::Colour mBackgroundColour{kBackgroundColour};
    int mLineThickness = kLineThickness;
};
} // namespace JuceKelvoraLib::SoundDesignManager
