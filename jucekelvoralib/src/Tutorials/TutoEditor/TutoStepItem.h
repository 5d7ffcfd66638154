#pragma once

// One row of the tutorial editor's step list: the step's number and title, a lighter fill under
// the mouse, an outline for the current step; a click selects the step, "Remove" removes it.

#include "jucekelvoralib/src/Tutorials/TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace JuceKelvoraLib::TutoEditor
{
class TutoEditorController;

class TutoStepItem : public juce::ToggleButton, public juce::Button::Listener
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr juce::uint32 kSelectedColour = 0xFF007491;
    static constexpr juce::uint32 kHoverColour = 0xFF47474D;
    static constexpr juce::uint32 kRemoveColour = 0xFF8B0000;
    static constexpr int kTitleCharacters = 50;

    // number: the step's place shown to the author; stepIndex: its index in the controller.
    TutoStepItem(TutoEditorController* controller, int number, const std::string& title, int stepIndex,
                 bool selected);
    ~TutoStepItem() override;

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // The title as the item shows it: its first 50 characters, without line feeds.
    static juce::String ShownTitle(const std::string& title);

    const juce::Label& GetNumberLabel() const { return mNumberLabel; }
    const juce::Label& GetTitleLabel() const { return mTitleLabel; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }
    int GetStepIndex() const { return mStepIndex; }
    bool IsHovered() const { return mHovered; }
    bool IsSelected() const { return mSelected; }

private:
    TutoEditorController* mController = nullptr;
    // Before the buttons that use it, so that it outlives them.
    TELookAndFeel mLookAndFeel;
    juce::Label mNumberLabel;
    juce::Label mTitleLabel;
    juce::TextButton mRemoveButton{"Remove"};
    int mStepIndex = 0;
    juce::Colour mBackgroundColour{kBackgroundColour};
    juce::Colour mSelectedColour{kSelectedColour};
    juce::Colour mHoverColour{kHoverColour};
    bool mHovered = false;
    bool mSelected = false;
};
} // namespace JuceKelvoraLib::TutoEditor
