/*
 * Keeps a row's stored text apart from the label it draws, and lets the user replace that text
 * through an editor box laid over the label. SetText fills mFullText and hands a possibly
 * shortened copy to Button; GetText works back from the label to the stored text. ShowEditor
 * builds the box at its first use; Return, Escape or lost focus lead to HideEditor and then to a
 * toggle state. LayoutChildren derives the places of the editor and the children from the row's
 * size, so setters such as SetCross call it after adding a child.
 */
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/XmlTools.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// Limits what is typed into the editor only: SetText does not check its argument against this set,
// so a label given by code may hold other characters.
const char* const EditableButton::kDefaultEditorAllowedChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

namespace
{
// One name shared by all the buttons. As a function-local static it exists from the first call on,
// and GetText can return a reference to it.
std::string& ShortFormName()
{
    static std::string name;
    return name;
}

// Passes the byte count, so the text needs no terminator. Lengths and cuts made on the result
// count characters, where std::string would count bytes.
juce::String Utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}
} // namespace

juce::Colour EditorSelectionColour(juce::Colour background)
{
    const float r = background.getFloatRed();
    const float g = background.getFloatGreen();
    const float b = background.getFloatBlue();
    // The weights add up to 1, so black gives 0 and white gives 1. Full green gives sqrt(0.691),
    // about 0.83, and takes the black contrast; full red gives sqrt(0.241), about 0.49, and takes
    // the white one.
    const float brightness = std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    const juce::Colour contrast = (brightness >= 0.5f ? juce::Colours::black : juce::Colours::white).withAlpha(0.8f);
    // With an alpha of 0 there is nothing to blend over, so the contrast colour is returned with
    // its own 0.8 alpha.
    if (background.isTransparent())
        return contrast;
    return background.overlaidWith(contrast);
}

EditableButton::EditableButton(const std::string& name, bool editable)
    : Button(name, true), MouseEnterGroup(static_cast<juce::Component&>(*this)),
      mEditorAllowedChars(kDefaultEditorAllowedChars), mEditable(editable)
{
}

EditableButton::~EditableButton()
{
    // The box is a member and is destroyed after this body, so it must drop its pointer to this
    // listener first.
    if (mEditor != nullptr)
        mEditor->mEditor.removeListener(this);
    // mCross is a raw pointer, so no member destructor frees the cross; it goes through the same
    // removal as a replaced one.
    SetCross(nullptr);
}

// Static because the result is a constructor argument, needed before a button exists. Without the
// attribute the button is not editable.
bool EditableButton::ReadEditable(const XmlTools::Node* node, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const XmlTools::Attribute* editable = UIBuilderUtils::FindAttribute("editable", node, style);
    return editable != nullptr && XmlTools::GetBoolAttributeWithConstants(editable, "editable", shared.mConstants);
}

// The border colour is unset after the toggle attributes are applied, so it replaces any border
// colour they set. "respect-text-display" is read from the node alone, not from the predefined
// style as "editable" is; when absent, the flag keeps its value.
void EditableButton::ApplyLayoutAttributes(EditableButton& button, const XmlTools::Node* node,
                                           const ButtonAttributes& record, SShared& shared)
{
    SetToggleAttributes(button, record);
    button.SetBorderColour(juce::Colour(kUnsetColour));
    button.mEditorMaxLength = kDefaultEditorMaxLength;
    button.mEditorAllowedChars = kDefaultEditorAllowedChars;
    if (const XmlTools::Attribute* respect = node->first_attribute("respect-text-display"))
        button.mRespectTextDisplay =
            XmlTools::GetBoolAttributeWithConstants(respect, "respect-text-display", shared.mConstants);
}

// The unique_ptr frees the button if applying the attributes throws; on success the caller
// receives the ownership.
EditableButton* EditableButton::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    auto button = std::make_unique<EditableButton>(name, ReadEditable(node, shared));
    ApplyLayoutAttributes(*button, node, record, shared);
    return button.release();
}

