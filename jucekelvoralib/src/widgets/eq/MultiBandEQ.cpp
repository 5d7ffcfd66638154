/*
 * Shows an equaliser as one combined response curve with a draggable point for each band and
 * writes drags back to the parameters. A Band holds the plain values of one filter and computes
 * its gain at every frequency of the axis; the editor multiplies the active responses, turns them
 * into pixel rows and paints them. Changes from a parameter or from the mouse both end in
 * Band::ComputeResponse, which notifies the editor through OnBandChanged. LayoutChildren must have
 * filled the frequency axis before there is a curve to show.
 */
#include "jucekelvoralib/src/widgets/eq/MultiBandEQ.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/displays/SpectrumGeometry.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kMultiBandUnit = "jucekelvoralib/src/widgets/MultiBandEQ";
// The position of a name is its role number, so the order has to follow Band::ERole.
constexpr std::array<const char*, Band::kRoleCount> kBandRoleNames{"Freq", "Gain", "Q", "Active"};
constexpr juce::uint8 kMultiBandFillAlpha = 0x66;

// A mapping may run downwards, with min above max. std::clamp needs its limits in ascending order,
// so they are sorted here: 12 and -12 become -12 and 12.
std::array<float, 2> BandRangeOf(const MappingTools::PotardMapping& mapping)
{
    return {std::min(mapping.min, mapping.max), std::max(mapping.min, mapping.max)};
}
} // namespace

// ---- Band ----

Band::Band(IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids,
           const std::array<int32_t, kRoleCount>& roleIds, Owner* owner, int32_t type, size_t index)
    : IViewControlled(generator, ids, nullptr), mOwner(owner), mType(type), mIndex(index), mRoleIds(roleIds)
{
    const auto copy = [this](ERole role, MappingTools::PotardMapping& mapping, std::array<float, 2>& range) {
        // A negative id means the band has no such parameter; its mapping and range then keep
        // their defaults.
        if (mRoleIds[role] < 0)
            return;
        mapping = GetParamController(static_cast<uint32_t>(mRoleIds[role]))->GetMapping();
        range = BandRangeOf(mapping);
    };
    copy(kFreq, mFrequencyMapping, mFrequencyRange);
    copy(kGain, mGainMapping, mGainRange);
    copy(kQ, mQMapping, mQRange);
}

// Does not check the role id. Callers must know that the role exists, as OnParamValueChanged does
// by matching the id first.
float Band::PlainOf(ERole role, const MappingTools::PotardMapping& mapping)
{
    return mapping.ToPlain(GetParamController(static_cast<uint32_t>(mRoleIds[role]))->GetValue());
}

void Band::OnParamValueChanged(uint32_t paramId)
{
    // The sign is tested before the cast, since -1 would otherwise turn into the largest unsigned
    // id and could match it.
    const auto is = [&](ERole role) { return mRoleIds[role] >= 0 && static_cast<uint32_t>(mRoleIds[role]) == paramId; };
    const auto update = [this](float& stored, float value) {
        // An unchanged value costs no new response and no repaint. This also ends the round trip
        // if a parameter reports back exactly what a drag has just stored.
        if (value == stored)
            return;
        stored = value;
        ComputeResponse(true);
    };
    if (is(kFreq))
        update(mFrequency, PlainOf(kFreq, mFrequencyMapping));
    else if (is(kGain))
        update(mGain, PlainOf(kGain, mGainMapping));
    else if (is(kQ))
        update(mQ, PlainOf(kQ, mQMapping));
    else if (is(kActive))
    {
        const bool active = GetParamController(paramId)->GetValue() > 0.5f;
        if (active == mActive)
            return;
        mActive = active;
        ComputeResponse(true);
    }
}

