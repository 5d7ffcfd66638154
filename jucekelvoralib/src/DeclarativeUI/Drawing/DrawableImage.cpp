/*
 * Reads an image drawable's attributes from XML and paints it in layers. Parsing stores an image
 * path already resolved by the image manager, so Paint fetches by that path and does no name
 * lookup. The colour kNoTint links the two halves: while the foreground colour still equals it,
 * Paint leaves out the tint layer.
 */
#include "jucekelvoralib/src/DeclarativeUI/Drawing/DrawableImage.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

namespace JuceKelvoraLib
{
namespace
{
constexpr uint32_t kNoTint = 0x00FFFFFFu;
} // namespace

void DrawableImage::GetDrawableImageAttribute(const XmlTools::Node* node, DrawableImage& drawable,
                                              DeclarativeUI::SShared& shared)
{
    KDrawable::GetDrawableAttribute(node, drawable, shared, false);
    const XmlTools::Node* style = DeclarativeUI::UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    // Constants are resolved before the lookup. The result is ignored, so an image that is not
    // found leaves the earlier path in place and parsing goes on.
    if (const XmlTools::Attribute* image = DeclarativeUI::UIBuilderUtils::FindAttribute("bg-image", node, style))
        drawable.SetImagePath(ResolveConstant(std::string(image->value(), image->value_size()), shared.mStringConstants),
                              true);
    if (const XmlTools::Attribute* tint = DeclarativeUI::UIBuilderUtils::FindAttribute("fg-color", node, style))
        drawable.mForegroundColour = KColour::Instance()->GetColourFromAttribute(tint, shared);
}

bool DrawableImage::SetImagePath(const std::string& path, bool warnIfMissing)
{
    if (path.empty())
    {
        mImagePath.clear();
        return true;
    }
    std::string resolved;
    if (!KelvoraImageManager::Instance()->FindImagePath(path, resolved, false, warnIfMissing))
        return false;
    mImagePath = resolved;
    return true;
}

void DrawableImage::Paint(juce::Graphics& graphics)
{
    PaintBackground(graphics, false, false, juce::Colour(kNoTint), false);
    if (!mImagePath.empty())
    {
        KelvoraImageManager* manager = KelvoraImageManager::Instance();
        juce::Image image = manager->GetImage(mImagePath);
        // An invalid image gets one reload and a second fetch per paint. If that fails too, just
        // this layer is skipped; tint, border and text still follow.
        if (!image.isValid())
        {
            manager->ReloadImage(mImagePath);
            image = manager->GetImage(mImagePath);
        }
        if (image.isValid())
        {
            const juce::Rectangle<int> target = GetBounds();
            const float radius = EffectiveCornerSize();
            const bool clip = radius > 0;
            if (clip)
            {
                // Saved so that the rounded clip ends with the image; without the matching
                // restoreState it would also cut the tint, border and text.
                graphics.saveState();
                juce::Path rounded;
                rounded.addRoundedRectangle(target.toFloat(), radius);
                graphics.reduceClipRegion(rounded);
            }
            // Stretches the whole source over the bounds without keeping proportions: a 100x50
            // image in a 40x40 target is squeezed to 40x40.
            graphics.drawImage(image, target.getX(), target.getY(), target.getWidth(), target.getHeight(), 0, 0,
                               image.getWidth(), image.getHeight(), false);
            if (clip)
                graphics.restoreState();
        }
    }
    // Painted after the image, so an opaque colour would hide it.
    if (mForegroundColour.getARGB() != kNoTint)
        PaintBackground(graphics, false, false, mForegroundColour, false);
    if (GetBorder())
    {
        juce::Rectangle<float> bounds;
        PaintBorder(graphics, mBorderColour, bounds, EffectiveThickness());
    }
    PaintText(graphics, false);
}
} // namespace JuceKelvoraLib