// Labels already set are not recomputed: a button takes the new short form at its next SetText.
void EditableButton::SetShortFormName(const std::string& fullName)
{
    ShortFormName() = fullName;
}

// "Untitled song" gives "Untitled."; a name under eight characters stays whole and still gets the
// dot, so "Lead" gives "Lead.".
std::string EditableButton::ShortFormOf(const std::string& fullName)
{
    return (Utf8(fullName).substring(0, 8) + ".").toStdString();
}

void EditableButton::SetText(std::string_view text)
{
    const bool wasSetting = mSettingText;
    // While this is set, GetText returns the label itself, so code run by Button::SetText sees
    // what is being shown and not the full text. The earlier value is put back at the end, which
    // keeps a nested call from clearing the flag too soon.
    mSettingText = true;
    mFullText.assign(text.data(), text.size());
    std::string shown = mFullText;
    if (mMaxDisplayChars <= 0)
    {
        if (!ShortFormName().empty() && mFullText == ShortFormName())
            shown = ShortFormOf(mFullText);
    }
    else
    {
        // Whole UTF-8 characters only: the cut never splits a multi-byte sequence.
        const juce::String whole = Utf8(mFullText);
        if (whole.length() > mMaxDisplayChars)
        {
            // The dots are not counted in the limit. With a limit of 10, "ABCDEFGHIJKLMNOP" keeps
            // 10 - 4 = 6 leading characters and becomes "ABCDEF...MNOP". Limits of 1 to 4 all give
            // 0 leading characters.
            const int leading = std::max(0, mMaxDisplayChars - 4);
            shown = (whole.substring(0, leading) + "..." + whole.getLastCharacters(4)).toStdString();
        }
    }
    Button::SetText(shown);
    mSettingText = wasSetting;
}

// Returns a reference to a member or to the shared name, so a caller that keeps the text past the
// next SetText or SetShortFormName must copy it.
const std::string& EditableButton::GetText() const
{
    const std::string& label = KDrawable::GetText();
    if (mSettingText)
        return label;
    // With a limit the label may be cut, so the stored text is the answer, even after HideEditor
    // has emptied the label.
    if (mMaxDisplayChars > 0)
        return mFullText;
    // The label alone is not proof of a shortened name: another text may look the same, such as a
    // literal "Untitled.". The stored text must also equal the full name.
    if (!ShortFormName().empty() && label == ShortFormOf(ShortFormName()) && mFullText == ShortFormName())
        return ShortFormName();
    return label;
}

void EditableButton::SetFont(const juce::Font& font)
{
    Button::SetFont(font);
}

void EditableButton::SetMaxDisplayChars(int count)
{
    // A negative count means no limit, like 0.
    mMaxDisplayChars = count < 0 ? 0 : count;
    // SetText writes into mFullText, so it is given a copy and not a view of the string it
    // overwrites. As mFullText is never cut, raising the limit brings the hidden characters back.
    const std::string full = mFullText;
    SetText(full);
}

void EditableButton::SetEditorInputRestrictions(int maxLength, const std::string& allowed)
{
    // Both values are stored even without an editor, because CreateEditor reads them when it
    // builds the box.
    mEditorMaxLength = maxLength;
    mEditorAllowedChars = allowed;
    if (mEditor != nullptr)
        mEditor->SetInputRestrictions(mEditorMaxLength, mEditorAllowedChars);
}

// ---- The in-place editor ----

