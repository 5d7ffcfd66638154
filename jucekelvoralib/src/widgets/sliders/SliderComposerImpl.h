#pragma once

// The definitions of SliderComposer, for the composition units (and tests with kinds of their
// own) only. A hook is found at compile time; features without it are skipped.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/widgets/sliders/SliderComposer.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"

#include <cmath>
#include <memory>
#include <type_traits>

namespace JuceKelvoraLib
{
namespace ComposerHooks
{
template <class...>
using Void = void;

#define VEXO_COMPOSER_HOOK(Trait, Call)                                                                          \
    template <class F, class = void>                                                                              \
    struct Trait : std::false_type                                                                                \
    {                                                                                                             \
    };                                                                                                            \
    template <class F>                                                                                            \
    struct Trait<F, Void<decltype(Call)>> : std::true_type                                                        \
    {                                                                                                             \
    };

// Static: the table is built once for the class, before any instance.
VEXO_COMPOSER_HOOK(HasAddAttributesToMap, F::AddAttributesToMap(std::declval<AttributesMap&>()))
// The attributes in their leading forms: a feature takes as many of the four as it needs.
VEXO_COMPOSER_HOOK(HasSetAttributes1, std::declval<F&>().SetAttributes(std::declval<const XmlTools::Node*>()))
VEXO_COMPOSER_HOOK(HasSetAttributes2, std::declval<F&>().SetAttributes(std::declval<const XmlTools::Node*>(),
                                                                        std::declval<const std::string&>()))
VEXO_COMPOSER_HOOK(HasSetAttributes3, std::declval<F&>().SetAttributes(std::declval<const XmlTools::Node*>(),
                                                                        std::declval<const std::string&>(),
                                                                        std::declval<DeclarativeUI::SShared&>()))
VEXO_COMPOSER_HOOK(HasSetAttributes4,
                   std::declval<F&>().SetAttributes(std::declval<const XmlTools::Node*>(),
                                                    std::declval<const std::string&>(),
                                                    std::declval<DeclarativeUI::SShared&>(),
                                                    std::declval<const SParameterAttribute&>()))
VEXO_COMPOSER_HOOK(HasPaintFeature, std::declval<F&>().PaintFeature(std::declval<juce::Graphics&>()))
VEXO_COMPOSER_HOOK(HasOnParamValueChanged, std::declval<F&>().OnParamValueChanged(uint32_t{}))
VEXO_COMPOSER_HOOK(HasSetGhostValue, std::declval<F&>().SetGhostValue(0.0f))
VEXO_COMPOSER_HOOK(HasGetTooltipLines,
                   std::declval<F&>().GetTooltipLines(std::declval<std::vector<DeclarativeUI::SParamInfo>&>()))
VEXO_COMPOSER_HOOK(HasHandleMouseEvent,
                   std::declval<F&>().HandleMouseEvent(0, std::declval<const juce::MouseEvent&>(),
                                                       std::declval<uint32_t&>()))
VEXO_COMPOSER_HOOK(HasGetDragSensitivity,
                   std::declval<F&>().GetDragSensitivity(std::declval<const juce::MouseEvent&>(), uint32_t{}))
VEXO_COMPOSER_HOOK(HasApplyDragDelta, std::declval<F&>().ApplyDragDelta(uint32_t{}, 0.0f, 0.0f))
VEXO_COMPOSER_HOOK(HasOnGestureAbandoned, std::declval<F&>().OnGestureAbandoned())
// Called before the slider's own destruction, while the whole object still stands.
VEXO_COMPOSER_HOOK(HasDetachFromSlider, std::declval<F&>().DetachFromSlider())
#undef VEXO_COMPOSER_HOOK

// Whether a feature declares a member of that name, whatever its form: looking the name up in
// a class that also inherits a data member of that name is ambiguous exactly then.
#define VEXO_COMPOSER_DECLARES(Name)                                                                             \
    struct Name##Decoy                                                                                            \
    {                                                                                                             \
        int Name;                                                                                                 \
    };                                                                                                            \
    template <class F>                                                                                            \
    struct Name##Probe : F, Name##Decoy                                                                           \
    {                                                                                                             \
    };                                                                                                            \
    template <class F, class = void>                                                                              \
    struct Declares##Name : std::true_type                                                                        \
    {                                                                                                             \
    };                                                                                                            \
    template <class F>                                                                                            \
    struct Declares##Name<F, Void<decltype(&Name##Probe<F>::Name)>> : std::false_type                             \
    {                                                                                                             \
    };
VEXO_COMPOSER_DECLARES(AddAttributesToMap)
VEXO_COMPOSER_DECLARES(SetAttributes)
VEXO_COMPOSER_DECLARES(PaintFeature)
VEXO_COMPOSER_DECLARES(OnParamValueChanged)
VEXO_COMPOSER_DECLARES(SetGhostValue)
VEXO_COMPOSER_DECLARES(GetTooltipLines)
VEXO_COMPOSER_DECLARES(HandleMouseEvent)
VEXO_COMPOSER_DECLARES(GetDragSensitivity)
VEXO_COMPOSER_DECLARES(ApplyDragDelta)
VEXO_COMPOSER_DECLARES(OnGestureAbandoned)
#undef VEXO_COMPOSER_DECLARES

template <class F>
constexpr bool kHasSetAttributes = HasSetAttributes1<F>::value || HasSetAttributes2<F>::value ||
                                   HasSetAttributes3<F>::value || HasSetAttributes4<F>::value;

// A feature that names a hook in a form the composition cannot call fails here, naming the
// hook, instead of being skipped without a word.
template <class F>
struct CheckHookForms
{
    static_assert(!DeclaresAddAttributesToMap<F>::value || HasAddAttributesToMap<F>::value,
                  "slider feature hook AddAttributesToMap: expected static void AddAttributesToMap(AttributesMap&)");
    static_assert(!DeclaresSetAttributes<F>::value || kHasSetAttributes<F>,
                  "slider feature hook SetAttributes: expected (node), (node, name), (node, name, shared) or "
                  "(node, name, shared, parameters)");
    static_assert(!DeclaresPaintFeature<F>::value || HasPaintFeature<F>::value,
                  "slider feature hook PaintFeature: expected PaintFeature(juce::Graphics&)");
    static_assert(!DeclaresOnParamValueChanged<F>::value || HasOnParamValueChanged<F>::value,
                  "slider feature hook OnParamValueChanged: expected OnParamValueChanged(uint32_t)");
    static_assert(!DeclaresSetGhostValue<F>::value || HasSetGhostValue<F>::value,
                  "slider feature hook SetGhostValue: expected SetGhostValue(float)");
    static_assert(!DeclaresGetTooltipLines<F>::value || HasGetTooltipLines<F>::value,
                  "slider feature hook GetTooltipLines: expected GetTooltipLines(std::vector<SParamInfo>&)");
    static_assert(!DeclaresHandleMouseEvent<F>::value || HasHandleMouseEvent<F>::value,
                  "slider feature hook HandleMouseEvent: expected HandleMouseEvent(int, const juce::MouseEvent&, "
                  "uint32_t&)");
    static_assert(!DeclaresGetDragSensitivity<F>::value || HasGetDragSensitivity<F>::value,
                  "slider feature hook GetDragSensitivity: expected GetDragSensitivity(const juce::MouseEvent&, "
                  "uint32_t)");
    static_assert(!DeclaresApplyDragDelta<F>::value || HasApplyDragDelta<F>::value,
                  "slider feature hook ApplyDragDelta: expected ApplyDragDelta(uint32_t, float, float)");
    static_assert(!DeclaresOnGestureAbandoned<F>::value || HasOnGestureAbandoned<F>::value,
                  "slider feature hook OnGestureAbandoned: expected OnGestureAbandoned()");
    static constexpr bool value = true;
};
} // namespace ComposerHooks

template <class View, class Kind, class... Features>
SliderComposer<View, Kind, Features...>::SliderComposer(const std::string& name, const ISliderAttribute& attributes,
                                                        DeclarativeUI::IParameterControllerGenerator* generator,
                                                        const std::vector<uint32_t>& paramIds)
    : View(name, attributes, generator, paramIds), Features()...
{
    static_assert((ComposerHooks::CheckHookForms<Features>::value && ...));
}

template <class View, class Kind, class... Features>
SliderComposer<View, Kind, Features...>::~SliderComposer()
{
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasDetachFromSlider<std::remove_reference_t<decltype(feature)>>::value)
            feature.DetachFromSlider();
    };
    (one(static_cast<Features&>(*this)), ...);
}

