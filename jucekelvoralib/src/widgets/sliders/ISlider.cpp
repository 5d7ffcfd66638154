/*
 * Turns positions into parameter values and back for a slider, and keeps its cached position,
 * ghost value and place in its parent in step with the parameter. An edit enters through
 * SetValueFromPosition, which undoes the reversal, rounds, writes to the controller and emits the
 * signals. Changes of the painted parameter come back through OnParamValueChanged, which refreshes
 * the cached position. A position is the normalised value, or one minus it when reversed, and the
 * mapping converts normalised values to the plain ones that are rounded and shown.
 */
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

#include "basictools/Log.h"
#include "basictools/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::kCurrentParamId;

// The text of the value with that many decimals, read back: both ways in the C locale.
float Decimals(float value, int32_t decimals)
{
    // Rounding goes through text so that a stored value equals the number displayed with the same
    // decimals. If the text does not parse, the value comes back unrounded.
    const std::string text = StringUtils::FloatToString(value, decimals);
    float parsed = 0.0f;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return result.ec == std::errc() ? parsed : value;
}

const juce::Colour kNotSet(DeclarativeUI::kUnsetColour);
} // namespace

float RoundToDisplayPrecision(const MappingTools::PotardMapping& mapping, float value)
{
    // With precision 1 and fine precision 3, 0.537 gives 0.537 - 0.5 = 0.037; a value such as 0.5
    // that needs no further decimals gives 0.
    return Decimals(value, mapping.precisionFineTune) - Decimals(value, mapping.precision);
}

std::string PlainValueText(const MappingTools::PotardMapping& precision, float mapped)
{
    // With decimals 1 and 3, 0.5 is written with one decimal and 0.537 with three.
    const bool fine = RoundToDisplayPrecision(precision, mapped) != 0.0f;
    return StringUtils::FloatToString(mapped, fine ? precision.precisionFineTune : precision.precision);
}

ISlider::ISlider(const std::string& name, const ISliderAttribute& attributes,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<uint32_t>& paramIds)
    : DeclarativeUI::SmartComponent(name), DeclarativeUI::IViewControlled(generator, paramIds, this),
      ISliderAttribute(attributes), mResetTimer(*this), mHoverTimer(*this), mWheelEndTimer(*this)
{
    mTooltipEnabled = true;
    // A registered slider shows its tooltip as a popup unless the layout says otherwise.
    mTooltipPopup = true;
    // The mapping must be in place before the fine residue is computed from it. A mapping of the
    // slider's own has already arrived with the attributes.
    IParameterController* current = GetParamController(kCurrentParamId);
    if (!mOwnMapping)
        mMapping = current->GetMapping();
    mGuiOldValueNormalized = GetPosition(kCurrentParamId);
    mFineResidue = RoundToDisplayPrecision(mMapping, mMapping.ToPlain(mGuiOldValueNormalized));
    // The cached position starts at -1, outside the range of positions, so this first call fills
    // it and places the slider in its parent if it moves there. The qualified name states that no
    // derived override runs during construction.
    ISlider::OnParamValueChanged(current->mParamId);
    Init();
    if (mMappingPrecision != -1)
    {
        mMapping.precision = mMappingPrecision;
        // Without a fine precision of its own the slider uses the coarse one for both, so fine
        // edits then round to the same decimals.
        mMapping.precisionFineTune = mFineTunePrecision != -1 ? mFineTunePrecision : mMappingPrecision;
    }
    if (mAutomaticResetMs != -1)
        mResetTimer.mDurationMs = mAutomaticResetMs;
}

ISlider::~ISlider()
{
    // The timers hold a reference to this slider, so they stop before anything is torn down.
    mResetTimer.stopTimer();
    mHoverTimer.stopTimer();
    mWheelEndTimer.stopTimer();
    // A slider deleted in the middle of a drag must not leave the host's gesture open.
    try
    {
        // An exception leaving a destructor would end the program, so a failure here is logged
        // instead.
        EndAllGestures();
    }
    catch (const std::exception& e)
    {
        CLog::Instance()->Log("gui", CLog::kError, "ISlider.cpp:", __LINE__, " [ ~ISlider ] ", getName().toStdString(),
                              ": ", e.what());
    }
    UnregisterSignal("ValueScaledChanged");
}

