#include "jucekelvoralib/src/widgets/sliders/ImageSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"
#include "jucekelvoralib/src/widgets/sliders/StripFrameCount.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;

// trunc(count x position) in single precision, at most count - 1; the product is bounded
// first, so that no position a feature passes overflows the conversion.
int32_t FrameStep(int32_t count, float position)
{
    const float product = static_cast<float>(count) * position;
    if (!(product > -1.0f)) // NaN included
        return -1;
    if (product >= static_cast<float>(count))
        return count - 1;
    return std::min(static_cast<int32_t>(product), count - 1);
}

int Scaled(float scale, int32_t value)
{
    return static_cast<int>(scale * static_cast<float>(value));
}
} // namespace

struct ImageSliderTable
{
    static AttributesMap Build()
    {
        using K = ImageSlider;
        AttributesMap map(K::kElementName, ISlider::ViewAttributesMap());
        map.DefReadWrite("image-nb", &K::mFrameCount, 1)
            .DefReadWrite("marker-image-nb", &K::mMarkerFrameCount, 0)
            .DefReadWrite("marker-x", &K::mMarkerX, 0)
            .DefReadWrite("marker-y", &K::mMarkerY, 0)
            .DefReadWrite("marker-w", &K::mMarkerW, 0)
            .DefReadWrite("marker-h", &K::mMarkerH, 0);
        return map;
    }
};

ImageSlider::ImageSlider(const std::string& name, const ISliderAttribute& attributes,
                         DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<uint32_t>& paramIds)
    : ISlider(name, attributes, generator, paramIds)
{
}

ImageSlider::~ImageSlider() = default;

const AttributesMap& ImageSlider::ViewAttributesMap()
{
    static const AttributesMap table = ImageSliderTable::Build();
    return table;
}

const AttributesMap& ImageSlider::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void ImageSlider::RegisterStrip(const char* role, const std::string& path, const char* what)
{
    // Through the image manager's resource folders, as every image of a layout.
    if (!SetImageStrip(role, path))
        throw CException(std::string("Can't find ") + what + " " + path + " for slider " + getName().toStdString(),
                         SliderViews::kErrorSource, __LINE__);
}

void ImageSlider::SetSpecificAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    const std::string name = getName().toStdString();
    auto integer = [&](const char* attribute, int fallback) {
        return Utils::CheckAttributeRange<int>(attribute, node, style, fallback, shared.mConstants,
                                               std::numeric_limits<int>::max());
    };
    auto count = [&](const char* attribute, const std::string& path) {
        const int read = integer(attribute, -1);
        return read == -1 ? SliderViews::CountFromName(path, attribute, name)
                          : SliderViews::CheckFrameCount(read, attribute, name);
    };

    const std::string image = Utils::GetRequiredStringAttribute("image", node, style, shared.mStringConstants, name);
    mFrameCount = count("image-nb", image);
    RegisterStrip("image", image, "image strip");
    SetSizeFromImage("image");

    const std::string hover = Utils::GetStringAttribute("hover-image", node, style, shared.mStringConstants, "");
    mHasHoverStrip = !hover.empty();
    if (mHasHoverStrip)
        RegisterStrip("hover-image", hover, "(hover) image strip");

    const std::string marker = Utils::GetStringAttribute("marker-image", node, style, shared.mStringConstants, "");
    if (marker.empty())
        return;
    mMarkerFrameCount = count("marker-image-nb", marker);
    RegisterStrip("marker-image", marker, "marker image strip");
    mMarkerX = integer("marker-x", 0);
    mMarkerY = integer("marker-y", 0);
    // The header size of frame 1, where the layout gives none.
    int width = mMarkerW;
    int height = mMarkerH;
    if (GetIndexedImageFileSize("marker-image", 1, width, height))
    {
        mMarkerW = width;
        mMarkerH = height;
    }
    mMarkerW = integer("marker-w", mMarkerW);
    mMarkerH = integer("marker-h", mMarkerH);
}

void ImageSlider::SetSizeFromImage(const std::string& role)
{
    const juce::Image image = mFrameCount < 2 ? GetImage(role) : GetImageFromStrip(role, 1);
    if (!image.isValid())
        return;
    setSize(getWidth() > 0 ? getWidth() : image.getWidth(), getHeight() > 0 ? getHeight() : image.getHeight());
}

