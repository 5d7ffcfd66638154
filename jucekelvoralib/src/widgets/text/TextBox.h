#pragma once

// The library's text entry: a smart component that owns a text editor, paints its own
// background, border and (outside editing) its own text, restricts what is typed by a data
// type and a length, and normalises the text again when it is committed (numbers
// re-formatted, long texts shown cut with "..."). The committed text is the component's text.
//
// The "filename" data type only drops the characters that can never be typed into a file
// name; "", ".", "..", names ending in dots or blanks and overlong names still pass. Every
// caller that uses the text as a file name checks it as one path component with
// IsSafeNameComponent (Preset/Records/PresetNameValidation.h) before any file operation.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class TextBox;

// Ends the editing of its box when the mouse goes down outside it while its editor has the
// keyboard focus.
class GlobalMouseHandler : public juce::MouseListener
{
public:
    explicit GlobalMouseHandler(TextBox* box) : mBox(box) {}
    void mouseDown(const juce::MouseEvent& event) override;

private:
    TextBox* mBox;
};

// Drops every character of a list from the input, then keeps what the maximum length allows.
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    RemoveCharactersFilter(const juce::String& charactersToRemove, int maxLength)
        : mCharactersToRemove(charactersToRemove), mMaxLength(maxLength)
    {
    }
    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override;

private:
    juce::String mCharactersToRemove;
    int mMaxLength;
};

// The box's editor: a text editor whose undo transactions the box may start.
class TextBoxEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;
    using juce::TextEditor::newTransaction;
};

class TextBox : public DeclarativeUI::SmartComponent, public juce::TextEditor::Listener
{
public:
    // The order matters: the types above kLimitedString are the numeric ones.
    enum EDataType : int
    {
        kString = 0,
        kFilename = 1,
        kLimitedString = 2,
        kDecimal = 3,
        kHexadecimal = 4,
    };

    // "max-length" above this is refused: the input filter allocates by it.
    static constexpr int kMaxLengthLimit = 1000000;

    struct STextBoxAttribute
    {
        int dataType = kString;
        bool editable = false;
        bool showScrollbar = false;
        bool multiline = false;
        bool returnStartsNewLine = false;
        bool immediateTextUpdate = true;
        uint32_t passwordChar = 0;
        int maxLength = 0;
        juce::Colour highlightColour{DeclarativeUI::kUnsetColour};
        juce::Colour highlightedTextColour{DeclarativeUI::kUnsetColour};
        juce::Colour focusedBorderColour{DeclarativeUI::kUnsetColour};
        std::string emptyText;
        int discreteOffset = 0;
        bool ellipsize = false;
        bool hideEditorIfNotFocused = false;
        bool dontEditOnSimpleClick = false;
    };

    TextBox(const std::string& name, const STextBoxAttribute& attributes);
    ~TextBox() override;

    // Raises CException for a bad value (see TextBoxAttributes.cpp).
    static STextBoxAttribute GetTextBoxAttribute(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

    // ---- Toolkit and smart component overrides ----
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void enablementChanged() override;
    void focusGained(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void SetTextColour(const juce::Colour& colour) override;
    const AttributesMap& GetAttributesMap() const override;
    void SetFont(const juce::Font& font) override;

    // ---- Editor callbacks ----
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    virtual void NotifyEditingEnded(bool validated);
    virtual void NotifyTextChanged();

    // ---- Operations callers use directly ----
    // Commits the text, then puts the caret at the start of its line; the tooltip shows it.
    void SetText(const char* text, size_t length);
    void SetText(const std::string& text) { SetText(text.data(), text.size()); }
    void CommitText();
    void FilterInputText(const char* text, size_t length);
    void SetEditingState(bool editing);
    void SetEditable(bool editable);
    void MoveCaretToEnd();
    void SetPlaceholderText(const std::string& text);
    void SetInputRestrictions(int maxLength, const std::string& allowedCharacters);
    void SelectAll();
    void FinishEditingIfFocused();

    bool IsEditing() const { return mEditing; }
    bool IsEditable() const { return mEditable; }
    // The "ellipsize" attribute: a text too wide for the box is shown cut.
    bool GetEllipsizeText() const { return mEllipsizeText; }
    int GetDataType() const { return mDataType; }
    // The editor has the keyboard focus, or a component inside it has.
    bool EditorHasFocus() const;

    TextBoxEditor mEditor;
    // Callers switch it off to keep the keyboard focus where it is.
    bool mGrabFocusOnStateChange = true;
    // The last commit showed the text cut, with "...".
    bool mTextShortened = false;
    // That cut text, as the editor got it; a commit of it is no text of the user's.
    juce::String mShortenedText;

protected:
    friend class GlobalMouseHandler;
    friend struct TextBoxTable;

    // Runs a callback of the toolkit or a slot: an exception is logged under "gui" with the
    // box's name and does not leave it.
    template <class Call>
    void Guarded(const char* where, Call&& call);
    // Logs under "gui" and, while the box lives, ends its edit gesture.
    static void LogCallbackException(TextBox* box, const char* where, const char* what);
    // A bound box ends its parameter's edit gesture here; the plain box has none.
    virtual void EndEditGesture() {}
    // Editable, and the box and all its parents enabled.
    bool IsEditableAndEnabled() const;
    // The display text of a committed text, cut to the editor's width when asked.
    std::string DisplayText(const std::string& committed);
    // Puts a committed text into the editor: whole while the box is edited, else as displayed.
    void ShowInEditor(const std::string& committed);
    // Edited: in the editing state, or the editor has the focus.
    bool ShowsWholeText() const;
    // Editing starts: a shortened display gives way to the whole text, caret at its end.
    void ShowWholeText();
    // The editor's visibility, and the drawable's text, outside editing.
    void ShowEditorForText(const std::string& text);
    void ApplyEditingColours(bool editing);
    void UpdateEditorLayout();
    juce::Font EditorFont() const;
    juce::Colour PlaceholderColour() const;

    int mDataType;
    bool mEditable = false;
    bool mShowScrollbar = false;
    bool mInWheelEvent = false;
    std::string mPlaceholderText;
    bool mImmediateTextUpdate = true;
    int mDiscreteOffset = 0;
    bool mEllipsizeText = false;
    bool mHideEditorIfNotFocused = false;
    bool mEditing = false;
    bool mDontEditOnSimpleClick = false;
    bool mFinishPending = false;
    // False only while SetEditable(false) commits: a bound box opens no gesture then.
    bool mGestureAllowed = true;
    juce::Colour mFocusedBorderColour{DeclarativeUI::kUnsetColour};
    juce::Colour mNormalBorderColour{DeclarativeUI::kUnsetColour};
    juce::Colour mNormalBackgroundColour;
    GlobalMouseHandler mGlobalMouseHandler{this};
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mReturnKeyPressedSignal;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mEscapeKeyPressedSignal;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mTextValidatedSignal;
    // Always empty: committed strings pass the input filter as if typed into an empty box.
    std::unique_ptr<juce::TextEditor> mEmptyEditor;
};
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib
{
template <class Call>
void TextBox::Guarded(const char* where, Call&& call)
{
    juce::Component::SafePointer<juce::Component> self(this);
    // CException is a std::exception: one handler takes both.
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        LogCallbackException(self != nullptr ? this : nullptr, where, error.what());
    }
}
} // namespace JuceKelvoraLib
