// The button's painting: the state image with its hover tint or disabled veil, the vector
// state image in the text colour, the smart component's layers and the icon glyph.

#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using DeclarativeUI::kUnsetColour;

bool Button::HasVisiblePixel(const juce::Image& image)
{
    if (!image.isValid())
        return false;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int x = 0; x < pixels.width; ++x)
        for (int y = 0; y < pixels.height; ++y)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return true;
    return false;
}

void Button::PaintBackground(juce::Graphics& graphics)
{
    PaintImages(graphics, GetImageForState(mToggleState));
}

void Button::PaintStateDrawable(juce::Graphics& graphics)
{
    std::string role;
    if (!isEnabled())
        role = "img-disable";
    else if (mToggleState)
        role = IsHovered() ? "img-hover-on" : "img-on";
    else
        role = IsHovered() ? "img-hover-off" : "img-off";
    const std::string path = GetImagePath(role);
    if (path.empty() || !KelvoraImageManager::IsDrawablePath(path))
        return;
    const juce::Colour colour = GetTextColour();
    auto& copy = mRecolouredDrawables[{path, colour.getARGB()}];
    if (copy == nullptr)
    {
        juce::Drawable* shared = KelvoraImageManager::Instance()->GetDrawable(path);
        if (shared == nullptr)
            return;
        copy = shared->createCopy();
        copy->replaceColour(juce::Colours::black, colour);
    }
    copy->drawWithin(graphics, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void Button::PaintImages(juce::Graphics& graphics, const juce::Image& image)
{
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    if (image.isValid())
    {
        graphics.drawImage(image, bounds);
        const juce::Colour hover = GetHoverColour();
        if (IsHovered() && !isMouseButtonDown() && isEnabled())
        {
            if (hover.getAlpha() != 0)
            {
                graphics.setColour(hover);
                if (HasVisiblePixel(image))
                    graphics.drawImage(image, bounds, juce::RectanglePlacement::stretchToFit, true);
                else
                    graphics.fillRect(bounds);
            }
        }
        else if (!isEnabled() && !(HasImage("img-disable") && image.getPixelData() == GetImage("img-disable").getPixelData()))
        {
            // A dedicated disabled image is shown as it is; any other image gets the veil.
            graphics.setColour(mDisabledOverlayColour);
            graphics.drawImage(image, bounds);
            graphics.drawImage(image, bounds, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    else
    {
        PaintStateDrawable(graphics);
    }
    // With a state image the hover tint took the image's shape above: the base must not
    // fill the whole area with it again.
    const juce::Colour savedHover = mHoverColour;
    if (image.isValid())
        mHoverColour = juce::Colour(kUnsetColour);
    SmartComponent::PaintBackground(graphics);
    mHoverColour = savedHover;
    if (mHasIcon && !mIconText.empty())
        PaintIcon(graphics);
}

juce::Colour Button::IconColour() const
{
    if (isEnabled())
    {
        if (mTextColourHover.getARGB() != kUnsetColour && IsHovered() && !isMouseButtonDown() &&
            (!mManageTextColours || !mToggleState))
            return mTextColourHover;
        return GetTextColour();
    }
    const juce::Colour base = mTextDisabledColour.getARGB() == kUnsetColour ? GetTextColour() : mTextDisabledColour;
    return base.overlaidWith(mDisabledOverlayColour);
}

void Button::PaintIcon(juce::Graphics& graphics)
{
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    const juce::Rectangle<float> box(mIconBounds.x * W, mIconBounds.y * H, mIconBounds.w * W, mIconBounds.h * H);
    const juce::Justification justification(mAutoIconLayout && !mVerticalIcon ? 34 : 36);
    const juce::Colour colour = IconColour();
    const juce::String text = juce::String::fromUTF8(mIconText.c_str());

    juce::Graphics::ScopedSaveState saved(graphics);
    // Negative angles are not applied.
    if (mIconRotation > 0)
        graphics.addTransform(juce::AffineTransform::rotation(mIconRotation, box.getCentreX(), box.getCentreY()));
    if (mTextGlow)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(mIconFont, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                             justification, GetFittedMaxLines(), 1.0f);
        juce::Path path;
        glyphs.createPath(path);
        const int N = static_cast<int>(0.5f * H);
        const float k = 4.0f / H;
        float a = 0;
        for (int n = N; n >= 0; --n)
        {
            const float g = std::exp(-(k * n) * (k * n));
            const float f = (g - a) / (1 - a);
            const int alpha = std::min(255, static_cast<int>(std::lround(17.0f * f)));
            graphics.setColour(colour.withAlpha(static_cast<juce::uint8>(std::max(0, alpha))));
            graphics.strokePath(path, juce::PathStrokeType(static_cast<float>(n + 1), juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));
            a = a + f * (1 - a);
        }
        graphics.setColour(colour);
        graphics.fillPath(path);
    }
    else
    {
        graphics.setColour(colour);
        graphics.setFont(mIconFont);
        const juce::Rectangle<int> pixels(static_cast<int>(box.getX()), static_cast<int>(box.getY()),
                                          static_cast<int>(box.getWidth()), static_cast<int>(box.getHeight()));
        graphics.drawText(text, pixels, justification, false);
    }
}
} // namespace JuceKelvoraLib
