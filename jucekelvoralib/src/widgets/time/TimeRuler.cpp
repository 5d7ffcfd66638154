// The time ruler's construction from the layout, its slots and signals, and the zoom and
// scroll arithmetic every gesture and slot goes through.

#include "jucekelvoralib/src/widgets/time/TimeRuler.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/time/TimeColumns.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
using TimeColumns::SaturatedInt;

namespace
{
int SaturatedSum(int a, int b)
{
    // The sum of two ints fits 64 bits, so it is exact before the clamp: INT_MAX + 1 gives INT_MAX
    // instead of overflowing.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// A float the conversion from double can hold; larger magnitudes become the largest float.
float ToFloat(double value)
{
    // Infinity becomes the largest float as well, while NaN passes through, so callers that cannot
    // take NaN must test for it themselves.
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// "max_time" is plain decimal text, read the same under any process locale; false for text
// that is no number.
bool ParseTime(const std::string& text, float& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first != last && *first == '+')
        ++first;
    const std::from_chars_result read = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be used up: "12.5" is a time, "12.5s" and empty text are not. from_chars
    // also reads "inf" and "nan", which is why Create tests the result with IsUsableTime too.
    return read.ec == std::errc() && read.ptr == last && first != last;
}

// A maximum time the scale can use: not negative and finite. 0 is an inert ruler.
bool IsUsableTime(double time)
{
    return std::isfinite(time) && time >= 0.0 && time <= static_cast<double>(FLT_MAX);
}

// The zoom's own resizes, which the resize hook must not take for the layout's.
class ResizingForZoom
{
public:
    // Holds the flag for one scope and clears it on every way out, exceptions included. The
    // destructor writes false rather than the earlier value, so two of these must not be nested on
    // one flag.
    explicit ResizingForZoom(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ResizingForZoom() { mFlag = false; }
    ResizingForZoom(const ResizingForZoom&) = delete;
    ResizingForZoom& operator=(const ResizingForZoom&) = delete;

private:
    bool& mFlag;
};
} // namespace

// With 1 as the first argument of std::max, a default zoom below 1 or NaN becomes 1.
TimeRuler::TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom)
    : SmartComponent(name), mMaxTime(maxTime), mRulerHeight(rulerHeight), mDefaultZoom(std::max(1.0f, defaultZoom))
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    RegisterSignal("ZoomChanged", e_void_double_double, &mZoomChanged);
    RegisterSignal("AutoZoomReset", e_void_void, &mAutoZoomResetSignal);
    RegisterSlot("AutoZoom", e_void_double, SlotOf<e_void_double>([this](double fraction) {
                     GuardGui(*this, "AutoZoom", [&] { AutoZoom(fraction); });
                 }));
    RegisterSlot("ResetZoom", e_void_void,
                 SlotOf<e_void_void>([this] { GuardGui(*this, "ResetZoom", [&] { ResetZoom(); }); }));
    RegisterSlot("NewZoom", e_void_double_double, SlotOf<e_void_double_double>([this](double visible, double offset) {
                     GuardGui(*this, "NewZoom", [&] { NewZoom(visible, offset); });
                 }));
    RegisterSlot("SetMaxValue", e_void_double, SlotOf<e_void_double>([this](double time) {
                     GuardGui(*this, "SetMaxValue", [&] { SetMaxTime(time); });
                 }));
    // Every int converts to double exactly, so both slots share SetMaxTime and its test for
    // negative times.
    RegisterSlot("SetMaxValueInt", e_void_int, SlotOf<e_void_int>([this](int time) {
                     GuardGui(*this, "SetMaxValueInt", [&] { SetMaxTime(time); });
                 }));
}

TimeRuler::~TimeRuler() = default;

int TimeRuler::ReadRulerHeight(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    if (Utils::FindAttribute("ruler_height", node, style) == nullptr)
        throw CException("Time Ruler - undefined ruler height", __FILE__, __LINE__);
    return Utils::CheckAttributeRange<int>("ruler_height", node, style, 0, shared.mConstants, INT_MAX);
}

