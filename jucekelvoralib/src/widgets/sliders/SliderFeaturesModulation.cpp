// The modulation display: its attributes and slots, the range it asks the view to draw, the
// amount's tooltip line, the choice of the edited parameter at the press, the amount's
// sensitivity and its holds at the centre and at the slider's ends.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesModulation.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
using SliderFeatures::kErrorSource;

// Draws a modulation amount as a range on the slider and lets the mouse edit that amount in place
// of the base value. SetAttributes resolves the parameter indices and registers the signal and
// slots, so it must run before the rest. At a press the modifiers choose between amount and base,
// and that choice steers the gesture by rewriting the parameter id. The drag hooks then adjust
// sensitivity and hold the amount at notable points. The inherited feedback shares the display
// state and the painting, and it still works while modulation is off.
constexpr int kAmountPopupModifiers = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;
// How far past a hold point the end must go before it counts on the other side.
constexpr float kSideMargin = 0.01f;

AttributeValue ParseModifiers(const std::string& text, const std::string&)
{
    return AttributeValue(ISlider::ParseMouseModifier(text));
}

int BitCount(int flags)
{
    // EditsAmount compares these counts to find which of two modifier sets is the more specific.
    return static_cast<int>(std::bitset<32>(static_cast<unsigned>(flags)).count());
}

// The amount's text with its sign turned: a leading "-" goes, a positive number gets one.
std::string FlippedSign(const std::string& text)
{
    // For example, "-3 dB" becomes "3 dB" and "3 dB" becomes "-3 dB". Text that does not start
    // with a positive number, such as "0", stays as it is.
    if (!text.empty() && text.front() == '-')
        return text.substr(1);
    return std::strtod(text.c_str(), nullptr) > 0.0 ? "-" + text : text;
}
} // namespace

void WithModulationDisplay::AddAttributesToMap(AttributesMap& map)
{
    WithFeedback::AddAttributesToMap(map);
    using M = WithModulationDisplay;
    map.DefReadWrite("mod-color", &M::mColour, juce::Colour(kModulationColour))
        .DefReadWrite("mod-inactive-color", &M::mInactiveColour, juce::Colour(kGreyColour))
        .DefReadWrite("mod-no-amount-color", &M::mNoAmountColour, juce::Colour(kGreyColour))
        .DefReadWrite("mod-hover-color", &M::mHoverColour, juce::Colour(0x00FFFFFFu))
        .DefReadWrite("mod-amount-click", &M::mAmountClick, 0, &ParseModifiers)
        .DefReadWrite("mod-base-click", &M::mBaseClick, static_cast<int>(juce::ModifierKeys::shiftModifier),
                      &ParseModifiers)
        .DefReadWrite("mod-reverse", &M::mModReverse, false)
        .DefReadWrite("mod-range-multiplier", &M::mRangeMultiplier, 1.0f)
        .DefReadWrite("mod-dead-zone", &M::mDeadZone, kDefaultDeadZone)
        .DefReadWrite("show-empty-amount", &M::mShowEmptyAmount, false)
        .DefReadWrite("use-dest-index-as-feedback-offset", &M::mDestIndexAsOffset, false)
        .DefReadWrite("mod-assign-always-on", &M::mAssignAlwaysOn, false);
}

