#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/LookAndFeel/NativePaintContext.h"

#include "basictools/Log.h"

#include <cmath>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
bool IsSet(const juce::Colour& colour)
{
    return colour.getARGB() != kUnsetColour;
}

// Saves the state and clips the excluded region out of it while in scope.
class ExcludedRegionClip
{
public:
    ExcludedRegionClip(juce::Graphics& graphics, const std::vector<SmartComponent::SExcludedRegion>& regions,
                       int width, int height)
        : mGraphics(graphics), mActive(false)
    {
        const float W = static_cast<float>(width);
        const float H = static_cast<float>(height);
        for (const SmartComponent::SExcludedRegion& region : regions)
        {
            if (region.w <= 0 || region.h <= 0)
                continue;
            if (!mActive)
                mGraphics.saveState();
            mActive = true;
            mGraphics.excludeClipRegion(
                juce::Rectangle<float>(region.x * W, region.y * H, region.w * W, region.h * H).toNearestInt());
        }
    }
    ~ExcludedRegionClip()
    {
        if (mActive)
            mGraphics.restoreState();
    }
    ExcludedRegionClip(const ExcludedRegionClip&) = delete;
    ExcludedRegionClip& operator=(const ExcludedRegionClip&) = delete;

private:
    juce::Graphics& mGraphics;
    bool mActive;
};

// The scale of the display holding the point: the last whose total area contains it, else
// the one whose centre is nearest (the later one on ties); 1 without displays.
float DisplayScaleAt(juce::Point<int> point)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    for (int i = displays.size() - 1; i >= 0; --i)
        if (displays.getReference(i).totalArea.contains(point))
            return static_cast<float>(displays.getReference(i).scale);
    float scale = 1.0f;
    int best = -1;
    for (const auto& display : displays)
    {
        const int distance = static_cast<int>(display.totalArea.getCentre().getDistanceFrom(point));
        if (best < 0 || distance <= best)
        {
            best = distance;
            scale = static_cast<float>(display.scale);
        }
    }
    return scale;
}
} // namespace

void SmartComponent::RefreshInSnapshotTree()
{
    const SmartComponent* parent = FindSmartComponentParent();
    mInSnapshotTree = parent != nullptr && (parent->mSnapshotMode || parent->mInSnapshotTree);
}

void SmartComponent::paint(juce::Graphics& graphics)
{
    // A window's software paint that its top component refuses paints nothing.
    if (!NativePaintContext::MayPaint(graphics, *this))
        return;
    // Its own pending snapshot only: the subtree's hooks run before the frames.
    if (mSnapshotMode && mSnapshotPending)
        SmartComponent::UpdateSnapshots();
    const ExcludedRegionClip clip(graphics, mExcludedRegions, getWidth(), getHeight());
    RefreshInSnapshotTree();
    if (mSnapshotMode)
    {
        if (mSnapshot.isValid())
            graphics.drawImage(mSnapshot, getLocalBounds().toFloat());
    }
    else if (!mInSnapshotTree)
    {
        mSnapshot = juce::Image();
        PaintBackground(graphics);
    }
}

void SmartComponent::paintOverChildren(juce::Graphics& graphics)
{
    if (mSnapshotMode || !NativePaintContext::MayPaint(graphics, *this))
        return;
    const ExcludedRegionClip clip(graphics, mExcludedRegions, getWidth(), getHeight());
    PaintOverlay(graphics);
}