template <class View, class Kind, class... Features>
void SliderComposer<View, Kind, Features...>::SetFeaturesAttributes(const XmlTools::Node* node, const std::string& name,
                                                                    DeclarativeUI::SShared& shared,
                                                                    const SParameterAttribute& parameters)
{
    auto one = [&](auto& feature) {
        using F = std::remove_reference_t<decltype(feature)>;
        if constexpr (ComposerHooks::HasSetAttributes4<F>::value)
            feature.SetAttributes(node, name, shared, parameters);
        else if constexpr (ComposerHooks::HasSetAttributes3<F>::value)
            feature.SetAttributes(node, name, shared);
        else if constexpr (ComposerHooks::HasSetAttributes2<F>::value)
            feature.SetAttributes(node, name);
        else if constexpr (ComposerHooks::HasSetAttributes1<F>::value)
            feature.SetAttributes(node);
    };
    (one(static_cast<Features&>(*this)), ...);
}

template <class View, class Kind, class... Features>
void SliderComposer<View, Kind, Features...>::PaintBackground(juce::Graphics& graphics)
{
    if (this->mMainDisplayState != 1)
        View::PaintBackground(graphics);
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasPaintFeature<std::remove_reference_t<decltype(feature)>>::value)
            feature.PaintFeature(graphics);
    };
    (one(static_cast<Features&>(*this)), ...);
}

