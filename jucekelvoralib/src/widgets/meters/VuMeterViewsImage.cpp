/*
 * Draws a level meter from pictures. With at most one image the foreground picture is uncovered up
 * to the level; with more, a strip holds one full picture per level step. ReadAttributes loads the
 * pictures and decides how the peak is drawn, OnLevelUpdated and OnPeakUpdated cache the current
 * frame numbers, and PaintBackground draws from those cached numbers. FrameStep is the one rule
 * from value to step, so the repaint test and the drawing agree.
 */
#include "jucekelvoralib/src/widgets/meters/VuMeterViews.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
namespace MeterNames = WidgetBatchNames::MeterNames;
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kImageMeterUnit = "jucekelvoralib/src/widgets/VuMeterViews";
constexpr float kChange = 0.00001f;

// "dir/vu.png" with 10 frames gives "dir/vu10.png": the series' last frame.
std::string LastFramePath(const std::string& path, int count)
{
    // A dot counts as an extension only when it follows the last slash: in "a.b/vu" the dot
    // belongs to the folder, so the count goes at the very end of the name.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasDot ? path.substr(0, dot) : path) + std::to_string(count) + PathTools::GetExtension(path);
}

// Cuts 0..1 into count equal steps numbered 0 to count - 1. With 10 images 0.57 gives step 5, and
// 1.0 gives 10, clamped to 9. The clamp runs in double before the cast, so a value far above full
// scale cannot overflow the int. The count must be at least 1, or the clamp's bounds would cross.
int FrameStep(int count, float value)
{
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(count) * value), 0.0, count - 1.0));
}
} // namespace

// The caller owns the returned meter. Until release() the unique_ptr holds it, so an exception
// from ReadAttributes for a missing picture frees it.
ImageVuMeter* ImageVuMeter::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    auto meter = std::make_unique<ImageVuMeter>(name, shared.mBuilder, params.mParamId);
    meter->ReadAttributes(node, shared);
    return meter.release();
}

void ImageVuMeter::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    IVuMeter::ReadAttributes(node, shared);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto& constants = shared.mConstants;
    const std::string name = getName().toStdString();
    // The count picks the mode for everything below: 0 or 1 means a single picture, 2 or more a
    // strip.
    mImageCount = Utils::CheckAttributeRange<int>(MeterNames::kImageCount, node, style, 0, constants, kMaxImageCount);
    const std::string foreground =
        Utils::GetStringAttribute(MeterNames::kForegroundImage, node, style, shared.mStringConstants, "");
    const int overlap =
        Utils::CheckAttributeRange<int>(MeterNames::kPeakImageOverlap, node, style, 0, constants, INT_MAX);
    std::string peakPath = Utils::GetStringAttribute(MeterNames::kPeakImage, node, style, shared.mStringConstants, "");

    if (!foreground.empty())
    {
        if (mImageCount <= 1 && !SetImage(MeterNames::kForegroundImage, foreground, true))
            throw CException("Can't find image " + foreground + " for vumeter " + name, kImageMeterUnit, __LINE__);
        if (mImageCount > 1 && !SetImageStrip(MeterNames::kForegroundImage, foreground))
            throw CException("Can't find image strip " + foreground + " for vumeter " + name, kImageMeterUnit, __LINE__);
    }
    // Without a peak picture of its own the meter reuses the foreground: the single picture
    // itself, or the last frame of the series, where the meter is at its fullest.
    if (peakPath.empty())
        peakPath = mImageCount < 2 ? foreground : LastFramePath(foreground, mImageCount);
    if (!peakPath.empty())
    {
        // A single picture is tried first, and PaintPeak then cuts the peak's band out of it.
        // Empty mPeakFrames is what tells PaintPeak to do so. Only when that load fails is the
        // path tried as a strip with one picture per peak position.
        if (SetImage(MeterNames::kPeakImage, peakPath, false))
        {
            mPeakFrames.clear();
        }
        else
        {
            if (mImageCount < 2 || !SetImageStrip(MeterNames::kPeakImage, peakPath))
                throw CException("Can't find image " + peakPath + " for vumeter " + name, kImageMeterUnit, __LINE__);
            LoadPeakFrames(overlap);
        }
    }
    // The pictures carry the peak: no cursor size needed.
    SetPeakShown(GetPeakHoldSteps() > 0);
}