float TimeRuler::ReadDefaultZoom(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    return ToFloat(Utils::GetDoubleAttribute("default_zoom", node, style, shared.mConstants, 1.0, DBL_MAX));
}

void TimeRuler::ReadZoomReset(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    // Without "zoom_reset" the method ends here, so "auto_zoom_reset" alone has no effect.
    if (Utils::FindAttribute("zoom_reset", node, style) == nullptr)
        return;
    mZoomResetEnabled = Utils::GetBoolAttribute("zoom_reset", node, style, false, shared.mConstants);
    mAutoZoomReset = Utils::GetBoolAttribute("auto_zoom_reset", node, style, false, shared.mConstants);
}

TimeRuler* TimeRuler::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const XmlTools::Attribute* maxTimeAttribute = Utils::FindAttribute("max_time", node, style);
    if (maxTimeAttribute == nullptr)
        throw CException("Time Ruler - undefined max time value", __FILE__, __LINE__);
    float maxTime = 0.0f;
    // A negative scale mirrors the marks and a non-finite one poisons every position.
    if (!ParseTime(std::string(maxTimeAttribute->value(), maxTimeAttribute->value_size()), maxTime) ||
        !IsUsableTime(maxTime))
        throw CException("Time Ruler - invalid max time value", __FILE__, __LINE__);
    const int rulerHeight = ReadRulerHeight(node, style, shared);
    auto ruler = std::make_unique<TimeRuler>(name, maxTime, rulerHeight, ReadDefaultZoom(node, style, shared));
    ruler->ReadZoomReset(node, style, shared);

    const bool maxZoomGiven = Utils::FindAttribute("max-zoom-factor", node, style) != nullptr;
    const bool minIntervalGiven = Utils::FindAttribute("min-time-interval", node, style) != nullptr;
    // Both attributes set the same limit, one directly and one through the maximum time, so a
    // layout may give only one.
    if (maxZoomGiven && minIntervalGiven)
        throw CException("TimeRuler '" + name + "': " + "max-zoom-factor" + " and " + "min-time-interval" +
                             " are mutually exclusive.",
                         __FILE__, __LINE__);
    if (maxZoomGiven)
    {
        ruler->mMaxZoom = Utils::CheckAttributeRange<int>("max-zoom-factor", node, style, kDefaultMaxZoom,
                                                          shared.mConstants, INT_MAX);
        // A negative interval tells SetMaxTime to leave the zoom limit alone when the maximum time
        // changes.
        ruler->mMinTimeInterval = -1.0f;
    }
    if (minIntervalGiven)
    {
        ruler->mMinTimeInterval =
            ToFloat(Utils::GetDoubleAttribute("min-time-interval", node, style, shared.mConstants, -1.0, DBL_MAX));
        // At zoom z the visible part spans the maximum time / z, so this limit stops zooming in at
        // the smallest interval: a time of 10 with an interval of 0.5 allows zoom 20. A maximum
        // time of 0 would give 0, hence the lower bound of 1. An interval of 0 or less keeps the
        // default limit.
        if (ruler->mMinTimeInterval > 0.0f)
            ruler->mMaxZoom = std::max(1, SaturatedInt(ruler->mMaxTime / ruler->mMinTimeInterval));
    }
    ruler->mDisplayMouse = Utils::GetBoolAttribute("display-mouse", node, style, true, shared.mConstants);
    return ruler.release();
}

// The argument order matters for NaN: std::min hands its first argument on, and std::max then
// keeps the 1.
float TimeRuler::ClampZoom(float zoom) const
{
    // Not std::clamp: a maximum below 1 is no valid range, and NaN becomes 1.
    return std::max(1.0f, std::min(zoom, static_cast<float>(mMaxZoom)));
}

