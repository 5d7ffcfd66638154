/*
 * Draws a level meter for one parameter, with an optional peak marker, from images, image strips
 * or plain rectangles. Create reads the attributes into settings and loads the images. Parameter
 * changes and a 40 ms timer both run the same update step, which moves level and peak, asks for a
 * repaint and then decides whether the timer goes on. Painting works from the state the last step
 * left. The fall and hold times are counted in update steps, so a parameter change uses up a count
 * just as a tick does.
 */
#include "jucekelvoralib/src/widgets/meters/VuMeter.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/math/mapping/VuMeterMapping.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
namespace MeterNames = WidgetBatchNames::MeterNames;
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kVuMeterUnit = "jucekelvoralib/src/widgets/VuMeter";
// A cursor thicker than any screen is a layout error, not a wish.
constexpr int kMaxPeakCursorSize = 65536;
constexpr int kMaxPeakOverlap = 65536;
// Level movements up to this size do not count as a change and cause no repaint by themselves.
constexpr float kLevelEpsilon = 0.00001f;

// A time attribute in 40 ms ticks; negative times act as 0.
int MeterTicks(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    // The division drops the remainder: the default 400 ms gives 10 ticks, while 39 ms gives 0.
    const int ms = Utils::CheckAttributeRange<int>(name, node, style, 400, shared.mConstants, VuMeter::kMaxTimeMs);
    return std::max(ms, 0) / VuMeter::kTickMs;
}

[[noreturn]] void ThrowMissingImage(const std::string& path, const std::string& name, int line)
{
    throw CException("Can't find image " + path + " for vumeter " + name, kVuMeterUnit, line);
}

[[noreturn]] void ThrowFrameCount(int count, const std::string& path, const std::string& name, int line)
{
    throw CException("vumeter " + name + ": image-nb " + std::to_string(count) + " does not fit the image strip " +
                         path,
                     kVuMeterUnit, line);
}
} // namespace

VuMeter::VuMeter(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId,
                 const SSettings& settings)
    : SmartComponent(name), IViewControlled(generator, paramId, this), mSettings(settings)
{
    // A meter that neither falls back nor shows a peak just follows its parameter and needs no
    // ticks. Otherwise the first tick settles, through ScheduleTicks, whether the timer keeps
    // running.
    if (mSettings.mGoBackToZero || mSettings.mShowPeak)
        startTimer(kTickMs);
}

VuMeter::~VuMeter()
{
    stopTimer();
}

VuMeter* VuMeter::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto& constants = shared.mConstants;
    SSettings settings;
    settings.mVertical = !Utils::GetBoolAttribute(MeterNames::kHorizontal, node, style, false, constants);
    settings.mInvert = Utils::GetBoolAttribute(MeterNames::kInvert, node, style, false, constants);
    settings.mGoBackToZero = Utils::GetBoolAttribute("go-back-to-zero", node, style, true, constants);
    settings.mTimeToZeroTicks = MeterTicks("time-to-zero", node, style, shared);
    settings.mShowPeak = Utils::GetBoolAttribute("show-peak", node, style, false, constants);
    // The cursor size and hold time are read once "show-peak" is written at all, even as false;
    // without it both keep the defaults of SSettings.
    if (Utils::FindAttribute("show-peak", node, style) != nullptr)
    {
        // The range check is given an upper limit only, so a negative size is raised to 0 here,
        // which means no cursor.
        settings.mPeakCursorSize = std::max(0, Utils::CheckAttributeRange<int>(MeterNames::kPeakCursorSize, node, style,
                                                                               3, constants, kMaxPeakCursorSize));
        settings.mTimeShowPeakTicks = MeterTicks("time-show-peak", node, style, shared);
    }
    settings.mUseParamMapping = Utils::GetBoolAttribute("use-param-mapping", node, style, false, constants);
    const std::string foreground =
        Utils::GetStringAttribute(MeterNames::kForegroundImage, node, style, shared.mStringConstants, "");
    // Without a foreground image the count defaults to 0, with one to 1. Only a count above 1
    // selects the strip handling in the update and the painting.
    settings.mNbImages = Utils::CheckAttributeRange<int>(MeterNames::kImageCount, node, style,
                                                         foreground.empty() ? 0 : 1, constants, INT_MAX);
    const std::string peak =
        Utils::GetStringAttribute(MeterNames::kPeakImage, node, style, shared.mStringConstants, "");
    const int overlap =
        Utils::CheckAttributeRange<int>(MeterNames::kPeakImageOverlap, node, style, 0, constants, kMaxPeakOverlap);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");

    auto meter = std::make_unique<VuMeter>(name, shared.mBuilder, params.mParamId, settings);
    // Loading throws on a missing image; the unique_ptr then deletes the half-built meter.
    meter->LoadImages(foreground, peak, overlap);
    return meter.release();
}