void ISlider::Init()
{
    RegisterSignal<void(double, double)>("ValueScaledChanged", DeclarativeUI::e_void_double_double,
                                        &mValueScaledChanged);
    // Slots run after Init has returned, so they capture this wrapper by value; it holds nothing
    // but the slider's pointer.
    auto guarded = [this](const char* where, auto&& body) {
        try
        {
            body();
        }
        catch (const std::exception& e)
        {
            OnCallbackException(where, e);
        }
    };
    RegisterSlot<void(int)>("SetParamIdxToPaint", DeclarativeUI::e_void_int, [this, guarded](int index) {
        guarded("SetParamIdxToPaint", [&] { SetParamIdxToPaint(static_cast<size_t>(index)); });
    });
    // A positive value turns the wheel off, zero or less turns it on. Either way the offset
    // gathered so far is dropped, so a partial turn does not carry over.
    RegisterSlot<void(int)>("DisableWheel", DeclarativeUI::e_void_int, [this](int value) {
        mUseWheel = value <= 0;
        mWheelOffset = 0.0f;
        if (value <= 0)
            mLastDraggedParamId = kCurrentParamId;
    });
    RegisterSlot<void(const std::string&)>("SetSliderTooltip", DeclarativeUI::e_void_string,
                                           [this](const std::string& text) { mTooltipText = text; });
    RegisterSlot<void(int)>("Reverse", DeclarativeUI::e_void_int, [this](int value) { mReverse = value > 0; });
}

const AttributesMap& ISlider::ViewAttributesMap()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid.
    static const AttributesMap table = [] {
        AttributesMap map(kElementName, DeclarativeUI::SmartComponent("").SmartComponent::GetAttributesMap());
        using A = ISliderAttribute;
        map.DefReadWrite("horizontal", &A::mDragDirection, 0u)
            .DefReadWrite("reverse", &A::mReverse, false)
            .DefReadWrite("mapping-precision-finetune", &A::mFineTunePrecision, -1)
            .DefReadWrite("fine-tune", &A::mFineTune, true)
            .DefReadWrite("show-standard-tooltip", &A::mTooltipText, std::string())
            .DefReadWrite("follow-mouse", &A::mFollowMouse, false)
            .DefReadWrite("unbounded-drag", &A::mUnboundedDrag, true)
            .DefReadWrite("drag-release-pos", &A::mDragReleasePos, 0,
                          [](const std::string& text, const std::string& owner) {
                              return ParseDragReleasePos(text, owner);
                          })
            .DefReadWrite("value-wrap", &A::mValueWrap, false)
            .DefReadWrite("discrete-value-offset", &A::mDiscreteValueOffset, 0)
            .DefReadWrite("use-wheel", &A::mUseWheel, false)
            .DefReadWrite("discrete-wheel", &A::mDiscreteWheel, false)
            .DefReadWrite("slider-tooltip", &A::mSliderTooltip, true);
        return map;
    }();
    return table;
}

const AttributesMap& ISlider::GetAttributesMap() const
{
    return ViewAttributesMap();
}

void ISlider::UpdateAfterChildrenLoading()
{
    mInitialHeight = getHeight();
}

void ISlider::PaintBackground(juce::Graphics& /*graphics*/) {}

uint32_t ISlider::GetCurrentParamId()
{
    return GetParamController(kCurrentParamId)->mParamId;
}

