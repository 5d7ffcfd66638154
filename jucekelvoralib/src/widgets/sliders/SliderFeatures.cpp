// The ghost range and the secondary parameter.

#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::kCurrentParamId;

// One of these held is enough: HandleMouseEvent masks the raw flags with the whole set and tests
// for non-zero.
constexpr int kSecondaryModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                                    juce::ModifierKeys::rightButtonModifier;
} // namespace

// Linear search in which the first of duplicate titles wins: for {"main", "secondary"},
// "secondary" gives 1. An empty list gives -1.
int32_t SliderFeatures::TitleIndex(const SParameterAttribute& parameters, const char* title)
{
    const auto& titles = parameters.mParamNames;
    const auto found = std::find(titles.begin(), titles.end(), title);
    return found == titles.end() ? -1 : static_cast<int32_t>(found - titles.begin());
}

// ---- Ghost ----

void WithGhost::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("ghost-color", &WithGhost::mColour, juce::Colour(0x3FFFFFFFu));
}

void WithGhost::SetAttributes(const XmlTools::Node* node, const std::string& /*name*/, DeclarativeUI::SShared& shared)
{
    // The colour already held goes in as the fallback, so the default has to be in place before
    // this runs.
    mColour = CSingleton<KColour>::Instance()->GetColourAttributeOr(
        "ghost-color", node, SliderViews::PredefinedStyleOf(node, shared), mColour, shared);
}

void WithGhost::PaintFeature(juce::Graphics& graphics)
{
    ISlider& slider = GetSlider();
    const float ghost = slider.GetGhostValue();
    // A negative ghost value means there is no ghost to draw; zero is a real position and is
    // painted.
    if (ghost < 0.0f)
        return;
    // The range is a start and a signed extent: value 0.7 with ghost 0.4 passes -0.3, so it runs
    // back from the value.
    const float value = slider.GetPosition(slider.GetCurrentParamId());
    slider.PaintRange(graphics, mColour, slider.GetLearnOverlayColour(slider.GetParamIdFromIdx(0)), false, value,
                      ghost - value);
}

// The argument is not kept: PaintFeature asks the slider for the ghost value on each paint, so a
// repaint is enough here.
void WithGhost::SetGhostValue(float)
{
    GetSlider().repaint();
}

// ---- Secondary parameter ----

void WithSecondaryParam::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("show-both-params", &WithSecondaryParam::mShowBoth, false)
        .DefReadWrite("secondary-color", &WithSecondaryParam::mColour, juce::Colour(0xFFFFFFFFu))
        .DefReadWrite("hide-secondary-tooltip", &WithSecondaryParam::mHideTooltip, false);
}

void WithSecondaryParam::SetAttributes(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared, const SParameterAttribute& parameters)
{
    const std::vector<std::string>& titles = parameters.mParamNames;
    const auto found = std::find(titles.begin(), titles.end(), "secondary");
    // The throw comes before mIndex is assigned, so once this method returns normally mIndex is a
    // valid position in the titles. The other hooks use it unchecked.
    if (found == titles.end())
        throw CException("(" + name + ") WithSecondaryParam requires a multiple-param with title \"secondary\" ",
                         SliderFeatures::kErrorSource, 299);
    mIndex = static_cast<int32_t>(found - titles.begin());
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    mHideTooltip = SliderViews::ReadFlag("hide-secondary-tooltip", node, style, shared, mHideTooltip);
    mShowBoth = SliderViews::ReadFlag("show-both-params", node, style, shared, mShowBoth);
    mColour = CSingleton<KColour>::Instance()->GetColourAttributeOr("secondary-color", node, style, mColour, shared);
}

uint32_t WithSecondaryParam::SecondaryParamId() const
{
    return GetSlider().GetParamIdFromIdx(mIndex);
}

float WithSecondaryParam::SecondaryPosition()
{
    return GetSlider().GetPositionOf(SecondaryParamId());
}