template <class View, class Kind, class... Features>
AttributesMap SliderComposer<View, Kind, Features...>::BuildAttributesMap()
{
    AttributesMap map(View::kElementName, View::ViewAttributesMap());
    map.DefConstant("type", AttributeValue::Reference(Kind::XmlName()));
    auto one = [&](auto* feature) {
        using F = std::remove_pointer_t<decltype(feature)>;
        if constexpr (ComposerHooks::HasAddAttributesToMap<F>::value)
            F::AddAttributesToMap(map);
    };
    (one(static_cast<Features*>(nullptr)), ...);
    return map;
}

template <class View, class Kind, class... Features>
const AttributesMap& SliderComposer<View, Kind, Features...>::GetAttributesMap() const
{
    static const AttributesMap table = BuildAttributesMap();
    return table;
}

template <class View, class Kind, class... Features>
void SliderComposer<View, Kind, Features...>::OnParamValueChanged(uint32_t paramId)
{
    View::OnParamValueChanged(paramId);
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasOnParamValueChanged<std::remove_reference_t<decltype(feature)>>::value)
            feature.OnParamValueChanged(paramId);
    };
    (one(static_cast<Features&>(*this)), ...);
}

template <class View, class Kind, class... Features>
void SliderComposer<View, Kind, Features...>::SetGhostValue(float value)
{
    View::SetGhostValue(value);
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasSetGhostValue<std::remove_reference_t<decltype(feature)>>::value)
            feature.SetGhostValue(value);
    };
    (one(static_cast<Features&>(*this)), ...);
}

template <class View, class Kind, class... Features>
void SliderComposer<View, Kind, Features...>::GetParamInfos(std::vector<DeclarativeUI::SParamInfo>& infos)
{
    View::GetParamInfos(infos);
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasGetTooltipLines<std::remove_reference_t<decltype(feature)>>::value)
            feature.GetTooltipLines(infos);
    };
    (one(static_cast<Features&>(*this)), ...);
    if (this->mDraggedParamId == DeclarativeUI::kCurrentParamId)
        return;
    for (DeclarativeUI::SParamInfo& info : infos)
        if (info.mParamId == static_cast<int32_t>(this->mDraggedParamId))
        {
            info.mHighlighted = true;
            break;
        }
}

