#pragma once

// "macro-range-display": on every knob a macro drives, the span the macro's amount moves it
// over, from the target's base. The element holds no picture of its own: it watches the
// macros' mapping parameters (its "param" entries) and, whenever a target changes (a menu
// choice, an assignment, a preset), binds each such knob's "mod-amount" and "mod-base"
// entries to the mapping that drives it, or switches the knob's range off.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ISlider;
class WithModulationDisplay;
namespace DeclarativeUI
{
struct SShared;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class ParamMappingMgr;

class MacroRangeDisplay : public JuceKelvoraLib::DeclarativeUI::SmartComponent,
                          public JuceKelvoraLib::DeclarativeUI::IViewControlled
{
public:
    static MacroRangeDisplay* Create(const XmlTools::Node* element, const std::string& name,
                                     ParamMappingMgr* mappingManager, JuceKelvoraLib::DeclarativeUI::SShared& shared);

    MacroRangeDisplay(const std::string& name, ParamMappingMgr& mappingManager,
                      JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<uint32_t>& mappingParamIds);

    // Finds the knobs: sliders below the root with a "mod-base" entry.
    void InitAfterAllGUILoaded(JuceKelvoraLib::DeclarativeUI::SmartComponent* root) override;
    void OnParamValueChanged(uint32_t paramId) override;

    // Binds every knob to the mapping that drives its parameter now.
    void Refresh();
    size_t GetKnobCount() const { return mKnobs.size(); }

private:
    struct SKnob
    {
        juce::Component::SafePointer<JuceKelvoraLib::DeclarativeUI::SmartComponent> mComponent;
        JuceKelvoraLib::ISlider* mSlider = nullptr;
        JuceKelvoraLib::WithModulationDisplay* mDisplay = nullptr;
    };

    void Bind(const SKnob& knob);

    ParamMappingMgr& mMappingMgr;
    std::vector<SKnob> mKnobs;
};
} // namespace WrapperLib
