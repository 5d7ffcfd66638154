/*
 * Draws an image stretched over an area and keeps up to sixteen stretched copies, so repeated
 * paints at one size need no resampling. Draw chooses between a plain draw, a copy from Get and a
 * direct stretch; Get searches the kept list and adds to it on a miss.
 */
#include "jucekelvoralib/src/LookAndFeel/StretchedImages.h"

namespace JuceKelvoraLib
{
namespace
{
// A keyboard's four images at a key width or two (spans are rounded); a resize brings new sizes.
constexpr size_t kMostKept = 16;
} // namespace

bool StretchedImages::DrawsUnscaled(juce::Graphics& graphics)
{
    return graphics.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
}

const juce::Image& StretchedImages::Get(const juce::Image& source, int width, int height)
{
    // Images compare by shared pixel data, not content; the entry's own handle keeps that data
    // alive, so its address can't return as another image's.
    for (const SKept& kept : mKept)
        if (kept.mSource == source && kept.mWidth == width && kept.mHeight == height)
            return kept.mStretched;
    if (mKept.size() >= kMostKept)
        mKept.clear();
    juce::Image stretched(source.hasAlphaChannel() ? juce::Image::ARGB : juce::Image::RGB, width, height, true,
                          juce::SoftwareImageType());
    {
        juce::Graphics into(stretched);
        into.drawImage(source, 0, 0, width, height, 0, 0, source.getWidth(), source.getHeight(), false);
    }
    mKept.push_back({source, width, height, stretched});
    // Clearing or growing the list moves entries, so this reference holds only until the next Get.
    return mKept.back().mStretched;
}

void StretchedImages::Draw(juce::Graphics& graphics, const juce::Image& source, juce::Rectangle<int> area)
{
    if (area.isEmpty() || !source.isValid())
        return;
    if (source.getWidth() == area.getWidth() && source.getHeight() == area.getHeight())
        graphics.drawImageAt(source, area.getX(), area.getY());
    else if (DrawsUnscaled(graphics))
        graphics.drawImageAt(Get(source, area.getWidth(), area.getHeight()), area.getX(), area.getY());
    else
        graphics.drawImage(source, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0,
                           source.getWidth(), source.getHeight(), false);
}
} // namespace JuceKelvoraLib
