/*
 * Runs a button that is either a toggle or momentary: mouse events change its state, and the state
 * selects its texts, colours, border, shadow and image. State changes pass through SetToggleState,
 * which first restyles the button, then stores the state, then tells signals and listeners. The
 * off-state colours are captured once the layout is built, so that pass has to come before the
 * first restyling. Slots may delete the button, hence the SafePointer checks after calls that can
 * reach them. Icon geometry is kept as fractions of the button's size, so it follows later
 * resizes.
 */
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using DeclarativeUI::kUnsetColour;

namespace
{
bool IsSet(const juce::Colour& colour)
{
    return colour.getARGB() != kUnsetColour;
}
} // namespace

bool IsPopupMenuClick(const juce::ModifierKeys& modifiers)
{
    // Ctrl with a click counts as a popup click on every platform, not just where JUCE already
    // treats it so.
    return modifiers.isPopupMenu() || modifiers.isCtrlDown();
}

Button::Button(const std::string& name, bool isToggle) : SmartComponent(name), mIsToggle(isToggle)
{
}

Button::~Button()
{
    // The signals go before the base's tables; nothing may emit them from here on.
    for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleOn", "ToggleOff", "ToggleStatus"})
        UnregisterSignal(name);
}

// ---- State ----

bool Button::InnerShadowApplies() const
{
    return GetBorder() && EffectiveThickness() * mInnerShadowRadius > 0.0f;
}

void Button::ApplyHoverForState(bool on)
{
    // The off-state hover colour is saved on the first call, before mHoverColour is overwritten
    // below. Saving it later could pick up the on-state colour and lose the original.
    if (!mHoverColourInactiveSaved)
    {
        mHoverColourInactive = GetHoverColour();
        mHoverColourInactiveSaved = true;
    }
    const juce::Colour hover =
        !on ? mHoverColourInactive : (IsSet(mHoverColourActive) ? mHoverColourActive : mBackgroundColourActive);
    mHoverColour = hover;
    // A fully transparent hover colour changes nothing on screen, so JUCE need not repaint as the
    // pointer comes and goes.
    setRepaintsOnMouseActivity(hover.getAlpha() != 0);
}

void Button::ApplyStateSet(bool on)
{
    // Texts are swapped only on a real change. A second pass with the same state would save the
    // active text as the inactive one, and the original would be gone. The colours below are
    // reapplied on each call.
    if (on != mToggleState)
    {
        auto switchDrawableText = [&] {
            if (on)
            {
                mTextInactive = GetText();
                SetText(mTextActive);
            }
            else
            {
                SetText(mTextInactive);
            }
        };
        if (!mIconTextActive.empty())
        {
            if (!mTextActive.empty())
                switchDrawableText();
            if (mHasIcon)
            {
                if (on)
                {
                    mIconTextInactive = mIconText;
                    mIconText = mIconTextActive;
                }
                else
                {
                    mIconText = mIconTextInactive;
                }
                mHasIcon = !mIconText.empty();
                UpdateIconLayout();
            }
        }
        else if (!mTextActive.empty())
        {
            // With no active icon text of its own, an icon button shows mTextActive in place of
            // its icon, and mTextInactive then holds the icon's string rather than the label.
            if (mHasIcon)
            {
                if (on)
                {
                    mTextInactive = mIconText;
                    mIconText = mTextActive;
                }
                else
                {
                    mIconText = mTextInactive;
                }
                mHasIcon = !mIconText.empty();
                UpdateIconLayout();
            }
            else
            {
                switchDrawableText();
            }
        }
    }
    if (mManageTextColours)
    {
        juce::Colour colour = on ? mTextColourActive : mTextColourInactive;
        // Switching off under the pointer keeps the hover colour, since no new mouseEnter would
        // come to bring it back.
        if (!on && IsSet(mTextColourHover) && IsHovered() && !isMouseButtonDown())
            colour = mTextColourHover;
        SetTextColour(colour);
    }
    if (mManageBackgroundColours)
    {
        SetBgColour(on ? mBackgroundColourActive : mBackgroundColourInactive);
        ApplyHoverForState(on);
    }
    if (mManageBorderColours)
        SetBorderColour(on ? mBorderColourActive : mBorderColourInactive);
    if (mTextGlowActive)
        SetTextGlow(on);
    if (InnerShadowApplies())
        SetInnerShadowType(static_cast<EInnerShadowType>(on ? mInnerShadowActive : mInnerShadowInactive));
}