// Lays the peak frames out as fractions of the meter's length, so that PaintPeak only has to
// multiply by the current size. There is one frame fewer than there are images, because a peak in
// the lowest step has no frame.
void ImageVuMeter::LoadPeakFrames(int overlap)
{
    const int frames = mImageCount - 1;
    mPeakFrames.assign(static_cast<size_t>(frames), SPeakFrame());
    double sum = 0;
    // Stacked from the top of the meter down: the highest frame at offset 0.
    for (int k = frames; k >= 1; --k)
    {
        SPeakFrame& frame = mPeakFrames[static_cast<size_t>(k - 1)];
        frame.mImage = GetImageFromStrip(MeterNames::kPeakImage, k);
        // A frame that did not load counts as length 0. It keeps its slot, so the indexes still
        // match, and PaintPeak skips it.
        const int size = !frame.mImage.isValid() ? 0 : IsVertical() ? frame.mImage.getHeight() : frame.mImage.getWidth();
        frame.mOffset = static_cast<float>(sum);
        frame.mSize = static_cast<float>(size);
        // Each frame but the last gives up the overlap to its neighbour. Three frames of 10 pixels
        // with overlap 2 get offsets 0, 8 and 16, and the sum is 8 + 8 + 10 = 26, exactly where
        // the last one ends.
        sum += size - (k > 1 ? static_cast<double>(overlap) : 0.0);
    }
    if (!(sum > 0))
    {
        // Nothing to divide by: the series has no length, so no peak frame is drawn.
        CLog::Instance()->Log("gui", CLog::kWarning, "vumeter ", getName().toStdString(),
                              ": the peak frames have no length (overlap ", overlap, "): no peak drawn");
        mPeakFramesUsable = false;
        return;
    }
    for (SPeakFrame& frame : mPeakFrames)
    {
        frame.mOffset = static_cast<float>(frame.mOffset / sum);
        frame.mSize = static_cast<float>(frame.mSize / sum);
    }
}

// Strip frames count from 1: with 10 images the result runs from 1 to 10.
int ImageVuMeter::LevelFrameOf(float level) const
{
    return FrameStep(mImageCount, level) + 1;
}

// Index into mPeakFrames, from -1 to mImageCount - 2. The value -1 means the peak is in the lowest
// step and has no frame. With 10 images a peak of 0.57 is step 5, hence index 4, which holds strip
// picture 5.
int ImageVuMeter::PeakIndexOf(float peak) const
{
    return FrameStep(mImageCount, peak) - 1;
}

void ImageVuMeter::OnLevelUpdated()
{
    if (mImageCount >= 2)
        mLevelFrame = LevelFrameOf(GetLevel());
}

void ImageVuMeter::OnPeakUpdated()
{
    if (mImageCount >= 2)
        mPeakFrameIndex = PeakIndexOf(GetPeak());
}

bool ImageVuMeter::NeedsRepaint(int kind, float oldValue, float newValue)
{
    if (mImageCount < 2)
        return std::abs(oldValue - newValue) > kChange;
    if (kind == kLevel)
        return LevelFrameOf(oldValue) != LevelFrameOf(newValue);
    return PeakIndexOf(oldValue) != PeakIndexOf(newValue);
}

// Draws the part of the image that would lie under the area if the image were stretched over the
// whole component. In a 100 pixel wide meter an area at x 25, 50 wide, takes x 50 and width 100
// from a 200 pixel wide image. Growing the area therefore uncovers the picture instead of
// squeezing it.
void ImageVuMeter::DrawPart(juce::Graphics& graphics, const juce::Image& image, const juce::Rectangle<int>& area,
                            bool atLeastOne) const
{
    // 64-bit, because the products of image size and area size below may not fit an int.
    const int64_t W = getWidth();
    const int64_t H = getHeight();
    if (W <= 0 || H <= 0 || area.isEmpty())
        return;
    const int64_t iw = image.getWidth();
    const int64_t ih = image.getHeight();
    const int least = atLeastOne ? 1 : 0;
    // The division rounds down, so a thin area over a small image could get no source pixels. The
    // peak asks for at least one.
    const int sw = std::max(least, static_cast<int>(iw * area.getWidth() / W));
    const int sh = std::max(least, static_cast<int>(ih * area.getHeight() / H));
    graphics.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                       static_cast<int>(iw * area.getX() / W), static_cast<int>(ih * area.getY() / H), sw, sh);
}

