// The switch behind one end of the travel: its layout, the drag past the end, clicks, the
// wheel, the notifications of the switch parameter, its image and tooltip.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesSwitch.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
using SliderFeatures::kErrorSource;
} // namespace

void WithSwitch::AddAttributesToMap(AttributesMap& map)
{
    map.DefImage<ISlider>(kImageRole)
        .DefReadWrite("switch-sensitivity", &WithSwitch::mSwitchSensitivity, 0.0f)
        .DefReadWrite("switch-on-min", &WithSwitch::mSwitchOnMin, true)
        .DefAccessors("switch-on-state", &WithSwitch::GetOnState, &WithSwitch::SetOnStateFlag, 1.0f)
        .DefReadWrite("tooltip-on", &WithSwitch::mTooltipOn, std::string())
        .DefReadWrite("tooltip-off", &WithSwitch::mTooltipOff, std::string());
}

void WithSwitch::SetOnStateFlag(bool on)
{
    mOnState = on ? 1.0f : 0.0f;
    mOffState = on ? 0.0f : 1.0f;
}

void WithSwitch::SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                               const SParameterAttribute& parameters)
{
    ISlider& slider = GetSlider();
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    const std::string image = Utils::GetStringAttribute(kImageRole, node, style, shared.mStringConstants, "");
    if (!image.empty() && !slider.SetImage(kImageRole, image, true))
        throw CException("Can't find switch image " + image + " for component " + name, kErrorSource, __LINE__);
    const bool hasMin = Utils::FindAttribute("switch-on-min", node, style) != nullptr;
    const bool hasMax = Utils::FindAttribute("switch-on-max", node, style) != nullptr;
    if (hasMin && hasMax)
        throw CException("Can't have both switch-on-min & switch-on-max in Switch Slider " + name, kErrorSource,
                         __LINE__);
    if (hasMin)
        mSwitchOnMin = SliderViews::ReadFlag("switch-on-min", node, style, shared, mSwitchOnMin);
    else if (hasMax)
        mSwitchOnMin = !SliderViews::ReadFlag("switch-on-max", node, style, shared, !mSwitchOnMin);
    mOnState = SliderViews::ReadFiniteFloat("switch-on-state", node, style, 1.0f, shared);
    mOffState = mOnState == 1.0f ? 0.0f : 1.0f;
    mSwitchSensitivity = SliderViews::ReadFiniteFloat("switch-sensitivity", node, style, kDefaultSensitivity, shared);
    mSwitchParamIdx = SliderFeatures::TitleIndex(parameters, "Switch");
    if (mSwitchParamIdx < 0)
        throw CException("Can't find switch parameter for component " + name, kErrorSource, __LINE__);
    mTooltipOn = Utils::GetStringAttribute("tooltip-on", node, style, shared.mStringConstants, mTooltipOn);
    mTooltipOff = Utils::GetStringAttribute("tooltip-off", node, style, shared.mStringConstants, mTooltipOff);
    // Shown as the switch stands before the first paint; the main value moves to the end only
    // on the switch's next notification, so opening the editor writes nothing.
    ReadSwitchState();
}

void WithSwitch::ReadSwitchState()
{
    ISlider& slider = GetSlider();
    mSwitchOn = slider.GetPositionOf(SwitchParamId()) == mOnState;
    slider.SetMainDisplayState(mSwitchOn ? 1 : 0);
}

uint32_t WithSwitch::SwitchParamId() const
{
    return GetSlider().GetParamIdFromIdx(mSwitchParamIdx);
}

void WithSwitch::SetPosition(uint32_t paramId, float position)
{
    ISlider& slider = GetSlider();
    slider.SetValueFromPosition(paramId, slider.MappingOf(paramId), false, position);
}

void WithSwitch::SetSwitch(float position)
{
    ISlider& slider = GetSlider();
    const uint32_t id = SwitchParamId();
    const auto& open = slider.GetOpenGestures();
    // Inside a press the write joins the press's edit; elsewhere it is an edit of its own.
    if (std::find(open.begin(), open.end(), id) != open.end())
    {
        SetPosition(id, position);
        return;
    }
    slider.BeginGestureOn(id);
    SetPosition(id, position);
    slider.EndGestureOn(id);
}

void WithSwitch::Engage(bool on, float coordinate)
{
    mSwitchDragRef = coordinate;
    mSwitchOn = on;
    SetSwitch(on ? mOnState : mOffState);
    GetSlider().SetMainDisplayState(on ? 1 : 0);
}

