// The highlighted region: its parameters, the cache that follows the data parameter, the
// drag of its bounds, the double click, the painting and the signal that tells whether a
// region shows.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesHighlight.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::kCurrentParamId;
using SliderFeatures::kErrorSource;
using SliderFeatures::TitleIndex;

// Keeps a cached copy of the region held in an eight-byte data parameter, and lets the mouse, a
// slot and the Highlightable calls change it. SetAttributes must run first, since it finds the
// parameter indices the other methods use. Edits go through WriteRegion, which fills the cache and
// then the parameter; changes made elsewhere arrive through OnParamValueChanged, which reloads the
// cache. Painting and mouse handling work from the cache.
constexpr int kStartModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                                juce::ModifierKeys::rightButtonModifier;
// Start, then end. The check in SetAttributes, the read and the write all rely on this size, so a
// change of the block's layout concerns all three.
constexpr uint32_t kRegionBytes = 2 * sizeof(float);

} // namespace

void WithHighlightedRegion::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("highlight-color", &WithHighlightedRegion::mHighlightColor, juce::Colour(kDefaultColour))
        .DefReadWrite("highlight-edit-range", &WithHighlightedRegion::mEditRange, true);
}

// The region parameter is mandatory and is checked before anything is registered, so a throw
// leaves no signal or slot behind. The on, edit and hover parameters are optional: a negative
// index means absent.
void WithHighlightedRegion::SetAttributes(const XmlTools::Node* node, const std::string& name,
                                          DeclarativeUI::SShared& shared, const SParameterAttribute& parameters)
{
    ISlider& slider = GetSlider();
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    mHighlightColor =
        CSingleton<KColour>::Instance()->GetColourAttributeOr("highlight-color", node, style, mHighlightColor, shared);
    mEditRange = SliderViews::ReadFlag("highlight-edit-range", node, style, shared, true);
    mRegionParamIdx = TitleIndex(parameters, "highlighted-region");
    if (mRegionParamIdx < 0)
        throw CException("WithHighlightedRegion: Can't find highlighted-region parameter for component " + name,
                         kErrorSource, __LINE__);
    IParameterController* region = slider.GetParamControllerById(slider.GetParamIdFromIdx(mRegionParamIdx));
    if (region == nullptr || !region->IsDataParameter() || region->GetDataSize() != kRegionBytes)
        throw CException(
            "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max value)" +
                name,
            kErrorSource, __LINE__);
    mOnParamIdx = TitleIndex(parameters, "highlight-on");
    mEditParamIdx = TitleIndex(parameters, "highlight-edit");
    mHoverParamIdx = TitleIndex(parameters, "highlight-hover");
    // The slider gets the address of a member, so this object must outlive the registration, which
    // DetachFromSlider ends.
    slider.RegisterSignal<void(int)>("HasHighlight", DeclarativeUI::e_void_int, &mHasHighlightSignal);
    slider.RegisterSlot<void()>("RemoveHighlight", DeclarativeUI::e_void_void, [this] {
        // A slot: what the write throws stays here.
        try
        {
            RemoveHighlight();
        }
        catch (const std::exception& e)
        {
            CLog::Instance()->Log("gui", CLog::kError, GetSlider().getName().toStdString(),
                                  ": RemoveHighlight: ", e.what());
        }
    });
    // The region the parameter holds shows from the start, not only after its first change.
    OnParamValueChanged(GetHighlightParamId());
}

void WithHighlightedRegion::DetachFromSlider()
{
    GetSlider().UnregisterSignal("HasHighlight");
}

uint32_t WithHighlightedRegion::GetHighlightParamId()
{
    return GetSlider().GetParamIdFromIdx(mRegionParamIdx);
}

// The comparison is strict: a position of exactly 0.5 is not above the default threshold. Some
// callers pass 0 so that even a slight hover counts.
bool WithHighlightedRegion::Above(int32_t index, float threshold)
{
    if (!Exists(index))
        return false;
    ISlider& slider = GetSlider();
    return slider.GetPositionOf(slider.GetParamIdFromIdx(index)) > threshold;
}

