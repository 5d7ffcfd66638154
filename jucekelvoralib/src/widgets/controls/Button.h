#pragma once

// The library's clickable widget: up to five state images, an inactive and an active set of
// texts and colours, an optional icon glyph beside or above the text, and its toggle state
// published through named signals and slots. Bistable (each click flips it) or monostable
// (on while pressed).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace juce
{
class Drawable;
}

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// What a button element asks of the button (see Button::GetToggleAttribute).
struct ButtonAttributes
{
    std::string imageOn;
    std::string imageHoverOn;
    std::string imageOff;
    std::string imageDisable;
    std::string imageHoverOff;
    bool isToggle = true;
    bool triggerOnMouseDown = false;
    bool rightClickOnly = false;
    bool leftClickOnly = false;
    juce::Colour textColourActive{DeclarativeUI::kUnsetColour};
    juce::Colour textColourHover{DeclarativeUI::kUnsetColour};
    juce::Colour backgroundColourActive{DeclarativeUI::kUnsetColour};
    juce::Colour borderColourActive{DeclarativeUI::kUnsetColour};
    juce::Colour borderColourHover{DeclarativeUI::kUnsetColour};
    juce::Colour hoverColourActive{DeclarativeUI::kUnsetColour};
    std::string textActive;
    std::string iconTextActive;
    bool textGlowActive = false;
    int innerShadowActive = 0;
};

// The icon an icon button draws (see Button::GetIconAttribute). Sizes in pixels.
struct ButtonIconAttributes
{
    bool hasIcon = true;
    std::string iconText;
    std::string fontName = "fontawesome-webfont.ttf";
    juce::Font font;
    float fontSize = 0;
    float x = 0, y = 0, w = 0, h = 0;
    float marginBefore = -1;
    float marginAfter = -1;
    bool vertical = false;
    bool textBeforeIcon = false;
    bool marginsNormalised = true;
    bool autoLayout = true;
    float rotation = 0;
};

// A popup-menu click: the right button, or a Ctrl click (the toolkit's popup flag on Linux is
// the right button only).
bool IsPopupMenuClick(const juce::ModifierKeys& modifiers);

class Button : public DeclarativeUI::SmartComponent
{
public:
    struct SIconBounds
    {
        float x = 0, y = 0, w = 0, h = 0;
    };

    Button(const std::string& name, bool isToggle);
    ~Button() override;