void Band::SetFrequencyAndGain(float hz, float db)
{
    // The values are stored before the parameters are set, and both go into one recomputation at
    // the end. Freq and Gain ids are used unchecked because Create refuses a band that lacks
    // either.
    mFrequency = std::clamp(hz, mFrequencyRange[0], mFrequencyRange[1]);
    mGain = std::clamp(db, mGainRange[0], mGainRange[1]);
    SetParamValueById(static_cast<uint32_t>(mRoleIds[kFreq]), false, mFrequencyMapping.ToNormalized(mFrequency));
    SetParamValueById(static_cast<uint32_t>(mRoleIds[kGain]), false, mGainMapping.ToNormalized(mGain));
    ComputeResponse(true);
}

void Band::SetNormalizedQ(float value)
{
    if (!HasQ())
        return;
    // The value arrives normalized and goes to the parameter as it is; only the stored copy is
    // converted to plain units.
    mQ = mQMapping.ToPlain(value);
    SetParamValueById(static_cast<uint32_t>(mRoleIds[kQ]), false, value);
    ComputeResponse(true);
}

void Band::SetFrequencies(const std::vector<float>& frequencies)
{
    mFrequencies = frequencies;
}

void Band::ComputeResponse(bool notify)
{
    mResponse.resize(mFrequencies.size());
    // This equals 10^(gain / 40), the square root of the linear gain. At 12 dB a is about 1.995
    // and a * a about 3.98, which is 12 dB as an amplitude factor.
    const float a = std::exp(mGain * 0.057564627f);
    // The floor keeps the divisions by q and qq below away from zero.
    const float q = std::max(mQ, kMinQ);
    const float qq = q * q;
    const float rootA = std::sqrt(a) / q;
    // Squaring gives a / q², the weight of the middle term that both shelf polynomials share.
    const float h = rootA * rootA;
    const float f0 = mFrequency;
    for (size_t i = 0; i < mFrequencies.size(); ++i)
    {
        const float ratio = mFrequencies[i] / f0;
        const float o = ratio * ratio;
        float quotient = 1.0f;
        float scale = 1.0f;
        switch (mType)
        {
        case kLowShelf:
        case kHiShelf:
        {
            // For a low shelf, o near 0 gives a * sqrt(a²) = a², the full gain, and a very large o
            // gives a * (1 / a) = 1. At the band's own frequency low equals high, so the result is
            // a, half the gain in dB. The high shelf swaps the quotient and so mirrors this.
            const float low = (a - o) * (a - o) + o * h;
            const float high = (1.0f - a * o) * (1.0f - a * o) + o * h;
            quotient = mType == kLowShelf ? low / high : high / low;
            scale = a;
            break;
        }
        case kPeak:
        {
            // At the band's own frequency o is 1 and d is 0, which leaves a to the fourth power;
            // its root a² is the full gain. Far from it d dominates both sums and the response
            // returns to 1.
            const float d = (1.0f - o) * (1.0f - o);
            quotient = (d + a * a * o / qq) / (d + o / (a * a * qq));
            break;
        }
        default:
            break;
        }
        mResponse[i] = quotient == 0.0f ? 0.0f : scale * std::sqrt(quotient);
    }
    // LayoutChildren passes false and combines the curve once after all bands, instead of once per
    // band.
    if (notify && mOwner != nullptr)
        mOwner->OnBandChanged(*this, mIndex);
}

// ---- Editor ----

MultiBandEQ::MultiBandEQ(const std::string& name, IParameterControllerGenerator* generator,
                         const ParamAttributesWithExpectedNames& parameters)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, parameters),
      mGainAxis(1, -1, kMinDb, kMaxDb, 1.0f, 0.5f)
{
    RegisterSlot("SetPointsColor", e_void_string, SlotOf<e_void_string>([this](const std::string& text) {
                     GuardGui(*this, "SetPointsColor", [&] { SetPointsColour(text); });
                 }));
}

MultiBandEQ::~MultiBandEQ() = default;

