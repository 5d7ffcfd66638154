/*
 * Converts between the pixels callers use and the fractions a drawable stores. Placement is a
 * fraction of the parent; the corner size, dash length and resizable border thickness are
 * fractions of the drawable's own width, and the font is relative to its height. SetParentBounds
 * has to supply a size before SetRelBounds can place the drawable. Sizes set earlier are held as
 * raw pixels until SetParentBounds receives a real size, and the getters multiply by the current
 * one.
 */
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
// Handed to SetBold's CException in the place where SetRelBounds passes __LINE__.
constexpr int kLineBold = 220;

// False for zero, negative numbers and NaN, so it also decides whether a value can serve as a
// divisor.
bool Positive(float value)
{
    return value > 0;
}
} // namespace

KDrawable::KDrawable(const std::string& name)
    : IDrawable(name), mFont(15.0f), mTextColour(KColour::Instance()->GetColour("sc-default-text"))
{
}

KDrawable::~KDrawable() = default;

float KDrawable::PointHeight(const juce::Font& font) const
{
    return font.getHeightInPoints();
}

float KDrawable::PixelWidth() const
{
    return static_cast<float>(mParentBounds.getWidth()) * mRelBounds.w;
}

float KDrawable::PixelHeight() const
{
    return static_cast<float>(mParentBounds.getHeight()) * mRelBounds.h;
}

void KDrawable::SetParentBounds(int width, int height)
{
    // The old size is read before the base class overwrites it, because the change from 0 to a
    // real size is what triggers the conversions below.
    const int oldWidth = mParentBounds.getWidth();
    const int oldHeight = mParentBounds.getHeight();
    IDrawable::SetParentBounds(width, height);
    const auto W = static_cast<float>(width);
    const auto H = static_cast<float>(height);

    // A negative value marks a font whose relative height is not worked out yet; one already
    // recorded by SetFont or SetRelBounds is kept.
    if (width > 0 && height > 0 && mFontRelativeSize < 0 && Positive(mRelBounds.h))
        mFontRelativeSize = PointHeight(mFont) / (H * mRelBounds.h);

    // Values set in pixels while the size was unknown become relative now.
    if (width > 0 && oldWidth == 0 && Positive(mRelBounds.w))
    {
        // These sizes are relative to the drawable's width, not the parent's: 10 pixels in a
        // drawable half as wide as a 200 pixel parent become 10 / 100 = 0.1.
        const float pixelWidth = W * mRelBounds.w;
        if (mRoundedCornersSize > 0)
            mRoundedCornersSize /= pixelWidth;
        if (mBorderDashLength > 0)
            mBorderDashLength /= pixelWidth;
        // A thickness that does not follow the size stays in pixels.
        if (mBorderThickness > 0 && mBorderResize)
            mBorderThickness /= pixelWidth;
    }
    if (width > 0 && oldWidth == 0)
    {
        // The text area is relative to the parent instead, so mRelBounds plays no part: an x of 20
        // in a 200 pixel parent becomes 0.1.
        if (mTextArea.x > 0)
            mTextArea.x = std::trunc(mTextArea.x) / W;
        if (mTextArea.w > 0)
            mTextArea.w = std::trunc(mTextArea.w) / W;
    }
    if (height > 0 && oldHeight == 0)
    {
        if (mTextArea.y > 0)
            mTextArea.y = std::trunc(mTextArea.y) / H;
        if (mTextArea.h > 0)
            mTextArea.h = std::trunc(mTextArea.h) / H;
    }
}

void KDrawable::ApplySkin(const std::string& skin)
{
    // With no style name the current text colour stays, whatever the skin.
    if (!mTextColorStyle.empty())
        SetTextColour(KColour::Instance()->GetSkinColour(skin, mTextColorStyle));
}

void KDrawable::SetText(std::string_view text)
{
    mText.assign(text.data(), text.size());
}

void KDrawable::SetTextColour(const juce::Colour& colour)
{
    mTextColour = colour;
}

const std::string& KDrawable::GetText() const
{
    return mText;
}

void KDrawable::SetFont(const juce::Font& font)
{
    mFont = font;
    // Records the point height relative to the drawable: 12 points in 40 pixels give 0.3, from
    // which GetFont returns 24 points at 80 pixels.
    const float H = static_cast<float>(mParentBounds.getHeight());
    if (H > 0 && Positive(mRelBounds.h))
        mFontRelativeSize = PointHeight(font) / (H * mRelBounds.h);
}

