/*
 * Keeps the modulation range drawn on knobs in step with the macro mappings. InitAfterAllGUILoaded
 * walks the component tree once and stores the matching sliders in mKnobs; after that, each change
 * of a watched mapping parameter runs Refresh, which passes the stored knobs to Bind. Bind asks
 * the mapping manager what drives the knob's parameter, then points the slider's amount and base
 * entries at that mapping or turns the range off. Knobs created after the walk are not picked up
 * until it runs again.
 */
#include "wrapperlib/src/GUI/MacroRangeDisplay.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesModulation.h"

#include "basictools/Exception.h"

#include <functional>

namespace WrapperLib
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;

MacroRangeDisplay* MacroRangeDisplay::Create(const XmlTools::Node* element, const std::string& name,
                                             ParamMappingMgr* mappingManager, DUI::SShared& shared)
{
    if (mappingManager == nullptr)
        THROW_EXCEPTION("[MacroRangeDisplay] no mapping manager for " + name);
    const JuceKelvoraLib::SParameterAttribute params =
        DUI::ParametersAttributes::ReadMultiParam(element, name, shared, "param");
    // A list of ids wins; the single id is the fallback, and 0xFFFFFFFF there counts as no
    // parameter. With neither, construction is refused, since nothing would ever trigger a
    // refresh.
    std::vector<uint32_t> ids = params.mParamIds;
    if (ids.empty() && params.mParamId != 0xFFFFFFFFu)
        ids.push_back(params.mParamId);
    if (ids.empty())
        THROW_EXCEPTION("[MacroRangeDisplay] " + name + " watches no mapping parameter");
    return new MacroRangeDisplay(name, *mappingManager, shared.mBuilder, ids);
}

MacroRangeDisplay::MacroRangeDisplay(const std::string& name, ParamMappingMgr& mappingManager,
                                     DUI::IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& mappingParamIds)
    : SmartComponent(name), IViewControlled(generator, mappingParamIds, this), mMappingMgr(mappingManager)
{
    // Neither this component nor its children take clicks, so the mouse reaches the knobs it may
    // cover.
    setInterceptsMouseClicks(false, false);
}

void MacroRangeDisplay::InitAfterAllGUILoaded(DUI::SmartComponent* root)
{
    SmartComponent::InitAfterAllGUILoaded(root);
    // Cleared before the null check: a repeated call cannot list a knob twice, and a null root
    // leaves the list empty.
    mKnobs.clear();
    if (root == nullptr)
        return;
    // A std::function rather than a plain lambda, because the visitor calls itself for the
    // children.
    const std::function<void(juce::Component&)> visit = [&](juce::Component& component) {
        auto* slider = dynamic_cast<JuceKelvoraLib::ISlider*>(&component);
        auto* display = dynamic_cast<JuceKelvoraLib::WithModulationDisplay*>(&component);
        if (slider != nullptr && display != nullptr && display->GetModBaseParamIdx() >= 0)
            mKnobs.push_back({slider, slider, display});
        for (juce::Component* child : component.getChildren())
            visit(*child);
    };
    visit(*root);
    Refresh();
}

void MacroRangeDisplay::OnParamValueChanged(uint32_t /*paramId*/)
{
    Refresh();
}

void MacroRangeDisplay::Refresh()
{
    // The component pointer turns null when a knob is deleted, while the two raw pointers beside
    // it would dangle. It must be tested before Bind uses them.
    for (const SKnob& knob : mKnobs)
        if (knob.mComponent != nullptr)
            JuceKelvoraLib::GuardGui(*knob.mComponent, "MacroRangeDisplay::Refresh", [&] { Bind(knob); });
}

void MacroRangeDisplay::Bind(const SKnob& knob)
{
    JuceKelvoraLib::ISlider& slider = *knob.mSlider;
    JuceKelvoraLib::WithModulationDisplay& display = *knob.mDisplay;
    const uint32_t target = slider.GetParamIdFromIdx(0);
    std::vector<MappableAmount> drivers;
    mMappingMgr.GetAllMappablesAndAmountsForMapped(target, drivers);
    // The first macro mapping with an amount drives the shown range; a direct link has none.
    const MappableAmount* driver = nullptr;
    for (const MappableAmount& each : drivers)
        if (each.mMappableId != kNoMappingParam && each.mAmountParamId != kNoMappingParam &&
            each.mBaseValueParamId != kNoMappingParam)
        {
            driver = &each;
            break;
        }
    if (driver == nullptr)
    {
        display.SetHasModulation(false);
        return;
    }
    const int32_t amountIdx = display.GetModAmountParamIdx();
    const int32_t baseIdx = display.GetModBaseParamIdx();
    // Compared before the ids are written, so a refresh that changes neither entry skips the
    // rewrite and the repaint.
    const bool rebound = slider.GetParamIdFromIdx(amountIdx) != driver->mAmountParamId ||
                         slider.GetParamIdFromIdx(baseIdx) != driver->mBaseValueParamId;
    if (rebound)
    {
        slider.SetParamIdForIndex(amountIdx, driver->mAmountParamId);
        slider.SetParamIdForIndex(baseIdx, driver->mBaseValueParamId);
    }
    // The share on the knob's line is the macro's, by the name its user gave it.
    ParamMappingMgr* manager = &mMappingMgr;
    // Copied out because driver points into the local drivers list, which is gone when the namer
    // is called later. The namer asks for the name at each call, so it follows a rename without a
    // new binding.
    const uint32_t macro = driver->mMappableId;
    display.SetShareNamer([manager, macro] { return manager->MacroDisplayName(macro); });
    display.SetHasModulation(true);
    if (rebound)
        slider.repaint();
}
} // namespace WrapperLib