bool Button::EmitToggleSignals()
{
    juce::Component::SafePointer<juce::Component> self(this);
    // Read once, so the slots of one change agree even if one of them flips the button again.
    // Switching on sends 1, then 0 on the inverted signal, then ToggleOn. A false result means the
    // button is gone and the caller must not touch its members.
    const int state = mToggleState ? 1 : 0;
    if (auto signal = mToggleStateChanged)
    {
        (*signal)(state);
        if (self == nullptr)
            return false;
    }
    if (auto signal = mToggleStateChangedInverted)
    {
        (*signal)(1 - state);
        if (self == nullptr)
            return false;
    }
    if (auto signal = state != 0 ? mToggleOn : mToggleOff)
    {
        (*signal)();
        if (self == nullptr)
            return false;
    }
    return true;
}

bool Button::EmitToggleStatus()
{
    // Unlike the signals above, this one is sent even when the state did not change. False again
    // means that a slot deleted the button.
    auto signal = mToggleStatus;
    if (signal == nullptr)
        return true;
    juce::Component::SafePointer<juce::Component> self(this);
    (*signal)(mToggleState ? 1 : 0);
    return self != nullptr;
}

void Button::SetToggleState(bool on)
{
    const bool changes = on != mToggleState;
    // Has to run before mToggleState is assigned, because it compares the two to decide whether to
    // swap texts. The assignment in turn precedes the signals, so slots that query the button see
    // the new state.
    ApplyStateSet(on);
    if (changes)
    {
        mToggleState = on;
        // A slot or a listener may delete the button (a view switch, a rebuild): stop then.
        if (!EmitToggleSignals())
            return;
        if (!NotifyListeners([&](DeclarativeUI::ISmartComponentListener* listener) {
                listener->onSmartComponentButtonStateChanged(this);
            }))
            return;
        repaint();
    }
    EmitToggleStatus();
}

// ---- Mouse ----

bool Button::PassesClickFilter(const juce::MouseEvent& event) const
{
    const bool popup = IsPopupMenuClick(event.mods);
    return (!mRightClickOnly || popup) && (!mLeftClickOnly || !popup);
}

void Button::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    if (mClickOnMouseDown && PassesClickFilter(event))
    {
        // mIsToggle is not consulted here: a momentary button goes on at the press, and mouseUp
        // puts it back off.
        juce::Component::SafePointer<juce::Component> self(this);
        SetToggleState(!mToggleState);
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseDown(event);
}

void Button::mouseUp(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    // Done ahead of the bounds test, so a momentary button also goes off when the release lands
    // outside it.
    if (!mIsToggle)
    {
        SetToggleState(false);
        if (self == nullptr)
            return;
    }
    // Where the release happened, not where the pointer is by now: a loaded machine may handle
    // the release after the pointer moved on, or while the toolkit still offsets it after a drag.
    if (!IsHovered() && event.source.isMouse() && !getLocalBounds().contains(event.getPosition()))
        return;
    // A button that already switched on the press is left out, or one click would toggle it twice.
    if (!mClickOnMouseDown && mIsToggle && PassesClickFilter(event))
    {
        SetToggleState(!mToggleState);
        if (self == nullptr)
            return;
    }
    SmartComponent::mouseUp(event);
}

void Button::mouseEnter(const juce::MouseEvent& event)
{
    if (IsSet(mTextColourHover))
    {
        // An on button with managed colours keeps its active colour under the pointer; otherwise
        // the hover colour applies only while enabled. The border follows the same rule.
        if (mManageTextColours && mToggleState)
            SetTextColour(mTextColourActive);
        else if (isEnabled())
            SetTextColour(mTextColourHover);
        repaint();
    }
    if (IsSet(mBorderColourHover))
    {
        if (mManageBorderColours && mToggleState)
            SetBorderColour(mBorderColourActive);
        else if (isEnabled())
            SetBorderColour(mBorderColourHover);
        repaint();
    }
    if (HasImage("img-hover-off") && GetImagePath("img-hover-off") != GetImagePath("img-off"))
        repaint();
    SmartComponent::mouseEnter(event);
}

void Button::mouseExit(const juce::MouseEvent& event)
{
    const bool textHover = IsSet(mTextColourHover);
    const bool borderHover = IsSet(mBorderColourHover);
    // Restores the colour of the current state rather than the one seen on entry, as a click may
    // have toggled the button in between.
    if (textHover)
        SetTextColour(mManageTextColours && mToggleState ? mTextColourActive : mTextColourInactive);
    if (borderHover)
        SetBorderColour(mManageBorderColours && mToggleState ? mBorderColourActive : mBorderColourInactive);
    const bool hoverImage = HasImage("img-hover-off") && GetImagePath("img-hover-off") != GetImagePath("img-off");
    if (textHover || borderHover || IsSet(GetHoverColour()) || hoverImage)
        repaint();
    SmartComponent::mouseExit(event);
}

