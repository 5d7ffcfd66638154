#pragma once

// The look of a rectangular area: colours, gradient, rounded corners, border, inner shadow
// and text. Sizes that depend on the parent are kept as fractions of the parent's size, so
// a resized component keeps its proportions.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesHolder.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/IDrawable.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class KDrawable : public IDrawable, public AttributesHolder
{
public:
    enum GradientDirection : uint32_t
    {
        kGradientUp = 0,
        kGradientDown = 1,
        kGradientLeft = 2,
        kGradientRight = 3,
    };
    enum EInnerShadowType : uint32_t
    {
        kShadowDownPos = 0,
        kShadowBacklight = 1,
        kShadowLinearBacklight = 2,
    };
    enum ERotationStyle : uint32_t
    {
        kRotateCentre = 0,
        kRotateLeft = 1,
    };
    // A corner is rounded when either of its two sides is set.
    enum ERoundedCornerFlags : uint32_t
    {
        kCornerNone = 0,
        kCornerTop = 1,
        kCornerBottom = 2,
        kCornerLeft = 4,
        kCornerRight = 8,
        kCornerAll = 15,
    };
    // x, y, width, height.
    struct SRelative
    {
        float x = 0;
        float y = 0;
        float w = 0;
        float h = 0;
    };

    explicit KDrawable(const std::string& name);
    ~KDrawable() override;

    void SetParentBounds(int width, int height) override;
    // Background, border, text.
    void Paint(juce::Graphics& graphics) override;
    void ApplySkin(const std::string& skin) override;
    virtual void SetText(std::string_view text);
    virtual void SetTextColour(const juce::Colour& colour);
    virtual const std::string& GetText() const;
    virtual void SetFont(const juce::Font& font);
    // The raised or pressed bevel along the edges of the background.
    virtual void PaintGradientOutline(juce::Graphics& graphics, juce::Colour colourOne, juce::Colour colourTwo,
                                      bool pressed, float x, float y, float width, float height,
                                      float cornerSize);
    // The table "drawable", one object for the process.
    const AttributesMap& GetAttributesMap() const override;

    // ---- Reading the look from a layout element ----
    // Raises CException (std::invalid_argument for the gradient direction) and stops at the
    // first bad attribute; what was read before it stays.
    static void GetDrawableAttribute(const XmlTools::Node* node, KDrawable& drawable, DeclarativeUI::SShared& shared,
                                     bool skipGeometry);
    static int32_t GetJustificationFromAttribute(const std::string& text, const std::string& name);
    static int32_t GetCornerFromAttribute(const std::string& text, const std::string& name);
    static GradientDirection ParseGradientDirection(const std::string& text, const std::string& name);

    // ---- Painting; each layer leaves the context's state as it found it ----
    // A colour of transparent white stands for the background colour.
    void PaintBackground(juce::Graphics& graphics, bool pressed, bool hovered, juce::Colour colour,
                         bool useGradient);
    // An empty rectangle is replaced by the drawable's bounds, which the caller receives.
    void PaintBorder(juce::Graphics& graphics, juce::Colour colour, juce::Rectangle<float>& bounds, float thickness);
    void PaintBorderOnly(juce::Graphics& graphics);
    void DrawInnerShadow(juce::Graphics& graphics, const juce::Path& path, juce::Colour colour, float radius,
                         float thickness);
    void PaintText(juce::Graphics& graphics, bool useEllipses);
    // The glyphs laid out from (x, 0) and the offset that moves them into the area.
    juce::GlyphArrangement LayoutMultilineText(const std::string& text, int x, int y, int width, int height,
                                               bool useEllipses, float& verticalOffset) const;
    juce::Rectangle<float> GetTextBounds(bool useEllipses) const;
    // How many layouts the last fitted paint needed (for measurements).
    int GetFittedLayoutCount() const { return mFittedLayouts; }

    // Pixels in the parent; raises CException while the parent size is unknown.
    void SetRelBounds(int x, int y, int width, int height);
    juce::Rectangle<int> GetBounds() const;
    const SRelative& GetRelBounds() const { return mRelBounds; }

    // The text area in pixels.
    juce::Rectangle<int> GetTextArea() const;
    int GetTextWidth() const;
    int GetTextHeight() const;
    // The text offsets and size in pixels, kept relative to the parent's size.
    int GetTextX() const;
    int GetTextY() const;
    int GetTextW() const;
    int GetTextH() const;
    void SetTextX(int pixels);
    void SetTextY(int pixels);
    void SetTextW(int pixels);
    void SetTextH(int pixels);

    // The stored font at the height that follows the drawable's height when resize-font is on.
    juce::Font GetFont() const;
    void SetFontSize(float points);
    float GetFontSize() const;
    std::string GetFontName() const;
    void SetFontName(const std::string& name);
    bool GetBold() const;
    // Raises CException when bold is asked of a typeface without a bold style.
    void SetBold(bool bold);
    bool GetItalic() const;
    void SetItalic(bool italic);
    bool GetUnderline() const;
    void SetUnderline(bool underline);
    void SetResizeFont(bool resize) { mResizeFont = resize; }
    bool GetResizeFont() const { return mResizeFont; }

    void SetGradient(GradientDirection direction, bool down, const juce::Colour& colour, float size,
                     bool invertOnHover);
    juce::Colour GetGradientColour() const { return mGradientColour; }
    void SetBgColour(const juce::Colour& colour) { mBgColour = colour; }
    juce::Colour GetBgColour() const { return mBgColour; }
    void SetBorderColour(const juce::Colour& colour) { mBorderColour = colour; }
    void SetGradOutlineColour(const juce::Colour& colour) { mGradOutlineColour = colour; }
    void SetBorder(bool border) { mBorder = border; }
    bool GetBorder() const { return mBorder; }

    // Pixels; 0 without a border.
    float GetBorderThickness() const;
    void SetBorderThickness(float pixels);
    float GetInnerShadowWidth() const;
    // Pixels; -1 for a solid border.
    float GetBorderDashLength() const;
    void SetBorderDashLength(float pixels);
    float GetRoundedCornersSize() const;
    void SetRoundedCornersSize(float pixels);
    bool GetBorderBottom() const { return mBorderBottom; }
    void SetBorderBottom(bool bottom) { mBorderBottom = bottom; }
    float GetBorderOffset() const { return mBorderOffset; }
    void SetBorderOffset(float offset) { mBorderOffset = offset; }

    void SetInnerShadowType(EInnerShadowType type) { mInnerShadowType = type; }
    EInnerShadowType GetInnerShadowType() const { return mInnerShadowType; }
    void SetInnerShadowRadius(float radius) { mInnerShadowRadius = radius; }
    void SetRoundedCorners(uint32_t flags) { mRoundedCorners = static_cast<ERoundedCornerFlags>(flags); }
    uint32_t GetRoundedCorners() const { return mRoundedCorners; }
    void SetGradientVerticalOutline(bool vertical) { mGradVerticalOutline = vertical; }
    void SetTextCase(int32_t textCase) { mTextCase = textCase; }
    void SetJustification(int32_t flags) { mJustification = flags; }
    int32_t GetJustification() const { return mJustification; }
    void SetTextDisplay(bool display) { mTextDisplay = display; }
    bool GetTextDisplay() const { return mTextDisplay; }
    void SetTextRotation(float radians, ERotationStyle style);
    // Multi-line and fitted layouts exclude each other.
    void SetTextMultiline(bool multiline);
    bool GetTextMultiline() const { return mMultiline; }
    void SetFitted(bool fitted, int32_t maxLines);
    bool GetFitted() const { return mFitted; }
    int32_t GetFittedMaxLines() const { return mFittedMaxLines; }
    void SetTextGlow(bool glow) { mTextGlow = glow; }
    float GetTextRotation() const { return mTextRotation; }
    ERotationStyle GetTextRotationStyle() const { return mTextRotationStyle; }
    const juce::Colour& GetTextColour() const { return mTextColour; }
    void SetTextColorStyle(const std::string& style) { mTextColorStyle = style; }

protected:
    friend struct KDrawableTable;

    float PointHeight(const juce::Font& font) const;
    // The corner size and the border thickness in pixels as painting uses them (the
    // thickness whether or not the border is on).
    float EffectiveCornerSize() const;
    float EffectiveThickness() const;
    // The drawable's area in the parent, unsnapped.
    juce::Rectangle<float> FloatBounds() const;
    // The shape open at the bottom: rounded top corners, no bottom edge.
    static juce::Path OpenShape(float x, float y, float w, float h, float cornerSize);
    void PaintFittedText(juce::Graphics& graphics, const juce::String& text, juce::Rectangle<int> area) const;
    void PaintGlowText(juce::Graphics& graphics, const juce::String& text, juce::Rectangle<int> area) const;
    void PaintLinearBacklight(juce::Graphics& graphics, float radius, juce::Rectangle<float> bounds) const;
    std::string BoldUnavailableText(const juce::Font& font, const juce::StringArray& styles) const;
    // The drawable's width and height in pixels.
    float PixelWidth() const;
    float PixelHeight() const;

    juce::Font mFont;
    float mBorderThickness = 0;
    float mInnerShadowRadius = 0;
    EInnerShadowType mInnerShadowType = kShadowDownPos;
    float mRoundedCornersSize = 0;
    bool mBorderResize = true;
    bool mBorderBottom = true;
    float mBorderOffset = 0;
    SRelative mRelBounds{0, 0, 1, 1};
    ERoundedCornerFlags mRoundedCorners = kCornerNone;
    juce::Colour mBgColour{0x00FFFFFFu};
    GradientDirection mGradientDirection = kGradientDown;
    bool mGradDown = false;
    juce::Colour mGradientColour{0x00FFFFFFu};
    float mGradientSize = 0;
    bool mGradInvertHover = false;
    juce::Colour mGradOutlineColour{0x00FFFFFFu};
    bool mGradVerticalOutline = false;
    juce::Colour mBorderColour{0x00FFFFFFu};
    bool mBorder = false;
    float mBorderDashLength = -1;
    bool mTextDisplay = true;
    float mFontRelativeSize = -1;
    bool mResizeFont = true;
    int32_t mJustification = juce::Justification::centred;
    std::string mText;
    float mTextRotation = 0;
    ERotationStyle mTextRotationStyle = kRotateCentre;
    SRelative mTextArea;
    bool mMultiline = false;
    bool mFitted = false;
    int32_t mFittedMaxLines = 1000;
    float mFittedHorizontalSqueeze = 0;
    juce::Colour mTextColour;
    std::string mTextColorStyle;
    int32_t mTextCase = 0;
    bool mTextGlow = false;
    // The relative width the stored corner size and dash length are fractions of; an empty
    // placement leaves it, so the next real width rescales from the last real one.
    float mSizesRelWidth = 1;
    mutable int mFittedLayouts = 0;
};
} // namespace JuceKelvoraLib
