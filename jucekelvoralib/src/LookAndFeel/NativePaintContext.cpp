/*
 * Wraps another JUCE graphics context and can silence it, so that a paint already under way leaves
 * no pixels. MayPaint finds the wrapper behind a Graphics, puts the question to the top-level
 * component once and keeps the outcome in mAsked and mSuppressed. From then on the flag steers the
 * overrides: drawing calls are dropped and clip queries report an empty region, while state calls
 * still reach the inner context so that its state stack stays in step.
 */
#include "jucekelvoralib/src/LookAndFeel/NativePaintContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace JuceKelvoraLib
{
// Takes ownership of inner, which must not be null: the forwarding methods dereference it
// unchecked.
NativePaintContext::NativePaintContext(std::unique_ptr<juce::LowLevelGraphicsContext> inner) : mInner(std::move(inner)) {}

NativePaintContext* NativePaintContext::Of(juce::Graphics& graphics)
{
    // The cast is on a pointer, so a Graphics over some other context gives null instead of
    // throwing.
    return dynamic_cast<NativePaintContext*>(&graphics.getInternalContext());
}

// True without a question when the context is not wrapped. Otherwise the first call decides for
// the later ones: after a yes, a second component painting through the same context gets true from
// mAsked; after a refusal, mSuppressed gives it false.
bool NativePaintContext::MayPaint(juce::Graphics& graphics, juce::Component& component)
{
    NativePaintContext* native = Of(graphics);
    if (native == nullptr)
        return true;
    // Tested before mAsked, which is set after a refusal too and would let the paint through.
    if (native->mSuppressed)
        return false;
    if (native->mAsked)
        return true;
    native->mAsked = true;
    auto* permission = dynamic_cast<INativePaintPermission*>(component.getTopLevelComponent());
    // A top-level component that does not implement the permission interface counts as consent.
    if (permission == nullptr || permission->ShouldPaintNativeView())
        return true;
    native->Suppress();
    permission->OnNativePaintSuppressed();
    return false;
}

bool NativePaintContext::isVectorDevice() const { return mInner->isVectorDevice(); }
void NativePaintContext::setOrigin(juce::Point<int> origin) { mInner->setOrigin(origin); }
void NativePaintContext::addTransform(const juce::AffineTransform& transform) { mInner->addTransform(transform); }
float NativePaintContext::getPhysicalPixelScaleFactor() { return mInner->getPhysicalPixelScaleFactor(); }

bool NativePaintContext::clipToRectangle(const juce::Rectangle<int>& rectangle)
{
    // While suppressed the inner clip is left as it was; false tells the caller that nothing
    // remains to be drawn.
    return !mSuppressed && mInner->clipToRectangle(rectangle);
}
bool NativePaintContext::clipToRectangleList(const juce::RectangleList<int>& list)
{
    return !mSuppressed && mInner->clipToRectangleList(list);
}
void NativePaintContext::excludeClipRectangle(const juce::Rectangle<int>& rectangle)
{
    mInner->excludeClipRectangle(rectangle);
}
void NativePaintContext::clipToPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    mInner->clipToPath(path, transform);
}
void NativePaintContext::clipToImageAlpha(const juce::Image& image, const juce::AffineTransform& transform)
{
    mInner->clipToImageAlpha(image, transform);
}
bool NativePaintContext::clipRegionIntersects(const juce::Rectangle<int>& rectangle)
{
    return !mSuppressed && mInner->clipRegionIntersects(rectangle);
}
juce::Rectangle<int> NativePaintContext::getClipBounds() const
{
    // An empty rectangle, in agreement with isClipEmpty, which returns true in the same state.
    return mSuppressed ? juce::Rectangle<int>() : mInner->getClipBounds();
}
bool NativePaintContext::isClipEmpty() const { return mSuppressed || mInner->isClipEmpty(); }
// Forwarded even while suppressed: suppression may begin between a save and its restore, and
// skipping one of them would unbalance the inner stack. The transparency layers pair up likewise.
void NativePaintContext::saveState() { mInner->saveState(); }
void NativePaintContext::restoreState() { mInner->restoreState(); }
void NativePaintContext::beginTransparencyLayer(float opacity) { mInner->beginTransparencyLayer(opacity); }
void NativePaintContext::endTransparencyLayer() { mInner->endTransparencyLayer(); }
void NativePaintContext::setFill(const juce::FillType& fill) { mInner->setFill(fill); }
void NativePaintContext::setOpacity(float opacity) { mInner->setOpacity(opacity); }
void NativePaintContext::setInterpolationQuality(juce::Graphics::ResamplingQuality quality)
{
    mInner->setInterpolationQuality(quality);
}

void NativePaintContext::fillRect(const juce::Rectangle<int>& rectangle, bool replaceExistingContents)
{
    if (!mSuppressed)
        mInner->fillRect(rectangle, replaceExistingContents);
}
void NativePaintContext::fillRect(const juce::Rectangle<float>& rectangle)
{
    if (!mSuppressed)
        mInner->fillRect(rectangle);
}
void NativePaintContext::fillRectList(const juce::RectangleList<float>& list)
{
    if (!mSuppressed)
        mInner->fillRectList(list);
}
void NativePaintContext::fillPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    if (!mSuppressed)
        mInner->fillPath(path, transform);
}
void NativePaintContext::drawImage(const juce::Image& image, const juce::AffineTransform& transform)
{
    if (!mSuppressed)
        mInner->drawImage(image, transform);
}
void NativePaintContext::drawLine(const juce::Line<float>& line)
{
    if (!mSuppressed)
        mInner->drawLine(line);
}
// Not held back by suppression, since getFont returns the inner context's font and callers may
// read back what they set.
void NativePaintContext::setFont(const juce::Font& font) { mInner->setFont(font); }
const juce::Font& NativePaintContext::getFont() { return mInner->getFont(); }
void NativePaintContext::drawGlyph(int glyphNumber, const juce::AffineTransform& transform)
{
    if (!mSuppressed)
        mInner->drawGlyph(glyphNumber, transform);
}
bool NativePaintContext::drawTextLayout(const juce::AttributedString& text, const juce::Rectangle<float>& area)
{
    // True: the layout counts as drawn, so nothing falls back to glyph drawing.
    return mSuppressed || mInner->drawTextLayout(text, area);
}
} // namespace JuceKelvoraLib