// Needs the edit parameter above 0.5. When an on parameter exists, it or the hover parameter must
// be above 0.5 too, so a region that is switched off and not hovered cannot be dragged.
bool WithHighlightedRegion::IsEditing()
{
    if (!Exists(mEditParamIdx))
        return false;
    if (Exists(mOnParamIdx) && !Above(mOnParamIdx) && !Above(mHoverParamIdx))
        return false;
    return Above(mEditParamIdx);
}

std::pair<float, float> WithHighlightedRegion::ReadRegion()
{
    ISlider& slider = GetSlider();
    const void* bytes = nullptr;
    uint64_t size = 0;
    slider.GetParamControllerById(GetHighlightParamId())->GetData(bytes, size);
    // A block of another length (a preset of another version) holds no region.
    if (bytes == nullptr || size != kRegionBytes)
        return {kNone, kNone};
    float region[2];
    // Copied rather than cast, because untyped bytes carry no promise of float alignment.
    std::memcpy(region, bytes, kRegionBytes);
    return {region[0], region[1]};
}

void WithHighlightedRegion::WriteRegion(float start, float end)
{
    // The cache is set before SetData, so a change notice for this write finds equal values and
    // asks for no second repaint.
    mRegionMin = start;
    mRegionMax = end;
    const float region[2] = {start, end};
    ISlider& slider = GetSlider();
    slider.GetParamControllerById(GetHighlightParamId())->SetData(region, kRegionBytes, true);
    slider.repaint();
}

void WithHighlightedRegion::WriteIfChanged(float start, float end)
{
    // A drag stopped at a limit gives the same pair again; it must not cause another parameter
    // write.
    if (start != mRegionMin || end != mRegionMax)
        WriteRegion(start, end);
}

void WithHighlightedRegion::OnParamValueChanged(uint32_t paramId)
{
    ISlider& slider = GetSlider();
    const auto isParam = [&](int32_t index) { return Exists(index) && paramId == slider.GetParamIdFromIdx(index); };
    if (isParam(mRegionParamIdx))
    {
        const std::pair<float, float> region = ReadRegion();
        if (region != GetRegion())
        {
            mRegionMin = region.first;
            mRegionMax = region.second;
            slider.repaint();
        }
    }
    else if (isParam(mOnParamIdx) || isParam(mHoverParamIdx) || isParam(mEditParamIdx))
    {
        slider.repaint();
    }
    else
    {
        // No other parameter affects the region or its visibility, so the signal check is skipped.
        return;
    }
    const bool visible = Above(mHoverParamIdx, 0.0f) || IsEditing();
    const bool has = visible && ReadRegion() != std::pair<float, float>(kNone, kNone);
    // Listeners hear transitions only: moving a bound changes the region but not whether there is
    // one. The flag is stored before the signal goes out, so a nested call made by a listener
    // compares against the new state.
    if (has == mHasHighlight)
        return;
    mHasHighlight = has;
    mHasHighlightSignal(has ? 1 : 0);
}

void WithHighlightedRegion::PaintFeature(juce::Graphics& graphics)
{
    // Without an on parameter this gate does not apply, and an existing region is painted
    // regardless of hovering.
    if (Exists(mOnParamIdx) && !Above(mOnParamIdx) && !Above(mHoverParamIdx))
        return;
    if (mRegionMin == kNone && mRegionMax == kNone)
        return;
    const bool hovered = Above(mHoverParamIdx, 0.0f);
    const bool editing = IsEditing();
    GetSlider().PaintHighlightedRegion(graphics, mHighlightColor, juce::Colour(0x00FFFFFFu), {editing, hovered},
                                       mRegionMin, mRegionMax);
}