// Loads the foreground as one image or as a strip, then settles how the peak is drawn. The peak
// path is tried as a single image first and as a strip second; only the strip fills mPeakImages,
// and PaintPeak chooses its method by whether that list is empty.
void VuMeter::LoadImages(const std::string& foregroundPath, const std::string& peakAttribute, int overlap)
{
    const std::string name = getName().toStdString();
    const int n = mSettings.mNbImages;
    if (!foregroundPath.empty())
    {
        if (n < 1)
            ThrowFrameCount(n, foregroundPath, name, __LINE__);
        if (n > 1 && !SetImageStrip(MeterNames::kForegroundImage, foregroundPath))
            throw CException("Can't find image strip " + foregroundPath + " for vumeter " + name, kVuMeterUnit,
                             __LINE__);
        if (n == 1 && !SetImage(MeterNames::kForegroundImage, foregroundPath, true))
            ThrowMissingImage(foregroundPath, name, __LINE__);
        // Every frame at least one pixel long: the count sizes the frames and the peak segments.
        const juce::Image first =
            n > 1 ? GetImageFromStrip(MeterNames::kForegroundImage, 1) : GetImage(MeterNames::kForegroundImage);
        // Compares the count with the length along the meter's direction: 128 frames on an image
        // 100 pixels high are refused for a vertical meter.
        if (n > (mSettings.mVertical ? first.getHeight() : first.getWidth()))
            ThrowFrameCount(n, foregroundPath, name, __LINE__);
    }
    std::string peakPath = peakAttribute;
    // A derived path is as binding as a written one: if it loads neither as an image nor as a
    // strip, the creation fails below.
    if (peakPath.empty() && n > 1 && !foregroundPath.empty())
    {
        // The strip's last frame number names the peak images: "meter.png" with 3 frames gives
        // "meter3.png", beside the strip's own files.
        const std::string strip = GetImagePath(MeterNames::kForegroundImage);
        peakPath = PathTools::RemoveExtension(strip) + std::to_string(n) + PathTools::GetExtension(strip);
    }
    // No peak image is not an error; the peak is then painted as a rectangle in the background
    // colour.
    if (peakPath.empty())
        return;
    if (SetImage(MeterNames::kPeakImage, peakPath, false))
    {
        // The empty list tells PaintPeak to place this one image itself instead of looking for
        // segments.
        mPeakImages.clear();
        return;
    }
    // Peak segments pair up with foreground frames, so a peak strip is accepted only with more
    // than one frame.
    if (n <= 1 || !SetImageStrip(MeterNames::kPeakImage, peakPath))
        ThrowMissingImage(peakPath, name, __LINE__);
    LoadPeakSegments(peakPath, overlap);
}