bool Button::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    if (mSkipAlphaHitTest)
        return true;
    // The image of the current state shapes the clickable area, so the area can differ between on
    // and off.
    const juce::Image image = GetImage(mToggleState ? "img-on" : "img-off");
    if (image.isValid())
    {
        if (getWidth() <= 0 || getHeight() <= 0)
            return false;
        // Scales the point to image pixels, widened to 64 bits so that the product cannot
        // overflow. In a button 100 wide with an image 400 wide, x = 50 reads column 200.
        const int px = static_cast<int>(static_cast<int64_t>(x) * image.getWidth() / getWidth());
        const int py = static_cast<int>(static_cast<int64_t>(y) * image.getHeight() / getHeight());
        if (px < 0 || py < 0 || px >= image.getWidth() || py >= image.getHeight())
            return false;
        return static_cast<float>(image.getPixelAt(px, py).getAlpha()) / 255.0f >= mAlphaHitTestThreshold;
    }
    // Without an image, a fully transparent background lets the click through to whatever lies
    // behind.
    return mBgColour.getAlpha() != 0;
}

void Button::enablementChanged()
{
    const bool enabled = isEnabled();
    KDrawable::SetTextColour(enabled ? mTextColour : mTextDisabledColour);
    repaint();
    // Finds the image role for the current state. If that image exists, the foreground colour is
    // left alone; only a button without it shows its enablement through that colour.
    std::string role;
    if (!enabled && HasImage("img-disable"))
        role = "img-disable";
    else if (mToggleState)
        role = IsHovered() ? "img-hover-on" : "img-on";
    else
        role = IsHovered() ? "img-hover-off" : "img-off";
    if (HasImage(role))
        return;
    mForegroundColour = enabled ? mForegroundColourNormal : mDisabledOverlayColour;
    repaint();
}

juce::Image Button::GetImageForState(bool on) const
{
    if (!isEnabled())
    {
        // A disabled button with no valid image of its own falls through to the ordinary image of
        // the requested state.
        const juce::Image disabled = GetImage("img-disable");
        if (disabled.isValid())
            return disabled;
    }
    if (on)
        return GetImage(IsHovered() ? "img-hover-on" : "img-on");
    return GetImage(IsHovered() ? "img-hover-off" : "img-off");
}

// ---- Build passes ----

void Button::UpdateAfterChildrenLoading()
{
    // Captures the built look as the off state. Active colours left unset fall back to it, so
    // switching on never applies an unset colour.
    mTextColourInactive = GetTextColour();
    if (!IsSet(mTextColourActive))
        mTextColourActive = mTextColourInactive;
    mBackgroundColourInactive = mBgColour;
    if (!IsSet(mBackgroundColourActive))
        mBackgroundColourActive = mBackgroundColourInactive;
    mBorderColourInactive = mBorderColour;
    if (!IsSet(mBorderColourActive))
        mBorderColourActive = mBorderColourInactive;
    mForegroundColourNormal = mForegroundColour;
    if (mHasIcon)
    {
        // A size still unknown keeps the pixels: a ratio taken now would divide by 0.
        if (getWidth() > 0 && getHeight() > 0)
            NormaliseIconPixels();
        else
            mIconPixelsPending = true;
    }
    if (InnerShadowApplies())
    {
        // The off-state shadow is saved before the active one may replace it; the other order
        // would lose it.
        mInnerShadowInactive = static_cast<int>(GetInnerShadowType());
        if (mToggleState)
            SetInnerShadowType(static_cast<EInnerShadowType>(mInnerShadowActive));
    }
    UpdateIconLayout();
}

void Button::NormaliseIconPixels()
{
    mIconPixelsPending = false;
    // Guards against dividing twice. Callers make sure both sides are above 0. At a width of 200,
    // a 24-pixel icon font becomes 0.12, which gives 36 pixels once the button is 300 wide.
    if (mIconFontSizeIsFraction)
        return;
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    mIconFontSize = (mIconFontSize > 0 ? mIconFontSize : EffectiveTextFontHeight()) / W;
    mIconFontSizeIsFraction = true;
    if (!mAutoIconLayout)
    {
        const float x = mIconBounds.x / W;
        const float y = mIconBounds.y / H;
        // A missing width or height takes the rest of the button: x = 20 of 200 with no width
        // gives x = 0.1 and w = 0.9.
        const float w = mIconBounds.w > 0 ? mIconBounds.w / W : 1.0f - x;
        const float h = mIconBounds.h > 0 ? mIconBounds.h / H : 1.0f - y;
        mIconBounds = {x, y, w, h};
    }
}