bool WithSwitch::HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId)
{
    ISlider& slider = GetSlider();
    const uint32_t switchId = SwitchParamId();
    if (paramId == switchId || kind == ISlider::kMouseMove)
        return false;
    const float coordinate = slider.GlobalAxisCoordinateOf(event);
    switch (kind)
    {
    case ISlider::kMouseDown:
        mSwitchDragRef = coordinate;
        // In the slider's one list of open edits: the release, a disable and the destructor end it.
        slider.BeginGestureOn(switchId);
        return false;
    case ISlider::kMouseUp:
        if (!event.mouseWasDraggedSinceMouseDown())
        {
            // The end the switch sits at, inside the press's edit; the notification that follows
            // decides the state (at the high end with the default on state it reads engaged).
            mSwitchOn = false;
            SetSwitch(mSwitchOnMin ? 0.0f : 1.0f);
            slider.SetMainDisplayState(mSwitchOn ? 1 : 0);
        }
        slider.EndGestureOn(switchId);
        return false;
    case ISlider::kMouseDoubleClick:
        if (mSwitchOn)
        {
            mSwitchOn = false;
            SetSwitch(mOffState);
        }
        return false;
    case ISlider::kMouseWheelDrag:
    {
        const float x = slider.GetPosition(paramId);
        const float local = slider.IsHorizontal() ? event.position.x - slider.GetReferenceLocal()
                                                  : slider.GetReferenceLocal() - event.position.y;
        if (mSwitchOn)
        {
            if ((mSwitchOnMin && x != 0.0f) || (!mSwitchOnMin && x != 1.0f))
            {
                Engage(false, coordinate);
                slider.repaint();
                return true;
            }
            return false;
        }
        if ((local <= 0.0f && x == 0.0f && mSwitchOnMin) || (local > 0.0f && x == 1.0f && !mSwitchOnMin))
        {
            Engage(true, coordinate);
            return true;
        }
        return false;
    }
    case ISlider::kMouseDrag:
        break;
    default:
        return false;
    }
    const float offset = slider.IsHorizontal() ? coordinate - mSwitchDragRef : mSwitchDragRef - coordinate;
    const float v = slider.GetPosition(paramId);
    const float delta = offset * slider.ComputeSensitivity(event, paramId);
    // The composition's answer: the magnets of a magnetic switch still apply.
    const float d = std::clamp(slider.ApplyDragDelta(paramId, v, delta).first, 0.0f, 1.0f);
    if (mSwitchOn)
    {
        if ((mSwitchOnMin ? delta : -delta) > mSwitchSensitivity)
            Engage(false, coordinate);
    }
    else
    {
        const float end = mSwitchOnMin ? 0.0f : 1.0f;
        if (d != end || v != end)
        {
            SetPosition(paramId, d);
            if (d != v)
                mSwitchDragRef = coordinate;
        }
        else if (std::fabs(delta) > mSwitchSensitivity)
        {
            Engage(true, coordinate);
        }
    }
    slider.repaint();
    return true;
}

void WithSwitch::OnParamValueChanged(uint32_t paramId)
{
    ISlider& slider = GetSlider();
    const uint32_t switchId = SwitchParamId();
    if (paramId != switchId)
        return;
    ReadSwitchState();
    const uint32_t painted = slider.GetParamIdFromIdx(static_cast<int32_t>(slider.GetPaintedParamIdx()));
    const float end = mSwitchOnMin ? 0.0f : 1.0f;
    // Only a value away from the end is moved: at the end a write would be an edit for nothing.
    if (mSwitchOn && slider.GetPositionOf(painted) != end)
        SetPosition(painted, end);
    slider.repaint();
}

void WithSwitch::PaintFeature(juce::Graphics& graphics)
{
    if (!mSwitchOn)
        return;
    ISlider& slider = GetSlider();
    const juce::Image image = slider.GetImage(kImageRole);
    if (!image.isValid())
        return;
    graphics.drawImage(image, 0, 0, slider.getWidth(), slider.getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

void WithSwitch::GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines)
{
    if (mTooltipOn.empty() && mTooltipOff.empty())
        return;
    ISlider& slider = GetSlider();
    const uint32_t id = SwitchParamId();
    const bool on = slider.GetPositionOf(id) != 0.0f;
    const std::string& text = on ? mTooltipOn : mTooltipOff;
    if (text.empty())
        return;
    // The switch's line takes the place of the view's own, never of another feature's (a
    // magnet zone's line stays; the view's own is off while zones have tooltips).
    if (!lines.empty() && slider.mSliderTooltip)
        lines.pop_back();
    DeclarativeUI::SParamInfo line;
    line.mParamId = static_cast<int32_t>(id);
    line.mName = slider.GetParamName(id);
    line.mValueText = text;
    lines.push_back(std::move(line));
}
} // namespace JuceKelvoraLib