void ImageVuMeter::PaintBackground(juce::Graphics& graphics)
{
    const int W = getWidth();
    const int H = getHeight();
    const float level = std::clamp(GetLevel(), 0.0f, 1.0f);
    juce::Rectangle<int> area = getLocalBounds();
    juce::Image image;
    if (mImageCount <= 1)
    {
        image = GetImage(MeterNames::kForegroundImage);
        if (IsVertical())
        {
            const int h = static_cast<int>(level * static_cast<float>(H));
            // The bar grows from the bottom, or from the top when inverted. With H 200 and level
            // 0.25, h is 50 and the area starts at y 150, or at 0 when inverted.
            area = {0, IsInverted() ? 0 : H - h, W, h};
        }
        else
        {
            const int w = static_cast<int>(level * static_cast<float>(W));
            area = {IsInverted() ? W - w : 0, 0, w, H};
        }
    }
    else
    {
        image = GetImageFromStrip(MeterNames::kForegroundImage, mLevelFrame);
    }
    // Without a foreground picture nothing is painted at all, neither the background nor the peak.
    if (!image.isValid())
        return;
    SmartComponent::PaintBackground(graphics);
    DrawPart(graphics, image, area, false);
    PaintPeak(graphics, std::clamp(GetPeak(), 0.0f, 1.0f));
}

void ImageVuMeter::PaintPeak(juce::Graphics& graphics, float peak)
{
    // Written as a negation so that a NaN peak also returns. The level is not clamped here, so at
    // a level of 1 or more the peak stays hidden.
    if (!IsPeakShown() || !(peak > GetLevel()))
        return;
    const int W = getWidth();
    const int H = getHeight();
    const int j = mPeakFrameIndex;
    if (!mPeakFrames.empty())
    {
        // The peak index is its step - 1 and the level frame its step + 1, so j + 2 <= mLevelFrame
        // means the peak is in the level's step or below it, already covered by the foreground.
        if (!mPeakFramesUsable || j < 0 || j + 2 <= mLevelFrame || j >= static_cast<int>(mPeakFrames.size()))
            return;
        const SPeakFrame& frame = mPeakFrames[static_cast<size_t>(j)];
        const juce::Image& image = frame.mImage;
        if (!image.isValid())
            return;
        // The size is rounded up so that a fractional band still covers its last partial pixel.
        const juce::Rectangle<int> band =
            IsVertical()
                ? juce::Rectangle<int>(0, static_cast<int>(frame.mOffset * static_cast<float>(H)), W,
                                       static_cast<int>(std::ceil(static_cast<float>(H) * frame.mSize)))
                : juce::Rectangle<int>(static_cast<int>(frame.mOffset * static_cast<float>(W)), 0,
                                       static_cast<int>(std::ceil(static_cast<float>(W) * frame.mSize)), H);
        graphics.drawImage(image, band.getX(), band.getY(), band.getWidth(), band.getHeight(), 0, 0,
                           image.getWidth(), image.getHeight());
        return;
    }
    juce::Rectangle<int> band;
    if (mImageCount >= 2)
    {
        if (j + 2 <= mLevelFrame)
            return;
        // One band per peak position, mImageCount - 1 in all. With 5 images and H 100, index 1
        // gives a top of (1 - 2 * 0.25) * 100 = 50 and a height of 25.
        const double step = 1.0 / (mImageCount - 1);
        band = IsVertical() ? juce::Rectangle<int>(0, static_cast<int>(std::ceil((1.0 - (j + 1) * step) * H)), W,
                                                   static_cast<int>(std::ceil(step * H)))
                            : juce::Rectangle<int>(static_cast<int>(std::ceil(j * step * W)), 0,
                                                   static_cast<int>(std::ceil(step * W)), H);
    }
    else
    {
        if (!HasCursorSize())
            return;
        const float relative = GetRelativeCursorSize();
        // The cursor's far edge sits on the peak and its body reaches back towards the origin.
        // With length 200, peak 0.75 and relative size 0.125 it covers y 50 to 75 when vertical, x
        // 125 to 150 when horizontal.
        band = IsVertical()
                   ? juce::Rectangle<int>(0, static_cast<int>((1.0f - peak) * static_cast<float>(H)), W,
                                          static_cast<int>(relative * static_cast<float>(H)))
                   : juce::Rectangle<int>(static_cast<int>(peak * static_cast<float>(W) - W * relative), 0,
                                          static_cast<int>(static_cast<float>(W) * relative), H);
    }
    const juce::Image image = GetImage(MeterNames::kPeakImage);
    if (image.isValid())
        DrawPart(graphics, image, band, true);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateImageVuMeter(const SWidgetArgs& args)
{
    return ImageVuMeter::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
