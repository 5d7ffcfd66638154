#pragma once

// A toggle button whose label may be shortened with an ellipsis and, later, renamed in place.
// The filter panels build one per value; the in-place editor is not there yet, so ShowEditor
// and HideEditor do nothing.

#include "jucekelvoralib/src/widgets/Button.h"

#include <memory>
#include <string>
#include <string_view>

namespace JuceKelvoraLib
{
class EditableButton : public Button
{
public:
    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    // The text shown is the full text cut to the ellipsis length (0 shows it whole).
    void SetText(std::string_view text) override;
    // The text before the ellipsis.
    const std::string& GetFullText() const { return mFullText; }
    void SetMaxDisplayChars(int count);
    int GetMaxDisplayChars() const { return mMaxDisplayChars; }

    void ShowEditor() {}
    void HideEditor() {}
    bool IsEditorShowing() const { return false; }
    bool IsEditable() const { return mEditable; }

    // The item that takes a new name typed into the panel.
    void SetAdditionalElement(bool additional) { mAdditionalElement = additional; }
    bool IsAdditionalElement() const { return mAdditionalElement; }
    // Pixels the label moves right (negative: left).
    void SetTextOffsetX(int pixels);
    int GetTextOffsetX() const { return mTextOffsetX; }

    // The icon beside the text.
    void SetIcon(const std::string& text, bool on);
    // The owned cross child; null removes and deletes it.
    void SetCross(std::unique_ptr<DeclarativeUI::SmartComponent> cross);
    DeclarativeUI::SmartComponent* GetCross() const { return mCross; }

    // The state colours: the text, background and border of either state and on hover.
    void SetStateTextColours(juce::Colour on, juce::Colour off, juce::Colour hover);
    void SetToggledOnTextColour(juce::Colour on);
    void SetToggledOffTextColour(juce::Colour off);
    void SetStateBackgrounds(juce::Colour on, juce::Colour off);
    void SetStateBorderColours(juce::Colour on, juce::Colour hover);
    juce::Colour GetToggledOnTextColour() const { return mTextColourActive; }
    juce::Colour GetToggledOffTextColour() const { return mTextColourInactive; }
    juce::Colour GetToggledOnBorderColour() const { return mBorderColourActive; }
    juce::Colour GetHoverBorderColour() const { return mBorderColourHover; }
    juce::Colour GetBorderColour() const { return mBorderColour; }
    // Refreshes the state image drawn for the current size and state.
    void UpdateImages() { repaint(); }

private:
    std::string mFullText;
    int mMaxDisplayChars = 0;
    bool mEditable;
    bool mAdditionalElement = false;
    int mTextOffsetX = 0;
    DeclarativeUI::SmartComponent* mCross = nullptr;
};
} // namespace JuceKelvoraLib