uint32_t ISlider::GetPaintedParamId() const
{
    // The limit keeps the cast from producing a negative index. An index of -1 sent to the
    // "SetParamIdxToPaint" slot becomes a huge size_t and is cut to 2147483647 here.
    const size_t index = std::min(mPaintedParamIdx, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    return GetParamIdFromIdx(static_cast<int32_t>(index));
}

float ISlider::GetPosition(uint32_t paramId)
{
    const float value = GetParamController(paramId)->GetValue();
    return mReverse ? 1.0f - value : value;
}

float ISlider::GetPositionOf(uint32_t paramId)
{
    const float value = GetParamControllerById(paramId)->GetValue();
    return mReverse ? 1.0f - value : value;
}

const MappingTools::PotardMapping& ISlider::MappingFor(uint32_t paramId)
{
    return mOwnMapping ? mMapping : GetParamController(paramId)->GetMapping();
}

const MappingTools::PotardMapping& ISlider::MappingOf(uint32_t paramId)
{
    return mOwnMapping ? mMapping : GetParamControllerById(paramId)->GetMapping();
}

bool ISlider::IsEnabledWithParents() const
{
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return false;
    return true;
}

juce::Colour ISlider::GetLearnOverlayColour(uint32_t paramId)
{
    // A slider that controls no parameter has no entry to ask for a colour, so the empty list is
    // checked first.
    if (!IsEnabledWithParents() || mControlledParams.empty())
        return kNotSet;
    return GetMidiAssignable(paramId).GetOverlayColour();
}

// The fill colour is written only when the result is true; otherwise the caller's colour is left
// as it was.
bool ISlider::PaintLearnOverlay(juce::Graphics& graphics, uint32_t paramId, juce::Colour& fill)
{
    if (mControlledParams.empty())
        return false;
    const MidiAssignable& assignable = GetMidiAssignable(paramId);
    if (!assignable.PaintOverlay(graphics))
        return false;
    fill = assignable.GetOverlayColour();
    return true;
}

void ISlider::SetGhostValue(float value)
{
    mGhostValue = value;
}

void ISlider::OnParamValueReceived(uint32_t paramId, float value)
{
    // A secondary's or an amount's hardware position drawn against the painted value means nothing.
    if (paramId != GetPaintedParamId())
        return;
    // The clearing value is tested before the reversal and the clamp, which would turn -1 into 1
    // on a reversed slider and into 0 on any other.
    if (value == -1.0f)
    {
        SetGhostValue(-1.0f);
        return;
    }
    // The value comes from the user's MIDI configuration, which may scale it by "nan".
    if (!std::isfinite(value))
        return;
    SetGhostValue(std::clamp(mReverse ? 1.0f - value : value, 0.0f, 1.0f));
}

// The position is turned back into a normalised value, then snapped to an item or rounded in plain
// units, and only that result is written and signalled. The return value is the position after
// rounding, which can differ from the one asked for.
float ISlider::SetValueFromPosition(uint32_t paramId, const MappingTools::PotardMapping& mapping, bool finePrecision,
                                    float position)
{
    // The view writes the current id, already resolved; a feature its own parameter's.
    IParameterController* controller = GetParamControllerById(paramId);
    const float p = mReverse ? 1.0f - position : position;
    // Nothing that is not a number reaches the host or an integer conversion.
    if (!std::isfinite(p))
        return GetPositionOf(paramId);
    float value = p;
    const int32_t count = controller->GetItemCount();
    if (count > 0)
    {
        // With 4 items, 0.6 gives 2.4, hence item 2 and the value 2 / 3. A position of 1 gives 4,
        // which is limited to item 3 and the value 1.
        const double product = static_cast<double>(p) * static_cast<double>(count);
        int32_t index = product >= static_cast<double>(std::numeric_limits<int32_t>::max()) ? -1
                                                                                              : static_cast<int32_t>(product);
        index = std::max(0, std::min(index, count - 1));
        // A single item has no span to divide by, so its value is 0.
        value = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
        if (mDiscreteParameterValueChangedSignal != nullptr)
            (*mDiscreteParameterValueChangedSignal)(index);
    }
    else if (mapping.precision != -1)
    {
        const float mapped = mapping.ToPlain(p);
        // A coarse edit keeps the fine part held in the residue: with one decimal and a residue of
        // 0.037, a plain 0.82 becomes 0.8 + 0.037 = 0.837. A fine edit rounds to the fine decimals
        // and leaves the residue out. A precision of -1 skips rounding altogether.
        float rounded = Decimals(mapped, mapping.precision);
        if (finePrecision)
            rounded = Decimals(mapped, mapping.precisionFineTune);
        else if (mFineResidue != 0.0f)
            rounded += mFineResidue;
        value = mapping.ToNormalized(rounded);
    }
    controller->SetValue(value, true);
    mValueScaledChanged(static_cast<double>(controller->mParamId), static_cast<double>(mapping.ToPlain(value)));
    if (mParameterValueChangedSignal != nullptr)
        (*mParameterValueChangedSignal)(static_cast<double>(value));
    if (mParameterValueChangedWithParamIdSignal != nullptr)
        (*mParameterValueChangedWithParamIdSignal)(static_cast<int>(controller->mParamId), value);
    return mReverse ? 1.0f - value : value;
}

void ISlider::OnParamValueChanged(uint32_t paramId)
{
    const uint32_t painted = GetPaintedParamId();
    if (paramId != painted)
        return;
    const float position = GetPosition(painted);
    // Only a changed position moves or repaints the slider, while the signal below goes out for
    // every notification about the painted parameter.
    if (position != mCachedPosition)
    {
        if (mMoveInParent)
            MoveInParent(position);
        mCachedPosition = position;
        RepaintForNewPosition();
    }
    if (mParameterValueChangedSignal != nullptr)
        (*mParameterValueChangedSignal)(static_cast<double>(position));
}

void ISlider::SetParamIdxToPaint(size_t index)
{
    mPaintedParamIdx = index;
    // The cache is refreshed and the repaint requested without comparing, because the newly
    // painted parameter may stand at the same position as the former one.
    mCachedPosition = GetPosition(GetPaintedParamId());
    if (mMoveInParent)
        MoveInParent(mCachedPosition);
    repaint();
}

void ISlider::OnParamIdForIndexChanged(size_t index, uint32_t paramId)
{
    // "mapping-min"/"mapping-max" stay through a rebinding, as they do at construction.
    if (index == mPaintedParamIdx && !mOwnMapping)
        mMapping = GetParamController(paramId)->GetMapping();
}

std::string ISlider::GetParamValueText(uint32_t paramId)
{
    IParameterController* controller = GetParamController(paramId);
    const int32_t count = controller->GetItemCount();
    if (count > 0)
    {
        // The index is counted from the displayed position, so a reversed slider numbers its items
        // from the other end. With 4 items, position 1 gives 4, limited to 3, and an offset of 1
        // makes the text "4".
        const float position = GetPosition(paramId);
        const int32_t index = std::max(0, std::min(static_cast<int32_t>(position * static_cast<float>(count)), count - 1));
        return std::to_string(index + mDiscreteValueOffset);
    }
    // The continuous text uses the parameter's value itself, so reversing the slider does not
    // change the number shown.
    const float mapped = MappingFor(paramId).ToPlain(controller->GetValue());
    return PlainValueText(mOwnPrecision ? mMapping : controller->GetMapping(), mapped);
}

void ISlider::GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos)
{
    if (!mSliderTooltip)
    {
        infos.clear();
        return;
    }
    IViewControlled::GetParamInfos(infos);
    // The first '@' in the tooltip text stands for the value: "Level @" with a value text of "0.5"
    // becomes "Level 0.5". Only the last entry is rewritten, and a text without '@' leaves the
    // entries as they are.
    const size_t at = mTooltipText.find('@');
    if (infos.empty() || at == std::string::npos)
        return;
    std::string text = mTooltipText;
    text.replace(at, 1, infos.back().mValueText);
    infos.back().mValueText = text;
}