void EditableButton::CreateEditor()
{
    // Runs once, from the first ShowEditor, so the font and colours are those the button has at
    // that moment. The box is added hidden and disabled; ShowEditor turns it on.
    mEditor = std::make_unique<TextBox>(getName().toStdString() + "_textEditor", TextBox::STextBoxAttribute{});
    mEditor->setEnabled(false);
    mEditor->setVisible(false);
    mEditor->SetFont(GetFont());
    const juce::Colour background = GetBgColour();
    juce::TextEditor& inner = mEditor->mEditor;
    inner.setColour(juce::CaretComponent::caretColourId, GetTextColour());
    inner.setColour(juce::TextEditor::highlightColourId, EditorSelectionColour(background));
    // Selected text takes the background colour, since the highlight behind it is chosen to
    // contrast with that background.
    inner.setColour(juce::TextEditor::highlightedTextColourId, background);
    inner.setColour(juce::TextEditor::backgroundColourId, background);
    inner.setColour(juce::TextEditor::textColourId, GetTextColour());
    mEditor->SetBgColour(background);
    mEditor->SetTextColour(GetTextColour());
    mEditor->SetInputRestrictions(mEditorMaxLength, mEditorAllowedChars);
    mEditor->SetEditable(mEditable);
    addChildComponent(mEditor.get());
    inner.addListener(this);
    LayoutChildren();
}

void EditableButton::ShowEditor()
{
    // Hides the label beneath the box, unless the button is set to respect its own text display
    // setting.
    if (!mRespectTextDisplay)
        SetTextDisplay(false);
    if (mEditor == nullptr)
        CreateEditor();
    mEditor->setEnabled(true);
    mEditor->setVisible(true);
    // The box covers the row from the text start to the right edge. For a width of 200, a text
    // area at 0.125 and an indent of 0.125, it starts at 50 and is 150 wide.
    mTextStart = static_cast<int>(static_cast<float>(getWidth()) * (GetTextAreaFractions().x + mTextIndent));
    mEditor->setBounds(mTextStart, 0, getWidth() - mTextStart, getHeight());
    // Set before the state change, so that it already holds during SetEditingState; HideEditor
    // keeps the same order with false.
    mEditor->mGrabFocusOnStateChange = true;
    mEditor->SetEditingState(true);
    repaint();
}

void EditableButton::HideEditor()
{
    // A row whose text display is off goes back to an empty label. Button::SetText is called
    // directly, so mFullText keeps the stored text.
    if (mRespectTextDisplay && !GetTextDisplay())
        Button::SetText(std::string());
    else
        SetTextDisplay(true);
    if (mEditor != nullptr)
    {
        mEditor->setEnabled(false);
        mEditor->setVisible(false);
        // Clears the typed text, so the next ShowEditor starts empty. The Return handler has to
        // read the text before it comes here.
        mEditor->SetText(std::string());
        // Closing hands the focus to nobody in particular.
        mEditor->mGrabFocusOnStateChange = false;
        mEditor->SetEditingState(false);
    }
    LayoutChildren();
    repaint();
}

bool EditableButton::IsEditorShowing() const
{
    // Reads the box's own visible flag, which does not tell whether the row itself is on screen.
    return mEditor != nullptr && mEditor->isVisible();
}

void EditableButton::mouseUp(const juce::MouseEvent& event)
{
    // The button's own click handling comes first, for editable and plain rows alike.
    Button::mouseUp(event);
    if (mEditable)
        GuardGui(*this, "EditableButton::mouseUp", [this] { ShowEditor(); });
}

void EditableButton::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    GuardGui(*this, "EditableButton::textEditorReturnKeyPressed", [&] {
        // Copied first because HideEditor empties the box. An empty entry is committed like any
        // other, and the toggle state is set last, once the row is back to its label.
        const std::string text = editor.getText().toStdString();
        SetText(text);
        HideEditor();
        SetToggleState(mToggleOnCommit);
    });
}

void EditableButton::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    GuardGui(*this, "EditableButton::textEditorEscapeKeyPressed", [&] {
        if (!IsEditorShowing())
            return;
        // The label keeps the text it had before the edit: the editor opened empty.
        HideEditor();
        SetToggleState(false);
    });
}

void EditableButton::textEditorFocusLost(juce::TextEditor& /*editor*/)
{
    GuardGui(*this, "EditableButton::textEditorFocusLost", [&] {
        // A focus loss reported after the box was hidden must do nothing; otherwise it would clear
        // the toggle state that Return has just set.
        if (!IsEditorShowing())
            return;
        HideEditor();
        SetToggleState(false);
    });
}