// Measures the peak segments, one fewer than the frames because the lowest frame has none. With 4
// frames, segments 20 pixels high and an overlap of 5, the offsets are 0, 15 and 30 and the total
// is 50. After reversing, index 0 lies at 30/50 = 0.6 with size 0.4.
void VuMeter::LoadPeakSegments(const std::string& peakPath, int overlap)
{
    const int n = mSettings.mNbImages;
    std::vector<SPeakImage> segments;
    float total = 0;
    // Stacked from the top of the meter down: the highest frame first.
    for (int k = n - 2; k >= 0; --k)
    {
        SPeakImage segment;
        segment.mImage = GetImageFromStrip(MeterNames::kPeakImage, k + 1);
        if (!segment.mImage.isValid())
            ThrowMissingImage(peakPath, getName().toStdString(), __LINE__);
        segment.mOffset = total;
        segment.mSize = static_cast<float>(mSettings.mVertical ? segment.mImage.getHeight()
                                                               : segment.mImage.getWidth());
        // The whole stack: every size, less the overlap between each pair of neighbours.
        total += k > 0 ? segment.mSize - static_cast<float>(overlap) : segment.mSize;
        segments.push_back(std::move(segment));
    }
    mPeakImages.clear();
    // A large overlap can use up the whole stack: two segments of 10 pixels with an overlap of 20
    // total 0. Dividing by that would spoil the offsets, so the list stays empty and painting
    // takes the path without segments.
    if (total <= 0)
    {
        CLog::Instance()->Log("gui", CLog::kError, "VuMeter.cpp:", __LINE__, " [ LoadPeakSegments ] ", "vumeter ",
                              getName().toStdString(), ": the peak segments of ", peakPath,
                              " have no length with the overlap ", overlap);
        return;
    }
    // Measured from the top down but stored from the lowest up, so that index k matches
    // PeakIndexOf and strip image k + 1, as LayoutChildren expects.
    std::reverse(segments.begin(), segments.end());
    for (SPeakImage& segment : segments)
    {
        // Fractions of the stack instead of pixels let the segments follow the meter to any size.
        segment.mOffset /= total;
        segment.mSize /= total;
    }
    mPeakImages = std::move(segments);
}

float VuMeter::LevelOfAmplitude(float amplitude)
{
    // NaN, infinities, zero and negative amplitudes read as silence, so the mapping gets finite
    // positive input only.
    if (!std::isfinite(amplitude) || amplitude <= 0.0f)
        return 0.0f;
    return MappingTools::PpmPosition(amplitude);
}

// Reads the parameter afresh on each call and turns it into a level. With "use-param-mapping"
// nothing here limits the result to 0..1; the frame choice and the painting clamp it.
float VuMeter::CurrentLevel()
{
    if (mControlledParams.empty() || mControlledParams.front().mController == nullptr)
        return 0.0f;
    IParameterController* controller = GetParamController(kCurrentParamId);
    const float amplitude = controller->GetValue();
    if (!mSettings.mUseParamMapping)
        return LevelOfAmplitude(amplitude);
    if (!std::isfinite(amplitude))
        return 0.0f;
    const MappingTools::PotardMapping& mapping = controller->GetMapping();
    const float range = mapping.max - mapping.min;
    // A mapping whose ends are equal would divide by zero, so it gives 0, as does a quotient that
    // is not finite.
    const float level = range == 0.0f ? 0.0f : mapping.ToPlain(amplitude) / range;
    return std::isfinite(level) ? level : 0.0f;
}

int VuMeter::FrameOf(float level) const
{
    const int n = mSettings.mNbImages;
    if (n <= 1)
        return 1;
    // Frames count from 1: with 10 frames a level of 0.35 truncates to 3 and gives frame 4, and
    // 1.0 is clamped from 10 to 9 and gives frame 10. Clamping happens in double, before the cast,
    // so a large level cannot overflow the int.
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(n) * level), 0.0, n - 1.0)) + 1;
}

int VuMeter::PeakIndexOf(float level) const
{
    const int n = mSettings.mNbImages;
    if (n <= 0)
        return -1;
    // The peak index is the matching frame less 2: with 10 frames a level of 0.35 is frame 4 and
    // index 2. The lowest band gives -1, no peak, and so does a meter with a single frame.
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(n) * level), 0.0, n - 1.0)) - 1;
}

void VuMeter::OnParamValueChanged(uint32_t /*paramId*/)
{
    // A failing step is logged and abandoned. ScheduleTicks comes last in the step, so a running
    // timer stays on and tries again.
    try
    {
        UpdateStep();
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "VuMeter.cpp:", __LINE__, " [ OnParamValueChanged ] ", e.what());
    }
}

void VuMeter::timerCallback()
{
    try
    {
        UpdateStep();
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "VuMeter.cpp:", __LINE__, " [ timerCallback ] ", e.what());
    }
}

