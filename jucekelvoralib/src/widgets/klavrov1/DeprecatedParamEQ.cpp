/*
 * Reads the layout attributes of a four-band equaliser, then draws its grid, response curve and
 * pins and turns mouse drags into parameter values. Parameters are found by position in one id
 * list, so the position tables and the order of that list must agree. Values flow one way: a drag
 * writes parameters, then a refresh reads them all back into the maths object, which builds the
 * paths that painting uses. The maths object must know the current size before a pixel is
 * converted to or from a value. A press opens edit gestures and whatever ends the drag closes the
 * same ones.
 */
#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedParamEQ.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/eq/ParamEQAttributes.h"

#include "basictools/Exception.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
namespace Attr = ParamEQAttributes;

namespace
{
const char* const kLegacyEQUnit = "jucekelvoralib/src/widgets/klavrov1/DeprecatedParamEQ";
constexpr juce::uint8 kLegacyLineAlpha = 0x7f;
constexpr float kLegacyFontHeight = 8.0f;

// True for the bands with a Q position, which are 1 and 2 counted from zero. Check this before
// using kQPositions, because the shelves hold -1 there and IdAt would throw on it.
bool IsLegacyPeak(int band)
{
    return DeprecatedParamEQ::kQPositions[static_cast<size_t>(band)] >= 0;
}

// Starts from the defaults in SAttributes and passes each one as the fallback of its own read.
// Bounds that the frequency axis cannot work with are refused here by an exception, before an
// editor exists.
DeprecatedParamEQ::SAttributes ReadLegacyAttributes(const std::string& name, const XmlTools::Node* node,
                                                    const XmlTools::Node* style, SShared& shared)
{
    DeprecatedParamEQ::SAttributes a;
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("color", node, style))
        a.mColour = CSingleton<KColour>::Instance()->GetColourFromAttribute(colour, shared);
    a.mPointSize = Attr::ReadInt("point-size", node, style, a.mPointSize);
    const bool hasMin = Utils::FindAttribute("min-freq", node, style) != nullptr;
    const bool hasMax = Utils::FindAttribute("max-freq", node, style) != nullptr;
    // One bound alone is refused, since it would otherwise be paired silently with the default of
    // the other.
    if (hasMin != hasMax)
        throw CException("param-eq " + name + ": min-freq and max-freq must be given together", kLegacyEQUnit, 1083);
    a.mFmin = Attr::ReadInt("min-freq", node, style, a.mFmin);
    a.mFmax = Attr::ReadInt("max-freq", node, style, a.mFmax);
    // Below 1 Hz the axis ratio divides by zero; without a table cell between the bounds the
    // taper has nothing to interpolate.
    const int cells = ParamEQMaths::FrequencySegment(a.mFmax) - ParamEQMaths::FrequencySegment(a.mFmin) - 1;
    // With bounds in segments 3 and 5 the count is 5 - 3 - 1 = 1, which is accepted; segments 3
    // and 4 give 0 and throw. Reversed bounds give a negative count and are refused by the same
    // test.
    if (a.mFmin < 1 || cells < 1)
        throw CException("param-eq " + name +
                             ": min-freq and max-freq must satisfy 1 <= min-freq and span two table segments",
                         kLegacyEQUnit, 1083);
    a.mLevelLines = Attr::ReadCount("dB-lines", node, style, a.mLevelLines, DeprecatedParamEQ::kMaxGridLines);
    a.mFrequencyLines =
        Attr::ReadCount("freq-lines", node, style, a.mFrequencyLines, DeprecatedParamEQ::kMaxGridLines);
    a.mDrawGrid = Attr::ReadFlag("draw-grid", node, style, a.mDrawGrid);
    a.mDrawGlow = Attr::ReadFlag("draw-glow", node, style, a.mDrawGlow);
    a.mPinImage = Attr::ReadPinImage(node, style, shared, 1107);
    for (size_t band = 0; band < DeprecatedParamEQ::kBandCount; ++band)
    {
        // Attribute names count bands from one, so band 0 reads min1 and max1. A missing range is
        // passed on as -1.
        const std::string n = std::to_string(band + 1);
        a.mRangeLow[band] = Attr::ReadInt(("min" + n).c_str(), node, style, -1);
        a.mRangeHigh[band] = Attr::ReadInt(("max" + n).c_str(), node, style, -1);
    }
    return a;
}
} // namespace

