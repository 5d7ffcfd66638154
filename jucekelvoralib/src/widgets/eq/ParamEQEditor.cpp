/*
 * Shows a fixed set of EQ bands as draggable points over a response curve and keeps both in step
 * with the band parameters. A parameter change ends in Refresh, which reads every band's values
 * again, places the points and rebuilds the paths that PaintBackground later draws. Mouse handlers
 * work the other way: they turn pixels into normalized values and write them to the parameters.
 * The shared mMaths object does the conversions in both directions, so it must know the current
 * size before it is used. An optional extra parameter holds the selected band, shown as a circled
 * point.
 */
#include "jucekelvoralib/src/widgets/eq/ParamEQEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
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

namespace
{
// 51 of 255, so the grid has a fifth of full opacity whatever the alpha of the curve colour.
constexpr juce::uint8 kGridAlpha = 0x33;
// Dash and gap are lengths at line scale 1; the painters multiply them by the scale so the pattern
// grows with the editor.
constexpr float kDash = 5.0f;
constexpr float kGap = 2.0f;
constexpr float kLevelFontHeight = 8.0f;

using ParamEQAttributes::ReadFlag;
using ParamEQAttributes::ReadInt;

// Each grid line is drawn on every paint, hence the shared upper limit for both counts.
int ReadCount(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int fallback)
{
    return ParamEQAttributes::ReadCount(name, node, style, fallback, ParamEQ::kMaxGridLines);
}

// Every numeric and flag read passes the member's present value as its fallback, so an absent
// attribute keeps the default set by SAttributes.
ParamEQ::SAttributes GetParamEQAttribute(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    ParamEQ::SAttributes attributes;
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("color", node, style))
        attributes.mColour = CSingleton<KColour>::Instance()->GetColourFromAttribute(colour, shared);
    attributes.mPointSize = ReadInt("point-size", node, style, attributes.mPointSize);
    attributes.mLevelLines = ReadCount("dB-lines", node, style, attributes.mLevelLines);
    attributes.mFrequencyLines = ReadCount("freq-lines", node, style, attributes.mFrequencyLines);
    attributes.mDrawGrid = ReadFlag("draw-grid", node, style, attributes.mDrawGrid);
    attributes.mDrawGlow = ReadFlag("draw-glow", node, style, attributes.mDrawGlow);
    attributes.mInvertedQ = ReadFlag("inverted-q", node, style, attributes.mInvertedQ);
    attributes.mPinImage = ParamEQAttributes::ReadPinImage(node, style, shared, 936);
    return attributes;
}

// A negative Q position marks a band without a Q parameter. Such a band must not reach ValueAt or
// IdAt with that position.
bool IsPeak(int band)
{
    return ParamEQ::kQPositions[static_cast<size_t>(band)] >= 0;
}
} // namespace

// Checks the parameter count and grid count before construction, since the constructor already
// reads all bands. The caller receives ownership of the returned pointer.
ParamEQ* ParamEQ::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Every refresh reads all band parameters by position.
    if (record.mParamIds.size() < kBandParamCount)
        THROW_EXCEPTION("param-eq " + name + ": 18 band parameters expected, got " +
                        std::to_string(record.mParamIds.size()));
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SAttributes attributes = GetParamEQAttribute(node, style, shared);
    // PaintFrequencyGrid divides by this count, so 0 cannot be let through.
    if (attributes.mFrequencyLines < 1)
        THROW_EXCEPTION("mNumGridLines must be greater than 0. ParamEQEditor");
    // Held by a unique_ptr until the end, so that an exception in the two setup calls still
    // deletes the editor.
    auto editor = std::make_unique<ParamEQ>(name, shared.mBuilder, record.mParamIds, attributes);
    ParametersAttributes::InitViewControlled(node, name, shared, record, *editor, false);
    ParametersAttributes::ApplyTooltipOptions(record, editor.get(), *editor, shared);
    return editor.release();
}

