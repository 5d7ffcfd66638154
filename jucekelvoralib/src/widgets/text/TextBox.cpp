/*
 * Wraps a JUCE text editor in a component that keeps the committed text itself and lets the editor
 * hold what is being typed or a shortened display of it. Mouse events reach the box first and are
 * passed on to the editor; Return, a lost focus, a press elsewhere or, if set, each change leads
 * to CommitText, and FilterInputText cleans the text, stores it and tells listeners and signals.
 * mEditing and the editor's focus decide whether the whole text or the ellipsized one is shown,
 * and mTextShortened keeps the latter from being committed. Callbacks may delete the box, so code
 * that goes on after them checks a SafePointer first.
 */
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "jucekelvoralib/src/Preset/Records/PresetNaming.h"
#include "jucekelvoralib/src/widgets/text/TextBoxNumbers.h"

#include "basictools/Log.h"

#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const juce::Colour kTransparentBlack(0x00000000u);

// Rounds up so that a partly covered pixel counts: a text 99.2 wide measures 100 and does not fit
// into 99.
int CeilWidth(const juce::Font& font, const juce::String& text)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}
} // namespace

void GlobalMouseHandler::mouseDown(const juce::MouseEvent& event)
{
    TextBox* box = mBox;
    if (box == nullptr)
        return;
    box->Guarded("GlobalMouseHandler::mouseDown", [&] {
        // The press can come from a component anywhere on the desktop, so the test uses screen
        // coordinates. Presses inside the box are left to its own mouseDown.
        if (box->getScreenBounds().contains(event.getScreenPosition()) || !box->EditorHasFocus())
            return;
        // Set before SetEditingState, which may take the focus from the editor:
        // textEditorFocusLost reads the flag, clears it and reports the editing as ended and
        // validated.
        box->mFinishPending = true;
        box->SetEditingState(false);
    });
}

juce::String RemoveCharactersFilter::filterNewText(juce::TextEditor& editor, const juce::String& newInput)
{
    juce::String kept = newInput.removeCharacters(mCharactersToRemove);
    // The new input replaces the highlighted characters, so those do not count against the limit.
    // With a limit of 10, 8 characters in the editor and 3 of them highlighted, 10 - (8 - 3) = 5
    // new characters are kept. A limit of 0 or less means no limit.
    if (mMaxLength > 0)
        kept = kept.substring(0, mMaxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength()));
    return kept;
}

// Accepts a null box, for a callback during which the box was deleted: the problem is still
// logged, but there is no gesture left to end.
void TextBox::LogCallbackException(TextBox* box, const char* where, const char* what)
{
    const std::string name = box != nullptr ? box->getName().toStdString() : std::string("(deleted)");
    CLog::Instance()->Log("gui", CLog::kError, "TextBox.cpp:", __LINE__, " [ ", where, " ] ", "textbox ", name, ": ",
                          what);
    if (box == nullptr)
        return;
    // Ending the gesture may throw as well. That second exception is logged here so that it does
    // not leave the error handler.
    try
    {
        box->EndEditGesture();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "TextBox.cpp:", __LINE__, " [ ", where, " ] ", "textbox ", name,
                              ": ", error.what());
    }
}