    // ---- Building from a layout ----
    static Button* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);
    static ButtonAttributes GetToggleAttribute(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    static void SetToggleAttributes(Button& button, const ButtonAttributes& record);
    static ButtonIconAttributes GetIconAttribute(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    static void SetAppearance(Button& button, const ButtonIconAttributes& record);
    // The element asks for the icon look: named "icon-button" exactly, or "is-icon" true.
    static bool WantsIcon(const XmlTools::Node* node, const std::string& iconElementName,
                          DeclarativeUI::SShared& shared);

    // ---- Toolkit and smart-component overrides ----
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    bool hitTest(int x, int y) override;
    void enablementChanged() override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    const AttributesMap& GetAttributesMap() const override;

    // Switches texts, colours, glow and inner shadow to the new state's set, emits the state
    // signals, tells the listeners and repaints.
    virtual void SetToggleState(bool on);

    // ---- Operations other buttons call ----
    bool GetToggleState() const { return mToggleState; }
    bool IsToggle() const { return mIsToggle; }
    juce::Image GetImageForState(bool on) const;
    void PaintImages(juce::Graphics& graphics, const juce::Image& image);
    void UpdateIconLayout();
    void SetIconText(std::string_view text);
    void SetIconFont(std::string_view name);
    void SetIconFontSize(float size) { mIconFontSize = size; }
    // The icon's font height in pixels, kept whatever the button's size.
    void SetIconFontHeight(float pixels);
    void SetActiveIconText(std::string_view text) { mIconTextActive.assign(text.data(), text.size()); }
    bool PassesClickFilter(const juce::MouseEvent& event) const;

    // Both states keep these text colours (a button not built from a layout).
    void SetStateTextColours(juce::Colour active, juce::Colour inactive)
    {
        mManageTextColours = true;
        mTextColourActive = active;
        mTextColourInactive = inactive;
    }
    void SetHoverTextColour(juce::Colour colour) { mTextColourHover = colour; }
    // The off state's text colour, shown at once while the button is off.
    void SetInactiveTextColour(juce::Colour colour)
    {
        mManageTextColours = true;
        mTextColourInactive = colour;
        if (!mToggleState)
            SetTextColour(colour);
    }
    juce::Colour GetTextColourInactive() const { return mTextColourInactive; }
    // The on state's text colour, shown at once while the button is on.
    void SetActiveTextColour(juce::Colour colour)
    {
        mManageTextColours = true;
        mTextColourActive = colour;
        if (mToggleState)
            SetTextColour(colour);
    }
    // Each state's background, drawn at once while the button is in that state.
    void SetStateBackgroundColour(bool on, juce::Colour colour)
    {
        mManageBackgroundColours = true;
        (on ? mBackgroundColourActive : mBackgroundColourInactive) = colour;
        if (mToggleState == on)
            SetBgColour(colour);
    }
    juce::Colour GetBackgroundColourInactive() const { return mBackgroundColourInactive; }
    // One hover colour for both states; the button repaints on mouse activity only when it
    // shows.
    void SetHoverColourOfBothStates(juce::Colour colour)
    {
        mHoverColourInactive = colour;
        mHoverColourInactiveSaved = true;
        mHoverColourActive = colour;
        mHoverColour = colour;
        setRepaintsOnMouseActivity(colour.getAlpha() != 0);
    }
    void SetAlphaHitTest(bool on) { mSkipAlphaHitTest = !on; }
    juce::Colour GetHoverTextColour() const { return mTextColourHover; }

    bool HasIcon() const { return mHasIcon; }
    const std::string& GetIconText() const { return mIconText; }
    const juce::Font& GetIconFont() const { return mIconFont; }
    float GetIconFontSize() const { return mIconFontSize; }
    float GetIconRotation() const { return mIconRotation; }
    const SIconBounds& GetIconBounds() const { return mIconBounds; }
    juce::Colour GetTextColourActive() const { return mTextColourActive; }
    juce::Colour GetBackgroundColourActive() const { return mBackgroundColourActive; }
    const std::string& GetTextActive() const { return mTextActive; }
    const SRelative& GetTextAreaFractions() const { return mTextArea; }

    // The first pixel with a non-zero alpha, columns left to right, each top to bottom.
    static bool HasVisiblePixel(const juce::Image& image);

protected:
    // The signals that have been asked for, each emitted only then; false when the button
    // did not survive the emission.
    bool EmitToggleSignals();
    bool EmitToggleStatus();
    // Text, icon, colours, glow and inner shadow of a state (steps 1 to 6 of SetToggleState).
    void ApplyStateSet(bool on);
    bool InnerShadowApplies() const;
    void ApplyHoverForState(bool on);
    juce::Colour IconColour() const;
    void PaintIcon(juce::Graphics& graphics);
    void PaintStateDrawable(juce::Graphics& graphics);
    // The sizes given in pixels become fractions of the size, once it is known.
    void NormaliseIconPixels();
    float EffectiveTextFontHeight() const;
    static float ClampFontHeight(float height);

    bool mIsToggle;
    bool mToggleState = false;
    bool mRightClickOnly = false;
    bool mLeftClickOnly = false;
    bool mManageTextColours = false;
    juce::Colour mTextColourInactive{DeclarativeUI::kUnsetColour};
    juce::Colour mTextColourActive{DeclarativeUI::kUnsetColour};
    juce::Colour mTextColourHover{DeclarativeUI::kUnsetColour};
    bool mManageBackgroundColours = false;
    bool mManageBorderColours = false;
    juce::Colour mBackgroundColourActive{DeclarativeUI::kUnsetColour};
    juce::Colour mBackgroundColourInactive{0u};
    juce::Colour mForegroundColourNormal{0u};
    juce::Colour mBorderColourActive{DeclarativeUI::kUnsetColour};
    juce::Colour mBorderColourInactive{0u};
    juce::Colour mBorderColourHover{DeclarativeUI::kUnsetColour};
    juce::Colour mHoverColourInactive{DeclarativeUI::kUnsetColour};
    bool mHoverColourInactiveSaved = false;
    juce::Colour mHoverColourActive{DeclarativeUI::kUnsetColour};
    std::string mTextActive;
    std::string mTextInactive;
    std::string mIconTextActive;
    std::string mIconTextInactive;
    bool mTextGlowActive = false;
    int mInnerShadowInactive = 1;
    int mInnerShadowActive = 0;
    bool mHasIcon = false;
    std::string mIconText;
    std::string mIconFontName;
    juce::Font mIconFont;
    float mIconFontSize = 0;
    SIconBounds mIconBounds;
    float mIconMarginBefore = -1;
    float mIconMarginAfter = -1;
    bool mVerticalIcon = false;
    bool mTextBeforeIcon = false;
    bool mIconMarginsNormalised = true;
    bool mAutoIconLayout = true;
    float mIconRotation = 0;
    bool mAutoIconFontSize = true;
    // Font size and manual box still in pixels: the size was 0 when the children loaded.
    bool mIconPixelsPending = false;
    bool mIconFontSizeIsFraction = false;

    // Shared ownership: an emission keeps its signal alive when a slot deletes the button.
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mToggleStateChanged;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mToggleStateChangedInverted;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mToggleOn;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>> mToggleOff;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mToggleStatus;

private:
    // Recoloured copies of the vector state images, by path and colour: the image manager's
    // drawable is shared by every button and never recoloured.
    std::map<std::pair<std::string, uint32_t>, std::unique_ptr<juce::Drawable>> mRecolouredDrawables;
};
} // namespace JuceKelvoraLib