// One step of the meter: counts down, reads the target, moves the level, then the peak, and
// compares the result with the state at entry. The peak has to come after the level because it
// falls towards the level just set.
void VuMeter::UpdateStep()
{
    const float startLevel = mLevel;
    const float startPeak = mPeakLevel;
    const int startPeakIndex = mPeakImageIndex;
    const int toZero = mSettings.mTimeToZeroTicks;
    // The peak falls over at least one update, after its hold.
    const int peakFall = std::max(toZero, 1);

    // Counters stop at -1 ("none") rather than run on towards the int minimum.
    mFallCounter = std::max(mFallCounter - 1, -1);
    mPeakCounter = std::max(mPeakCounter - 1, -1);

    const float target = CurrentLevel();
    // The highest level this update showed: a new maximum counts before its fall begins.
    float reached = target;
    if (mSettings.mGoBackToZero)
    {
        // A rise is taken over at once, while a lower target is not followed directly: the level
        // falls by its fixed step until the target is above it again.
        if (target > mLevel)
        {
            mLevel = target;
            mFallCounter = toZero;
            // The step is fixed at the rise. With 10 ticks and a target of 0.8 it is 0.08, and
            // since the fall below starts in the same update, the level ends this step at 0.72.
            // The 1 avoids a division by zero when the time is 0.
            mFallStep = target / static_cast<float>(toZero > 0 ? toZero : 1);
        }
        else
        {
            // The level before this update's fall, so the peak is measured against what the meter
            // last showed.
            reached = mLevel;
        }
        if (mFallCounter >= 0)
        {
            mLevel -= mFallStep;
            // Rounding or a last extra step can go below zero; the level stops there and the count
            // ends, so the fall asks for no more ticks.
            if (mLevel < 0.0f)
            {
                mLevel = 0.0f;
                mFallCounter = -1;
            }
        }
    }
    else
    {
        mLevel = target;
    }
    bool changed = std::abs(mLevel - startLevel) > kLevelEpsilon;
    if (mSettings.mNbImages > 1)
    {
        // Compared separately from the level, because a movement below the epsilon can still cross
        // into another frame.
        const int frame = FrameOf(mLevel);
        changed = changed || frame != mCurrentImage;
        mCurrentImage = frame;
    }

    if (mSettings.mShowPeak)
    {
        if (reached > mPeakLevel)
        {
            // The count covers hold and fall together. With a hold of 5 ticks and a fall of 10 it
            // starts at 15; the next five updates, 14 down to 10, keep the peak, and 9 down to 0
            // lower it.
            mPeakLevel = std::clamp(reached, 0.0f, 1.0f);
            // Held for the next "time-show-peak" updates, then falling over "time-to-zero".
            mPeakCounter = mSettings.mTimeShowPeakTicks + peakFall;
        }
        else if (mPeakCounter >= 0 && mPeakCounter < peakFall)
        {
            // Equal steps to where the level is, whatever the level's own fall does: it gets
            // there on the count's last update.
            mPeakLevel -= (mPeakLevel - mLevel) / static_cast<float>(mPeakCounter + 1);
            if (mPeakLevel <= 0.0f)
            {
                // At the bottom the count ends as well; left at 0 or more it would keep the timer
                // running for a peak that cannot move.
                mPeakLevel = 0.0f;
                mPeakCounter = -1;
            }
            else if (mPeakCounter == 0)
            {
                // Keeps following a level that is still falling.
                mPeakCounter = 1;
            }
        }
        if (mSettings.mNbImages > 1)
        {
            // With a strip the peak shows by whole segments, so its movement within one segment is
            // no change of its own.
            mPeakImageIndex = PeakIndexOf(mPeakLevel);
            changed = changed || mPeakImageIndex != startPeakIndex;
        }
        else
        {
            changed = changed || std::abs(mPeakLevel - startPeak) > kLevelEpsilon;
        }
    }
    if (changed)
    {
        ++mChangedSteps;
        RequestRepaint();
    }
    // Comes after the counters and the level have been updated, since the decision rests on them.
    ScheduleTicks(changed);
}

// Keeps the timer running only while a fall or hold is pending, or something has just changed, and
// the meter is showing. The counters stay as they are when it stops, so a later call with false
// can resume the fall from them.
void VuMeter::ScheduleTicks(bool changed)
{
    const bool falls = mSettings.mGoBackToZero || mSettings.mShowPeak;
    const bool moving = changed || mFallCounter >= 0 || (mSettings.mShowPeak && mPeakCounter >= 0);
    if (falls && moving && isShowing())
    {
        // Starting a JUCE timer again resets its interval, so frequent parameter changes could
        // keep pushing the next tick away.
        if (!isTimerRunning())
            startTimer(kTickMs);
    }
    else
    {
        stopTimer();
    }
}