void Button::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* /*rootView*/)
{
    EmitToggleStatus();
}

void Button::LayoutChildren()
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::LayoutChildren();
    if (self == nullptr)
        return;
    // Comes before UpdateIconLayout, which scales the icon font only when its size is already a
    // fraction.
    if (mIconPixelsPending && getWidth() > 0 && getHeight() > 0)
        NormaliseIconPixels();
    UpdateIconLayout();
}

float Button::ClampFontHeight(float height)
{
    return std::clamp(height, 0.1f, 10000.0f);
}

float Button::EffectiveTextFontHeight() const
{
    return GetFont().getHeight();
}

void Button::UpdateIconLayout()
{
    const float W = static_cast<float>(getWidth());
    if (!mHasIcon || W <= 0)
        return;
    if (mAutoIconFontSize && mIconFontSizeIsFraction)
    {
        // Clamped before the comparison, so an extreme size is compared in the form in which it
        // gets set.
        const float wanted = ClampFontHeight(W * mIconFontSize);
        if (wanted != mIconFont.getHeight())
            mIconFont.setHeight(wanted);
    }
    if (!mIconMarginsNormalised)
    {
        // Margins turn from pixels into fractions once, at the first layout with a known width; -1
        // means not given and must stay exactly -1 for the tests below.
        if (mIconMarginBefore != -1)
            mIconMarginBefore /= W;
        if (mIconMarginAfter != -1)
            mIconMarginAfter /= W;
        mIconMarginsNormalised = true;
    }
    if (!mAutoIconLayout)
        return;
    mIconBounds.x = 0;
    mIconBounds.y = 0;
    mIconBounds.h = 1;
    mTextArea.h = 1;
    if (mIconText.empty())
    {
        mIconBounds.w = 0;
        mTextArea.w = 1 - mTextArea.x;
        return;
    }
    // The icon's text width, rounded up to a whole pixel so its last glyph is not cut, as a
    // fraction of the button's width.
    const float u = std::ceil(mIconFont.getStringWidthFloat(juce::String::fromUTF8(mIconText.c_str()))) / W;
    if (GetText().empty())
    {
        mIconBounds.w = u;
        mIconBounds.x = mIconMarginBefore != -1 ? mIconMarginBefore : (1 - u) * 0.5f;
    }
    else if (mVerticalIcon)
    {
        // The two half-height boxes overlap slightly: the upper spans 0.1 to 0.6, the lower 0.45
        // to 0.95.
        mIconBounds.w = u;
        mIconBounds.x = (1 - u) * 0.5f;
        mIconBounds.h = 0.5f;
        mTextArea.x = 0;
        mTextArea.w = 1;
        mTextArea.h = 0.5f;
        mTextArea.y = mTextBeforeIcon ? 0.1f : 0.45f;
        mIconBounds.y = mTextBeforeIcon ? 0.45f : 0.1f;
    }
    else
    {
        // Margins not given default to 8 pixels. At a width of 100 with a 20-pixel icon, text
        // first puts the icon at x = 0.72 and leaves the text 0.64.
        const float d = 8.0f / W;
        const float mb = mIconMarginBefore != -1 ? mIconMarginBefore : d;
        const float ma = mIconMarginAfter != -1 ? mIconMarginAfter : d;
        if (mTextBeforeIcon)
        {
            mTextArea.x = 0;
            mIconBounds.x = 1 - u - ma;
            mIconBounds.w = u;
            mTextArea.w = 1 - u - ma - mb;
        }
        else
        {
            // The leading margin is part of the icon's box, limited to half the free space so that
            // a wide icon still fits. In the same example the box is 0.28 wide and the text starts
            // at 0.36.
            mIconBounds.w = std::min((1 - u) * 0.5f, mb) + u;
            mTextArea.x = mIconBounds.w + ma;
            mTextArea.w = 1 - mTextArea.x;
        }
    }
}

void Button::SetIconText(std::string_view text)
{
    mIconText = std::string(text);
    // Set before the layout call, which returns early while mHasIcon is false.
    mHasIcon = !mIconText.empty();
    UpdateIconLayout();
}
} // namespace JuceKelvoraLib