// The order matters: margins and band ranges go into mMaths first, then the points are made, and
// the closing refresh uses both.
ParamEQ::ParamEQ(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids,
                 const SAttributes& attributes)
    : SmartComponent(name), IViewControlled(generator, ids, this), mParamIds(ids), mColour(attributes.mColour),
      mGridColour(attributes.mColour.withAlpha(kGridAlpha)), mPointSize(attributes.mPointSize),
      mLevelLines(attributes.mLevelLines), mFrequencyLines(attributes.mFrequencyLines),
      mDrawGrid(attributes.mDrawGrid), mDrawGlow(attributes.mDrawGlow),
      mMaths(kBandCount, kFmin, kFmax, kHalfRangeDb)
{
    mMaths.SetMargins(0, 0, 1, 1);
    mMaths.SetInvertedQ(attributes.mInvertedQ);
    // The lowest band starts with this range; the loop below replaces it when the parameter's
    // mapping has a range of its own.
    mMaths.Band(0).mRangeLow = 20.0f;
    mMaths.Band(0).mRangeHigh = 20000.0f;
    for (int band = 0; band < kBandCount; ++band)
    {
        const uint32_t id = IdAt(kFrequencyPositions[static_cast<size_t>(band)]);
        if (id == kCurrentParamId)
            continue;
        const MappingTools::PotardMapping& mapping = GetParamController(id)->GetMapping();
        // A mapping of exactly 0 to 1 says nothing about hertz, so the range already in mMaths
        // stays. A mapping of 40 to 8000, for example, becomes the band's range.
        if (mapping.min != 0.0f || mapping.max != 1.0f)
        {
            mMaths.Band(band).mRangeLow = mapping.min;
            mMaths.Band(band).mRangeHigh = mapping.max;
        }
    }
    const int side = static_cast<int>(static_cast<float>(mPointSize) * GetScale());
    for (int band = 0; band < kBandCount; ++band)
    {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(band), this, band, juce::Point<int>());
        point->setSize(side, side);
        point->SetHighlightColour(mColour);
        addAndMakeVisible(*point);
        mPoints[static_cast<size_t>(band)] = std::move(point);
    }
    // The selection parameter is optional and follows the band parameters: with 18 of those it is
    // the entry at index 18.
    if (mParamIds.size() > kBandParamCount)
        mSelectionParamId = static_cast<int32_t>(mParamIds[kBandParamCount]);
    if (!attributes.mPinImage.empty())
        SetImage("pin-image", attributes.mPinImage, true);
    // Needs every point to exist, because UpdateBand dereferences the point of each band.
    OnParamValueChanged(kCurrentParamId);
}

ParamEQ::~ParamEQ() = default;

namespace DeclarativeUI
{
// Hands the widget arguments to Create; mElement and mShared must be set, as neither is checked
// here.
SmartComponent* CreateParamEQ(const SWidgetArgs& args)
{
    return ParamEQ::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI

// Line thickness follows the height: a reference of 200 and a height of 300 give 1.5. Without a
// reference the scale is 1, which also avoids dividing by zero.
float ParamEQ::GetLineScale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

// The height at the end of loading becomes the reference, so lines have scale 1 at the size the
// layout gave the editor.
void ParamEQ::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    mPinImageHeight = HasImage("pin-image") ? GetImage("pin-image").getHeight() : 0;
}

void ParamEQ::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Points are made last in construction: an earlier layout has nothing to place.
    if (mPoints.back() == nullptr)
        return;
    // An editor loaded at zero height takes the first height it gets as its reference.
    if (mReferenceHeight <= 0 && getHeight() > 0)
        mReferenceHeight = getHeight();
    // Points are resized before the refresh, because UpdateBand centres each one by its current
    // width.
    const int side = static_cast<int>(static_cast<float>(mPointSize) * GetScale());
    for (const auto& point : mPoints)
        point->setSize(side, side);
    OnParamValueChanged(kCurrentParamId);
}

// The argument is a position in the editor's parameter list, not a parameter id; IdAt translates
// it.
float ParamEQ::ValueAt(int position)
{
    return GetParamController(IdAt(position))->GetValue();
}

// A change of the selection parameter only moves the circle and is not written back, so it cannot
// start a loop of notifications. Any other id refreshes all bands, since the curve depends on them
// together.
void ParamEQ::OnParamValueChanged(uint32_t paramId)
{
    if (mSelectionParamId != -1 && paramId == static_cast<uint32_t>(mSelectionParamId))
    {
        // The parameter already holds the selection: only the mark moves.
        const int32_t index = GetParamController(paramId)->GetItemIndex();
        if (index >= 0)
            MarkBand(static_cast<size_t>(index));
        return;
    }
    Refresh();
}

// The size comes first because point positions are computed from it, and the paths come last
// because they need the values of all bands.
void ParamEQ::Refresh()
{
    ++mRefreshes;
    mMaths.SetSize(getWidth(), getHeight());
    for (int band = 0; band < kBandCount; ++band)
        UpdateBand(band);
    mMaths.BuildCurvePaths();
    repaint();
}

void ParamEQ::UpdateBand(int band)
{
    const size_t b = static_cast<size_t>(band);
    // Bands without a Q pass 0 instead of reading a parameter they do not have.
    const float q = IsPeak(band) ? ValueAt(kQPositions[b]) : 0.0f;
    mMaths.SetBandValues(band, ValueAt(kFrequencyPositions[b]), ValueAt(kGainPositions[b]), q,
                         ValueAt(kOnOffPositions[b]));
    const ParamEQMaths::SBand& values = mMaths.Band(band);
    const int x = mMaths.XFromFrequency(mMaths.FrequencyFromValue(band, values.mFrequencyValue));
    const int y = mMaths.YFromGainValue(values.mGainValue);
    DraggablePoint& point = *mPoints[b];
    const int w = point.getWidth();
    // Half the width is subtracted on both axes, as the points are made square: with x 100 and
    // width 12 the left edge is 94.
    point.setBounds(x - w / 2, y - w / 2, w, point.getHeight());
    point.setVisible(values.mEnabled > 0);
}

