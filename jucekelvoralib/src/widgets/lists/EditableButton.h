#pragma once

// A row button whose label may be shortened with an ellipsis and renamed in place: a click on
// an editable button opens a text box over the label, Return commits, Escape or a click
// elsewhere abandons. It may carry an expand arrow at its left and hover-only child buttons at
// its right, shown while the pointer is anywhere over the row.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/MouseEnterGroup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <memory>
#include <string>
#include <string_view>

namespace JuceKelvoraLib
{
class TextBox;

// The highlight of the in-place editor: black or white by the perceived brightness of the
// background, at alpha 0.8 over it.
juce::Colour EditorSelectionColour(juce::Colour background);

class EditableButton : public Button, public DeclarativeUI::MouseEnterGroup, public juce::TextEditor::Listener
{
public:
    static constexpr int kDefaultEditorMaxLength = 16777215;
    static const char* const kDefaultEditorAllowedChars;

    EditableButton(const std::string& name, bool editable);
    ~EditableButton() override;

    // Reads "editable" and "respect-text-display" beside the button's toggle attributes.
    static EditableButton* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    // The steps of Create after the construction, shared with the derived items.
    static void ApplyLayoutAttributes(EditableButton& button, const XmlTools::Node* node, const ButtonAttributes& record,
                                      DeclarativeUI::SShared& shared);
    static bool ReadEditable(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    // A limit above 4 shows the first (limit - 4) characters, "..." and the last four; a limit
    // of 1 to 3 keeps only "..." and the last four; 0 shows the text whole (or the short form of
    // the configured full name).
    void SetText(std::string_view text) override;
    // The whole text, whatever the label shows.
    const std::string& GetText() const override;
    virtual const std::string& GetDisplayedText() const { return KDrawable::GetText(); }
    // The text last given to SetText.
    const std::string& GetFullText() const { return mFullText; }
    void SetFont(const juce::Font& font) override;
    void SetMaxDisplayChars(int count);
    int GetMaxDisplayChars() const { return mMaxDisplayChars; }

    // The one full name shown in a short form (its first eight characters and "."); empty: none.
    static void SetShortFormName(const std::string& fullName);
    static std::string ShortFormOf(const std::string& fullName);

    void ShowEditor();
    void HideEditor();
    bool IsEditorShowing() const;
    TextBox* GetEditor() const { return mEditor.get(); }
    bool IsEditable() const { return mEditable; }
    void SetToggleOnCommit(bool on) { mToggleOnCommit = on; }
    void SetShowFirstHoverChild(bool show) { mShowFirstHoverChild = show; }
    void SetRespectTextDisplay(bool respect) { mRespectTextDisplay = respect; }
    void SetEditorInputRestrictions(int maxLength, const std::string& allowed);
    int GetEditorMaxLength() const { return mEditorMaxLength; }
    const std::string& GetEditorAllowedChars() const { return mEditorAllowedChars; }

    void CreateExpandButton(float sizeFactor);
    Button* GetExpandButton() const { return mExpandButton.get(); }
    void ConfigureChildButton(Button& child, const std::string& iconText, const std::string& activeIconText,
                              float factor);
    void SetExpandButtonX(int x);
    void SetIconSize(int pixels) { mIconSize = pixels; }
    void SetActionButtonSize(int pixels) { mActionButtonSize = pixels; }
    // Where the label's text, and the editor, begin.
    int GetTextStart() const { return mTextStart; }

    juce::Component* GetFirstHoverChild() const { return mFirstHoverChild.get(); }
    juce::Component* GetSecondHoverChild() const { return mSecondHoverChild.get(); }
    juce::Component* GetWideActionChild() const { return mWideActionChild.get(); }

    virtual void OnGroupEnter(const juce::MouseEvent& event);
    virtual void OnGroupExit(const juce::MouseEvent& event);
    void OnMouseEnteredGroup(const juce::MouseEvent& event) override;
    void OnMouseLeftGroup(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void LayoutChildren() override;

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    // The item that takes a new name typed into the panel.
    void SetAdditionalElement(bool additional) { mAdditionalElement = additional; }
    bool IsAdditionalElement() const { return mAdditionalElement; }
    // Pixels the label moves right (negative: left).
    void SetTextOffsetX(int pixels);
    int GetTextOffsetX() const { return mTextOffsetX; }

    // The icon beside the text.
    void SetIcon(const std::string& text, bool on);
    // The owned cross child, a square at the right end whose glyph is fontHeight times its
    // side high; null removes and deletes it.
    void SetCross(std::unique_ptr<DeclarativeUI::SmartComponent> cross, float fontHeight = 1.0f);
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

protected:
    // The children derived rows create; each is owned here and added hidden.
    void SetWideActionChild(std::unique_ptr<juce::Component> child);
    void SetExtraChild(std::unique_ptr<juce::Component> child);
    void SetHoverChildren(std::unique_ptr<juce::Component> first, std::unique_ptr<juce::Component> second);
    // Active or normal text colour, or the hover colour while hovered and not pressed.
    void ApplyTextColourRule();

private:
    void CreateEditor();
    void AdoptChild(std::unique_ptr<juce::Component>& slot, std::unique_ptr<juce::Component> child);

    std::unique_ptr<TextBox> mEditor;
    std::unique_ptr<juce::Component> mWideActionChild;
    std::unique_ptr<juce::Component> mExtraChild;
    std::unique_ptr<juce::Component> mFirstHoverChild;
    std::unique_ptr<juce::Component> mSecondHoverChild;
    std::unique_ptr<Button> mExpandButton;
    bool mShowFirstHoverChild = false;
    bool mToggleOnCommit = false;
    int mExpandButtonX = -1;
    int mMaxDisplayChars = 0;
    std::string mFullText;
    bool mSettingText = false;
    int mEditorMaxLength = kDefaultEditorMaxLength;
    std::string mEditorAllowedChars;
    bool mEditable;
    bool mRespectTextDisplay = false;
    int mIconSize = -1;
    int mActionButtonSize = -1;
    // Added to the label's text x, as a fraction of the width.
    float mTextIndent = 0;
    int mTextStart = 0;
    bool mAdditionalElement = false;
    int mTextOffsetX = 0;
    DeclarativeUI::SmartComponent* mCross = nullptr;
    float mCrossFontHeight = 1.0f;
};
} // namespace JuceKelvoraLib