void SmartComponent::PaintBackground(juce::Graphics& graphics)
{
    const int W = getWidth();
    const int H = getHeight();
    if (mReplacementImage.isValid())
    {
        graphics.drawImage(mReplacementImage, juce::Rectangle<float>(0, 0, static_cast<float>(W), static_cast<float>(H)));
        return;
    }
    const bool enabled = isEnabled();
    const bool hovered = IsHovered();
    const bool buttonDown = isMouseButtonDown();
    if (!enabled && IsSet(mDisabledBackgroundColour))
        KDrawable::PaintBackground(graphics, false, false, mDisabledBackgroundColour, mBackgroundGradient);
    else if (enabled && hovered)
        KDrawable::PaintBackground(graphics, buttonDown, true, GetHoverColour(), mBackgroundGradient);
    else
        KDrawable::PaintBackground(graphics, false, false, juce::Colour(kUnsetColour), mBackgroundGradient);

    const std::string backgroundPath = GetImagePath("bg-image");
    KelvoraImageManager* manager = KelvoraImageManager::Instance();
    if (!backgroundPath.empty() && KelvoraImageManager::IsDrawablePath(backgroundPath))
    {
        if (juce::Drawable* drawable = manager->GetDrawable(backgroundPath))
        {
            const juce::Colour colour = GetTextColour();
            graphics.setColour(colour);
            drawable->replaceColour(juce::Colours::black, colour);
            drawable->drawWithin(graphics, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
            drawable->replaceColour(colour, juce::Colours::black);
        }
    }
    else
    {
        const bool clipCorners = mClipBackgroundImageToCorners;
        if (clipCorners)
        {
            graphics.saveState();
            const float margin = GetBorderOffset();
            juce::Path rounded;
            rounded.addRoundedRectangle(getLocalBounds().toFloat().reduced(margin), EffectiveCornerSize());
            graphics.reduceClipRegion(rounded);
        }
        const juce::Image hoverImage = hovered ? GetImage("bg-image-hover") : juce::Image();
        const juce::Image image = hoverImage.isValid() ? hoverImage : GetImage("bg-image");
        if (image.isValid())
            mStretchedBackground.Draw(graphics, image, getLocalBounds());
        if (clipCorners)
            graphics.restoreState();
    }

    if (GetBorder())
    {
        juce::Rectangle<float> bounds;
        KDrawable::PaintBorder(graphics, mBorderColour, bounds, EffectiveThickness());
    }
    PaintText(graphics, mEllipsize);
    for (auto& graphic : mGraphics)
        graphic->Paint(graphics);
    if (IsSet(mForegroundColour))
        KDrawable::PaintBackground(graphics, enabled && buttonDown, hovered, mForegroundColour, mForegroundGradient);
}

void SmartComponent::PaintDisabledOverlay(juce::Graphics& graphics)
{
    if (isEnabled() || !IsSet(mDisabledOverlayColour))
        return;
    KDrawable::PaintBackground(graphics, false, IsHovered(), mDisabledOverlayColour, mForegroundGradient);
}

void SmartComponent::PaintOverlay(juce::Graphics& graphics)
{
    if (!mHighlighted)
        return;
    KDrawable::PaintBackground(graphics, false, false, juce::Colour(0x33FF0000u), false);
    juce::Rectangle<float> bounds;
    KDrawable::PaintBorder(graphics, juce::Colour(0xFFFF0000u), bounds, 3.0f);
}

void SmartComponent::SetSnapshotMode(bool on)
{
    mSnapshotMode = on;
    mSnapshotPending = true;
    repaint();
}

void SmartComponent::UpdateSnapshots()
{
    if (mSnapshotMode && mSnapshotPending)
    {
        // Off while rendering, so the snapshot shows the real layers and not the old image.
        mSnapshotMode = false;
        mSnapshot = RenderToImage();
        mSnapshotMode = true;
        mSnapshotPending = false;
        return;
    }
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child); smart != nullptr && smart->isVisible())
            smart->UpdateSnapshots();
}

juce::Image SmartComponent::RenderToImage()
{
    const float scale = DisplayScaleAt(getScreenPosition());
    const double scaledWidth = std::ceil(getWidth() * static_cast<double>(scale));
    const double scaledHeight = std::ceil(getHeight() * static_cast<double>(scale));
    if (getWidth() <= 0 || getHeight() <= 0 || scaledWidth > kMaxSnapshotSide || scaledHeight > kMaxSnapshotSide)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Could not create snapshot for component ", getName().toStdString());
        return {};
    }
    juce::Image image = createComponentSnapshot(getLocalBounds(), true, scale);
    AddOpenGLContent(image);
    return image;
}

void SmartComponent::CreateSnapshot(juce::Image& target, const juce::Rectangle<int>& area)
{
    const double s = DisplayScaleAt(getScreenPosition());
    const int left = static_cast<int>(std::floor(area.getX() * s));
    const int top = static_cast<int>(std::floor(area.getY() * s));
    const double width = std::ceil(area.getRight() * s) - left;
    const double height = std::ceil(area.getBottom() * s) - top;
    const juce::Rectangle<int> targetArea(left, top, static_cast<int>(width), static_cast<int>(height));
    if (!target.isValid() || width <= 0 || height <= 0 || width > kMaxSnapshotSide || height > kMaxSnapshotSide ||
        !target.getBounds().contains(targetArea))
    {
        CLog::Instance()->Log("gui", CLog::kError, "Could not create snapshot for component ", getName().toStdString());
        return;
    }
    juce::Image part = target.getClippedImage(targetArea);
    part.clear(part.getBounds(), juce::Colours::transparentBlack);
    juce::Graphics graphics(part);
    graphics.addTransform(juce::AffineTransform::translation(static_cast<float>(-area.getX()),
                                                              static_cast<float>(-area.getY()))
                              .scaled(static_cast<float>(s)));
    paintEntireComponent(graphics, true);
    // The OpenGL content of the whole component, of which the area's part is drawn.
    const ViewComp* owner = mOpenGLRenderState == nullptr ? nullptr : mOpenGLRenderState->mOwner.load();
    if (owner != nullptr && owner->IsFrameRendered() && HasOpenGLContent())
    {
        juce::Image whole(juce::Image::ARGB, static_cast<int>(std::ceil(getWidth() * s)),
                          static_cast<int>(std::ceil(getHeight() * s)), true);
        AddOpenGLContent(whole);
        graphics.drawImage(whole, getLocalBounds().toFloat());
    }
}
} // namespace JuceKelvoraLib::DeclarativeUI