// The thumb travels the slider's length less its own size, and a vertical one has position 1 at
// the top. With height 100, size 20 and position 0.25 the top is 80 * 0.75 = 60. Any other drag
// direction gives an empty rectangle.
juce::Rectangle<float> ISlider::GetThumbBounds(int size, float position)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float s = static_cast<float>(size);
    if (mDragDirection == kVertical)
        return {0.0f, (h - s) * (1.0f - position), w, s};
    if (mDragDirection == kHorizontal)
        return {(w - s) * position, 0.0f, s, h};
    return {};
}

bool ISlider::IsValueAreaHovered()
{
    return isMouseOver(false);
}

void ISlider::MoveInParent(float position)
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // The reversal is undone, so the slider's place follows the parameter's value and not the
    // displayed position. In a parent 200 wide, a slider 40 wide at 0.5 stands at x = 80.
    const float r = mReverse ? 1.0f - position : position;
    juce::Rectangle<int> bounds = getBounds();
    if (mDragDirection == kHorizontal)
    {
        const int x = static_cast<int>(static_cast<float>(parent->getWidth() - getWidth()) * r);
        if (x == getX())
            return;
        bounds.setX(x);
    }
    else
    {
        const int y = static_cast<int>(static_cast<float>(parent->getHeight() - getHeight()) * (1.0f - r));
        // Vertical travel is measured from the bottom, so a value of 1 puts the slider at the top.
        // An unchanged pixel returns before any bounds are set.
        if (y == getY())
            return;
        bounds.setY(y);
    }
    setBounds(bounds);
    // A smart parent is handed the new bounds as well, since setBounds alone does not make this
    // call.
    if (auto* smartParent = dynamic_cast<DeclarativeUI::SmartComponent*>(parent))
        smartParent->UpdateChildRelativeBounds(this, bounds);
}
} // namespace JuceKelvoraLib