// ---- Children and layout ----

void EditableButton::AdoptChild(std::unique_ptr<juce::Component>& slot, std::unique_ptr<juce::Component> child)
{
    // The assignment destroys the previous child, and a JUCE component leaves its parent when
    // destroyed. A null child only empties the slot.
    slot = std::move(child);
    if (slot != nullptr)
        addChildComponent(slot.get());
    LayoutChildren();
}

void EditableButton::SetWideActionChild(std::unique_ptr<juce::Component> child)
{
    AdoptChild(mWideActionChild, std::move(child));
}

void EditableButton::SetExtraChild(std::unique_ptr<juce::Component> child)
{
    // LayoutChildren sets no bounds for this child, so whoever supplies it has to place and show
    // it.
    AdoptChild(mExtraChild, std::move(child));
}

void EditableButton::SetHoverChildren(std::unique_ptr<juce::Component> first, std::unique_ptr<juce::Component> second)
{
    // Either may be null. Both are added hidden and follow the group hover, the first only while
    // mShowFirstHoverChild is set.
    AdoptChild(mFirstHoverChild, std::move(first));
    AdoptChild(mSecondHoverChild, std::move(second));
}

void EditableButton::CreateExpandButton(float sizeFactor)
{
    // A later call keeps the existing button, whatever its sizeFactor.
    if (mExpandButton != nullptr)
        return;
    mExpandButton = std::make_unique<Button>(getName().toStdString() + " expand", false);
    ConfigureChildButton(*mExpandButton, "\xEF\x83\x9A", "\xEF\x83\x97", sizeFactor * 0.6f);
    LayoutChildren();
}

// The child is added hidden and is not owned here. An empty icon text leaves the child's own icon.
// The row's colours are copied at this moment, so set them first: a later SetStateTextColours on
// the row does not reach the child.
void EditableButton::ConfigureChildButton(Button& child, const std::string& iconText, const std::string& activeIconText,
                                          float factor)
{
    child.SetAlphaHitTest(true);
    if (!iconText.empty())
        child.SetIconText(iconText);
    child.SetIconFontSize(GetIconFontSize() * factor);
    if (!activeIconText.empty())
        child.SetActiveIconText(activeIconText);
    child.SetHoverColour(juce::Colour(kUnsetColour));
    child.SetBgColour(juce::Colour(kUnsetColour));
    child.SetStateTextColours(mTextColourActive, mTextColourHover);
    child.SetHoverTextColour(mTextColourActive);
    child.SetTextColour(child.GetToggleState() ? mTextColourActive : mTextColourHover);
    addChildComponent(&child);
    child.repaint();
}

void EditableButton::SetExpandButtonX(int x)
{
    // A negative x selects automatic placement, where the text start follows the arrow.
    mExpandButtonX = x;
    LayoutChildren();
}