TextBox::TextBox(const std::string& name, const STextBoxAttribute& attributes)
    : SmartComponent(name), mEditor(juce::String(name) + " TextEditor"), mDataType(attributes.dataType),
      mPlaceholderText(attributes.emptyText), mDontEditOnSimpleClick(attributes.dontEditOnSimpleClick)
{
    juce::Desktop::getInstance().addGlobalMouseListener(&mGlobalMouseHandler);
    SetTextDisplay(false);
    // Must be saved before SetEditable below: its enablementChanged replaces the background with
    // the overlay colour when the box is not editable.
    mNormalBackgroundColour = mBgColour;

    SetEditable(attributes.editable);
    enablementChanged();

    addAndMakeVisible(mEditor);
    mEditor.addListener(this);
    // The box takes the mouse and hands the events on in the editor's coordinates.
    mEditor.setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(true);

    const int maxLength = attributes.maxLength;
    switch (mDataType)
    {
    case kFilename:
        // The true hands the filter over to the editor, which deletes it.
        mEditor.setInputFilter(new RemoveCharactersFilter("\\/:*?\"<>|", maxLength), true);
        break;
    case kLimitedString:
        mEditor.setInputRestrictions(maxLength, kPresetNameCharacters);
        break;
    case kDecimal:
        mEditor.setInputRestrictions(maxLength, "0123456789");
        break;
    case kHexadecimal:
        // The "x" lets "0x" be typed.
        mEditor.setInputRestrictions(maxLength, "0123456789ABCDEFabcdefx");
        break;
    default:
        mEditor.setInputRestrictions(maxLength, juce::String());
        break;
    }
    if (attributes.passwordChar != 0)
        mEditor.setPasswordCharacter(static_cast<juce::juce_wchar>(attributes.passwordChar));

    // The box paints background and border itself.
    for (int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::focusedOutlineColourId,
                   juce::TextEditor::outlineColourId, juce::TextEditor::shadowColourId})
        mEditor.setColour(id, kTransparentBlack);
    mShowScrollbar = attributes.showScrollbar;
    mEditor.setScrollbarsShown(mShowScrollbar);

    SetBgColour(juce::Colours::black);
    SetTextColour(juce::Colours::white);
    SetBorderColour(juce::Colours::white);
    // kUnsetColour marks an attribute that was not given; the editor then keeps the colour it has.
    if (attributes.highlightColour.getARGB() != kUnsetColour)
        mEditor.setColour(juce::TextEditor::highlightColourId, attributes.highlightColour);
    if (attributes.highlightedTextColour.getARGB() != kUnsetColour)
        mEditor.setColour(juce::TextEditor::highlightedTextColourId, attributes.highlightedTextColour);
    if (attributes.focusedBorderColour.getARGB() != kUnsetColour)
        mFocusedBorderColour = attributes.focusedBorderColour;

    mHideEditorIfNotFocused = attributes.hideEditorIfNotFocused;
    mEditor.setMultiLine(attributes.multiline, true);
    mEditor.setReturnKeyStartsNewLine(attributes.returnStartsNewLine);
    SetEditingState(false);
    mImmediateTextUpdate = attributes.immediateTextUpdate;
    mDiscreteOffset = attributes.discreteOffset;
    mEllipsizeText = attributes.ellipsize;
    if (!mPlaceholderText.empty())
        SetPlaceholderText(mPlaceholderText);

    mTextValidatedSignal = std::make_unique<SignalOf<e_void_string>>();
    RegisterSignal("TextValidatedSuccessfully", e_void_string, mTextValidatedSignal.get());
}

TextBox::~TextBox()
{
    mEditor.removeListener(this);
    // The handler is a member of the box, so the desktop must forget it before it is destroyed.
    juce::Desktop::getInstance().removeGlobalMouseListener(&mGlobalMouseHandler);
    // No consumer may find the signals by name once they are freed.
    if (mReturnKeyPressedSignal != nullptr)
        UnregisterSignal("ReturnKeyPressed");
    if (mEscapeKeyPressedSignal != nullptr)
        UnregisterSignal("EscapeKeyPressed");
    UnregisterSignal("TextValidatedSuccessfully");
}

bool TextBox::IsEditableAndEnabled() const
{
    return mEditable && isEnabled();
}

bool TextBox::EditorHasFocus() const
{
    return mEditor.hasKeyboardFocus(true);
}

juce::Font TextBox::EditorFont() const
{
    return GetFont();
}

// Follows the text colour at about 70 percent opacity (0xB3 is 179 of 255). The editor is given
// the finished colour, so SetPlaceholderText has to run again whenever the text colour changes.
juce::Colour TextBox::PlaceholderColour() const
{
    return KDrawable::GetTextColour().withAlpha(static_cast<juce::uint8>(0xB3));
}

// ---- Mouse and focus ----