// Writes the drag to the parameters and never sets the point's bounds itself; the refresh at the
// end moves it to what the parameters then hold. An index outside the bands is ignored.
void ParamEQ::OnPointDragged(DraggablePoint* /*point*/, int index, juce::Point<int> position,
                             const juce::MouseEvent& event)
{
    GuardGui(*this, "OnPointDragged", [&] {
        if (index < 0 || index >= kBandCount)
            return;
        const size_t b = static_cast<size_t>(index);
        // The conversions below use the size stored in mMaths, so it is renewed before any pixel
        // is translated.
        mMaths.SetSize(getWidth(), getHeight());
        const int h = mMaths.PlotHeight();
        // Without a plot height no row maps to a gain.
        if (h <= 0)
            return;
        // The pointer can leave the plot during a drag, so the frequency value is held to 0 to 1.
        const float value = std::clamp(
            mMaths.ValueFromFrequency(index, static_cast<float>(mMaths.FrequencyFromX(position.x))), 0.0f, 1.0f);
        if (IsPopupMenuClick(event.mods))
        {
            if (!IsPeak(index))
                return;
            // The distance is positive downwards, so dragging up raises Q. With a plot height of
            // 200 and a starting Q of 0.5, moving 50 pixels up gives d = -0.25 and a Q of 0.75.
            const float d =
                std::clamp(static_cast<float>(event.getDistanceFromDragStartY()) / static_cast<float>(h), -1.0f, 1.0f);
            // Computed from the Q at the press, not the current one, because the distance is also
            // measured from there; otherwise each event would add the whole distance again.
            SetParamValueById(IdAt(kQPositions[b]), true, std::clamp(mDragStartQ - d, 0.0f, 1.0f));
        }
        else
        {
            const float gain = mMaths.GainValueFromY(position.y);
            SetParamValueById(IdAt(kFrequencyPositions[b]), true, value);
            SetParamValueById(IdAt(kGainPositions[b]), true, gain);
        }
        OnParamValueChanged(kCurrentParamId);
    });
}

// Selects the band, then keeps its Q as the base for a popup-menu drag. Bands without a Q leave
// mDragStartQ unchanged, as their Q drag returns early.
void ParamEQ::OnPointDown(DraggablePoint* /*point*/, int index, juce::Point<int> /*position*/,
                          const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "OnPointDown", [&] {
        if (index < 0 || index >= kBandCount)
            return;
        SelectBand(static_cast<size_t>(index));
        if (IsPeak(index))
            mDragStartQ = ValueAt(kQPositions[static_cast<size_t>(index)]);
    });
}

void ParamEQ::OnPointDoubleClicked(DraggablePoint* /*point*/, int index, const juce::MouseEvent& event)
{
    GuardGui(*this, "OnPointDoubleClicked", [&] {
        if (index < 0 || index >= kBandCount || IsPopupMenuClick(event.mods))
            return;
        // The middle of the normalized gain range; frequency and Q keep their values.
        SetParamValueById(IdAt(kGainPositions[static_cast<size_t>(index)]), true, 0.5f);
    });
}

// Moves the circle and then stores the choice in the selection parameter. Without that parameter
// it does nothing.
void ParamEQ::SelectBand(size_t band)
{
    if (band >= static_cast<size_t>(kBandCount) || mSelectionParamId == -1)
        return;
    MarkBand(band);
    // Steps of 0.25 spread the indexes 0 to 4 over 0 to 1, so band 3 is written as 0.75.
    SetParamValueById(static_cast<uint32_t>(mSelectionParamId), false, static_cast<float>(band) * 0.25f);
}

// Both ways of selecting, by mouse and by parameter, end here. The range check keeps mSelectedBand
// a valid index into mPoints.
void ParamEQ::MarkBand(size_t band)
{
    if (band >= static_cast<size_t>(kBandCount) || mSelectionParamId == -1)
        return;
    // The old circle is cleared before the new one is set; in the reverse order, selecting the
    // same band again would remove its circle.
    mPoints[mSelectedBand]->SetCircled(false);
    mSelectedBand = band;
    mPoints[band]->SetCircled(true);
}