bool WithHighlightedRegion::HandleMouseEvent(int kind, const juce::MouseEvent& event, uint32_t& paramId)
{
    ISlider& slider = GetSlider();
    if (!IsEditing() || !mEditRange)
        return false;
    // Events aimed at another parameter are left alone.
    if (paramId != slider.GetParamIdFromIdx(static_cast<int32_t>(slider.GetPaintedParamIdx())))
        return false;
    // Without a region there is no bound to grab. A double click cannot create one either; that is
    // left to InitHighlight.
    if (mRegionMin == kNone && mRegionMax == kNone)
        return false;
    const uint32_t regionId = GetHighlightParamId();
    // Shift, ctrl or the right button selects the start bound; otherwise the end moves.
    const bool modifier = (event.mods.getRawFlags() & kStartModifiers) != 0;
    const float s = mRegionMin;
    const float e = mRegionMax;
    switch (kind)
    {
    case ISlider::kMouseDown:
        // The drag begins from the value of the chosen bound, and mDraggingMin remembers the
        // choice so that the next drag event can notice a switch.
        slider.BeginDragOf(event, regionId, modifier ? s : e);
        mDraggingMin = modifier;
        return true;
    case ISlider::kMouseDrag:
    case ISlider::kMouseWheelDrag:
    {
        // A change of the modifier restarts the drag from the other bound: no jump.
        const float value =
            slider.DragOf(event, regionId, false, modifier != mDraggingMin, modifier ? s : e, kRegionSensitivity);
        float start = s;
        float end = e;
        if (!modifier)
        {
            end = value;
            // The end pushes the start ahead of it to keep the minimum width. From (0.4, 0.5), an
            // end dragged to 0.42 gives (0.37, 0.42). Dragged to 0.03, the start would fall below
            // 0, so the region stops at (0, 0.05).
            if (end - kMinWidth < s)
            {
                start = std::max(end - kMinWidth, 0.0f);
                if (!(start > 0.0f))
                {
                    start = 0.0f;
                    end = kMinWidth;
                }
            }
        }
        else
        {
            start = value;
            // The mirror case. From (0.4, 0.5), a start dragged to 0.48 pushes the end to 0.53.
            // Dragged to 0.97, the end stops at 1 and the start is set back to 0.95.
            if (start > e - kMinWidth)
            {
                end = std::min(start + kMinWidth, 1.0f);
                if (!(end < 1.0f))
                {
                    start = 1.0f - kMinWidth;
                    end = 1.0f;
                }
            }
        }
        WriteIfChanged(start, end);
        mDraggingMin = modifier;
        return true;
    }
    case ISlider::kMouseDoubleClick:
    {
        // The region is placed anew from the slider's current value, not from the mouse position:
        // at 0.5 it becomes (0.5, 0.75).
        const float v = slider.GetPosition(slider.GetCurrentParamId());
        const float end = std::min(v + kDoubleClickWidth, 1.0f);
        WriteIfChanged(end < 1.0f ? v : 1.0f - kMinWidth, end);
        return true;
    }
    case ISlider::kMouseUp:
    case ISlider::kMouseMove:
        // The slider's own handling ends the gesture on the region's parameter.
        paramId = regionId;
        return false;
    default:
        return false;
    }
}

void WithHighlightedRegion::InitHighlight()
{
    // The parameter is asked, not the cache, and an existing region is kept. At v = 0.5 the new
    // region is (0.5, 0.75); at v = 0.98 the start is held back to 0.95 and the end stops at 1,
    // which keeps the minimum width.
    if (ReadRegion() != std::pair<float, float>(kNone, kNone))
        return;
    ISlider& slider = GetSlider();
    const float v = slider.GetPosition(slider.GetCurrentParamId());
    WriteIfChanged(std::min(v, 1.0f - kMinWidth), std::min(v + kDoubleClickWidth, 1.0f));
}

void WithHighlightedRegion::RemoveHighlight()
{
    // A repeated removal does not write the parameter again.
    if (mRegionMin == kNone && mRegionMax == kNone)
        return;
    WriteRegion(kNone, kNone);
}
} // namespace JuceKelvoraLib