void KDrawable::SetRelBounds(int x, int y, int width, int height)
{
    const int W = mParentBounds.getWidth();
    const int H = mParentBounds.getHeight();
    // Thrown before a field changes, so a failed call leaves the old placement intact.
    if (W == 0 || H == 0)
        throw CException("Parent Bounds should be defined before parsing the line", "SetRelBounds", __LINE__);

    mRelBounds.x = static_cast<float>(x) / static_cast<float>(W);
    mRelBounds.y = static_cast<float>(y) / static_cast<float>(H);
    mRelBounds.w = width == W ? 1.0f : static_cast<float>(width) / static_cast<float>(W);
    mRelBounds.h = height == H ? 1.0f : static_cast<float>(height) / static_cast<float>(H);

    // An empty area has no size to be relative to: the stored sizes wait for a real one.
    if (height != 0)
        mFontRelativeSize = PointHeight(mFont) / static_cast<float>(height);
    if (width != 0)
    {
        // Keeps the pixel sizes when the relative width changes: a corner of 0.1 in a 100 pixel
        // wide area is 10 pixels; at half that width the factor is 1 / 0.5 = 2, and 0.2 of 50 is
        // again 10.
        const float factor = mSizesRelWidth / mRelBounds.w;
        mRoundedCornersSize *= factor;
        // A negative dash length means a solid border and must not be scaled.
        if (mBorderDashLength >= 0)
            mBorderDashLength *= factor;
        mSizesRelWidth = mRelBounds.w;
    }
}

juce::Rectangle<int> KDrawable::GetBounds() const
{
    const auto W = static_cast<float>(mParentBounds.getWidth());
    const auto H = static_cast<float>(mParentBounds.getHeight());
    return {static_cast<int>(mRelBounds.x * W), static_cast<int>(mRelBounds.y * H),
            static_cast<int>(mRelBounds.w * W), static_cast<int>(mRelBounds.h * H)};
}

juce::Rectangle<int> KDrawable::GetTextArea() const
{
    const auto W = static_cast<float>(mParentBounds.getWidth());
    const auto H = static_cast<float>(mParentBounds.getHeight());
    // Both offsets are fractions of the parent, so they can be added before multiplying: (0.25 +
    // 0.125) * 200 gives 75.
    return {static_cast<int>((mRelBounds.x + mTextArea.x) * W), static_cast<int>((mRelBounds.y + mTextArea.y) * H),
            GetTextWidth(), GetTextHeight()};
}

int KDrawable::GetTextWidth() const
{
    const auto W = static_cast<float>(mParentBounds.getWidth());
    // Without a text width the area runs from the text offset to the drawable's right edge: (0.75
    // - 0.25) * 200 gives 100 pixels.
    return static_cast<int>(mTextArea.w > 0 ? mRelBounds.w * W * mTextArea.w : (mRelBounds.w - mTextArea.x) * W);
}

int KDrawable::GetTextHeight() const
{
    const auto H = static_cast<float>(mParentBounds.getHeight());
    return static_cast<int>(mTextArea.h > 0 ? mRelBounds.h * H * mTextArea.h : (mRelBounds.h - mTextArea.y) * H);
}

namespace
{
// A text offset or size: relative to its parent dimension once that is known.
int ToPixels(float stored, int dimension)
{
    // A dimension of 0 means the stored value is still the raw pixel count that FromPixels kept.
    return static_cast<int>(dimension > 0 ? stored * static_cast<float>(dimension) : stored);
}

float FromPixels(int pixels, int dimension)
{
    return dimension > 0 ? static_cast<float>(pixels) / static_cast<float>(dimension) : static_cast<float>(pixels);
}
} // namespace

int KDrawable::GetTextX() const { return ToPixels(mTextArea.x, mParentBounds.getWidth()); }
int KDrawable::GetTextY() const { return ToPixels(mTextArea.y, mParentBounds.getHeight()); }
int KDrawable::GetTextW() const { return ToPixels(mTextArea.w, mParentBounds.getWidth()); }
int KDrawable::GetTextH() const { return ToPixels(mTextArea.h, mParentBounds.getHeight()); }
void KDrawable::SetTextX(int pixels) { mTextArea.x = FromPixels(pixels, mParentBounds.getWidth()); }
void KDrawable::SetTextY(int pixels) { mTextArea.y = FromPixels(pixels, mParentBounds.getHeight()); }
void KDrawable::SetTextW(int pixels) { mTextArea.w = FromPixels(pixels, mParentBounds.getWidth()); }
void KDrawable::SetTextH(int pixels) { mTextArea.h = FromPixels(pixels, mParentBounds.getHeight()); }

juce::Font KDrawable::GetFont() const
{
    // mFont keeps the height it was last set with; the height in use is derived here and not
    // written back.
    if (mResizeFont && mFontRelativeSize >= 0)
        return mFont.withPointHeight(mFontRelativeSize * PixelHeight());
    return mFont;
}

void KDrawable::SetFontSize(float points)
{
    SetFont(GetFont().withPointHeight(points));
}

float KDrawable::GetFontSize() const
{
    return PointHeight(GetFont());
}

std::string KDrawable::GetFontName() const
{
    return KFont::Instance()->GetFontName(GetFont().getTypefaceName().toStdString());
}

void KDrawable::SetFontName(const std::string& name)
{
    // Just the current size is carried over; the style comes from the font that KFont returns.
    SetFont(KFont::Instance()->GetFont(name).withPointHeight(GetFontSize()));
}