void WithModulationDisplay::SetAttributes(const XmlTools::Node* node, const std::string& name,
                                          DeclarativeUI::SShared& shared, const SParameterAttribute& parameters)
{
    // The feedback part is set up first, because UpdateDisplayState at the end reads its state.
    WithFeedback::SetAttributes(node, name, shared, parameters);
    ISlider& slider = GetSlider();
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    KColour& colours = *CSingleton<KColour>::Instance();
    mColour = colours.GetColourAttributeOr("mod-color", node, style, mColour, shared);
    mInactiveColour = colours.GetColourAttributeOr("mod-inactive-color", node, style, mInactiveColour, shared);
    mNoAmountColour = colours.GetColourAttributeOr("mod-no-amount-color", node, style, mNoAmountColour, shared);
    mHoverColour = colours.GetColourAttributeOr("mod-hover-color", node, style, mHoverColour, shared);
    for (auto [attribute, target] : {std::pair<const char*, int*>{"mod-amount-click", &mAmountClick},
                                     std::pair<const char*, int*>{"mod-base-click", &mBaseClick}})
    {
        // An absent or empty attribute leaves the current modifiers in place, so the defaults
        // survive.
        const std::string text = Utils::GetStringAttribute(attribute, node, style, shared.mStringConstants, "");
        if (!text.empty())
            *target = ISlider::ParseMouseModifier(text);
    }

    const std::vector<std::string>& titles = parameters.mParamNames;
    const auto amount = std::find(titles.begin(), titles.end(), "mod-amount");
    // The amount is the one mandatory title here; for mod-activated and mod-base, -1 records that
    // the parameter is absent.
    if (amount == titles.end())
        throw CException("(" + name + ") : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ",
                         kErrorSource, 434);
    mAmountIdx = static_cast<int32_t>(amount - titles.begin());
    const auto activated = std::find(titles.begin(), titles.end(), "mod-activated");
    mActivatedIdx = activated == titles.end() ? -1 : static_cast<int32_t>(activated - titles.begin());
    // "mod-base", an entry of this product's own, kept: a macro's span starts at its base.
    const auto base = std::find(titles.begin(), titles.end(), "mod-base");
    mBaseIdx = base == titles.end() ? -1 : static_cast<int32_t>(base - titles.begin());

    mModReverse = SliderViews::ReadFlag("mod-reverse", node, style, shared, mModReverse);
    // A NaN length would reach the range painting, a NaN position the host.
    mRangeMultiplier = SliderViews::ReadFiniteFloat("mod-range-multiplier", node, style, mRangeMultiplier, shared);
    mDeadZone = SliderViews::ReadFiniteFloat("mod-dead-zone", node, style, mDeadZone, shared);
    mShowEmptyAmount = SliderViews::ReadFlag("show-empty-amount", node, style, shared, mShowEmptyAmount);
    mDestIndexAsOffset =
        SliderViews::ReadFlag("use-dest-index-as-feedback-offset", node, style, shared, mDestIndexAsOffset);
    mAssignAlwaysOn = SliderViews::ReadFlag("mod-assign-always-on", node, style, shared, mAssignAlwaysOn);

    // Registered before SetHasModulation below, which may already send it.
    slider.RegisterSignal<void(int)>("HasModulation", DeclarativeUI::e_void_int, &mHasModulationSignal);
    // Builds a slot that writes straight into the given member. The colour is stored even while
    // modulation is off, when there is nothing to repaint, and serves once it is shown.
    auto colourSlot = [this](juce::Colour& target, const char* slotName) {
        return [this, &target, slotName](const std::string& text) {
            ISlider& owner = GetSlider();
            SliderViews::SetColourFromSlot(target, text, owner.getName().toStdString(), slotName);
            if (mHasModulation)
                owner.repaint();
        };
    };
    slider.RegisterSlot<void(const std::string&)>("SetModColor", DeclarativeUI::e_void_string,
                                                  colourSlot(mColour, "SetModColor"));
    slider.RegisterSlot<void(const std::string&)>("SetModHoverColor", DeclarativeUI::e_void_string,
                                                  colourSlot(mHoverColour, "SetModHoverColor"));
    // One maker serves both slots; the flag reaches the view through PaintRange.
    auto polaritySlot = [this](bool bipolar) {
        return [this, bipolar] {
            mBipolar = bipolar;
            if (mHasModulation)
                GetSlider().repaint();
        };
    };
    slider.RegisterSlot<void()>("SetAmountUnipolar", DeclarativeUI::e_void_void, polaritySlot(false));
    slider.RegisterSlot<void()>("SetAmountBipolar", DeclarativeUI::e_void_void, polaritySlot(true));
    SetHasModulation(mAssignAlwaysOn);
    // Also when the modulation stays off: the feedback's state under it holds from the start.
    UpdateDisplayState();
}

void WithModulationDisplay::DetachFromSlider()
{
    // The signal is a member of this object, so the slider must drop its pointer while the object
    // still exists.
    GetSlider().UnregisterSignal("HasModulation");
}