void WithSecondaryParam::PaintFeature(juce::Graphics& graphics)
{
    // When both are not shown, a selected secondary is painted in the main parameter's place
    // through SetParamIdxToPaint, so it needs no marker of its own.
    if (!mShowBoth)
        return;
    ISlider& slider = GetSlider();
    const uint32_t id = SecondaryParamId();
    slider.PaintValueMarker(graphics, mColour, slider.GetLearnOverlayColour(id), id, SecondaryPosition());
}

void WithSecondaryParam::OnParamValueChanged(uint32_t paramId)
{
    if (!mShowBoth || paramId != SecondaryParamId())
        return;
    const float value = SecondaryPosition();
    // An exact comparison, so a notification that leaves the position unchanged costs no repaint.
    if (value == mLastValue)
        return;
    // Both positions are passed, since the marker must vanish from the old one and appear at the
    // new one. mLastValue may only be overwritten after this call.
    GetSlider().RepaintValueMarkers(mLastValue, value);
    mLastValue = value;
}

void WithSecondaryParam::ClearSelection()
{
    // Only this combination swapped the painted parameter on the press, so only it is undone. The
    // test reads mSelected, which is why the flag is cleared last; a second call does nothing.
    if (mSelected && !mShowBoth)
        GetSlider().SetParamIdxToPaint(0);
    mSelected = false;
}

// paramId is both input and output: rewriting it redirects the event from the main parameter to
// the secondary one.
void WithSecondaryParam::HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId)
{
    // Every press starts unselected, whatever parameter it edits: a gesture whose release
    // never came leaves nothing behind for the next one.
    if (kind == ISlider::kMouseDown)
        ClearSelection();
    ISlider& slider = GetSlider();
    // A slider without controlled parameters has kCurrentParamId as its main one. Events for other
    // parameters pass through unchanged.
    const uint32_t main = slider.GetControlledParams().empty() ? kCurrentParamId : slider.GetParamIdFromIdx(0);
    if (paramId != main)
        return;
    const bool modified = (event.mods.getRawFlags() & kSecondaryModifiers) != 0;
    // The release only restores what is painted: the slider ends the edits it began itself,
    // whatever the modifiers are by then.
    if (kind == ISlider::kMouseUp)
        ClearSelection();
    else if (kind == ISlider::kMouseDown && modified)
    {
        // The selection is latched at the press, so letting go of shift in mid-drag keeps the
        // gesture on the secondary parameter.
        mSelected = true;
        if (!mShowBoth)
            slider.SetParamIdxToPaint(static_cast<size_t>(mIndex));
    }
    // On a release the selection is already cleared, so the modifiers held at that moment decide:
    // pressed with shift and released without it, the release keeps the main id. A modified double
    // click is redirected without being selected.
    if (mSelected || ((kind == ISlider::kMouseUp || kind == ISlider::kMouseDoubleClick) && modified))
        paramId = SecondaryParamId();
}

void WithSecondaryParam::OnGestureAbandoned()
{
    ClearSelection();
}

float WithSecondaryParam::GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId) const
{
    if (paramId != SecondaryParamId())
        return ISlider::kOwnSensitivity;
    // Holding ctrl gives the slider's own sensitivity; a secondary drag by shift or the right
    // button alone uses 0.004.
    return event.mods.isCtrlDown() ? ISlider::kOwnSensitivity : kSensitivity;
}

void WithSecondaryParam::GetTooltipLines(std::vector<DeclarativeUI::SParamInfo>& lines)
{
    if (mHideTooltip)
        return;
    ISlider& slider = GetSlider();
    const uint32_t id = SecondaryParamId();
    DeclarativeUI::SParamInfo line;
    line.mParamId = static_cast<int32_t>(id);
    line.mName = slider.GetParamDisplayName(id);
    // The controller is dereferenced unchecked, so the secondary id must have one by the time a
    // tooltip is built.
    line.mValueText = slider.GetParamControllerById(id)->GetValueText();
    line.mHighlighted = mSelected;
    lines.push_back(std::move(line));
}
} // namespace JuceKelvoraLib