void TextBox::mouseDown(const juce::MouseEvent& event)
{
    // The base class handler may delete the box, so the pointer is taken before the call and
    // tested after it.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(event);
    if (self == nullptr || !IsEditableAndEnabled())
        return;
    Guarded("mouseDown", [&] {
        mEditor.grabKeyboardFocus();
        // With mDontEditOnSimpleClick a first click leaves the box out of editing, while a click
        // during editing keeps it there. This comes before the editor gets the press, because
        // showing the whole text moves the caret and would undo the place the click chose.
        SetEditingState(!mDontEditOnSimpleClick || mEditing);
        if (self == nullptr)
            return;
        mEditor.mouseDown(event.getEventRelativeTo(&mEditor));
        repaint();
    });
}

void TextBox::mouseDrag(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(event);
    if (self == nullptr || !IsEditableAndEnabled() || !mEditor.isCaretVisible())
        return;
    Guarded("mouseDrag", [&] { mEditor.mouseDrag(event.getEventRelativeTo(&mEditor)); });
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDoubleClick(event);
    if (self == nullptr || !IsEditableAndEnabled())
        return;
    Guarded("mouseDoubleClick", [&] {
        // A double click starts editing even with mDontEditOnSimpleClick. mEditing is set first
        // because it decides whether later updates show the whole text or the shortened one.
        mEditing = true;
        ShowWholeText();
        ApplyEditingColours(true);
        if (mHideEditorIfNotFocused)
        {
            mEditor.setVisible(true);
            SetTextDisplay(false);
        }
        if (mGrabFocusOnStateChange)
            mEditor.grabKeyboardFocus();
        mEditor.newTransaction();
        // Puts the caret at the start of its line and then selects to the end of the text. In a
        // single-line box that is everything, so the next key replaces it.
        mEditor.moveCaretToStartOfLine(false);
        mEditor.moveCaretToEnd(true);
        repaint();
    });
}

void TextBox::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (mInWheelEvent)
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // The parent gets the wheel first, so a surrounding view can scroll even when the pointer is
    // over the box. The editor gets it too if scrollbars are shown.
    if (juce::Component* parent = getParentComponent())
        parent->mouseWheelMove(event.getEventRelativeTo(parent), wheel);
    if (self == nullptr || !mShowScrollbar)
        return;
    // The editor hands a wheel it cannot use to its parent, this box: the guard stops that.
    const juce::ScopedValueSetter<bool> inWheel(mInWheelEvent, true);
    mEditor.mouseWheelMove(event.getEventRelativeTo(&mEditor), wheel);
}

void TextBox::enablementChanged()
{
    const bool enabled = isEnabled();
    // The background is chosen anew from mNormalBackgroundColour at each call, so that field must
    // hold the wanted colour before this runs.
    SetBgColour(mEditable && enabled ? mNormalBackgroundColour : mDisabledOverlayColour);
    ApplyTextColourForEnablement();
    // A box disabled while editing leaves no gesture open.
    if (!enabled)
        Guarded("enablementChanged", [&] { EndEditGesture(); });
    repaint();
}

void TextBox::focusGained(FocusChangeType cause)
{
    // Focus coming by Tab or by a click on the box moves on to the editor. Focus taken directly in
    // code stays on the box; otherwise SetEditingState(false), which grabs it for the box, would
    // send it straight back into the editor.
    if (cause == focusChangedByTabKey || (cause == focusChangedByMouseClick && isMouseOver()))
    {
        mEditor.grabKeyboardFocus();
        mEditor.moveCaretToEnd();
    }
}

void TextBox::focusOfChildComponentChanged(FocusChangeType /*cause*/)
{
    const bool focused = IsEditableAndEnabled() && EditorHasFocus();
    if (focused)
        ShowWholeText();
    // The box itself wants no focus while the editor has it, and wants it again afterwards so that
    // Tab can enter through focusGained.
    setWantsKeyboardFocus(!focused);
    ApplyEditingColours(focused);
    // Scrolls a long text back to its beginning once the user has left it.
    if (!focused)
        mEditor.setCaretPosition(0);
}

// ---- Layout and look ----

void TextBox::UpdateAfterChildrenLoading()
{
    UpdateEditorLayout();
    mEditor.setColour(juce::TextEditor::textColourId, KDrawable::GetTextColour());
    if (!mPlaceholderText.empty())
        SetPlaceholderText(mPlaceholderText);
    mNormalBorderColour = GetBorder() ? mBorderColour : juce::Colour(kUnsetColour);
    if (!GetBorder())
        mBorderColour = juce::Colour(kUnsetColour);
    // On, so that the focused border can show.
    SetBorder(true);
    // Taken once the box is loaded, so it replaces the colour saved in the constructor, and before
    // enablementChanged, which may put the overlay colour in its place.
    mNormalBackgroundColour = mBgColour;
    enablementChanged();
}