// Checks the parameter list and attributes before building the editor. The caller receives a raw
// pointer and owns it.
DeprecatedParamEQ* DeprecatedParamEQ::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Every refresh reads all band parameters by position.
    if (record.mParamIds.size() < kBandParamCount)
        THROW_EXCEPTION("param-eq " + name + ": 14 band parameters expected, got " +
                        std::to_string(record.mParamIds.size()));
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SAttributes attributes = ReadLegacyAttributes(name, node, style, shared);
    // PaintFrequencyGrid divides by this number, so zero is refused here. The level grid has no
    // such check because PaintLevelGrid simply returns below one.
    if (attributes.mFrequencyLines < 1)
        THROW_EXCEPTION("mNumGridLines must be greater than 0. DeprecatedParamEQ");
    // The unique_ptr keeps ownership until both setup calls are done, so an exception in either
    // one destroys the editor instead of leaking it.
    auto editor = std::make_unique<DeprecatedParamEQ>(name, shared.mBuilder, record.mParamIds, attributes);
    ParametersAttributes::InitViewControlled(node, name, shared, record, *editor, false);
    ParametersAttributes::ApplyTooltipOptions(record, editor.get(), *editor, shared);
    return editor.release();
}

// Margins and band ranges are set before the closing refresh, because that refresh already builds
// curve paths from them. The grid lines take the main colour at reduced alpha.
DeprecatedParamEQ::DeprecatedParamEQ(const std::string& name, IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& ids, const SAttributes& attributes)
    : SmartComponent(name), IViewControlled(generator, ids, this), mParamIds(ids), mColour(attributes.mColour),
      mLineColour(attributes.mColour.withAlpha(kLegacyLineAlpha)), mPointSize(attributes.mPointSize),
      mLevelLines(attributes.mLevelLines), mFrequencyLines(attributes.mFrequencyLines),
      mDrawGrid(attributes.mDrawGrid), mDrawGlow(attributes.mDrawGlow),
      mMaths(kBandCount, attributes.mFmin, attributes.mFmax, kHalfRangeDb)
{
    // The grid labels are drawn in the left and bottom margins, so a layout without a grid gives
    // that space to the curve.
    if (mDrawGrid)
        mMaths.SetMargins(35, 14, mPointSize, mPointSize / 2);
    else
        mMaths.SetMargins(0, 0, 1, 1);
    for (int band = 0; band < kBandCount; ++band)
    {
        mMaths.Band(band).mRangeLow = static_cast<float>(attributes.mRangeLow[static_cast<size_t>(band)]);
        mMaths.Band(band).mRangeHigh = static_cast<float>(attributes.mRangeHigh[static_cast<size_t>(band)]);
    }
    // Only the image is stored here. Its height is read in UpdateAfterChildrenLoading, and until
    // then the press test uses the dot's radius.
    if (!attributes.mPinImage.empty())
        SetImage("pin-image", attributes.mPinImage, true);
    // The id is ignored by the handler, so 0 serves as a request to read everything.
    OnParamValueChanged(0);
}

DeprecatedParamEQ::~DeprecatedParamEQ()
{
    // The controllers live in a base: still there to hear the end of a drag.
    FailureOf([this] { EndDrag(); });
}