void VuMeter::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // Nothing has changed in the level here, so the pending counters and the new visibility decide
    // alone.
    ScheduleTicks(false);
}

// A window mapped by its host tells its children nothing: a fall that began while the meter
// was off screen starts ticking at its first paint.
void VuMeter::paint(juce::Graphics& graphics)
{
    ScheduleTicks(false);
    SmartComponent::paint(graphics);
}

void VuMeter::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // Whether the meter is showing depends on its parents too, so moving it in the hierarchy may
    // have to start or stop the ticks.
    ScheduleTicks(false);
}

void VuMeter::RequestRepaint()
{
    // A meter off screen (hidden, or its window minimised) costs no paint.
    if (!isShowing())
        return;
    if (const juce::ComponentPeer* peer = getPeer(); peer != nullptr && peer->isMinimised())
        return;
    repaint();
}

void VuMeter::UpdatePeakCursorRatio()
{
    // The ratio is fixed once, from the first length above 0, and the cursor then grows with the
    // meter: size 3 at length 150 gives 0.02, which is 6 pixels at length 300. A size of 0 leaves
    // the ratio at 0.
    if (mPeakCursorRatio > 0.0f)
        return;
    const int length = mSettings.mVertical ? getHeight() : getWidth();
    if (length > 0)
        mPeakCursorRatio = static_cast<float>(mSettings.mPeakCursorSize) / static_cast<float>(length);
}

void VuMeter::UpdateAfterChildrenLoading()
{
    UpdatePeakCursorRatio();
}

void VuMeter::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdatePeakCursorRatio();
    // Fetches the segment images again after the layout. Offsets and sizes are fractions and
    // remain valid; a segment whose new image is invalid keeps its old one.
    for (size_t k = 0; k < mPeakImages.size(); ++k)
    {
        juce::Image image = GetImageFromStrip(MeterNames::kPeakImage, static_cast<int>(k) + 1);
        if (image.isValid())
            mPeakImages[k].mImage = image;
    }
}

void VuMeter::PaintImagePart(juce::Graphics& graphics, const juce::Image& image,
                             const juce::Rectangle<int>& area) const
{
    // The 64-bit sizes keep the products of area and image lengths below from overflowing an int.
    const int64_t W = getWidth();
    const int64_t H = getHeight();
    if (W <= 0 || H <= 0 || area.isEmpty())
        return;
    const int64_t iw = image.getWidth();
    const int64_t ih = image.getHeight();
    // The image scaled to the meter, of which only the area shows: revealed, not squeezed.
    const int sx = static_cast<int>(area.getX() * iw / W);
    const int sy = static_cast<int>(area.getY() * ih / H);
    // With a meter 100 pixels high and an image of 200, an area at 60 with height 40 takes the
    // source rows from 120 with height 80. The minimum of 1 keeps a small image from giving an
    // empty source.
    const int sw = std::max(1, static_cast<int>(area.getWidth() * iw / W));
    const int sh = std::max(1, static_cast<int>(area.getHeight() * ih / H));
    graphics.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), sx, sy, sw, sh);
}

void VuMeter::PaintBackground(juce::Graphics& graphics)
{
    const int W = getWidth();
    const int H = getHeight();
    const float bar = std::clamp(mLevel, 0.0f, 1.0f);
    const bool strip = mSettings.mNbImages > 1;
    // A strip frame already pictures the level, so with a strip the area stays the whole meter.
    juce::Rectangle<int> area = getLocalBounds();
    if (!strip && mSettings.mVertical)
    {
        // At height 200 a level of 0.25 gives 50 pixels: rows 150 to 199 normally, rows 0 to 49
        // when inverted.
        const int h = static_cast<int>(bar * static_cast<float>(H));
        area = mSettings.mInvert ? juce::Rectangle<int>(0, 0, W, h) : juce::Rectangle<int>(0, H - h, W, h);
    }
    else if (!strip)
    {
        const int w = static_cast<int>(bar * static_cast<float>(W));
        area = mSettings.mInvert ? juce::Rectangle<int>(W - w, 0, w, H) : juce::Rectangle<int>(0, 0, w, H);
    }
    const juce::Image image =
        strip ? GetImageFromStrip(MeterNames::kForegroundImage, mCurrentImage) : GetImage(MeterNames::kForegroundImage);
    if (image.isValid())
    {
        // Painted only beneath an image. Without one the background colour serves as the colour of
        // the bar itself.
        SmartComponent::PaintBackground(graphics);
        PaintImagePart(graphics, image, area);
    }
    else if (!area.isEmpty())
    {
        graphics.setColour(mBgColour);
        graphics.fillRect(area);
    }
    PaintPeak(graphics, bar);
}