void TextBox::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdateEditorLayout();
}

// Positions are fractions of the component's size. A text area width or height of 0 or less means
// the rest of the box: with W 200, rel.w 1 and text.x 0.1 the editor starts at 20 and is 180 wide,
// while a text.w of 0.5 makes it 100 wide. In a single-line box 30 high, a font 14 high gets a top
// indent of 8.
void TextBox::UpdateEditorLayout()
{
    const double W = getWidth();
    const double H = getHeight();
    const SRelative& rel = GetRelBounds();
    const SRelative& text = mTextArea;
    const int x = static_cast<int>((rel.x + text.x) * W);
    const int y = static_cast<int>((rel.y + text.y) * H);
    const int w = static_cast<int>(text.w > 0 ? rel.w * text.w * W : (rel.w - text.x) * W);
    const int h = static_cast<int>(text.h > 0 ? rel.h * text.h * H : (rel.h - text.y) * H);
    mEditor.setBounds(x, y, w, h);
    const juce::Font font = EditorFont();
    if (!mEditor.isMultiLine())
    {
        mEditor.setBorder(juce::BorderSize<int>(0));
        // Centres one line.
        mEditor.setIndents(4, (h - static_cast<int>(font.getHeight())) / 2);
    }
    else
    {
        // The lines start at the text area's corner, where the box draws them while not editing.
        mEditor.setBorder(juce::BorderSize<int>(0));
        mEditor.setIndents(0, 0);
    }
    mEditor.applyFontToAllText(font);
}

void TextBox::SetTextColour(const juce::Colour& colour)
{
    SmartComponent::SetTextColour(colour);
    mEditor.setColour(juce::TextEditor::textColourId, KDrawable::GetTextColour());
    if (!mPlaceholderText.empty())
        SetPlaceholderText(mPlaceholderText);
    // Text already in the editor keeps the colour it was typed in: set it again.
    const juce::String text = mEditor.getText();
    // The editor ignores a setText with the text it already has, so it is emptied first. The false
    // in both calls keeps listeners from seeing the short empty state.
    mEditor.setText(juce::String(), false);
    mEditor.setText(text, false);
    repaint();
}

void TextBox::SetFont(const juce::Font& font)
{
    KDrawable::SetFont(font);
    mEditor.applyFontToAllText(EditorFont());
}

void TextBox::ApplyEditingColours(bool editing)
{
    if (editing)
    {
        SetBorderColour(mFocusedBorderColour);
        // Without a focused border colour the caret takes the text colour, so it stays visible.
        mEditor.setColour(juce::CaretComponent::caretColourId, mFocusedBorderColour.getARGB() == kUnsetColour
                                                                   ? KDrawable::GetTextColour()
                                                                   : mFocusedBorderColour);
    }
    else
        SetBorderColour(mNormalBorderColour);
    repaint();
}

void TextBox::ShowEditorForText(const std::string& text)
{
    if (!mHideEditorIfNotFocused || mEditing)
        return;
    // An empty text keeps the editor visible so that its placeholder can show; any other text is
    // drawn by the box. Editor and box text are switched in opposite ways, so the text is not
    // drawn twice.
    mEditor.setVisible(text.empty());
    SetTextDisplay(!mEditor.isVisible());
}

// ---- Editing ----

void TextBox::SetEditingState(bool editing)
{
    // Set before anything is shown, because ShowInEditor asks ShowsWholeText, which reads it.
    mEditing = editing;
    if (editing)
        ShowWholeText();
    // An edit not yet committed stays in the editor for the commit that follows.
    else if (mEditor.getText() == juce::String::fromUTF8(GetText().c_str()))
        ShowInEditor(GetText());
    ApplyEditingColours(editing);
    if (mHideEditorIfNotFocused)
    {
        mEditor.setVisible(editing || mEditor.isEmpty());
        SetTextDisplay(!mEditor.isVisible());
    }
    if (!mGrabFocusOnStateChange)
        return;
    if (editing)
    {
        mEditor.grabKeyboardFocus();
        return;
    }
    mEditor.setCaretPosition(0);
    // A component that does not want the focus cannot take it, and focusOfChildComponentChanged
    // switches that wish off while the editor is focused. It is switched on for the grab and then
    // put back.
    const bool wants = getWantsKeyboardFocus();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    setWantsKeyboardFocus(wants);
}