// The band keeps its share of the height rather than a fixed size: 50 pixels of 200 at loading
// become 100 when the height grows to 400.
int TimeRuler::GetBandHeight() const
{
    return SaturatedInt(static_cast<float>(getHeight()) * mRulerFraction);
}

// The fraction is a place along the ruler's width and x the parent position it is held at. Nothing
// moves until ApplyZoom runs.
void TimeRuler::SetAnchor(float fraction, int x)
{
    mAnchorFraction = fraction;
    mAnchorX = x;
}

void TimeRuler::SendZoomChanged()
{
    // With a reference width of 300, zoom 4 and x = -300 the ruler is 1200 wide and sends 0.25 and
    // 0.25: a quarter is visible, starting a quarter of the way in.
    mZoomChanged(1.0 / static_cast<double>(mZoom), -static_cast<double>(getX()) / static_cast<double>(getWidth()));
}

// Resizes the ruler to the zoom and places it so that the anchor fraction falls on the anchor's x.
// With a reference width of 300, zoom 4, fraction 0.5 and anchor 100, the new width is 1200, held
// is 600 - 100 = 500 and x becomes -500, inside the allowed -900 .. 0.
void TimeRuler::ApplyZoom()
{
    mZoom = ClampZoom(mZoom);
    // Must be in place before the bounds change. Otherwise LayoutChildren would take the zoomed
    // width for a new reference width, and the zoom would multiply it again.
    const ResizingForZoom resizing(mResizingForZoom);
    const int newWidth = SaturatedInt(mZoom * static_cast<float>(mReferenceWidth));
    const float held = static_cast<float>(newWidth) * mAnchorFraction - static_cast<float>(mAnchorX);
    int newX = SaturatedInt(-std::trunc(static_cast<double>(held)));
    newX = std::min(newX, 0);
    newX = std::max(newX, mReferenceWidth - newWidth);
    SetWidth(newWidth);
    setBounds(newX, getY(), newWidth, getHeight());
}

// ApplyZoom still works with the old anchor, so the position is overridden afterwards. The anchor
// is cleared too, or the next ApplyZoom would scroll back to it.
void TimeRuler::ZoomToStart(float zoom)
{
    mZoom = ClampZoom(zoom);
    ApplyZoom();
    setTopLeftPosition(0, getY());
    mAnchorFraction = 0.0f;
    mAnchorX = 0;
}

void TimeRuler::SetMaxTime(double time)
{
    if (!IsUsableTime(time))
    {
        CLog::Instance()->Log("gui", CLog::kError, "TimeRuler.cpp:", __LINE__, " [SetMaxTime] ",
                              getName().toStdString(), ": max time ", time, " ignored");
        return;
    }
    mMaxTime = static_cast<float>(time);
    // Only a limit derived from the smallest interval follows the time. With an interval of 0.5,
    // going from time 10 to 4 lowers the limit from 20 to 8, so a zoom of 12 drops to 8; a smaller
    // zoom is left as it is.
    if (mMinTimeInterval > 0.0f)
    {
        mMaxZoom = std::max(1, SaturatedInt(mMaxTime / mMinTimeInterval));
        if (mZoom > static_cast<float>(mMaxZoom))
        {
            mZoom = static_cast<float>(mMaxZoom);
            ApplyZoom();
        }
    }
    // The graduations depend on the maximum time even when the bounds stay the same.
    repaint();
}

void TimeRuler::ScrollBy(int delta)
{
    const int x = std::max(mReferenceWidth - getWidth(), std::min(0, SaturatedSum(getX(), delta)));
    setTopLeftPosition(x, getY());
    // The anchor takes the whole delta even where x stops at an end. With a reference width of
    // 300, a width of 1200 and x = -850, a delta of -100 moves x by -50 but the anchor by -100.
    mAnchorX = SaturatedSum(mAnchorX, delta);
}