void ImageSlider::mouseEnter(const juce::MouseEvent& event)
{
    mPointerOver = true;
    ISlider::mouseEnter(event);
}

void ImageSlider::mouseExit(const juce::MouseEvent& event)
{
    mPointerOver = false;
    ISlider::mouseExit(event);
}

bool ImageSlider::hitTest(int x, int y)
{
    if (mSkipAlphaHitTest)
        return true;
    const juce::Image frame = GetImageFromStrip("image", mCurrentFrame);
    if (!frame.isValid())
        return true;
    // A slider without area takes no point.
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    const int px = static_cast<int>(static_cast<double>(x) * frame.getWidth() / getWidth());
    const int py = static_cast<int>(static_cast<double>(y) * frame.getHeight() / getHeight());
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    return frame.getPixelAt(px, py).getAlpha() > 63;
}

int32_t ImageSlider::FrameForPosition(int32_t count, float position)
{
    if (count < 1)
        return 1;
    const int32_t k = FrameStep(count, position);
    return k < 0 ? 1 : k + 1;
}

bool ImageSlider::UpdateCurrentFrame()
{
    const int32_t frame = FrameForPosition(mFrameCount, GetPosition(GetPaintedParamId()));
    if (frame == mCurrentFrame)
        return false;
    mCurrentFrame = frame;
    return true;
}

void ImageSlider::OnParamValueChanged(uint32_t paramId)
{
    ISlider::OnParamValueChanged(paramId);
    if (paramId != GetPaintedParamId())
        return;
    if (mFrameCount == 0)
    {
        mCurrentFrame = 1;
        repaint();
        return;
    }
    if (UpdateCurrentFrame())
        repaint();
}

void ImageSlider::SetParamIdxToPaint(size_t index)
{
    ISlider::SetParamIdxToPaint(index);
    if (UpdateCurrentFrame())
        repaint();
}

void ImageSlider::DrawTinted(juce::Graphics& graphics, const juce::Image& image, juce::Rectangle<int> area,
                             juce::Colour firstTint)
{
    auto draw = [&](bool fillAlpha) {
        graphics.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0,
                           image.getWidth(), image.getHeight(), fillAlpha);
    };
    auto tint = [&](juce::Colour colour) {
        graphics.setColour(colour);
        draw(true);
    };
    draw(false);
    if (SliderViews::IsVisible(firstTint))
        tint(firstTint);
    const bool enabled = IsEnabledWithParents();
    if (enabled && isMouseOver(false) && SliderViews::IsVisible(GetHoverColour()))
        tint(GetHoverColour());
    if (SliderViews::IsVisible(mForegroundColour))
        tint(mForegroundColour);
    if (!enabled && SliderViews::IsVisible(mDisabledOverlayColour))
        tint(mDisabledOverlayColour);
}

void ImageSlider::PaintBackground(juce::Graphics& graphics)
{
    if (mFrameCount <= 0)
        return;
    graphics.setColour(juce::Colours::white);
    const char* role = mHasHoverStrip && mPointerOver ? "hover-image" : "image";
    const juce::Image frame = GetImageFromStrip(role, mCurrentFrame);
    if (!frame.isValid())
        return;
    const juce::Colour learn = GetLearnOverlayColour(GetPaintedParamId());
    DrawTinted(graphics, frame, getLocalBounds(), learn);
}

juce::Rectangle<int> ImageSlider::GetMarkerBounds() const
{
    // Scale 1 for a slider built without height.
    const float scale =
        mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
    return {Scaled(scale, mMarkerX), Scaled(scale, mMarkerY), Scaled(scale, mMarkerW), Scaled(scale, mMarkerH)};
}

void ImageSlider::PaintValueMarker(juce::Graphics& graphics, juce::Colour colour, juce::Colour overlay,
                                   uint32_t /*paramId*/, float position)
{
    if (mMarkerFrameCount < 1)
        return;
    graphics.setColour(colour);
    const juce::Image frame = GetImageFromStrip("marker-image", FrameForPosition(mMarkerFrameCount, position));
    if (frame.isValid())
        DrawTinted(graphics, frame, GetMarkerBounds(), overlay);
}

void ImageSlider::RepaintValueMarkers(float /*oldPosition*/, float /*newPosition*/)
{
    const juce::Rectangle<int> area = GetMarkerBounds().getIntersection(getLocalBounds());
    if (!area.isEmpty())
        repaint(area);
}
} // namespace JuceKelvoraLib