void EditableButton::LayoutChildren()
{
    Button::LayoutChildren();
    const int width = getWidth();
    const int height = getHeight();
    // Without a set size the icon takes three quarters of the height: 30 for a height of 40, with
    // a margin of 5. An icon higher than the row gets a margin of 0.
    const int icon = mIconSize != -1 ? mIconSize : 3 * height / 4;
    const int margin = std::max(0, (height - icon) / 2);
    int textStart = static_cast<int>(static_cast<float>(width) * (GetTextAreaFractions().x + mTextIndent));
    if (mExpandButton != nullptr)
    {
        const bool automatic = mExpandButtonX < 0;
        mExpandButton->setBounds(automatic ? margin / 2 : mExpandButtonX, margin, icon, icon);
        // With an explicit x the indent stays as given: storing it back would grow it by the
        // label's own x at every layout.
        if (automatic)
        {
            // With height 40 the arrow sits at x 2 and the text starts at 5 + 30 = 35. The indent
            // is stored as a fraction so that ShowEditor finds the same start. At width 0 the
            // division is avoided, and the next layout replaces the value.
            textStart = margin + icon;
            const float textX = GetTextAreaFractions().x;
            mTextIndent = width > 0 ? static_cast<float>(textStart) / static_cast<float>(width) - textX
                                    : static_cast<float>(textStart);
        }
    }
    mTextStart = textStart;
    if (mEditor != nullptr)
        mEditor->setBounds(textStart, 0, width - textStart, height);
    const float iconF = static_cast<float>(icon);
    // In a row of 200 by 40 the first child starts at 195 - 36 = 159 and the second at 190 - 66 =
    // 124, to the left of the first.
    if (mFirstHoverChild != nullptr)
        mFirstHoverChild->setBounds(static_cast<int>(static_cast<float>(width - margin) - 1.2f * iconF), margin + 1,
                                    icon, icon);
    if (mSecondHoverChild != nullptr)
        mSecondHoverChild->setBounds(static_cast<int>(static_cast<float>(width - 2 * margin) - 2.2f * iconF), margin,
                                     icon, icon);
    if (mWideActionChild != nullptr)
    {
        const int side = mActionButtonSize != -1 ? mActionButtonSize : icon;
        const int sideMargin = (height - side) / 2;
        // Twice as wide as high. In the same 200 by 40 row it starts at 200 - 120 - 20 = 60 and
        // ends at 120, before the second hover child.
        mWideActionChild->setBounds(width - 4 * side - 4 * sideMargin, sideMargin, 2 * side, side);
    }
    if (mCross != nullptr)
    {
        // Placed here, as the button's size changes; its entry follows for the relative layout.
        const juce::Rectangle<int> square(width - height, 0, height, height);
        mCross->setBounds(square);
        UpdateChildRelativeBounds(mCross, square);
        // A factor of 0.5 in a row 40 high gives a height of 20. The lower bound keeps the font
        // height above zero while the row has no size.
        mCross->SetFont(mCross->GetFont().withHeight(std::clamp(mCrossFontHeight * static_cast<float>(height), 0.1f,
                                                                10000.0f)));
    }
    repaint();
}

// ---- Group hover ----

void EditableButton::ApplyTextColourRule()
{
    // An unset colour takes no part: a toggled row without an active colour uses the inactive one,
    // and if the result is unset the text colour stays as it is. A toggled row with an active
    // colour ignores the hover colour.
    juce::Colour colour = mToggleState && mTextColourActive != juce::Colour(kUnsetColour) ? mTextColourActive
                                                                                           : mTextColourInactive;
    const bool hovered = isMouseOver(true) || mForcedHover;
    const bool activeShown = mTextColourActive != juce::Colour(kUnsetColour) && mToggleState;
    if (mTextColourHover != juce::Colour(kUnsetColour) && hovered && !isMouseButtonDown(true) && !activeShown)
        colour = mTextColourHover;
    if (colour != juce::Colour(kUnsetColour))
        SetTextColour(colour);
}

void EditableButton::OnGroupEnter(const juce::MouseEvent& event)
{
    if (mFirstHoverChild != nullptr && mShowFirstHoverChild)
        mFirstHoverChild->setVisible(true);
    if (mSecondHoverChild != nullptr)
        mSecondHoverChild->setVisible(true);
    if (mFirstHoverChild != nullptr || mSecondHoverChild != nullptr)
        repaint();
    Button::mouseEnter(event);
}

void EditableButton::OnGroupExit(const juce::MouseEvent& event)
{
    if (mFirstHoverChild != nullptr || mSecondHoverChild != nullptr)
    {
        // Only rows with hover children get their background back here; an unset colour leaves it
        // alone.
        const juce::Colour background = mToggleState ? mBackgroundColourActive : mBackgroundColourInactive;
        if (background != juce::Colour(kUnsetColour))
            SetBgColour(background);
        ApplyTextColourRule();
        if (mFirstHoverChild != nullptr && mShowFirstHoverChild)
            mFirstHoverChild->setVisible(false);
        if (mSecondHoverChild != nullptr)
            mSecondHoverChild->setVisible(false);
    }
    ApplyTextColourRule();
    repaint();
    // The button's own exit handling runs here and not in mouseExit, so the row's hover ends when
    // the pointer leaves the whole group.
    Button::mouseExit(event);
}