MultiBandEQ* MultiBandEQ::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // EditedBand is the only expected name, so its id is the first role id, the one EditedBandId
    // looks up.
    ParamAttributesWithExpectedNames parameters{{"EditedBand"}, record.mParamNames, record.mParamIds};
    auto editor = std::make_unique<MultiBandEQ>(name, shared.mBuilder, parameters);
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    editor->mGridColour = KColour::Instance()->GetColourAttributeOr("grid-color", node, style, editor->mGridColour,
                                                                     shared);
    DraggablePoint::ReadAttributes(editor.get(), node, shared);

    // Counting comes first, so a list that is too long is refused before any band is built.
    size_t count = 0;
    for (const XmlTools::Node* child = node->first_node("band"); child != nullptr;
         child = child->next_sibling("band"))
        ++count;
    // Every layout and band change loops over them.
    if (count > kMaxBands)
        THROW_EXCEPTION("multibandeq " + name + ": at most 32 bands");

    size_t k = 0;
    for (const XmlTools::Node* child = node->first_node("band"); child != nullptr;
         child = child->next_sibling("band"), ++k)
    {
        const SParameterAttribute bandRecord = ParametersAttributes::ReadMultiParam(child, name, shared, "param");
        const std::string type =
            Utils::GetRequiredStringAttribute("type", child, nullptr, shared.mStringConstants, "");
        int32_t typeNumber = 0;
        if (type == "LowShelf")
            typeNumber = Band::kLowShelf;
        else if (type == "HiShelf")
            typeNumber = Band::kHiShelf;
        else if (type == "Peak")
            typeNumber = Band::kPeak;
        else
            throw CException("[MultiBandEQ] Unknown band type : " + type + ".", kMultiBandUnit, 531);
        if (bandRecord.mParamIds.size() > Band::kRoleCount)
            throw CException("[MultiBandEQ] Too many parameters for a band.", kMultiBandUnit, 33);
        // -1 marks a role without a parameter. Freq and Gain must be replaced below; Q and Active
        // may stay absent.
        std::array<int32_t, Band::kRoleCount> roles{-1, -1, -1, -1};
        const size_t named = std::min(bandRecord.mParamIds.size(), bandRecord.mParamNames.size());
        // Names that match no role are ignored, and if a role is named twice the last id wins.
        for (size_t entry = 0; entry < named; ++entry)
            for (size_t role = 0; role < Band::kRoleCount; ++role)
                if (bandRecord.mParamNames[entry] == kBandRoleNames[role])
                    roles[role] = static_cast<int32_t>(bandRecord.mParamIds[entry]);
        if (roles[Band::kFreq] < 0)
            throw CException("[MultiBandEQ] Unable to find mandatory parameter(s) : Freq.", kMultiBandUnit, 50);
        if (roles[Band::kGain] < 0)
            throw CException("[MultiBandEQ] Unable to find mandatory parameter(s) : Gain.", kMultiBandUnit, 57);
        // The band has to be in the editor before it is updated: a change it reports reaches
        // ComputeCurve and PlacePoint, which find the band and its point by index k.
        editor->AddBand(
            std::make_unique<Band>(shared.mBuilder, bandRecord.mParamIds, roles, editor.get(), typeNumber, k));
        // The band shows its parameters from the start, not from their first change.
        editor->mBands.back()->UpdateViewForAllParams();
    }

    // The position of a point is used as the item number of this parameter, so each band needs
    // exactly one item.
    if (const int32_t edited = editor->EditedBandId(); edited >= 0)
    {
        const int32_t values = editor->GetParamNbItems(static_cast<uint32_t>(edited));
        if (static_cast<size_t>(values) != editor->mBands.size())
            throw CException("multibandeq " + name + ": the number of bands (" +
                                 std::to_string(editor->mBands.size()) +
                                 ") must match the number of values in the EditedBand param (" +
                                 std::to_string(values) + ").",
                             kMultiBandUnit, 549);
    }
    ParametersAttributes::InitViewControlled(node, name, shared, record, *editor, false);
    ParametersAttributes::ApplyTooltipOptions(record, editor.get(), *editor, shared);
    return editor.release();
}