template <class View, class Kind, class... Features>
bool SliderComposer<View, Kind, Features...>::HandleMouseEvent(int kind, const juce::MouseEvent& event,
                                                               uint32_t& paramId)
{
    // Every hook, then the view, see the event (a text slider arms itself on a press a feature
    // took); it is consumed when any hook consumed it.
    bool consumed = false;
    if (View::FeaturesHandleMouse())
    {
        auto one = [&](auto& feature) {
            using F = std::remove_reference_t<decltype(feature)>;
            if constexpr (ComposerHooks::HasHandleMouseEvent<F>::value)
            {
                if constexpr (std::is_same_v<decltype(feature.HandleMouseEvent(kind, event, paramId)), bool>)
                    consumed = feature.HandleMouseEvent(kind, event, paramId) || consumed;
                else
                    feature.HandleMouseEvent(kind, event, paramId);
            }
        };
        (one(static_cast<Features&>(*this)), ...);
    }
    // The id a consuming hook left stands: a knob's centre does not take it back.
    const uint32_t featuresId = paramId;
    View::HandleMouseEvent(kind, event, paramId);
    if (consumed)
        paramId = featuresId;
    return consumed;
}

template <class View, class Kind, class... Features>
float SliderComposer<View, Kind, Features...>::GetDragSensitivity(const juce::MouseEvent& event, uint32_t paramId)
{
    float result = ISlider::kOwnSensitivity;
    bool decided = false;
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasGetDragSensitivity<std::remove_reference_t<decltype(feature)>>::value)
        {
            if (decided)
                return;
            const float s = feature.GetDragSensitivity(event, paramId);
            if (s != ISlider::kOwnSensitivity)
            {
                result = s;
                decided = true;
            }
        }
    };
    (one(static_cast<Features&>(*this)), ...);
    return result;
}

template <class View, class Kind, class... Features>
std::pair<float, bool> SliderComposer<View, Kind, Features...>::ApplyDragDelta(uint32_t paramId, float base,
                                                                              float delta)
{
    std::pair<float, bool> result{0.0f, false};
    bool decided = false;
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasApplyDragDelta<std::remove_reference_t<decltype(feature)>>::value)
        {
            if (decided)
                return;
            const std::pair<float, bool> answer = feature.ApplyDragDelta(paramId, base, delta);
            // -1 and NaN are no answer: a NaN position would jump the value to an end.
            if (answer.first != -1.0f && !std::isnan(answer.first))
            {
                result = answer;
                decided = true;
            }
        }
    };
    (one(static_cast<Features&>(*this)), ...);
    return decided ? result : View::ApplyDragDelta(paramId, base, delta);
}

template <class View, class Kind, class... Features>
void SliderComposer<View, Kind, Features...>::OnGestureAbandoned()
{
    View::OnGestureAbandoned();
    auto one = [&](auto& feature) {
        if constexpr (ComposerHooks::HasOnGestureAbandoned<std::remove_reference_t<decltype(feature)>>::value)
            feature.OnGestureAbandoned();
    };
    (one(static_cast<Features&>(*this)), ...);
}

// The factory entry of one kind on one view: made where the composition is instantiated.
template <class View, class Kind, class... Features>
SSliderKindEntry MakeSliderKindEntry(SliderKind<Kind, Features...>*)
{
    using Composition = SliderComposer<View, Kind, Features...>;
    SSliderKindEntry entry;
    entry.mTypeTexts = Kind::TypeTexts();
    entry.mCreate = [](const std::string& name, const ISliderAttribute& attributes,
                       DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<uint32_t>& ids) -> std::unique_ptr<ISlider> {
        return std::make_unique<Composition>(name, attributes, generator, ids);
    };
    entry.mSetFeaturesAttributes = [](ISlider& slider, const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared, const SParameterAttribute& parameters) {
        static_cast<Composition&>(slider).SetFeaturesAttributes(node, name, shared, parameters);
    };
    return entry;
}

// The row of a view over the whole kind list.
template <class View, class... Kinds>
SSliderViewRow MakeSliderViewRow(std::tuple<Kinds...>*)
{
    SSliderViewRow row;
    row.mViewName = View::kElementName;
    (row.mKinds.push_back(MakeSliderKindEntry<View>(static_cast<Kinds*>(nullptr))), ...);
    return row;
}
} // namespace JuceKelvoraLib