void ParamEQ::PaintBackground(juce::Graphics& graphics)
{
    SmartComponent::PaintBackground(graphics);
    const float s = GetLineScale();
    if (mDrawGrid)
    {
        PaintFrequencyGrid(graphics, s);
        PaintLevelGrid(graphics, s);
    }
    mMaths.StrokeCurve(graphics, mColour, s, mDrawGlow);
    // A fifth of the colour's own alpha, so a translucent curve gets a fainter fill: 255 gives 51
    // and 128 gives 26.
    const int alpha = std::min(255, juce::roundToInt(mColour.getAlpha() * 0.2));
    graphics.setColour(mColour.withAlpha(static_cast<juce::uint8>(alpha)));
    graphics.fillPath(mMaths.GetFillPath());
}

// Draws one boundary more than there are cells. With a ratio of 1000 and 3 cells, decades is 3 and
// the boundaries lie at 1, 10, 100 and 1000 times the lowest frequency.
void ParamEQ::PaintFrequencyGrid(juce::Graphics& graphics, float s)
{
    const juce::Font font = GetFont();
    const float fh = font.getHeight();
    const float dashes[] = {kDash * s, kGap * s};
    const int cells = mFrequencyLines;
    const double decades = std::log10(static_cast<double>(mMaths.GetRatio()));
    const int height = getHeight();
    const int labelY = static_cast<int>(static_cast<float>(height) - fh);
    graphics.setFont(font);
    graphics.setColour(mGridColour);
    for (int i = 0; i <= cells; ++i)
    {
        // The cell boundaries, evenly spaced on the logarithmic axis.
        const double hz = mMaths.GetFmin() * std::pow(10.0, i * decades / cells);
        const float x = static_cast<float>(mMaths.XFromFrequency(hz));
        juce::String text;
        float offset = 0.0f;
        int extraWidth = 0;
        if (i == 0)
            text = ParamEQMaths::FormatGridLabel(hz) + "Hz";
        else if (i < cells)
        {
            // Only inner boundaries get a line; the first and last are the ends of the axis and
            // carry just a label.
            graphics.drawDashedLine(juce::Line<float>(x, static_cast<float>(mMaths.GetTop()), x,
                                                      static_cast<float>(height - mMaths.GetBottom())),
                                    dashes, 2, s);
            text = ParamEQMaths::FormatGridLabel(hz);
            offset = 3.0f;
        }
        else
        {
            // The upper limit is used directly, so rounding in the power cannot alter the last
            // label.
            text = ParamEQMaths::FormatGridLabel(mMaths.GetFmax());
            offset = 12.0f;
            extraWidth = mMaths.GetRight();
        }
        const float w = font.getStringWidthFloat(text);
        // The label is centred on its boundary and then shifted left by the offset, 3 pixels for
        // inner labels and 12 for the last.
        graphics.drawText(text,
                          juce::Rectangle<int>(static_cast<int>(x - offset - w / 2.0f), labelY,
                                               static_cast<int>(w) + extraWidth, static_cast<int>(fh)),
                          juce::Justification::centred, false);
    }
}

// Draws levels on both sides of a solid centre line, the same number above as below.
void ParamEQ::PaintLevelGrid(juce::Graphics& graphics, float s)
{
    // Fewer than one line a side leaves no step to space them by.
    const int sides = mLevelLines;
    if (sides < 1)
        return;
    const float dashes[] = {kDash * s, kGap * s};
    const int step = kHalfRangeDb / sides;
    const double base = getHeight() - mMaths.GetBottom();
    const double h = mMaths.PlotHeight();
    const float left = static_cast<float>(mMaths.GetLeft());
    const float end = static_cast<float>(mMaths.CurveEndX() - 1);
    const int labelWidth = mMaths.GetLeft() - 4;
    graphics.setFont(kLevelFontHeight);
    for (int i = -sides; i <= sides; ++i)
    {
        // Rows are counted up from the bottom of the plot. For i = 0 the half range cancels out
        // and leaves base - h / 2, so with base and h both 199 the centre line is at 99.
        const float y = static_cast<float>(std::floor(base - (kHalfRangeDb + i * step) * h / (2.0 * kHalfRangeDb)));
        // The outermost levels get no line, so a count of 1 draws the centre line alone.
        if (i > -sides && i < sides)
        {
            // Set again for each line, because the label branch below switches to the curve
            // colour.
            graphics.setColour(mGridColour);
            if (i == 0)
                graphics.drawLine(left, y, end, y, s);
            else
                graphics.drawDashedLine(juce::Line<float>(left, y, end, y), dashes, 2, s);
        }
        // The labels sit in the left margin, which this editor does not have.
        if (labelWidth > 0)
        {
            graphics.setColour(mColour);
            graphics.drawText(ParamEQMaths::FormatGridLabel(i * static_cast<double>(kHalfRangeDb) / sides) + " db",
                              juce::Rectangle<int>(0, static_cast<int>(y) - 4, labelWidth, 8),
                              juce::Justification::centred, false);
        }
    }
}
} // namespace JuceKelvoraLib