namespace DeclarativeUI
{
SmartComponent* CreateMultiBandEQ(const SWidgetArgs& args)
{
    return MultiBandEQ::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI

void MultiBandEQ::AddBand(std::unique_ptr<Band> band)
{
    // Band and point are appended together and share index k. The point carries k and hands it
    // back in its mouse callbacks, so neither list may be reordered alone.
    const size_t k = mBands.size();
    mBands.push_back(std::move(band));
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(k), this,
                                                  static_cast<int>(k), juce::Point<int>());
    addAndMakeVisible(*point);
    mPoints.push_back(std::move(point));
}

int32_t MultiBandEQ::EditedBandId() const
{
    // Without an id of its own for the role the result is -1, and callers then skip everything
    // about the selected band.
    return mRoleParamIds.empty() || mRoleParamIds[0] == kCurrentParamId ? -1 : static_cast<int32_t>(mRoleParamIds[0]);
}

void MultiBandEQ::LayoutChildren()
{
    const int w = getWidth();
    const int side = static_cast<int>(64.0f * GetScale());
    // Sizes are set before PlacePoint runs, because it centres each point by its current width.
    for (const auto& point : mPoints)
        point->setSize(side, side);
    mGridColumns.clear();
    mDecadeColumns.clear();
    // Without two columns and two rows there is no axis to divide.
    const size_t columns = HasPlot() ? static_cast<size_t>(w) : 0;
    mFrequencyAxis.assign(columns, 0.0f);
    mCurve.assign(columns, 0.0f);
    // A line is noted where the frequency passes a multiple of the current decade. From 29 to 31
    // Hz the quotient by 10 goes from 2 to 3; from 99 to 101 Hz it goes from 9 to 10, which also
    // marks a decade column and raises the step to 100, so the next line falls at 200 Hz.
    float decade = 10.0f;
    float previous = kMinHz;
    for (size_t i = 0; i < columns; ++i)
    {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(w - 1), 0.0f, 1.0f);
        // Rounding in pow can step slightly past the ends of the axis, hence the second clamp.
        const float f = std::clamp(std::pow(10.0f, t * kLogSpan + kLogMin), kMinHz, kMaxHz);
        mFrequencyAxis[i] = f;
        if (std::floor(f / decade) != std::floor(previous / decade))
        {
            mGridColumns.push_back(i);
            if (f / decade >= 10.0f)
            {
                mDecadeColumns.push_back(i);
                decade *= 10.0f;
            }
        }
        previous = f;
    }
    for (const auto& band : mBands)
    {
        band->SetFrequencies(mFrequencyAxis);
        band->ComputeResponse(false);
    }
    ComputeCurve();
    for (size_t i = 0; i < mPoints.size(); ++i)
        PlacePoint(i);
}

void MultiBandEQ::ComputeCurve()
{
    // 1 is the neutral factor, or 0 dB. Multiplying linear responses adds the bands in dB. The
    // array holds gains up to the last loop, which overwrites them with pixel rows, so each call
    // must start by refilling it.
    std::fill(mCurve.begin(), mCurve.end(), 1.0f);
    for (const auto& band : mBands)
    {
        if (!band->IsActive())
            continue;
        const std::vector<float>& response = band->GetResponse();
        const size_t n = std::min(response.size(), mCurve.size());
        for (size_t i = 0; i < n; ++i)
            mCurve[i] *= response[i];
    }
    const float rows = static_cast<float>(getHeight() - 1);
    // The top row 0 stands for kMaxDb and the last row for kMinDb. The floor of 1e-6, or -120 dB,
    // keeps log10 away from zero. Sums beyond the range are not clamped and fall outside the
    // component.
    for (float& v : mCurve)
        v = ((kMinDb - 20.0f * std::log10(std::max(v, 1e-6f))) / (kMaxDb - kMinDb) + 1.0f) * rows;
}