namespace DeclarativeUI
{
SmartComponent* CreateDeprecatedParamEQ(const SWidgetArgs& args)
{
    return DeprecatedParamEQ::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI

// A layout made for a height of 200 and now shown at 300 gives 1.5, which PaintBackground hands to
// the curve stroke.
float DeprecatedParamEQ::GetLineScale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

int DeprecatedParamEQ::GetPinSide() const
{
    // The multiplication comes first to keep the integer result exact enough: height 300, image 20
    // and reference 200 give 6000 / 200 = 30, while dividing first would give 20.
    return mReferenceHeight > 0 ? getHeight() * mPinImageHeight / mReferenceHeight : mPinImageHeight;
}

// Records the height the layout was made for, against which later heights are scaled. It may still
// be zero here, and LayoutChildren then fills it in.
void DeprecatedParamEQ::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    mPinImageHeight = HasImage("pin-image") ? GetImage("pin-image").getHeight() : 0;
}

void DeprecatedParamEQ::LayoutChildren()
{
    // An editor loaded at zero height takes the first height it gets as its reference.
    if (mReferenceHeight <= 0 && getHeight() > 0)
        mReferenceHeight = getHeight();
    // Pixel positions depend on the size, so each layout rebuilds the paths even when no parameter
    // has changed.
    OnParamValueChanged(0);
}

// Takes a position in the id list, not a parameter id. The fourteen ids demanded by Create cover
// the positions in the four tables.
float DeprecatedParamEQ::ValueAt(int position)
{
    return GetParamController(IdAt(position))->GetValue();
}

// A change of one parameter rereads all bands, which is why the id is unused and callers inside
// the class can pass 0.
void DeprecatedParamEQ::OnParamValueChanged(uint32_t /*paramId*/)
{
    Refresh();
}

// The one place where parameter values enter the maths object. Size comes first, then the band
// values, then the paths, since the paths are built from both.
void DeprecatedParamEQ::Refresh()
{
    mMaths.SetSize(getWidth(), getHeight());
    for (int band = 0; band < kBandCount; ++band)
    {
        const size_t b = static_cast<size_t>(band);
        // Shelves have no Q parameter to read, so they get 0.
        const float q = IsLegacyPeak(band) ? ValueAt(kQPositions[b]) : 0.0f;
        mMaths.SetBandValues(band, ValueAt(kFrequencyPositions[b]), ValueAt(kGainPositions[b]), q,
                             ValueAt(kOnOffPositions[b]));
    }
    mMaths.BuildCurvePaths();
    repaint();
}

// Gain value 1 lies at the top of the plot and 0 at the bottom: 0.75 in a plot 200 high gives 50
// pixels below the top. The result stays in doubles so that the press test compares unrounded
// distances.
juce::Point<double> DeprecatedParamEQ::PinOf(int band) const
{
    const ParamEQMaths::SBand& values = mMaths.Band(band);
    const double x = mMaths.XFromFrequency(mMaths.FrequencyFromValue(band, values.mFrequencyValue));
    const double y = mMaths.GetTop() + (1.0 - values.mGainValue) * mMaths.PlotHeight();
    return {x, y};
}

// Picks the nearest enabled pin, accepts it only within the hit radius, opens its gestures and
// applies the press as a first drag step. The base class gets the event whether or not a pin was
// hit.
void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& event)
{
    // isEnabled is false as well when a parent is disabled.
    if (!isEnabled())
        return;
    GuardGui(*this, "mouseDown", [&] {
        mMaths.SetSize(getWidth(), getHeight());
        mSelectedBand = -1;
        const juce::Point<double> at = event.getPosition().toDouble();
        int best = -1;
        double bestDistance = kFarthest;
        for (int band = 0; band < kBandCount; ++band)
        {
            // PaintPins skips the same bands, so a pin that is not drawn cannot be grabbed.
            if (mMaths.Band(band).mEnabled <= 0)
                continue;
            const double d = at.getDistanceSquaredFrom(PinOf(band));
            // The strict comparison gives a tie to the lower band number, for instance when two
            // pins lie on the same spot.
            if (d < bestDistance)
            {
                bestDistance = d;
                best = band;
            }
        }
        // The hit radius, squared: the dot's, or half the drawn pin image.
        double radius = 3.0 * mPointSize;
        if (mPinImageHeight > 0)
        {
            // This is half of the size GetPinSide computes, but in floating point. The square is
            // then cut to a whole number: a half side of 10.5 gives 110.25 and so 110.
            const double half = mReferenceHeight > 0
                                    ? 0.5 * getHeight() * mPinImageHeight / mReferenceHeight
                                    : 0.5 * mPinImageHeight;
            radius = std::trunc(half * half);
        }
        if (best >= 0 && bestDistance <= radius)
        {
            // Stored counted from one, so the drag handlers test for a value above zero and
            // subtract one again.
            mSelectedBand = best + 1;
            const size_t b = static_cast<size_t>(best);
            // The gestures must be open before ApplyDrag writes the first value. EndDrag closes
            // this same set, so a parameter added here has to be added there too.
            BeginGestureOn(IdAt(kFrequencyPositions[b]));
            BeginGestureOn(IdAt(kGainPositions[b]));
            if (IsLegacyPeak(best))
            {
                BeginGestureOn(IdAt(kQPositions[b]));
                // Q is changed relative to its value at the press, not at the last step, so
                // repeated drag events do not add up.
                mDragStartQ = ValueAt(kQPositions[b]);
            }
            // The drag distance is still 0, so a popup press keeps the Q it found, while a plain
            // press moves the pin to the pointer at once.
            ApplyDrag(best, event.getPosition(), 0.0f, event);
        }
        SmartComponent::mouseDown(event);
    });
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        // Events that follow a press outside the pins, or after the drag was ended early, change
        // no parameter and go only to the base class.
        if (mSelectedBand > 0)
            ApplyDrag(mSelectedBand - 1, event.getPosition(), static_cast<float>(event.getDistanceFromDragStartY()),
                      event);
        SmartComponent::mouseDrag(event);
    });
}