void EditableButton::OnMouseEnteredGroup(const juce::MouseEvent& event)
{
    GuardGui(*this, "EditableButton::OnGroupEnter", [&] { OnGroupEnter(event); });
}

void EditableButton::OnMouseLeftGroup(const juce::MouseEvent& event)
{
    GuardGui(*this, "EditableButton::OnGroupExit", [&] { OnGroupExit(event); });
}

void EditableButton::mouseExit(const juce::MouseEvent& /*event*/)
{
    // Leaving the button for one of its children: the group still holds the pointer.
    if (!IsMouseInGroup())
        return;
    ApplyTextColourRule();
    repaint();
}

// ---- Kept from the filter panels' items ----

void EditableButton::SetTextOffsetX(int pixels)
{
    if (pixels == mTextOffsetX)
        return;
    mTextOffsetX = pixels;
    repaint();
}

void EditableButton::SetIcon(const std::string& text, bool on)
{
    mIconText = text;
    // Asking for an icon with an empty text counts as having none.
    mHasIcon = on && !text.empty();
    // An icon given after the last layout is placed now, not at the next resize.
    UpdateIconLayout();
    repaint();
}

void EditableButton::SetCross(std::unique_ptr<DeclarativeUI::SmartComponent> cross, float fontHeight)
{
    mCrossFontHeight = fontHeight;
    if (mCross != nullptr)
    {
        DeclarativeUI::SmartComponent* old = mCross;
        // Cleared before the removal, so a layout run meanwhile finds no cross instead of one
        // being deleted.
        mCross = nullptr;
        RemoveChildWithRelativeBounds(old);
    }
    if (cross != nullptr)
    {
        mCross = cross.release();
        // Shown as a child of the button, and owned with its relative bounds.
        addAndMakeVisible(mCross);
        // Must come before LayoutChildren, which updates the relative bounds entry made here.
        AddChildWithRelativeBounds(mCross);
        LayoutChildren();
    }
}

void EditableButton::SetStateTextColours(juce::Colour on, juce::Colour off, juce::Colour hover)
{
    mManageTextColours = true;
    mTextColourActive = on;
    mTextColourInactive = off;
    mTextColourHover = hover;
    // Chosen by the toggle state alone; the hover colour waits until ApplyTextColourRule runs.
    SetTextColour(mToggleState ? on : off);
}

void EditableButton::SetToggledOnTextColour(juce::Colour on)
{
    mManageTextColours = true;
    mTextColourActive = on;
    // The colour of the other state is only stored, so a row that is off does not change now.
    if (mToggleState)
        SetTextColour(on);
}

void EditableButton::SetToggledOffTextColour(juce::Colour off)
{
    mManageTextColours = true;
    mTextColourInactive = off;
    if (!mToggleState)
        SetTextColour(off);
}

void EditableButton::SetStateBackgrounds(juce::Colour on, juce::Colour off)
{
    // Stores the colours without painting them, unlike the text colours.
    mManageBackgroundColours = true;
    mBackgroundColourActive = on;
    mBackgroundColourInactive = off;
}

void EditableButton::SetStateBorderColours(juce::Colour on, juce::Colour hover)
{
    mManageBorderColours = true;
    mBorderColourActive = on;
    mBorderColourHover = hover;
    // A row that is off keeps its present border, as there is no colour for that state.
    if (mToggleState)
        SetBorderColour(on);
}

namespace DeclarativeUI
{
SmartComponent* CreateEditableButton(const SWidgetArgs& args)
{
    // args.mShared must not be null, as it is dereferenced here. The caller owns the returned
    // button.
    return EditableButton::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
