/*
 * Keeps a button's full text, icon text, cross child and per-state colours on top of the base
 * button. The full text is stored apart from the shortened one passed to the base, so a new length
 * limit can be applied to it later. Each colour setter also turns on a flag saying that this class
 * manages that colour.
 */
#include "jucekelvoralib/src/widgets/EditableButton.h"

namespace JuceKelvoraLib
{
EditableButton::EditableButton(const std::string& name, bool editable) : Button(name, true), mEditable(editable)
{
}

EditableButton::~EditableButton()
{
    SetCross(nullptr);
}

void EditableButton::SetText(std::string_view text)
{
    mFullText.assign(text.data(), text.size());
    // Bytes are never fewer than characters, so short text skips the conversion. With a limit of
    // 5, "déjà" has 6 bytes but 4 characters and stays whole, while "Keyboard" becomes "Keybo...".
    if (mMaxDisplayChars > 0 && mFullText.size() > static_cast<size_t>(mMaxDisplayChars))
    {
        // Whole UTF-8 characters only: the cut never splits a multi-byte sequence.
        const juce::String whole = juce::String::fromUTF8(mFullText.data(), static_cast<int>(mFullText.size()));
        if (whole.length() > mMaxDisplayChars)
        {
            Button::SetText((whole.substring(0, mMaxDisplayChars) + "...").toStdString());
            return;
        }
    }
    Button::SetText(mFullText);
}

void EditableButton::SetMaxDisplayChars(int count)
{
    mMaxDisplayChars = count < 0 ? 0 : count;
    // SetText assigns to mFullText, so it gets a copy and not a view of that same string.
    const std::string full = mFullText;
    SetText(full);
}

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
    // Empty text means no icon, even when on is true.
    mHasIcon = on && !text.empty();
}

void EditableButton::SetCross(std::unique_ptr<DeclarativeUI::SmartComponent> cross)
{
    if (mCross != nullptr)
    {
        DeclarativeUI::SmartComponent* old = mCross;
        // Cleared before the removal, so that mCross never points to a child that is already gone.
        mCross = nullptr;
        RemoveChildWithRelativeBounds(old);
    }
    if (cross != nullptr)
    {
        mCross = cross.release();
        AddChildWithRelativeBounds(mCross);
    }
}

void EditableButton::SetStateTextColours(juce::Colour on, juce::Colour off, juce::Colour hover)
{
    mManageTextColours = true;
    mTextColourActive = on;
    mTextColourInactive = off;
    mTextColourHover = hover;
    // Applies the colour for the current state at once; the hover colour is only stored.
    SetTextColour(mToggleState ? on : off);
}

void EditableButton::SetToggledOnTextColour(juce::Colour on)
{
    mManageTextColours = true;
    mTextColourActive = on;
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
    // Only stores the pair; the background on show does not change here.
    mManageBackgroundColours = true;
    mBackgroundColourActive = on;
    mBackgroundColourInactive = off;
}

void EditableButton::SetStateBorderColours(juce::Colour on, juce::Colour hover)
{
    mManageBorderColours = true;
    mBorderColourActive = on;
    mBorderColourHover = hover;
    if (mToggleState)
        SetBorderColour(on);
}
} // namespace JuceKelvoraLib