uint32_t WithModulationDisplay::AmountParamId() const
{
    return GetSlider().GetParamIdFromIdx(mAmountIdx);
}

// Turns the position into a signed length, twice its distance from neutral: 0.25 above neutral
// gives 0.5, or -0.5 with mod-reverse.
float WithModulationDisplay::SignedAmount()
{
    const float s = 2.0f * (GetSlider().GetPositionOf(AmountParamId()) - kNeutralAmount);
    return mModReverse ? -s : s;
}

// Without an activation parameter the modulation counts as active.
bool WithModulationDisplay::IsActivated()
{
    if (mActivatedIdx < 0)
        return true;
    ISlider& slider = GetSlider();
    return slider.GetPositionOf(slider.GetParamIdFromIdx(mActivatedIdx)) > 0.5f;
}

// The range starts at the mod-base parameter if there is one, otherwise at the slider's current
// value. Painting and the end holds of ApplyDragDelta both use this, so they agree on the origin.
float WithModulationDisplay::RangeStart()
{
    ISlider& slider = GetSlider();
    if (mBaseIdx >= 0)
        return slider.GetPositionOf(slider.GetParamIdFromIdx(mBaseIdx));
    return slider.GetPosition(slider.GetCurrentParamId());
}

void WithModulationDisplay::EmitHasModulation()
{
    // The signal is sent on each call, even with an unchanged state; OnParamValueChanged limits
    // the calls to the amount and activation parameters.
    const bool on = GetSlider().GetPositionOf(AmountParamId()) != kNeutralAmount && IsActivated();
    mHasModulationSignal(on ? 1 : 0);
}

// Modulation takes precedence over feedback. Only when it is off, or has its own base, does the
// feedback's wish count.
void WithModulationDisplay::UpdateDisplayState()
{
    // A range from its own base does not mark the value: the value's drawing stays.
    GetSlider().SetMainDisplayState(mHasModulation && mBaseIdx < 0 ? 2 : FeedbackDisplayState());
}

void WithModulationDisplay::SetHasModulation(bool on)
{
    // Repeated calls with the same state cause no repaint and no signal.
    if (on == mHasModulation)
        return;
    mHasModulation = on;
    ISlider& slider = GetSlider();
    slider.repaint();
    mHasModulationSignal(on && slider.GetPositionOf(AmountParamId()) != kNeutralAmount ? 1 : 0);
    UpdateDisplayState();
}

void WithModulationDisplay::SetDestIndex(uint64_t index)
{
    if (!mDestIndexAsOffset)
        return;
    // The slice for a destination is index times data size plus the base offset: index 3, size 16
    // and base 8 give 56.
    uint64_t offset = 0;
    // A product past 64 bits leaves no slice inside any block: the whole block is used.
    if (__builtin_mul_overflow(index, GetFeedbackDataSize(), &offset) ||
        __builtin_add_overflow(offset, GetBaseDataOffset(), &offset))
        offset = std::numeric_limits<uint64_t>::max();
    SetCurrentDataOffset(offset);
    // The stored values come from the previous destination's slice and must not mix with those of
    // the new one.
    ClearFeedbackHistory();
    if (IsFeedbackShown())
        GetSlider().repaint();
}

void WithModulationDisplay::OnParamValueChanged(uint32_t paramId)
{
    // Feedback handles the change first, since it may alter the shown state that
    // UpdateDisplayState reads next. Both come before the modulation check because feedback can be
    // visible without modulation.
    WithFeedback::OnParamValueChanged(paramId);
    if (HasAssignedParam())
        UpdateDisplayState();
    if (!mHasModulation)
        return;
    ISlider& slider = GetSlider();
    const bool amount = paramId == AmountParamId();
    const bool activated = mActivatedIdx >= 0 && paramId == slider.GetParamIdFromIdx(mActivatedIdx);
    const bool base = mBaseIdx >= 0 && paramId == slider.GetParamIdFromIdx(mBaseIdx);
    // A moved base shifts the drawn range but not whether there is modulation, so the signal is
    // left out.
    if (base)
        slider.repaint();
    if (!amount && !activated)
        return;
    slider.repaint();
    EmitHasModulation();
}

