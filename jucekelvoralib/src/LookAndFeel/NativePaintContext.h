#pragma once

// The graphics context of a window's software paint (the look and feel makes it for the
// window's peer). The first smart component painted into it asks the window's top component
// for permission (INativePaintPermission); refused, the context draws nothing more and every
// clip comes out empty, so the toolkit skips the rest of the tree. The editor's base view
// refuses once OpenGL draws the window, which the toolkit would otherwise paint twice.

#include <juce_graphics/juce_graphics.h>

namespace juce
{
class Component;
}

#include <memory>

namespace JuceKelvoraLib
{
// The paint permission of a window's top component; asked before each software paint.
class INativePaintPermission
{
public:
    virtual ~INativePaintPermission() = default;
    virtual bool ShouldPaintNativeView() = 0;
    // A software paint was left out.
    virtual void OnNativePaintSuppressed() {}
};

class NativePaintContext : public juce::LowLevelGraphicsContext
{
public:
    explicit NativePaintContext(std::unique_ptr<juce::LowLevelGraphicsContext> inner);

    // Ends the paint: nothing more is drawn into the window this time.
    void Suppress() { mSuppressed = true; }
    bool IsSuppressed() const { return mSuppressed; }
    // The context of a paint, when it is a window's software paint.
    static NativePaintContext* Of(juce::Graphics& graphics);
    // True when the paint goes on: asks the component's top-level window the first time.
    static bool MayPaint(juce::Graphics& graphics, juce::Component& component);

    bool isVectorDevice() const override;
    void setOrigin(juce::Point<int> origin) override;
    void addTransform(const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override;
    bool clipToRectangle(const juce::Rectangle<int>& rectangle) override;
    bool clipToRectangleList(const juce::RectangleList<int>& list) override;
    void excludeClipRectangle(const juce::Rectangle<int>& rectangle) override;
    void clipToPath(const juce::Path& path, const juce::AffineTransform& transform) override;
    void clipToImageAlpha(const juce::Image& image, const juce::AffineTransform& transform) override;
    bool clipRegionIntersects(const juce::Rectangle<int>& rectangle) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer(float opacity) override;
    void endTransparencyLayer() override;
    void setFill(const juce::FillType& fill) override;
    void setOpacity(float opacity) override;
    void setInterpolationQuality(juce::Graphics::ResamplingQuality quality) override;
    void fillRect(const juce::Rectangle<int>& rectangle, bool replaceExistingContents) override;
    void fillRect(const juce::Rectangle<float>& rectangle) override;
    void fillRectList(const juce::RectangleList<float>& list) override;
    void fillPath(const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage(const juce::Image& image, const juce::AffineTransform& transform) override;
    void drawLine(const juce::Line<float>& line) override;
    void setFont(const juce::Font& font) override;
    const juce::Font& getFont() override;
    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override;
    bool drawTextLayout(const juce::AttributedString& text, const juce::Rectangle<float>& area) override;

private:
    std::unique_ptr<juce::LowLevelGraphicsContext> mInner;
    bool mSuppressed = false;
    bool mAsked = false;
};
} // namespace JuceKelvoraLib