int TimeRuler::ClampScrollDelta(int pointX, int margin) const
{
    const int x = getX();
    // The point's position in the parent, where the visible part runs from 0 to the reference
    // width.
    const int v = pointX + x;
    int d = 0;
    if (v < margin)
        d = margin - v;
    else if (v > mReferenceWidth - margin)
        d = mReferenceWidth - margin - v;
    // The step may not carry x past either end of its range. With margin 10 and x = -5, a point at
    // 0 asks for 15 but gets 5, which brings x to 0.
    if (d > -x)
        return -x;
    if (d < mReferenceWidth - getWidth() - x)
        return mReferenceWidth - getWidth() - x;
    return d;
}

// Fits the given fraction of the axis into view with five percent to spare: 0.5 gives 1 / 0.525,
// about 1.9. A fraction of 1 would give less than 1 and is clamped to 1. Zero, negative and NaN
// fractions select the default zoom.
void TimeRuler::AutoZoom(double fraction)
{
    const double product = fraction * 1.05;
    ZoomToStart(fraction != 0.0 && product > 0.0 ? 1.0f / ToFloat(product) : mDefaultZoom);
    SendZoomChanged();
}

void TimeRuler::ResetZoom()
{
    ZoomToStart(mDefaultZoom);
    SendZoomChanged();
}

// Takes the pair that SendZoomChanged sends: 0.25 and 0.25 on a reference width of 300 give width
// 1200 and x = -300 again. Unlike AutoZoom and ResetZoom it sends no signal, since rulers and
// editors linked both ways could otherwise keep answering each other.
void TimeRuler::NewZoom(double visibleFraction, double offsetFraction)
{
    // A view of width 0 sends 0 / 0: such a window is no zoom.
    if (!std::isfinite(visibleFraction) || !(visibleFraction > 0.0) || !std::isfinite(offsetFraction))
        return;
    ZoomToStart(1.0f / ToFloat(visibleFraction));
    const int d = SaturatedInt(-(static_cast<float>(getWidth()) * ToFloat(offsetFraction)));
    const int x = std::max(mReferenceWidth - getWidth(), std::min(0, d));
    setTopLeftPosition(x, getY());
    // ZoomToStart has just set the anchor to 0, so this makes it the requested offset, before the
    // clamp.
    mAnchorX = SaturatedSum(mAnchorX, d);
    repaint();
}

void TimeRuler::UpdateAfterChildrenLoading()
{
    const int height = getHeight();
    // A height of 0 would divide by zero; the band then counts as the full height.
    mRulerFraction = height > 0 ? static_cast<float>(mRulerHeight) / static_cast<float>(height) : 1.0f;
    // The width given by the layout becomes the reference. It and the last height must be stored
    // before ZoomToStart, whose resize LayoutChildren compares with them.
    mReferenceWidth = mLastWidth = getWidth();
    mLastHeight = height;
    ZoomToStart(mDefaultZoom);
    SendZoomChanged();
}

void TimeRuler::InitAfterAllGUILoaded(SmartComponent*)
{
    // Repeats the starting window for listeners connected after this ruler was loaded.
    SendZoomChanged();
}

void TimeRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int width = getWidth();
    const int height = getHeight();
    if (height == mLastHeight && (mResizingForZoom || width == mLastWidth))
    {
        // Remembers the zoomed width, so that a later layout pass with unchanged bounds is not
        // taken for a resize.
        mLastWidth = width;
        return;
    }
    // The layout resized the ruler: the anchor keeps its place in the new width.
    mAnchorX = mReferenceWidth > 0 ? static_cast<int>(static_cast<int64_t>(mAnchorX) * width / mReferenceWidth) : 0;
    // These follow the anchor's rescaling, which needs the old reference width: an anchor of 100
    // in 300 becomes 200 in 600. They precede ApplyZoom so that its own resize takes the early
    // return above.
    mLastHeight = height;
    mLastWidth = mReferenceWidth = width;
    ApplyZoom();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateTimeRuler(const SWidgetArgs& args)
{
    return TimeRuler::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