void WithModulationDisplay::PaintFeature(juce::Graphics& graphics)
{
    // Feedback is painted either before the range, and so under it, or after it at the end; the
    // two opposite tests make sure it is painted once.
    if (!IsOverModulation())
        PaintFeedback(graphics);
    if (mHasModulation)
    {
        const float s = SignedAmount();
        // An amount of zero draws nothing unless show-empty-amount asks for it.
        if (s != 0.0f || mShowEmptyAmount)
        {
            ISlider& slider = GetSlider();
            juce::Colour colour = mInactiveColour;
            // An inactive modulation keeps its inactive colour even when hovered; the hover and
            // no-amount colours apply only to an active one.
            if (IsActivated())
            {
                if (SliderViews::IsVisible(mHoverColour) && slider.IsValueAreaHovered())
                    colour = mHoverColour;
                else
                    colour = s != 0.0f ? mColour : mNoAmountColour;
            }
            // The sign of the length carries the direction, with mod-reverse already included by
            // SignedAmount. The multiplier stretches only the drawing, not the amount.
            slider.PaintRange(graphics, colour, slider.GetLearnOverlayColour(AmountParamId()), mBipolar, RangeStart(),
                              s * mRangeMultiplier);
        }
    }
    if (IsOverModulation())
        PaintFeedback(graphics);
}

void WithModulationDisplay::SetShareNamer(std::function<std::string()> namer)
{
    mShareNamer = std::move(namer);
}

void WithModulationDisplay::GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines)
{
    // While modulation is off, no line is added and the share namer is not called.
    if (!mHasModulation)
        return;
    ISlider& slider = GetSlider();
    const uint32_t id = AmountParamId();
    DeclarativeUI::SParamInfo line;
    line.mParamId = static_cast<int32_t>(id);
    if (mShareNamer)
        line.mName = mShareNamer();
    // The namer is optional and may return an empty name; both cases fall back to the parameter's
    // display name.
    if (line.mName.empty())
        line.mName = slider.GetParamDisplayName(id);
    line.mValueText = slider.GetParamControllerById(id)->GetValueText();
    // The text comes from the unreversed parameter, so its sign is turned to match the drawn
    // direction.
    if (mModReverse)
        line.mValueText = FlippedSign(line.mValueText);
    line.mColour = mColour;
    line.mHighlighted = false;
    lines.push_back(std::move(line));
}

// Decides from the held modifiers alone. With no amount modifier and shift for the base, a plain
// press edits the amount and a press with shift the base.
bool WithModulationDisplay::EditsAmount(const juce::MouseEvent& event) const
{
    const int held = event.mods.getRawFlags();
    if ((held & mAmountClick) != mAmountClick)
        return false;
    // When both sets are held, the one with more modifiers wins, and the base wins a tie. With
    // ctrl and shift for the amount and shift alone for the base, holding both keys edits the
    // amount.
    if ((held & mBaseClick) == mBaseClick && BitCount(mBaseClick) >= BitCount(mAmountClick))
        return false;
    return true;
}

void WithModulationDisplay::HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId)
{
    if (!mHasModulation)
    {
        // Forgetting the target means that modulation switched on in mid-gesture does not turn the
        // running drag into an edit of the amount.
        mGestureTarget = EGestureTarget::kNone;
        return;
    }
    bool amount = false;
    switch (kind)
    {
    case ISlider::kMouseDown:
        amount = EditsAmount(event);
        mGestureTarget = amount ? EGestureTarget::kAmount : EGestureTarget::kBase;
        break;
    case ISlider::kMouseDrag:
    case ISlider::kMouseUp:
        // The modifiers of the press decide the whole gesture: a key pressed or released on
        // the way must not move the edit to a parameter whose edit never began.
        amount = mGestureTarget == EGestureTarget::kAmount;
        if (kind == ISlider::kMouseUp)
            mGestureTarget = EGestureTarget::kNone;
        break;
    default:
        // Events outside a press gesture have no earlier choice to follow, so the modifiers held
        // now decide.
        amount = EditsAmount(event);
        break;
    }
    if (!amount)
        return;
    const uint32_t id = AmountParamId();
    // If the amount resolves to the current-parameter marker, paramId stays as it came.
    if (id != DeclarativeUI::kCurrentParamId)
        paramId = id;
}