void TextBox::SetEditable(bool editable)
{
    mGestureAllowed = false;
    if (!editable)
    {
        // Typed text is committed while the editor is still enabled, so making the box read-only
        // does not lose it.
        CommitText();
        SetEditingState(false);
    }
    mGestureAllowed = true;
    mEditor.setEnabled(editable);
    // Changed after the pending commit and before enablementChanged, which picks the colours from
    // it.
    mEditable = editable;
    // Editing is over for the parameter too.
    if (!editable)
        EndEditGesture();
    enablementChanged();
}

void TextBox::CommitText()
{
    // The shortened display committed would cut the real text.
    if (mTextShortened && mEditor.getText() == mShortenedText)
        return;
    // toStdString gives UTF-8, the encoding in which the box keeps its text.
    const std::string text = mEditor.getText().toStdString();
    FilterInputText(text.data(), text.size());
}

// The text need not end in a zero, as length decides how much is read. It passes the same filter
// as typed text, so GetText() may differ from what was given.
void TextBox::SetText(const char* text, size_t length)
{
    juce::Component::SafePointer<juce::Component> self(this);
    FilterInputText(text, length);
    if (self == nullptr)
        return;
    mEditor.newTransaction();
    // Moves the caret to the start of the line it is on, so a long line is shown from its
    // beginning.
    mEditor.setCaretPosition(mEditor.getTextIndexAt(0, mEditor.getCaretRectangle().getY()));
    // The tooltip carries the committed text in full, also when the editor shows it shortened.
    mTooltip = GetText();
}

bool TextBox::ShowsWholeText() const
{
    return mEditing || EditorHasFocus();
}

void TextBox::ShowInEditor(const std::string& committed)
{
    if (ShowsWholeText())
    {
        mTextShortened = false;
        mShortenedText.clear();
        // No change message is sent: with mImmediateTextUpdate, textEditorTextChanged would
        // otherwise commit again from inside a commit.
        mEditor.setText(juce::String::fromUTF8(committed.c_str()), false);
        return;
    }
    mEditor.setText(juce::String::fromUTF8(DisplayText(committed).c_str()), false);
}

void TextBox::ShowWholeText()
{
    // Without a shortened display the editor may hold text typed but not yet committed, which must
    // not be overwritten by GetText().
    if (!mTextShortened)
        return;
    mTextShortened = false;
    mShortenedText.clear();
    mEditor.setText(juce::String::fromUTF8(GetText().c_str()), false);
    mEditor.moveCaretToEnd(false);
}

// Returns what the editor should show and records in mTextShortened and mShortenedText whether
// that is a cut version. CommitText compares against this record, so the returned text has to be
// put into the editor unchanged.
std::string TextBox::DisplayText(const std::string& committed)
{
    mTextShortened = false;
    mShortenedText.clear();
    // A multi-line box wraps its text: its editor keeps all of it, the ellipsis is the drawable's.
    if (!mEllipsizeText || committed.empty() || mEditor.isMultiLine())
        return committed;
    const juce::Font font = mEditor.getFont();
    const int width = mEditor.getWidth();
    const juce::String full = juce::String::fromUTF8(committed.data(), static_cast<int>(committed.size()));
    if (CeilWidth(font, full) <= width)
        return committed;
    // The longest prefix of whole characters that fits; the widths of prefixes grow with
    // their length, so a binary search finds it with a dozen measures for any text.
    int fits = 0;
    int tooWide = full.length();
    // A prefix of length fits has room and one of length tooWide has not, until the two are
    // neighbours. For 15 characters of which 10 fit, the middles are 7, 11, 9 and 10, and the loop
    // ends with fits 10 and tooWide 11.
    while (tooWide - fits > 1)
    {
        const int middle = fits + (tooWide - fits) / 2;
        if (CeilWidth(font, full.substring(0, middle)) <= width)
            fits = middle;
        else
            tooWide = middle;
    }
    mTextShortened = true;
    // Three characters make way for the dots: with fits 10, the first 7 are kept. Below 3 nothing
    // is taken away for them.
    mShortenedText = full.substring(0, fits >= 3 ? fits - 3 : fits) + "...";
    return mShortenedText.toStdString();
}