void MultiBandEQ::PlacePoint(size_t index)
{
    if (index >= mBands.size() || index >= mPoints.size())
        return;
    const Band& band = *mBands[index];
    DraggablePoint& point = *mPoints[index];
    // An inactive band loses its point, and with it the means to drag it, until it is active
    // again.
    point.setVisible(band.IsActive());
    if (!band.IsActive() || !HasPlot())
        return;
    const float f = std::clamp(band.GetFrequency(), kMinHz, kMaxHz);
    // Inverse of the column to frequency mapping in LayoutChildren; the two must change together.
    const float t = std::clamp((std::log10(f) - kLogMin) / kLogSpan, 0.0f, 1.0f);
    const int x = static_cast<int>(static_cast<float>(getWidth() - 1) * t);
    // Same scale as the curve, but with the gain of this band alone, so a point can lie off the
    // curve where bands overlap.
    const int y =
        static_cast<int>(static_cast<float>(getHeight() - 1) * ((kMinDb - band.GetGain()) / (kMaxDb - kMinDb) + 1.0f));
    const int w = point.getWidth();
    point.setBounds(x - w / 2, y - w / 2, w, point.getHeight());
}

void MultiBandEQ::PaintBackground(juce::Graphics& graphics)
{
    const int w = getWidth();
    const int h = getHeight();
    graphics.fillAll(GetBgColour());
    graphics.setColour(mGridColour);
    graphics.fillRect(0, h / 2 - 1, w, 2);
    // Without a plot only the background and the middle line are painted, and mCurve[0] below is
    // not read.
    if (mCurve.empty())
        return;
    const juce::Colour halfGrid = mGridColour.withAlpha(static_cast<juce::uint8>(juce::roundToInt(mGridColour.getAlpha() / 2.0)));
    mPath.clear();
    mPath.startNewSubPath(0.0f, mCurve[0]);
    // Both column lists are ascending, so one cursor each is enough for the whole sweep. Decade
    // columns are in the grid list too and are therefore tested first, which gives them the full
    // colour instead of the halved one.
    size_t nextGrid = 0;
    size_t nextDecade = 0;
    for (size_t i = 1; i < mCurve.size(); ++i)
    {
        while (nextDecade < mDecadeColumns.size() && mDecadeColumns[nextDecade] < i)
            ++nextDecade;
        while (nextGrid < mGridColumns.size() && mGridColumns[nextGrid] < i)
            ++nextGrid;
        if (nextDecade < mDecadeColumns.size() && mDecadeColumns[nextDecade] == i)
        {
            graphics.setColour(mGridColour);
            graphics.fillRect(static_cast<int>(i), 0, 1, h);
        }
        else if (nextGrid < mGridColumns.size() && mGridColumns[nextGrid] == i)
        {
            graphics.setColour(halfGrid);
            graphics.fillRect(static_cast<int>(i), 0, 1, h);
        }
        mPath.lineTo(static_cast<float>(i), mCurve[i]);
    }
    const juce::Colour fg = GetForegroundColour();
    graphics.setColour(fg);
    // The line is stroked while the path is still open. The edges added afterwards only close the
    // area between curve and middle line, and would show as lines if stroked too.
    graphics.strokePath(mPath, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    mPath.lineTo(static_cast<float>(w), static_cast<float>(h) / 2.0f);
    mPath.lineTo(0.0f, static_cast<float>(h) / 2.0f);
    mPath.closeSubPath();
    juce::ColourGradient gradient(fg.withAlpha(kMultiBandFillAlpha), 0.0f, 0.0f, fg.withAlpha(kMultiBandFillAlpha), 0.0f,
                                  static_cast<float>(h), false);
    // Transparent at half height and strongest at the top and bottom edges, so the fill deepens
    // with the distance from the middle line.
    gradient.addColour(0.5, fg.withAlpha(static_cast<juce::uint8>(0)));
    graphics.setGradientFill(gradient);
    graphics.fillPath(mPath);
}

void MultiBandEQ::OnBandChanged(Band& /*band*/, size_t index)
{
    // Any band affects the whole combined curve, but only its own point can have moved.
    ComputeCurve();
    PlacePoint(index);
    repaint();
}

void MultiBandEQ::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        const int32_t edited = EditedBandId();
        if (edited >= 0 && paramId == static_cast<uint32_t>(edited))
            MarkSelected(GetParamController(paramId)->GetItemIndex());
    });
}

void MultiBandEQ::MarkSelected(int32_t index)
{
    // An index that matches no point, such as -1, removes the circle from all of them.
    for (size_t i = 0; i < mPoints.size(); ++i)
        mPoints[i]->SetCircled(static_cast<int32_t>(i) == index);
}