float WithModulationDisplay::GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId)
{
    if (!mHasModulation || paramId != AmountParamId())
        return ISlider::kOwnSensitivity;
    // Ctrl or the right button selects the slider's own sensitivity in place of the amount's. In
    // both cases mod-reverse negates the result, so the drag direction is turned along with the
    // drawing.
    if ((event.mods.getRawFlags() & kAmountPopupModifiers) == 0)
        return mModReverse ? -kAmountSensitivity : kAmountSensitivity;
    return mModReverse ? -ISlider::kOwnSensitivity : ISlider::kOwnSensitivity;
}

std::pair<float, bool> WithModulationDisplay::ApplyDragDelta(uint32_t paramId, float v, float d)
{
    const float z = mDeadZone;
    // The pair (-1, false) is the reply for other parameters, and also when a dead zone of 0
    // switches the holds off.
    if (paramId != AmountParamId() || z == 0.0f)
        return {-1.0f, false};
    float r = v + d;
    bool centreInvolved = true;
    bool leftCentre = false;
    if (v > 0.5f && r <= 0.5f)
    {
        // Crossing the centre costs one dead zone. With z = 0.05 and v = 0.6, a step to 0.48 is
        // held at 0.5, while a step to 0.4 comes out at 0.45 and counts as having left the centre.
        r = std::min(r + z, 0.5f);
        leftCentre = r < 0.5f - kSideMargin;
    }
    else if (v < 0.5f && r >= 0.5f)
    {
        r = std::max(r - z, 0.5f);
        leftCentre = r > 0.5f + kSideMargin;
    }
    else if (v == 0.5f)
    {
        // Starting exactly at the centre, no dead zone is taken off; the step only has to exceed
        // the margin to count as leaving.
        leftCentre = std::fabs(d) > kSideMargin;
    }
    else
    {
        centreInvolved = false;
    }

    bool endChangedSide = false;
    const float b = RangeStart();
    // With a base near 0 or 1, the range's end meets the slider's end at almost the same amount as
    // the centre. The second hold is skipped there, so that one crossing does not pay the dead
    // zone twice.
    if (!(centreInvolved && (b < 0.02f || b > 0.98f)))
    {
        // Gives the slider position where the range ends for amount a. It equals 0 at a = (1 - b)
        // / 2 and 1 at a = 1 - b / 2, the two hold points used below.
        auto end = [b](float a) { return b + 2.0f * a - 1.0f; };
        const float before = end(v);
        const float after = end(r);
        if (before >= 0.0f && after < 0.0f)
        {
            r = std::min(r + z, (1.0f - b) / 2.0f);
            endChangedSide = end(r) + kSideMargin < 0.0f;
        }
        else if (before < 0.0f && after >= 0.0f)
        {
            r = std::max(r - z, (1.0f - b) / 2.0f);
            endChangedSide = end(r) - kSideMargin >= 0.0f;
        }
        else if (before > 1.0f && after <= 1.0f)
        {
            r = std::min(r + z, 1.0f - b / 2.0f);
            endChangedSide = end(r) + kSideMargin <= 1.0f;
        }
        else if (before <= 1.0f && after > 1.0f)
        {
            // With b = 0.8 the end reaches 1 at the amount 0.6. For v = 0.55 and z = 0.08, a step
            // to 0.65 is held at 0.6. A step to 0.75 gives 0.67, whose end at 1.14 is past the
            // margin, so the flag is set.
            r = std::max(r - z, 1.0f - b / 2.0f);
            endChangedSide = end(r) - kSideMargin > 1.0f;
        }
    }
    // The flag stays false while a hold still has the amount. The value is not limited to 0 to 1
    // here.
    return {r, leftCentre || endChangedSide};
}
} // namespace JuceKelvoraLib