// The one way by which a new text is stored, whether typed or set by code. It cleans the text by
// data type, refreshes the editor, and stores and announces the result if it differs from the old
// one.
void TextBox::FilterInputText(const char* text, size_t length)
{
    const std::string old = GetText();
    const std::string typed(text, length);
    std::string committed = old;
    if (typed != old)
    {
        // An empty text is accepted for all data types, so a numeric box can be cleared without a
        // number being read from it.
        if (typed.empty())
            committed.clear();
        else if (mDataType > kLimitedString)
        {
            // The test above relies on the order of the enum: a data type placed after
            // kLimitedString is read as a number, and as a decimal one unless it is kHexadecimal.
            const bool hexadecimal = mDataType == kHexadecimal;
            const STextNumber number = ReadTextNumber(typed, hexadecimal);
            LogTextNumberProblem(number, typed, hexadecimal, "FilterInputText", __LINE__);
            committed = number.mStatus == ETextNumberStatus::kNoDigit ? std::string()
                                                                      : WriteTextNumber(number.mValue, hexadecimal);
        }
        else if (juce::TextEditor::InputFilter* filter = mEditor.getInputFilter())
        {
            // A pasted or programmatic text obeys the typing rules, its length counted from zero.
            if (mEmptyEditor == nullptr)
                mEmptyEditor = std::make_unique<juce::TextEditor>();
            committed = filter->filterNewText(*mEmptyEditor, juce::String::fromUTF8(text, static_cast<int>(length)))
                            .toStdString();
        }
        else
            committed = typed;
    }
    // Runs even when nothing changed, to remove rejected characters from view. In a kFilename box
    // holding "lead", the text "le/ad" is filtered to "lead": the editor is refreshed, but nobody
    // is notified.
    ShowInEditor(committed);
    ShowEditorForText(committed);
    if (committed == old)
        return;
    // Stored before the notifications, so a listener that calls GetText() gets the new text.
    KDrawable::SetText(committed);
    repaint();
    juce::Component::SafePointer<juce::Component> self(this);
    NotifyTextChanged();
    // A bound box may have shown the parameter's reading of the text meanwhile.
    if (self != nullptr && EmitString("TextChanged", GetText()))
        EmitVoid("TextChangedVoid");
}

void TextBox::MoveCaretToEnd()
{
    if (!IsEditableAndEnabled())
        return;
    mEditor.moveCaretToEnd(false);
    repaint();
}

void TextBox::SetPlaceholderText(const std::string& text)
{
    mPlaceholderText = text;
    mEditor.setTextToShowWhenEmpty(juce::String::fromUTF8(text.c_str()), PlaceholderColour());
}

void TextBox::SetInputRestrictions(int maxLength, const std::string& allowedCharacters)
{
    mEditor.setInputRestrictions(maxLength, juce::String::fromUTF8(allowedCharacters.c_str()));
}

// The first call sets the anchor at the top without selecting; the second extends the selection
// from there to the end.
void TextBox::SelectAll()
{
    mEditor.moveCaretToTop(false);
    mEditor.moveCaretToEnd(true);
}

void TextBox::FinishEditingIfFocused()
{
    if (!EditorHasFocus())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // The commit notifies listeners, which may delete the box, hence the test before the state is
    // changed.
    CommitText();
    if (self != nullptr)
        SetEditingState(false);
}

// ---- Editor callbacks ----