void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseUp", [&] {
        EndDrag();
        SmartComponent::mouseUp(event);
    });
}

// Once disabled, the editor may see no release for a drag in progress, so its gestures are closed
// here. EndDrag does nothing if no band is held.
void DeprecatedParamEQ::enablementChanged()
{
    if (!isEnabled())
        GuardGui(*this, "enablementChanged", [&] { EndDrag(); });
}

void DeprecatedParamEQ::visibilityChanged()
{
    if (!isVisible())
        GuardGui(*this, "visibilityChanged", [&] { EndDrag(); });
}

// Shared end of a drag for a release, disabling, hiding and destruction. It can run when nothing
// is held and then returns at once.
void DeprecatedParamEQ::EndDrag()
{
    if (mSelectedBand <= 0)
        return;
    const int band = mSelectedBand - 1;
    // Cleared first: a second call (a release after the editor was disabled) ends nothing.
    mSelectedBand = -1;
    const size_t b = static_cast<size_t>(band);
    EndGestureOn(IdAt(kFrequencyPositions[b]));
    EndGestureOn(IdAt(kGainPositions[b]));
    if (IsLegacyPeak(band))
        EndGestureOn(IdAt(kQPositions[b]));
}

// Writes one drag step: a popup drag changes the Q of a peak, any other drag changes frequency and
// gain together. The kind is decided anew from the modifiers of each event.
void DeprecatedParamEQ::ApplyDrag(int band, juce::Point<int> position, float dragY, const juce::MouseEvent& event)
{
    // The size may have changed since the press, and the conversions below depend on it.
    mMaths.SetSize(getWidth(), getHeight());
    const int h = mMaths.PlotHeight();
    // Without a plot height no row maps to a gain.
    if (h <= 0 || mMaths.PlotWidth() <= 0)
        return;
    const size_t b = static_cast<size_t>(band);
    if (IsPopupMenuClick(event.mods))
    {
        if (!IsLegacyPeak(band))
            return;
        // Dragging over the full plot height covers the whole Q range. Down is positive and lowers
        // Q: 50 pixels in a plot 200 high is 0.25, so a start at 0.6 becomes 0.35.
        const float d = std::clamp(std::round(dragY) / static_cast<float>(h), -1.0f, 1.0f);
        SetParamValueById(IdAt(kQPositions[b]), true, std::clamp(mDragStartQ - d, 0.0f, 1.0f));
    }
    else
    {
        // The column becomes a frequency and then a value in the band's own range. A pointer
        // outside that range is held at 0 or 1.
        const float value = std::clamp(
            mMaths.ValueFromFrequency(band, static_cast<float>(mMaths.FrequencyFromX(position.x))), 0.0f, 1.0f);
        const float gain = mMaths.GainValueFromY(position.y);
        SetParamValueById(IdAt(kFrequencyPositions[b]), true, value);
        SetParamValueById(IdAt(kGainPositions[b]), true, gain);
    }
    // Reads the written values back, so the curve and pin show what the parameters now hold.
    OnParamValueChanged(0);
}