void VuMeter::PaintPeak(juce::Graphics& graphics, float bar)
{
    // Both sides are compared after clamping, so a level above 1 counts as a full bar and leaves
    // no peak to draw.
    const float peak = std::clamp(mPeakLevel, 0.0f, 1.0f);
    if (!mSettings.mShowPeak || peak <= bar)
        return;
    const int W = getWidth();
    const int H = getHeight();
    const int n = mSettings.mNbImages;
    const int i = mPeakImageIndex;
    if (!mPeakImages.empty())
    {
        // Segment i belongs to frame i + 2, so once the strip shows that frame or a higher one the
        // segment is left out. The size check is needed because the index comes from the frame
        // count, not from this list.
        if (i < 0 || static_cast<size_t>(i) >= mPeakImages.size() || mCurrentImage >= i + 2)
            return;
        const SPeakImage& segment = mPeakImages[static_cast<size_t>(i)];
        const juce::Image& image = segment.mImage;
        if (mSettings.mVertical)
            graphics.drawImage(image, 0, static_cast<int>(segment.mOffset * static_cast<float>(H)), W,
                               static_cast<int>(std::ceil(segment.mSize * static_cast<float>(H))), 0, 0,
                               image.getWidth(), image.getHeight());
        else
            graphics.drawImage(image, static_cast<int>(segment.mOffset * static_cast<float>(W)), 0,
                               static_cast<int>(std::ceil(segment.mSize * static_cast<float>(W))), H, 0, 0,
                               image.getWidth(), image.getHeight());
        return;
    }
    juce::Rectangle<int> area;
    if (n <= 1)
    {
        // No length yet, no cursor.
        if (mPeakCursorRatio <= 0.0f)
            return;
        if (mSettings.mVertical)
        {
            // At height 200 a ratio of 0.02 gives 4 pixels, and a peak of 0.75 puts the cursor's
            // top edge at row 50.
            const int size = static_cast<int>(std::lround(static_cast<float>(H) * mPeakCursorRatio));
            area = {0, static_cast<int>((1.0f - peak) * static_cast<float>(H)), W, size};
        }
        else
        {
            // The cursor ends at the peak: at width 200, with 4 pixels and a peak of 0.75, it
            // starts at 146.
            const int size = static_cast<int>(std::lround(static_cast<float>(W) * mPeakCursorRatio));
            area = {static_cast<int>(peak * static_cast<float>(W)) - size, 0, size, H};
        }
    }
    else
    {
        if (i < 0 || mCurrentImage >= i + 2)
            return;
        // The lowest frame has no peak, so the length is shared by n - 1 cells. A vertical meter
        // of height 200 with 5 frames has cells of 50, and index 1 starts at row 100.
        const double u = 1.0 / (n - 1);
        if (mSettings.mVertical)
            area = {0, static_cast<int>(std::ceil((1.0 - (i + 1) * u) * H)), W, static_cast<int>(std::ceil(u * H))};
        else
            area = {static_cast<int>(std::ceil((i + 1) * W * u)), 0, static_cast<int>(std::ceil(u * W)), H};
    }
    const juce::Image peakImage = GetImage(MeterNames::kPeakImage);
    if (peakImage.isValid())
    {
        PaintImagePart(graphics, peakImage, area);
    }
    else
    {
        graphics.setColour(mBgColour);
        graphics.fillRect(area);
    }
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Entry point for the layout builder; mShared is dereferenced and must not be null.
SmartComponent* CreateVuMeter(const SWidgetArgs& args)
{
    return VuMeter::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