void MultiBandEQ::OnPointDown(DraggablePoint* /*point*/, int index, juce::Point<int> position,
                              const juce::MouseEvent& event)
{
    GuardGui(*this, "OnPointDown", [&] {
        if (index < 0 || static_cast<size_t>(index) >= mBands.size())
            return;
        const Band& band = *mBands[static_cast<size_t>(index)];
        if (IsPopupMenuClick(event.mods))
        {
            mPressPosition = position;
            // Each Q drag event measures from here, so the result does not depend on how many
            // events the toolkit sends (kept over a step per event: one result for any number
            // of drag events). Control or the right button drags Q.
            mPressQ = band.GetQMapping().ToNormalized(band.GetQ());
        }
        const int32_t edited = EditedBandId();
        if (edited < 0)
            return;
        SetParamDiscreteValue(static_cast<uint32_t>(edited), index, true);
        // The item is read back from the parameter, so the circle shows the value it holds and not
        // merely the one requested.
        MarkSelected(GetParamController(static_cast<uint32_t>(edited))->GetItemIndex());
    });
}

void MultiBandEQ::OnPointDragged(DraggablePoint* /*point*/, int index, juce::Point<int> position,
                                 const juce::MouseEvent& event)
{
    GuardGui(*this, "OnPointDragged", [&] {
        // HasPlot guards the lookup in mFrequencyAxis and the division by h - 1.
        if (index < 0 || static_cast<size_t>(index) >= mBands.size() || !HasPlot())
            return;
        Band& band = *mBands[static_cast<size_t>(index)];
        const int w = getWidth();
        const int h = getHeight();
        if (event.mods.isLeftButtonDown() && !IsPopupMenuClick(event.mods))
        {
            // The frequency comes from the column under the pointer, so drags move in steps of one
            // pixel and positions outside the component stay at the ends of the axis.
            const float hz = mFrequencyAxis[static_cast<size_t>(std::clamp(position.x, 0, w - 1))];
            const float row = static_cast<float>(std::clamp(position.y, 0, h - 1)) / static_cast<float>(h - 1);
            // Rows count downwards while gain grows upwards: row 0 gives 1 and the last row gives
            // 0.
            const float a = std::clamp(1.0f - row, 0.0f, 1.0f);
            band.SetFrequencyAndGain(hz, mGainAxis.ToPlain(a));
        }
        else if (IsPopupMenuClick(event.mods) && band.HasQ())
        {
            // The offset is the vertical distance since the press, in normalized units. Returning
            // to the press position restores the Q from before the drag.
            const float q = std::clamp(
                mPressQ + static_cast<float>(position.y - mPressPosition.y) * kQPerPixel, 0.0f, 1.0f);
            band.SetNormalizedQ(q);
        }
    });
}

void MultiBandEQ::OnPointDoubleClicked(DraggablePoint* /*point*/, int index, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "OnPointDoubleClicked", [&] {
        if (index < 0 || static_cast<size_t>(index) >= mBands.size())
            return;
        Band& band = *mBands[static_cast<size_t>(index)];
        // Resets the gain and keeps the frequency. The gain is clamped as in a drag, so a range
        // that excludes 0 dB yields its nearest limit.
        band.SetFrequencyAndGain(band.GetFrequency(), 0.0f);
    });
}

void MultiBandEQ::SetPointsColour(const std::string& text)
{
    const std::optional<juce::uint32> argb = ReadHexColour(text);
    // Text that is not a colour leaves the present colours untouched.
    if (!argb)
    {
        LogWarning("gui", getName().toStdString() + " SetPointsColor: not a hexadecimal colour: " + text);
        return;
    }
    const juce::Colour colour(*argb);
    // Kept in the shared attributes as well as in the existing points, so both agree on the
    // colour.
    mPointAttributes.mHighlightColour = colour;
    for (const auto& point : mPoints)
        point->SetHighlightColour(colour);
}
} // namespace JuceKelvoraLib