// Paints from back to front: grid and frame, curve, fill, pins. The pins come last so that neither
// the curve nor the fill covers them.
void DeprecatedParamEQ::PaintBackground(juce::Graphics& graphics)
{
    const float s = GetLineScale();
    if (mDrawGrid)
    {
        PaintFrequencyGrid(graphics);
        PaintLevelGrid(graphics);
        const float left = static_cast<float>(mMaths.GetLeft());
        graphics.setColour(mColour);
        graphics.drawRoundedRectangle(left, static_cast<float>(mMaths.GetTop()),
                                      static_cast<float>(mMaths.CurveEndX()) - left - 1.5f,
                                      static_cast<float>(mMaths.PlotHeight() - 1), 4.0f, 2.0f);
    }
    mMaths.StrokeCurve(graphics, mColour, s, mDrawGlow);
    const juce::Colour fg = GetForegroundColour();
    // Half the foreground's alpha, so 200 becomes 100.
    const juce::Colour end = fg.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(fg.getAlpha() / 2.0))));
    const float height = static_cast<float>(getHeight());
    // The gradient runs upwards from three quarters of the height to one quarter, with the same
    // colour at both ends. The clear stop at 0.5 falls at half the height, so the fill grows
    // stronger away from the middle in both directions.
    juce::ColourGradient gradient(end, 0.0f, 0.75f * height, end, 0.0f, 0.25f * height, false);
    gradient.addColour(0.5, fg.withAlpha(static_cast<juce::uint8>(0)));
    graphics.setGradientFill(gradient);
    graphics.fillPath(mMaths.GetFillPath());
    PaintPins(graphics);
}

// Draws one more label than there are cells, but lines only between cells, since the frame from
// PaintBackground marks the two edges.
void DeprecatedParamEQ::PaintFrequencyGrid(juce::Graphics& graphics)
{
    graphics.setFont(kLegacyFontHeight);
    const int cells = mFrequencyLines;
    const int left = mMaths.GetLeft();
    const int hw = (left - 2) / 2;
    // Equal steps in the exponent give equal widths on the axis: from 20 to 20000 Hz there are 3
    // decades, so 3 cells put boundaries at 20, 200, 2000 and 20000.
    const double decades = std::log10(static_cast<double>(mMaths.GetRatio()));
    const int height = getHeight();
    const int labelY = static_cast<int>(static_cast<float>(height) - kLegacyFontHeight);
    // Sets the colour on each call because the grid lines in between switch to the paler line
    // colour.
    const auto label = [&](const juce::String& text, int x, int w) {
        graphics.setColour(mColour);
        graphics.drawText(text, juce::Rectangle<int>(x, labelY, w, 8), juce::Justification::centred, false);
    };
    for (int i = 0; i <= cells; ++i)
    {
        // The cell boundaries, evenly spaced on the logarithmic axis.
        const double hz = mMaths.GetFmin() * std::pow(10.0, i * decades / cells);
        const int x = mMaths.XFromFrequency(hz);
        // Only the first label carries the unit. The last one prints the stored upper bound, so no
        // rounding from the power shows up in it.
        if (i == 0)
            label(ParamEQMaths::FormatGridLabel(hz) + "Hz", x - hw, left - 2);
        else if (i < cells)
        {
            graphics.setColour(mLineColour);
            graphics.drawVerticalLine(x, static_cast<float>(mMaths.GetTop()),
                                      static_cast<float>(height - mMaths.GetBottom()));
            label(ParamEQMaths::FormatGridLabel(hz), x - 3 - hw, left - 2);
        }
        else
            label(ParamEQMaths::FormatGridLabel(mMaths.GetFmax()), x - 12 - hw, mMaths.GetRight() + left - 2);
    }
}