bool KDrawable::GetBold() const
{
    return GetFont().isBold();
}

void KDrawable::SetBold(bool bold)
{
    const juce::Font font = GetFont();
    const juce::StringArray styles = juce::Font::findAllTypefaceStyles(font.getTypefaceName());
    // The comparison ignores case, so a style listed as "Bold" matches.
    if (styles.contains("bold", true))
    {
        // withStyle replaces the whole set of flags, so underline and italic have to be carried
        // over by hand.
        int flags = font.isUnderlined() ? juce::Font::underlined : juce::Font::plain;
        if (font.isItalic())
            flags |= juce::Font::italic;
        if (bold)
            flags |= juce::Font::bold;
        SetFont(font.withStyle(flags));
        return;
    }
    // Turning bold off needs no bold style, so it does not raise.
    if (bold)
        throw CException(BoldUnavailableText(font, styles), "SetBold", kLineBold);
    SetFont(font);
}

std::string KDrawable::BoldUnavailableText(const juce::Font& font, const juce::StringArray& styles) const
{
    return "Component: " + mName + ", bold type not available for the following font : " +
           font.getTypefaceName().toStdString() + "<Regular>" + " Available: [" +
           styles.joinIntoString(", ").toStdString() + "]";
}

bool KDrawable::GetItalic() const
{
    return GetFont().isItalic();
}

void KDrawable::SetItalic(bool italic)
{
    // Starts from GetFont, not mFont: if 12 points set at 40 pixels now show as 24 at 80, passing
    // mFont to SetFont would record 12 / 80 and shrink the text.
    juce::Font font = GetFont();
    font.setItalic(italic);
    SetFont(font);
}

bool KDrawable::GetUnderline() const
{
    return GetFont().isUnderlined();
}

void KDrawable::SetUnderline(bool underline)
{
    juce::Font font = GetFont();
    font.setUnderline(underline);
    SetFont(font);
}

void KDrawable::SetGradient(GradientDirection direction, bool down, const juce::Colour& colour, float size,
                            bool invertOnHover)
{
    mGradientDirection = direction;
    mGradDown = down;
    mGradientColour = colour;
    mGradientSize = size;
    mGradInvertHover = invertOnHover;
}

float KDrawable::GetBorderThickness() const
{
    if (!mBorder)
        return 0;
    // The floor of 0.1 keeps a thin border from vanishing in a small drawable, while a thickness
    // of exactly 0 stays 0.
    if (mBorderResize && mBorderThickness != 0)
        return std::max(mBorderThickness * PixelWidth(), 0.1f);
    return mBorderThickness;
}

void KDrawable::SetBorderThickness(float pixels)
{
    const float pixelWidth = PixelWidth();
    // With no width to divide by, the pixels are stored as they are and SetParentBounds converts
    // them later.
    mBorderThickness = mBorderResize && Positive(pixelWidth) ? pixels / pixelWidth : pixels;
}

float KDrawable::GetInnerShadowWidth() const
{
    // The radius is a factor of the border thickness, so a drawable without a border has an inner
    // shadow width of 0.
    return GetBorderThickness() * mInnerShadowRadius;
}

float KDrawable::GetBorderDashLength() const
{
    if (mBorderDashLength < 0)
        return -1;
    const float pixelWidth = PixelWidth();
    return Positive(pixelWidth) ? mBorderDashLength * pixelWidth : mBorderDashLength;
}

void KDrawable::SetBorderDashLength(float pixels)
{
    // Every negative length is stored as -1, the mark of a solid border.
    if (pixels < 0)
    {
        mBorderDashLength = -1;
        return;
    }
    const float pixelWidth = PixelWidth();
    mBorderDashLength = Positive(pixelWidth) ? pixels / pixelWidth : pixels;
}

float KDrawable::GetRoundedCornersSize() const
{
    const float pixelWidth = PixelWidth();
    return Positive(pixelWidth) ? mRoundedCornersSize * pixelWidth : mRoundedCornersSize;
}

void KDrawable::SetRoundedCornersSize(float pixels)
{
    const float pixelWidth = PixelWidth();
    mRoundedCornersSize = Positive(pixelWidth) ? pixels / pixelWidth : pixels;
}

void KDrawable::SetTextRotation(float radians, ERotationStyle style)
{
    mTextRotation = radians;
    mTextRotationStyle = style;
}

void KDrawable::SetTextMultiline(bool multiline)
{
    mMultiline = multiline;
    // Turning multi-line off leaves the fitted setting alone; SetFitted mirrors this.
    if (multiline)
        mFitted = false;
}

void KDrawable::SetFitted(bool fitted, int32_t maxLines)
{
    mFitted = fitted;
    // A negative maxLines keeps the current limit.
    if (maxLines >= 0)
        mFittedMaxLines = maxLines;
    if (fitted)
        mMultiline = false;
}
} // namespace JuceKelvoraLib