void TextBox::textEditorTextChanged(juce::TextEditor& /*editor*/)
{
    if (mImmediateTextUpdate)
        Guarded("textEditorTextChanged", [&] { CommitText(); });
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor& /*editor*/)
{
    // Where Return starts a new line it belongs to the text and does not end the editing.
    if (!mEditor.isEnabled() || mEditor.getReturnKeyStartsNewLine())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded("textEditorReturnKeyPressed", [&] {
        // The commit comes first, so the signal and the listeners below find the final text in
        // GetText(). Each of them may delete the box, so self is tested between the steps.
        CommitText();
        if (self == nullptr)
            return;
        SetEditingState(false);
        if (mReturnKeyPressedSignal != nullptr)
            (*mReturnKeyPressedSignal)();
        if (self == nullptr)
            return;
        NotifyEditingEnded(true);
        if (self == nullptr)
            return;
        NotifyListeners([this](ISmartComponentListener* listener) { listener->onTextBoxReturnKeyPressed(this); });
    });
}

void TextBox::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    if (!mEditor.isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded("textEditorEscapeKeyPressed", [&] {
        // Drops the typed text before SetEditingState, which leaves an editor alone if its content
        // differs from the committed text.
        mEditor.setText(juce::String::fromUTF8(GetText().c_str()), false);
        SetEditingState(false);
        NotifyTextChanged();
        if (self == nullptr)
            return;
        if (mEscapeKeyPressedSignal != nullptr)
            (*mEscapeKeyPressedSignal)();
        if (self == nullptr)
            return;
        NotifyEditingEnded(false);
    });
}

void TextBox::textEditorFocusLost(juce::TextEditor& /*editor*/)
{
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded("textEditorFocusLost", [&] {
        // The focus may have gone to the box itself through SetEditingState, which has then
        // already set mEditing. If it went elsewhere, editing ends here, before the commit, so
        // that the committed text can be shown shortened.
        juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused != this && focused != &mEditor)
            mEditing = false;
        CommitText();
        if (self == nullptr)
            return;
        // A press outside the box set this flag. Other ways of losing the focus commit the text
        // too, but do not report an ended editing here.
        if (mFinishPending)
        {
            mFinishPending = false;
            NotifyEditingEnded(true);
            if (self == nullptr)
                return;
        }
        // The user works elsewhere now: the host's gesture ends with the editing.
        EndEditGesture();
    });
}

// Return and a press outside the box pass true, Escape passes false. TextValidatedSuccessfully
// follows the listeners and is sent for true alone; if NotifyListeners returns false, no member is
// used any more.
void TextBox::NotifyEditingEnded(bool validated)
{
    if (!NotifyListeners(
            [this, validated](ISmartComponentListener* listener) { listener->onTextBoxEditingEnded(this, validated); }))
        return;
    if (validated)
        (*mTextValidatedSignal)(GetText());
}

void TextBox::NotifyTextChanged()
{
    NotifyListeners([this](ISmartComponentListener* listener) { listener->onTextBoxTextChanged(this); });
}

// ---- Signals and slots ----

bool TextBox::RegisterSignalImpl(const std::string& name)
{
    // These two signals are created on first request. A null member therefore means that nobody
    // asked for it, which is why the key handlers and the destructor test for null.
    auto voidSignal = [&](std::unique_ptr<SignalOf<e_void_void>>& member) {
        if (member == nullptr)
            member = std::make_unique<SignalOf<e_void_void>>();
        RegisterSignal(name, e_void_void, member.get());
        return true;
    };
    if (name == "ReturnKeyPressed")
        return voidSignal(mReturnKeyPressedSignal);
    if (name == "EscapeKeyPressed")
        return voidSignal(mEscapeKeyPressedSignal);
    return SmartComponent::RegisterSignalImpl(name);
}

// The slots call the box's own methods inside Guarded. The integer ones take 0 as off and other
// values as on, and names not handled here go to the base class.
bool TextBox::RegisterSlotImpl(const std::string& name)
{
    if (name == "SetTextBoxText")
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this](const std::string& text) {
                         Guarded("SetTextBoxText", [&] { SetText(text); });
                     }));
    else if (name == "SetEditable")
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int value) {
                         Guarded("SetEditable", [&] { SetEditable(value != 0); });
                     }));
    else if (name == "OpenEditor")
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int value) {
                         Guarded("OpenEditor", [&] { SetEditingState(value != 0); });
                     }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}
} // namespace JuceKelvoraLib