// Draws the given number of levels on each side of 0 dB: 2 gives -40, -20, 0, 20 and 40.
void DeprecatedParamEQ::PaintLevelGrid(juce::Graphics& graphics)
{
    // Fewer than one line a side leaves no step to space them by.
    const int sides = mLevelLines;
    if (sides < 1)
        return;
    graphics.setFont(kLegacyFontHeight);
    const int step = kHalfRangeDb / sides;
    const double base = getHeight() - mMaths.GetBottom();
    const double h = mMaths.PlotHeight();
    const float left = static_cast<float>(mMaths.GetLeft());
    const float end = static_cast<float>(mMaths.CurveEndX() - 1);
    for (int i = -sides; i <= sides; ++i)
    {
        // Levels are measured up from the bottom of the plot. With a step of 20 and a plot 200
        // high, i = 1 gives 60 * 200 / 80 = 150 pixels above it.
        const float y = static_cast<float>(std::floor(base - (kHalfRangeDb + i * step) * h / (2.0 * kHalfRangeDb)));
        // The two outermost levels get a label but no line, and 0 dB stands out in the full
        // colour.
        if (i > -sides && i < sides)
        {
            graphics.setColour(i == 0 ? mColour : mLineColour);
            graphics.drawHorizontalLine(static_cast<int>(y), left, end);
        }
        graphics.setColour(mColour);
        graphics.drawText(ParamEQMaths::FormatGridLabel(i * static_cast<double>(kHalfRangeDb) / sides) + " db",
                          juce::Rectangle<int>(0, static_cast<int>(y) - 4, mMaths.GetLeft() - 4, 8),
                          juce::Justification::centred, false);
    }
}

// Uses the image if there is a valid one, otherwise a dot with the band number under it. Positions
// follow the same mapping as PinOf, here in whole pixels.
void DeprecatedParamEQ::PaintPins(juce::Graphics& graphics)
{
    const bool image = HasImage("pin-image");
    const juce::Image pin = image ? GetImage("pin-image") : juce::Image();
    const int a = GetPinSide();
    const int size = mPointSize;
    graphics.setColour(mColour);
    for (int band = 0; band < kBandCount; ++band)
    {
        const ParamEQMaths::SBand& values = mMaths.Band(band);
        if (values.mEnabled <= 0)
            continue;
        const int x = mMaths.XFromFrequency(mMaths.FrequencyFromValue(band, values.mFrequencyValue));
        const int y = mMaths.YFromGainValue(values.mGainValue);
        if (image && pin.isValid())
        {
            // The whole source image is scaled into a square with side a, centred on the pin.
            graphics.drawImage(pin, x - a / 2, y - a / 2, a, a, 0, 0, pin.getWidth(), pin.getHeight());
            continue;
        }
        graphics.fillEllipse(static_cast<float>(x - size / 2), static_cast<float>(y - size / 2),
                             static_cast<float>(size), static_cast<float>(size));
        graphics.drawText(juce::String(band + 1), juce::Rectangle<int>(x - size / 2, y + size / 2 + 2, size, 10),
                          juce::Justification::centred, true);
    }
}
} // namespace JuceKelvoraLib
